// The campaign content writer. The stories share one outline: a cadet of each
// faction goes from the faction's academy (missions 0..5) through field work
// (6..11) to the fleet missions (12..22) and the finale at the Control Nexus
// (23); the faction's people, places, ships and rule of work are set into
// every text. The texts name the fleet ships the match gives the mission and
// its contacts (the mission title and the contact role, or a design's own
// site name), so that briefing, chart and match agree.
#include "tools/campaigncontent/campaigncontent.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "campaign/campaignstate.h"
#include "campaign/catalog.h"
#include "campaign/contentlibrary.h"
#include "campaign/factions.h"
#include "campaign/factiontables.h"
#include "campaign/missionsetup.h"

namespace {

// One row of faction words. profileLine copies key to backstory into the faction's P line; org,
// home, mentor and way are not in that line and reach the catalog through fill, where a mission
// text holds their placeholder. The protagonist goes both ways, as a profile field and as {hero}.
// The catalog parts its fields with "|" and nothing here escapes one, so no string may hold that
// sign or a line break.
struct FactionWords {
  // Front half of the mission keys: missionLine joins "anchor" and "tug-rescue" into
  // "anchor-tug-rescue". Changing it renames the 24 missions of the faction in the catalog.
  const char* key;
  const char* campaignName;
  const char* protagonist;
  const char* organization;
  const char* storyTitle;
  const char* specialization;
  const char* backstory;
  // Starts with a small "the" so that it reads well inside a sentence; fill raises the letter
  // where the name opens one.
  const char* org;     // the short name the texts use
  const char* home;    // the home port
  const char* mentor;  // who speaks on the radio
  // Added after the orders by missionLine where briefingCarriesTheRule holds, so it has to stand
  // as a sentence of its own with capital and full stop.
  const char* way;     // the faction's rule of work, one sentence
};

// The row index is the faction number f written to the catalog. ARCS and COMPLEXITYLABELS are read
// with the same f, so a row moved here must be moved there too, or a faction tells another one's
// story.
const FactionWords FACTIONS[9] = {
    {"service", "The Service Watch", "Ren Ashby", "Vardane Service Academy", "Learning the Service",
     "Sound seamanship: flight, power, survey, talk and rescue learned one by one.",
     "The Vardane Service keeps the lanes open between the inner worlds. Every officer starts as a cadet at Kell "
     "Station and learns the trade by the book: fly, report, help. Cadet Ren Ashby has just arrived.",
     "the Service", "Kell Station", "Warden Ilse", "The Service way: checklists first, no shortcuts."},
    {"anchor", "Hold the Gate", "Tomas Vey", "Anchor Wardens", "The Gate Holds",
     "Fortress work: hold position, take the hit and repair under fire.",
     "The Anchor Wardens guard the Gate, the one safe passage through the Drift. They build walls and mend them. "
     "Cadet Tomas Vey joins them the week the Drift starts to move again.",
     "the Wardens", "the Gate", "Mason Hale", "The Anchor way: hold fast, take the blow, mend it."},
    {"evidence", "The Chain of Proof", "Mira Sol", "Archive of Witnesses", "Every Claim Proved",
     "Evidence work: many readings by many ships before any claim is made.",
     "The Archive of Witnesses records what truly happened out in the lanes. No claim enters the Archive without "
     "readings behind it. Cadet Mira Sol starts her training as old records begin to disagree.",
     "the Archive", "Vault Reach", "Keeper Ansel", "The Archive way: no claim without readings behind it."},
    {"freewing", "Freewing Flight", "Juno Reyes", "Freewing Clans", "No Hull Left Behind",
     "Swarm flight: every hull moves, every hull counts.",
     "The Freewing Clans fly together or not at all. Their craft are small and their wings many. Cadet Juno "
     "Reyes takes her first flight when a storm season comes early.",
     "the Clans", "Windhold", "Elder Saffa", "The Freewing way: every hull flies, none waits behind."},
    {"convoy", "Oath of the Convoy", "Arlen Dusk", "Oathbound Houses", "The Debt Is Paid",
     "Convoy guard: shield the ward, take the hits and patch the hull.",
     "The Oathbound Houses guard the convoys of the outer trade. An oath once given is kept whatever it costs. "
     "Cadet Arlen Dusk swears his first oath as raiders return to the lanes.",
     "the Houses", "Talon Hall", "Marshal Voss", "The Convoy way: the escort takes the blow for its ward."},
    {"consensus", "The Open Chorus", "Lio Marren", "Chorus Assembly", "Every Voice Heard",
     "Consensus command: hail, listen and answer before any move is made.",
     "The Chorus Assembly decides nothing alone. Every crew is heard before a fleet moves. Cadet Lio Marren joins "
     "as two old partners of the Assembly stop speaking to each other.",
     "the Chorus", "Cantor Rise", "Cantor Aya", "The Chorus way: hear every voice before you move."},
    {"endurance", "The Long Winter", "Kai Nord", "Winter Line", "Outlast the Cold",
     "Endurance work: ride out hazards, then mend the damage and go on.",
     "The Winter Line keeps the ice routes open through the long cold. Ships come home scarred and are mended. "
     "Cadet Kai Nord arrives at Rime Post as the worst winter in memory begins.",
     "the Line", "Rime Post", "Chief Odda", "The Winter way: outlast the cold, then mend and go on."},
    {"adaptive", "Adaptive Lattice", "Vee Orin", "Lattice Collective", "The Plan Adapts",
     "Adaptive systems: when the plan breaks, deploy pods, tow and adjust.",
     "The Lattice Collective treats every plan as a first draft. Its nodes learn from each failure. Cadet Vee "
     "Orin joins the Lattice as its sensors start to see things that are not there.",
     "the Lattice", "Node Prime", "Tutor Quill", "The Lattice way: when the plan breaks, adjust."},
    {"combined", "Combined Passage", "Sana Brook", "Sunward Compact", "The Shared Route",
     "Combined passage: trade crews and warships share every route.",
     "The Sunward Compact is an old bargain between traders and guards: the route is shared, and so is the work. "
     "Cadet Sana Brook signs the Compact as the markets beyond the Reach start to close.",
     "the Compact", "Sunport", "Factor Mael", "The Compact way: routes hold when crews share the work."},
};

// One mission's texts. {org}, {home}, {hero}, {mentor}, {way} are the
// faction's words; {s} is the mission's lead fleet ship and {s2} the second
// one (missions 12 and later only). The briefing given here is the aim; the
// orders that follow it are written from the objectives the mission is
// built with, so that they agree with the objective rows for every doctrine.
struct MissionText {
  // Second half of the mission key. It need not follow the title: "first-patrol" is shown as
  // "Outer Lane", so a title can change while the key stays as it is.
  const char* key;
  // Written to the catalog as it stands, without fill, so a placeholder here would show up
  // literally. The texts of the row spell out contact names that begin with this title, such as
  // "Outer Lane Patrol Marker", and nothing derives them from it; a new title means editing those
  // texts by hand.
  const char* title;
  // Passed through fill. In the nine missions of ARCMISSIONS one more sentence follows it, so the
  // text has to end with its full stop and read on from there.
  const char* context;
  // First part of the briefing. The orders sentence and then the faction's rule may follow it,
  // each after one space.
  const char* aim;
  const char* debrief;
  const char* radio;
};

// The row index is the mission number m. The count of 24 and the order are relied on by the loops
// below, by the mission numbers in DESIGNS and ARCMISSIONS, and by the tests on m in rankTier and
// CONTENTOBJECTIVECOUNT, so a mission cannot be inserted or moved in this table alone.
const MissionText MISSIONS[24] = {
    {"first-launch", "First Launch",
     "{hero} reports to {home}. The first trial of {org} is a short flight in the {s}.",
     "Take the {s} out to the First Launch Docking Frame and show {mentor} you can fly her.",
     "A clean launch and a clean dock. {mentor} signs your first flight log.",
     "{mentor} here. Take the {s} out and bring her home."},
    {"power-drill", "Power Drill",
     "A fault has been planted in the {s}. Cadets must find it and deal with it.",
     "The drill runs beside the Power Drill Power Buoy, which logs every pass.",
     "Drill passed. The buoy logged your run and your board.",
     "{mentor} here. Your board is live. Mind the fault."},
    {"survey-practice", "Survey Practice",
     "The range at {home} holds a survey object that nobody has worked this season.",
     "Work the Survey Practice Survey Object as the board orders.",
     "The range is on file. Good work and no guesses.",
     "{mentor} here. The survey object is on your chart."},
    {"distress-drill", "Distress Drill",
     "A training beacon near {home} sends a distress call. No call goes unanswered in {org}.",
     "The Distress Drill Distress Beacon plays a stranded crew.",
     "The beacon drill is done. That is the job.",
     "{mentor} here. A beacon is calling. Answer it."},
    {"salvage-drill", "Salvage Drill",
     "A disabled craft drifts in the practice lane. Its salvage drill is yours to run.",
     "Bring the {s} to the Salvage Drill Disabled Craft and work the salvage.",
     "The craft is safe and the drill is logged. A tidy salvage.",
     "{mentor} here. The craft is dead in space. Bring it in."},
    {"tug-rescue", "Tug Rescue",
     "The last training trial: a real tug has lost power near {home} and its telemetry is weak.",
     "Find the tug by the Tug Rescue Telemetry Source and bring its crew to safety.",
     "The tug crew is safe. {hero} passes the trials and joins {org}.",
     "{mentor} here. This one is real. The tug crew needs you."},
    {"first-patrol", "Outer Lane",
     "{hero} takes the {s} on a first patrol out of {home}.",
     "Fly the patrol route past the Outer Lane Patrol Marker.",
     "The patrol is logged. The lane out of {home} is quiet.",
     "{mentor} here. Your patrol route is set. Fly it."},
    {"harbor-accident", "Harbor Accident",
     "A crane has broken loose at the harbor wreck. Workers are trapped and a scavenger lurks nearby.",
     "The Scavenger picks at the Harbor Wreck while the workers wait.",
     "The workers are safe and the Scavenger fled. The harbor thanks {org}.",
     "{mentor} here. Workers trapped, and a scavenger close."},
    {"quiet-channel", "Quiet Channel",
     "A relay on the route out of {home} went silent. The {s} is sent to find out why.",
     "Find out why the Quiet Channel Silent Relay stopped talking.",
     "The relay speaks again. The fault was old wiring, not sabotage.",
     "{mentor} here. The relay is silent. Find out why."},
    {"two-voices", "Two Voices",
     "Two communities near {home} tell two stories of the same accident.",
     "The Two Voices First Community and the Two Voices Second Community both want to be heard.",
     "Both voices were heard and the evidence is logged. The quarrel cools.",
     "{mentor} here. Two stories, one truth. Listen well."},
    {"baseline-survey", "Baseline Survey",
     "A strange signal origin sits beyond the baseline beacon. A clean baseline must come first.",
     "Set the baseline at the Baseline Survey Baseline Beacon before anyone chases the signal.",
     "The baseline is set. The Signal Origin can now be measured against it.",
     "{mentor} here. Fly the baseline before we chase the signal."},
    {"breakwater", "Breakwater",
     "A civilian convoy shelters behind the breakwater while drones from a rogue control post attack.",
     "Keep the Breakwater Civilian Convoy safe while the drones strike.",
     "The convoy is through. The drones came from the Drone Control. Who sent them?",
     "{mentor} here. Convoy behind you. Hold the line."},
    {"paired-flight", "Paired Flight",
     "{hero} now commands two ships: the {s} and the {s2}. A hulk drifts near a survey buoy.",
     "Fly the {s} and the {s2} as a pair between the Survey Buoy and the Drifting Hulk.",
     "Readings matched and the hulk is delivered. A good first command.",
     "{mentor} here. Two ships now. Fly them as one."},
    {"orbital-watch", "Orbital Watch",
     "A research vessel and its orbital sensor wait at the North Quay and South Quay of {home}.",
     "Serve the North Quay and the South Quay with the {s} and the {s2}.",
     "Both quays served. The researchers share their orbital data with {org}.",
     "{mentor} here. Two quays, two ships. Dock them both."},
    {"station-break", "Station Break",
     "A station module is breaking up. Its crew waits at the Module Dock and the Shelter Dock.",
     "Work from the Module Dock or the Shelter Dock and get the crew off before the pickup window closes.",
     "Every crew member is off the station before it broke apart.",
     "{mentor} here. The station is breaking up. Be quick."},
    {"common-ground", "Common Ground",
     "A rescue hub has become neutral ground for a partner delegation that distrusts {org}.",
     "Win the trust of the Common Ground Partner Delegation at the Common Ground Rescue Hub.",
     "The delegation stays. The rescue hub is common ground at last.",
     "{mentor} here. The delegation is nervous. Be patient."},
    {"wayline", "Wayline",
     "The wayline node hides a second contact. A sentinel guards the node.",
     "Secure the Wayline Node and bring the Node Sentinel over to {org}.",
     "The sentinel is recovered and the hidden vault is on the chart.",
     "{mentor} here. Something hides at the wayline node."},
    {"relay-passage", "Relay Passage",
     "The relay hub holds an evidence vault. Its guard fires on anyone who comes close.",
     "Get the recorder out of the Relay Passage Relay Hub in one piece.",
     "The recorder is safe. The evidence vault names who armed the drones.",
     "{mentor} here. The hub guard is armed. Watch your shields."},
    {"squadron-survey", "Squadron Sweep",
     "{hero} leads a squadron of {org} into the survey zone beside the escort lane.",
     "Lead the squadron through the Squadron Sweep Survey Zone.",
     "The survey zone is mapped and the escort lane is safe to use.",
     "{mentor} here. Squadron, fly the survey zone."},
    {"lanterns", "Lanterns",
     "A storm has cut the lanterns of the rescue zone. Crews wait by the repair zone.",
     "Relight the Lanterns Rescue Zone and reach the crews waiting there.",
     "The lanterns burn again. The rescue crews are safe.",
     "{mentor} here. The rescue zone has gone dark."},
    {"fault-line", "Fault Line",
     "Two settlements on a fault line blame each other for the drone attacks.",
     "Settle the quarrel between the Fault Line First Settlement and its neighbour.",
     "Neither settlement armed the drones. The trail leads to the Control Nexus.",
     "{mentor} here. Two settlements, one fault. Keep calm."},
    {"dawn-forecast", "Dawn Reading",
     "A forecast array can see the Control Nexus. A verification beacon must confirm its readings.",
     "Confirm what the Dawn Reading Forecast Array sees of the nexus.",
     "The forecast is verified. The Control Nexus is the source of the drones.",
     "{mentor} here. The array can see the nexus. Read it."},
    {"many-hands", "Many Hands",
     "Crews near the evacuation hub are exposed. The relay chain carries every call.",
     "Bring every exposed crew home from the Many Hands Evacuation Hub.",
     "Every crew is aboard. The fleet can now face the nexus.",
     "{mentor} here. Exposed crews at the hub. Bring them in."},
    {"final-watch", "Final Watch",
     "The Control Nexus commands the drones. A cooperation link could shut it down.",
     "Shut down the Final Watch Control Nexus through its cooperation link.",
     "The nexus is silent and the lanes are safe. {hero} has earned a command of {org}.",
     "{mentor} here. This is the nexus. Bring everyone home."},
};

// Each faction's story as it turns, one sentence closing the story context
// of missions 0, 3, 6, 9, 12, 15, 18, 21 and 23: the academy, its first real
// call, the field, the first sign of trouble, the first fleet command, new
// partners, the drones, the trail to the nexus and the finale.
const int64_t ARCMISSIONS[9] = {0, 3, 6, 9, 12, 15, 18, 21, 23};
// Rows follow FACTIONS and columns follow ARCMISSIONS: ARCS[0][3] closes the context of mission
// ARCMISSIONS[3] = 9 for faction 0. The sentences are appended after fill has run, so they name
// people and places outright and cannot use placeholders.
const char* const ARCS[9][9] = {
    {"Warden Ilse has trained cadets for twenty years.", "Ilse says the first real call always comes too soon.",
     "The lanes are busier than ever.", "Someone has been moving cargo off the books.",
     "Drones have been seen near the lanes.", "The Service cannot clear the lanes alone.",
     "The drones now fly in formation.", "Every trail points to one place.", "The Service sends every ship it has."},
    {"The Gate has never fallen.", "Mason Hale tests every cadet with a cracked hull.",
     "The Drift presses on the walls.", "Stones of the old wall are turning up far away.",
     "Raiders test the Gate at night.", "The Wardens need friends beyond the wall.",
     "The raiders carry drone controls.", "The Drift is being steered.",
     "The Wardens must hold the Gate from the far side."},
    {"Every Archive cadet keeps a log.", "Keeper Ansel checks each log twice.",
     "Two old records contradict each other.", "A third record has gone missing.",
     "Someone is rewriting the records.", "The forger signs with a false Archive seal.",
     "The false records follow the drones.", "The last missing record names the nexus.",
     "The last proof lies inside the nexus."},
    {"The Clans fly in flocks.", "Elder Saffa flew her first flock at twelve.",
     "The storms drive the flocks apart.", "Lost flocks are turning up in strange lanes.",
     "A flock must fly as one now.", "Other clans ask to join the flight.", "The storms move against the wind.",
     "Something makes the storms.", "Every clan flies to the nexus together."},
    {"A cadet's first oath is to the convoy.", "Marshal Voss lost a convoy once and never forgot.",
     "Raiders are back on the outer lanes.", "The raiders know the convoy routes.",
     "Two houses ride under one banner.", "A rival house offers its debt as help.",
     "The raiders fly drones from a hidden post.", "The post answers to the nexus.",
     "Every house keeps its oath at the nexus."},
    {"The Chorus votes on everything, even cadets.", "Cantor Aya hears every voice, however small.",
     "Old partners have stopped talking.", "A false message set them against each other.",
     "The Assembly speaks with one voice for once.", "New voices ask to join the Chorus.",
     "The false messages come with the drones.", "The voice behind them is the nexus.",
     "The whole Chorus sails to the nexus."},
    {"The winter is early this year.", "Chief Odda has mended ships in worse cold.", "The ice routes are closing.",
     "The ice forms where it never formed before.", "The cold is winning on the long routes.",
     "The Line shares its warmth with strangers.", "The drones fly out of the ice.",
     "The cold is made, not weather.", "The Line has one winter run left in it."},
    {"The Lattice learns from every cadet.", "Tutor Quill grades plans by how they break.", "The sensors see ghosts.",
     "The ghosts follow the same pattern.", "The nodes are being fed false data.",
     "The Lattice links with outside sensors.", "The false data steers the drones.",
     "The pattern leads to the nexus.", "The Lattice adapts one last time."},
    {"The Compact pays its cadets in shares.", "Factor Mael counts every share twice.",
     "The markets beyond the Reach are closing.", "Someone buys up every route in secret.",
     "Traders and guards now fly together.", "New partners sign the Compact.", "The secret buyer pays the drones.",
     "The money flows to the nexus.", "The shared route ends at the nexus."},
};

// The designs: the same handful for every faction, each naming only the
// first two fleet ships (every doctrine flies at least two from mission 12
// on) and no solo ship, so every mission keeps its objective count.
struct DesignText {
  // Index into MISSIONS. catalogText writes one D line for every entry that matches, so a mission
  // should appear here once.
  int64_t mission;
  // Copied without fill and the same for the nine factions. Site names in it must match the
  // mission texts letter for letter: "Harbor Wreck" here is the name the aim of mission 7 uses.
  const char* rest;  // the line after "D|<faction>|<mission>|"
};

// Where an entry is split over two literals the compiler joins them with nothing in between, so
// the separator or space at the seam has to be inside one of them. Missions without an entry get
// no D line.
const DesignText DESIGNS[] = {
    // A reading, then a picket driven off; the transfer stays authored.
    {7, "0|Harbor Wreck~420~220~marker||Scavenger~760~140~3~picket~0||scan~1~1~0~0~0~0|repel~1~3~0~0~0~0|"},
    // A baseline with the second ship kept at the buoy, then a tow delivery.
    {12, "1|Survey Buoy~200~160~marker|Drifting Hulk~700~360~craft|||baseline~2~1~1~2~60~0|"
         "deliver_tow~1~2~1~0~60~0|station~1~1~0~0~60~0"},
    // A berth pair, then a call at the second quay.
    {13, "0|North Quay~260~120~port|South Quay~740~360~port|||first_berth~1~0~1~0~60~0|other_berth~1~0~2~0~60~0|"
         "call~1~2~0~0~0~0"},
    // A berth with its work, then a pickup under watches.
    {14, "1|Module Dock~220~300~port|Shelter Dock~780~300~port|||first_berth~1~0~1~0~60~0|"
         "port_service~1~0~1~0~0~0|transfer~1~2~0~0~0~0|0~0~0~0~~12~The pickup window closed"},
    // A station that reveals a hidden second site; the guard is reached by a
    // transfer and recovered.
    {16, "0|Wayline Node~320~200~marker|Hidden Vault~680~260~marker|Node Sentinel~560~200~6~guard~2||"
         "station~1~1~0~0~60~0|transfer~1~3~0~0~0~0|recover~2~3~1~0~120~0|0~1~2~0~A hidden vault shows on the "
         "chart"},
};

// Replaces the matches from left to right and returns the changed copy. from must not be empty: an
// empty string is found at every position, and the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains from is not
  // replaced again and cannot keep the loop running.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Turns a pattern into finished text for faction f and mission m by replacing one placeholder
// after another. A name in braces that is not listed here stays in the text as written. f and m
// index the tables unchecked and must be 0..8 and 0..23.
std::string fill(const char* pattern, int64_t f, int64_t m) {
  const FactionWords& w = FACTIONS[f];
  std::string text = pattern;
  text = replaceAll(text, "{org}", w.org);
  text = replaceAll(text, "{home}", w.home);
  text = replaceAll(text, "{hero}", w.protagonist);
  text = replaceAll(text, "{mentor}", w.mentor);
  text = replaceAll(text, "{way}", w.way);
  // The ship lookup takes mission, ship position, faction, the reverse of fill's own f, m order.
  // It is asked for the second ship in every mission, but the answer shows only where a pattern
  // holds {s2}, which is in missions 12 and 13. The closing brace keeps {s} from matching inside
  // {s2}, so the order of these two lines does not matter.
  text = replaceAll(text, "{s2}", CAMPAIGNGETFLEETSHIPNAME(m, 1, f));
  text = replaceAll(text, "{s}", CAMPAIGNGETFLEETSHIPNAME(m, 0, f));
  // A sentence may open with the organisation's short name.
  text = replaceAll(text, ". the ", ". The ");
  // The replacement above needs a full stop and a space before the word, so a text that begins
  // with "the " is handled apart. rfind with position 0 tests the start of the text alone, and an
  // empty text fails the test before text[0] is touched.
  if (text.rfind("the ", 0) == 0) text[0] = 'T';
  return text;
}

// The fleet size depends on the mission alone, not on the faction.
int64_t fleetCount(int64_t m) { return CAMPAIGNGETFLEETCOUNT(m); }

// Maps the mission number to six steps: 0..5 give 0, 6..11 give 1, 12..17 give 2, 18..20 give 3,
// 21 and 22 give 4, and 23 gives 5. The tests run upwards, so each one needs only its upper bound.
int64_t rankTier(int64_t m) {
  if (m <= 5) return 0;
  if (m <= 11) return 1;
  if (m <= 17) return 2;
  if (m <= 20) return 3;
  return m <= 22 ? 4 : 5;
}

// What each campaign asks of its player, by faction. The menu shows it
// between the tier and the doctrine's name, so it never repeats that name.
const char* const COMPLEXITYLABELS[9] = {"Academy Standard", "Hold and Repair", "Many Readings",
                                         "Many Wings",       "Escort Duty",     "Shared Command",
                                         "Long Watches",     "Changing Orders", "Every System"};

// Builds the P line of one faction. Fields are known by position, so a word added to FactionWords
// must not be slipped in between the others. The number after the story title is f + 1, so it runs
// from 1 to 9 while the faction number at the front runs from 0 to 8.
std::string profileLine(int64_t f) {
  const FactionWords& w = FACTIONS[f];
  return "P|" + std::to_string(f) + "|" + w.key + "|" + w.campaignName + "|" + w.protagonist + "|" +
         w.organization + "|" + w.storyTitle + "|" + std::to_string(f + 1) + "|" + COMPLEXITYLABELS[f] +
         "|" + w.specialization + "|" + w.backstory;
}

// What a built mission gives its catalog line: the orders sentence of the
// briefing and the mechanics mask. A draft has no orders and mask 1.
struct Built {
  // Empty in a draft; missionLine then leaves the briefing at its aim and adds no stray space.
  std::string orders;
  // Bits as added up by CONTENTMECHANICSMASK. The lowest bit is set there for every mission, so
  // the draft value 1 is the smallest mask a built mission can have.
  int64_t mask = 1;
};

// The arc sentence that closes mission m's story context, or -1.
int64_t arcOfMission(int64_t m) {
  // Looks the mission up in ARCMISSIONS and returns the column for ARCS: mission 9 gives 3,
  // mission 10 gives -1. A caller must test for -1 before it indexes.
  for (int64_t k = 0; k < 9; ++k)
    if (ARCMISSIONS[k] == m) return k;
  return -1;
}

// The missions whose briefing closes with the faction's rule of work.
bool briefingCarriesTheRule(int64_t m) { return m == 0 || m == 5 || m == 11 || m == 17 || m == 23; }

// Builds the M line of one mission from the table texts and from what the built mission gave. It
// runs for the draft and for the finished catalog alike; the two differ only in the orders and the
// mask, which come in through built.
std::string missionLine(int64_t f, int64_t m, const Built& built) {
  const MissionText& t = MISSIONS[m];
  std::string context = fill(t.context, f, m);
  // The arc sentence has no leading space of its own, so one is put in front. It goes in after
  // fill and is not searched for placeholders.
  if (arcOfMission(m) >= 0) context += std::string(" ") + ARCS[f][arcOfMission(m)];
  std::string briefing = fill(t.aim, f, m);
  if (!built.orders.empty()) briefing += " " + built.orders;
  // The rule comes last, after the orders, so the briefing reads aim, orders, rule. It is fetched
  // through fill as the pattern "{way}" and so gets the same treatment as the other texts.
  if (briefingCarriesTheRule(m)) briefing += " " + fill("{way}", f, m);
  // The field after the mask is -1 for the training missions 0..5 and 0 from mission 6 on. The
  // title goes in unfilled, while debrief and radio are filled here. As in the P line, the order
  // of the fields is the format.
  return "M|" + std::to_string(f) + "|" + std::to_string(m) + "|" + FACTIONS[f].key + "-" + t.key + "|" + t.title +
         "|" + context + "|" + briefing + "|" + std::to_string(fleetCount(m)) + "|" + std::to_string(rankTier(m)) +
         "|" + std::to_string(built.mask) + "|" + (m <= 5 ? "-1" : "0") + "|" + fill(t.debrief, f, m) + "|" +
         fill(t.radio, f, m);
}

// Writes the whole catalog: the head line, then for each faction its P line and 24 M lines, with a
// D line right behind the M line of its mission. With the five designs that makes 1 + 9 * (1 + 24
// + 5) = 271 lines. The parameter is a pointer to rows, so the compiler does not check the nine;
// the caller must pass the full table.
std::string catalogText(const Built built[9][24]) {
  std::string text = "VDCC|4|9|24\n";
  for (int64_t f = 0; f < 9; ++f) {
    text += profileLine(f) + "\n";
    for (int64_t m = 0; m < 24; ++m) {
      text += missionLine(f, m, built[f][m]) + "\n";
      // The designs are the same for every faction, so only the numbers in front of rest change
      // from one faction to the next.
      for (const DesignText& d : DESIGNS)
        if (d.mission == m) text += "D|" + std::to_string(f) + "|" + std::to_string(m) + "|" + d.rest + "\n";
    }
  }
  return text;
}

// Replaces the file at path with text and creates the folders above it where they are lacking.
bool writeText(const std::string& path, const std::string& text) {
  std::error_code ignored;
  // The error is dropped on purpose: the folder may exist already, and if it could not be made the
  // stream below fails to open, which the return value reports.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  // Binary mode keeps each line end a single "\n" on every platform, so the same text gives the
  // same bytes.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out);
}

// The mechanics bit of one objective's event kind.
int64_t mechanicOfEvent(int64_t kind) {
  // The values are single bits that the caller joins with "or", so several objectives of one kind
  // count once. The bit 256 for shared ship work is not given here, since it depends on the ships
  // of an objective and not on its event kind.
  switch (kind) {
    case 17: return 2;            // power allocation
    case 6: case 7: return 4;     // survey science
    case 8: case 9: return 8;     // communications
    case 11: return 16;           // crew transfer
    case 10: case 28: return 32;  // tow operations
    case 12: case 18: return 64;  // damage control
    case 21: case 30: return 128; // limited combat: pods and hits
    default: return 1;            // moves, turns, docks and watches are flight control
  }
}

// The name the match shows for world object `object` of a built mission:
// a contact or an opponent; empty for a fleet ship or no object.
std::string objectName(const CAMPAIGNMISSIONRUNTIME& runtime, int64_t object) {
  // World objects are numbered fleet ships first, then contacts, then opponents. With two ships
  // and two contacts, object 3 is contact 1 and object 4 is opponent 0. A fleet ship or a negative
  // object makes site negative, fails both range tests and ends in the empty name.
  const int64_t site = object - runtime.FLEETCOUNT;
  if (site >= 0 && site < runtime.SITECOUNT)
    return CAMPAIGNGETMISSIONCONTACTNAME(runtime.FACTION, runtime.MISSION, site);
  const int64_t opponent = site - runtime.SITECOUNT;
  CAMPAIGNMISSIONDESIGN design;
  // Opponents get their names from the mission's design. The lookup stands before the test of
  // OPPONENTCOUNT so that design is read only after it succeeded; without a design the name stays
  // empty.
  if (opponent >= 0 && opponent < 2 && CAMPAIGNCATALOGMISSIONDESIGN(runtime.FACTION, runtime.MISSION, design) &&
      opponent < design.OPPONENTCOUNT)
    return design.OPPONENTS[opponent].NAME;
  return {};
}

// One objective as a clause of the briefing's orders.
// A contact named by the clause before is "it".
std::string orderClause(const CAMPAIGNMISSIONRUNTIME& runtime, int64_t i, int64_t previousTarget) {
  // Picks the wording by event kind first and then, where one event serves several orders, by
  // order kind. An event kind without wording gives an empty clause, which ordersSentence leaves
  // out.
  const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o = runtime.OBJECTIVES[i];
  const std::string name = objectName(runtime, o.TARGET);
  // Covers both cases that cannot use a name: an object that has none, and one the orders spoke of
  // just before. Scanning and then hailing the same buoy reads "take a reading at the buoy, then
  // hail it".
  const std::string the = name.empty() || o.TARGET == previousTarget ? "it" : "the " + name;
  switch (o.EVENTKIND) {
    case 2:
      // Uses name and not "the", because "it" would not fit in front of "circle".
      if (o.ORDERKIND == CAMPAIGNORDERSTATION) return "move inside the " + name + " circle";
      // Tested before the plain number: with a fleet of three, three distinct ships read "move
      // every ship" and two read "move 2 different ships". One ship or none named falls through to
      // "fly the set moves".
      if (o.DISTINCTSHIPS > 1 && o.DISTINCTSHIPS == runtime.FLEETCOUNT) return "move every ship";
      return o.DISTINCTSHIPS > 1 ? "move " + std::to_string(o.DISTINCTSHIPS) + " different ships" : "fly the set moves";
    case 3: return "hand over the watch";
    case 5:
      if (o.ORDERKIND == CAMPAIGNORDERBASELINE) return "take simultaneous readings at " + the;
      return "stay alongside " + the;
    case 6:
      // Port work is a scan event too, but its place is the berth the player picks, so the clause
      // names no contact.
      if (o.ORDERKIND == CAMPAIGNORDERPORTSERVICE) return "do the work at the chosen landing";
      return o.REQUIRED > 1 ? "scan " + the + " in stages" : "take a reading at " + the;
    case 7: return "finish scanning " + the;
    case 8: return "hail " + the;
    case 9: return "answer " + the;
    case 10: return "take " + the + " in tow";
    case 11: return "send a shuttle to " + the;
    case 12: return "ride out the hits in the marked area";
    case 17: return "set the power board";
    case 18: return "repair the damage";
    case 19:
      if (o.ORDERKIND == CAMPAIGNORDERFIRSTBERTH) return "dock at either quay";
      if (o.ORDERKIND == CAMPAIGNORDEROTHERBERTH) return "dock at the other quay";
      return "dock at " + the;
    case 21: return "deploy countermeasure pods";
    case 28: return "tow " + the + " into the marked circle";
    case 30: return "drive off " + the;
    default: return {};
  }
}

// "Orders: a, b, then c." over the objectives in order.
std::string ordersSentence(const CAMPAIGNMISSIONRUNTIME& runtime) {
  std::vector<std::string> clauses;
  int64_t previousTarget = -1;
  // Bounded by the array size as well as by the count, so a count above
  // CAMPAIGNMISSIONMAXOBJECTIVES cannot read past OBJECTIVES.
  for (int64_t i = 0; i < runtime.OBJECTIVECOUNT && i < CAMPAIGNMISSIONMAXOBJECTIVES; ++i) {
    const std::string clause = orderClause(runtime, i, previousTarget);
    if (!clause.empty()) clauses.push_back(clause);
    // Only contacts and opponents are remembered. An objective aimed at a fleet ship or at no
    // object leaves the last one in place, so "it" may still refer to a contact from further back.
    if (runtime.OBJECTIVES[i].TARGET >= runtime.FLEETCOUNT) previousTarget = runtime.OBJECTIVES[i].TARGET;
  }
  // Needed before clauses[0] is read, and the empty result tells missionLine to add no orders.
  if (clauses.empty()) return {};
  std::string text = "Orders: " + clauses[0];
  // The last clause gets ", then " and the ones before it a comma. One clause gives "Orders: a.",
  // two give "Orders: a, then b.".
  for (size_t k = 1; k < clauses.size(); ++k) text += (k + 1 == clauses.size() ? ", then " : ", ") + clauses[k];
  return text + ".";
}

}  // namespace

// Number of objectives the script of a mission opens and waits for: two in missions 2 and 6, three
// in the others below 12, four from 12 on. The scripts are written before a mission is built, so
// this stands apart from the built objectives, and a change in a mission's objectives has to be
// matched here.
int64_t CONTENTOBJECTIVECOUNT(int64_t mission) {
  if (mission == 2 || mission == 6) return 2;
  return mission >= 12 ? 4 : 3;
}

// Joins the mechanics of a built mission into one mask. A scan (6) and a tow (10) give 1 + 4 + 32
// = 37; if two distinct ships are needed for one of them, 256 is added and the mask is 293.
int64_t CONTENTMECHANICSMASK(const CAMPAIGNMISSIONRUNTIME& runtime) {
  int64_t mask = 1;
  for (int64_t i = 0; i < runtime.OBJECTIVECOUNT && i < CAMPAIGNMISSIONMAXOBJECTIVES; ++i) {
    const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o = runtime.OBJECTIVES[i];
    mask |= mechanicOfEvent(o.EVENTKIND);
    // A baseline is a reading taken by two ships at once.
    if (o.ORDERKIND == 13) mask |= 4;
    // KEPTSHIP is a ship index, so 0 is a real ship and only a negative value means that none is
    // kept.
    if (o.DISTINCTSHIPS > 1 || o.KEPTSHIP >= 0) mask |= 256;
  }
  return mask;
}

// Writes the default scripts as one text. The rows of a section stand in working order: the flag
// is set by "check", cleared by the "wait" rows and read by "done", so moving "done" up would let
// it read the flag too early. A mission with three objectives gets 16 rows, one with four gets 20.
std::string CONTENTSCRIPTBUNDLE() {
  // Flag 63 is the section's scratch flag: set, then cleared by any
  // objective not yet done, so the mission completes only in a run that
  // finds every objective done. Flags survive missions and retries, so each
  // section clears it at the start.
  std::string text = "# Default mission scripts, one section per mission, shared by every faction.\n";
  for (int64_t m = 0; m < 24; ++m) {
    // The mission number goes into the row names, which keeps them distinct although the sections
    // share one text.
    const std::string p = "m" + std::to_string(m) + ".";
    const int64_t count = CONTENTOBJECTIVECOUNT(m);
    text += "# mission=" + std::to_string(m) + "\n";
    text += p + "reset|mission_start|0|set_flag|63|0|reset\n";
    text += p + "radio|mission_start|0|dialogue|0|0|@radio\n";
    text += p + "open0|mission_start|0|set_objective|0|1|@objective\n";
    // The fourth objective is opened at the start beside the first one and waits for no other.
    if (count == 4) text += p + "fleet|mission_start|0|set_objective|3|1|@objective\n";
    // With four objectives the chain covers 0..2, since objective 3 is open already. Each link
    // opens objective i when objective i - 1 reaches state 2, which is done.
    const int64_t chained = count == 4 ? 3 : count;
    for (int64_t i = 1; i < chained; ++i)
      text += p + "open" + std::to_string(i) + "|objective_changed|0|set_objective|" + std::to_string(i) +
              "|1|@objective|objective_state|" + std::to_string(i - 1) + "|2\n";
    // Carries "repeat", as the "wait" rows do, because the flag must be worked out afresh at each
    // change of an objective.
    text += p + "check|objective_changed|repeat|set_flag|63|1|check\n";
    // States 0, 1 and 3 are the ones that are not done, and each gets its own row because a row
    // tests for one state. A new state would need a row here, or an objective in it would no
    // longer hold the mission back.
    for (int64_t i = 0; i < count; ++i)
      for (const int64_t state : {0, 1, 3})
        text += p + "wait" + std::to_string(i) + "s" + std::to_string(state) +
                "|objective_changed|repeat|set_flag|63|0|wait|objective_state|" + std::to_string(i) + "|" +
                std::to_string(state) + "\n";
    text += p + "done|objective_changed|0|complete|0|0|@outcome|flag_set|63|0\n";
  }
  return text;
}

// Makes the catalog text. A mask other than 0 gives the draft with that mask in every mission and
// touches no file. Mask 0 works in two passes, because the orders come from built missions and a
// mission needs a catalog to be built from: the draft is written out, each mission is built from
// it, and the text is made again with the results. The finished text is handed back in text only;
// the catalog file still holds the draft on return. After a failure text holds the draft and error
// says why.
bool CONTENTCATALOG(int64_t mask, std::string& text, std::string& error) {
  static Built built[9][24];
  // The table is static and outlives the call, so it is filled anew each time; otherwise orders
  // from an earlier call would turn up in the draft.
  for (auto& row : built)
    for (Built& b : row) b = Built{{}, mask == 0 ? 1 : mask};
  text = catalogText(built);
  if (mask != 0) return true;
  // The catalog is written first, and if that fails the scripts are not written. Both files are
  // replaced even if a mission later fails to build.
  if (!writeText(CONTENTLIBRARYCAMPAIGNCATALOGPATH(), text) ||
      !writeText(CONTENTLIBRARYCAMPAIGNSCRIPTPATH(), CONTENTSCRIPTBUNDLE())) {
    error = "The draft content could not be written into OpenData.";
    return false;
  }
  // The builds below must work from the draft just written and not from a catalog loaded earlier.
  // From here on each way out of the function resets again.
  CAMPAIGNCATALOGRESETFORTESTS();
  for (int64_t f = 0; f < 9; ++f) {
    for (int64_t m = 0; m < 24; ++m) {
      CAMPAIGNSTATE state;
      CAMPAIGNMISSIONRUNTIME runtime;
      // A fresh state for each of the 216 missions, so no build depends on what an earlier one
      // left behind.
      if (!CAMPAIGNINITIALIZE(state, "Writer", f)) {
        error = "Faction " + std::to_string(f) + " has no campaign in the draft.";
        CAMPAIGNCATALOGRESETFORTESTS();
        return false;
      }
      // A new campaign is moved straight to mission m. Current and checkpoint mission are set
      // together so that the state agrees with the mission asked for below.
      state.CURRENTMISSION = m;
      state.CHECKPOINTMISSION = m;
      if (!CAMPAIGNMISSIONINITIALIZE(runtime, state, m)) {
        error = "Faction " + std::to_string(f) + " mission " + std::to_string(m) + " does not build.";
        CAMPAIGNCATALOGRESETFORTESTS();
        return false;
      }
      // Both parts are taken from the same runtime, so the orders and the mask describe the same
      // objectives.
      built[f][m] = Built{ordersSentence(runtime), CONTENTMECHANICSMASK(runtime)};
    }
  }
  // Drops the draft, so that later users in this process load the catalog anew and do not go on
  // with it from memory.
  CAMPAIGNCATALOGRESETFORTESTS();
  text = catalogText(built);
  return true;
}
