/*
 * Turns a campaign, its match and the mission's saved state into one block of bytes and back, and
 * moves that block to and from disk. Both save entry points meet in CAMPAIGNSAVEWRITESTATE, which
 * checks the campaign, sees to the folder, encodes and hands the bytes to the atomic writer. Both
 * load entry points meet in load, which decodes into fresh records and copies them to the caller
 * last. The fields carry no tags, so the writing and reading functions must list them in the same
 * order, and a field that older saves lack is read only behind a version test.
 */
#include "campaign/campaignsave.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "campaign/campaignfleet.h"
#include "campaign/catalogrecords.h"
#include "campaign/factions.h"
#include "campaign/missionevents.h"
#include "campaign/missionperformance.h"
#include "campaign/missionsetup.h"
#include "common/atomicfile.h"
#include "common/bytecodec.h"
#include "rules/rules.h"
#include "ships/session.h"

namespace {

// Four separate characters and no closing zero, so exactly four bytes are written and compared.
constexpr char MAGIC[4] = {'V', 'D', 'C', '1'};

// Keeps the low 32 bits: -1 goes out as 0xFFFFFFFF and CAMPAIGNSAVEREADLONG sign-extends it back
// to -1. Values must therefore fit a signed 32-bit integer, as the counter limits of plus and
// minus 2147483647 do.
void CAMPAIGNSAVEWRITELONG(std::vector<uint8_t>& out, int64_t value) {
  BYTECODECAPPENDLE(out, static_cast<uint32_t>(value), 4);
}

// The length takes a single byte, so the text must already be known to be short;
// CAMPAIGNSAVEENCODE checks the callsign and the dialogue before anything is written.
void CAMPAIGNSAVEWRITETEXT(std::vector<uint8_t>& out, const std::string& text) {
  out.push_back(static_cast<uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

// The one place that fixes the order of the counters in the file, shared by writer and reader.
// Reordering the table would make older saves load their counters into the wrong fields. The index
// must be 0..11.
int64_t* performanceFields(CAMPAIGNMISSIONPERFORMANCE& p, int index) {
  int64_t* fields[12] = {&p.ACCEPTED, &p.MOVES,     &p.TURNCHANGES, &p.ALLOCATIONS, &p.SCANSTAGES, &p.HAILS,
                         &p.CHOICES,  &p.TOWS,      &p.TRANSFERS,   &p.REPAIRS,     &p.DOCKS,      &p.DAMAGE};
  return fields[index];
}

// A bounded reader over the save's bytes (positions from 0).
struct Reader {
  BYTECODECCURSOR CURSOR;
  // Compares against what is left instead of adding to the position, so a huge count cannot wrap
  // around.
  bool canRead(size_t count) const { return count <= BYTECODECREMAINING(CURSOR); }
};

// An i32, sign-extended; false when four bytes are not left.
bool CAMPAIGNSAVEREADLONG(Reader& r, int64_t& out) {
  uint32_t v = 0;
  if (!BYTECODECREADU32LE(r.CURSOR, v)) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// A length byte and that many bytes; false for a length above the maximum
// or past the end.
bool CAMPAIGNSAVEREADTEXT(Reader& r, std::string& out, size_t maximum) {
  uint8_t length = 0;
  // The length is judged before any text is touched. After a refusal the cursor may already stand
  // past the length byte, so the caller has to give up the whole read.
  if (!BYTECODECREADU8(r.CURSOR, length) || length > maximum || !r.canRead(length)) return false;
  out.assign(reinterpret_cast<const char*>(r.CURSOR.BYTES + r.CURSOR.POSITION), length);
  r.CURSOR.POSITION += length;
  return true;
}

// Only the two stored truth values pass; a 1 in the file is refused, not taken as true.
bool truth(int64_t v) { return v == 0 || v == -1; }

// The twelve counters, in record order.
void CAMPAIGNSAVEWRITEPERFORMANCE(std::vector<uint8_t>& out, CAMPAIGNMISSIONPERFORMANCE p) {
  // Works on a copy because performanceFields hands out writable pointers, which a const record
  // could not give.
  for (int i = 0; i < 12; ++i) CAMPAIGNSAVEWRITELONG(out, *performanceFields(p, i));
}

// 0..1,000,000: one unsigned comparison, so a negative value fails too.
bool CAMPAIGNSAVEPERFORMANCEVALUEVALID(int64_t value) {
  return static_cast<uint64_t>(value) <= static_cast<uint64_t>(CAMPAIGNMISSIONPERFORMANCELIMIT);
}

// All twelve counters are read before any is judged.
bool CAMPAIGNSAVEREADPERFORMANCE(Reader& r, CAMPAIGNMISSIONPERFORMANCE& p) {
  for (int i = 0; i < 12; ++i)
    if (!CAMPAIGNSAVEREADLONG(r, *performanceFields(p, i))) return false;
  for (int i = 0; i < 12; ++i)
    if (!CAMPAIGNSAVEPERFORMANCEVALUEVALID(*performanceFields(p, i))) return false;
  return true;
}

// Writes the full version-7 layout without judging any value. The order has to match
// CAMPAIGNSAVEREADMISSIONSTATE field by field.
void CAMPAIGNSAVEWRITEMISSIONSTATE(std::vector<uint8_t>& out, const CAMPAIGNMISSIONPERSISTEDSTATE& s) {
  CAMPAIGNSAVEWRITELONG(out, s.CAPTURED);
  CAMPAIGNSAVEWRITELONG(out, s.MISSION);
  CAMPAIGNSAVEWRITELONG(out, s.OBJECTIVECOUNT);
  for (int64_t v : s.PROGRESS) CAMPAIGNSAVEWRITELONG(out, v);
  for (int64_t v : s.EVIDENCE) CAMPAIGNSAVEWRITELONG(out, v);
  for (int64_t v : s.FIRED) CAMPAIGNSAVEWRITELONG(out, v);
  CAMPAIGNSAVEWRITELONG(out, s.ACTIONSRUN);
  CAMPAIGNSAVEWRITETEXT(out, s.DIALOGUE);
  CAMPAIGNSAVEWRITELONG(out, s.UNLOCKEDCONTROLS);
  CAMPAIGNSAVEWRITELONG(out, s.MARKERCOUNT);
  CAMPAIGNSAVEWRITELONG(out, s.SCRIPTCOMPLETE);
  CAMPAIGNSAVEWRITELONG(out, s.SCRIPTFAILED);
  CAMPAIGNSAVEWRITELONG(out, s.ACTIVE);
  CAMPAIGNSAVEWRITELONG(out, s.SUCCEEDED);
  CAMPAIGNSAVEWRITELONG(out, s.FAILED);
  CAMPAIGNSAVEWRITEPERFORMANCE(out, s.PERFORMANCE);
  CAMPAIGNSAVEWRITELONG(out, s.BRIEFINGACKNOWLEDGED);
  CAMPAIGNSAVEWRITELONG(out, s.DESIGNID);
}

// Reads straight into the caller's record and checks each value as it arrives, so a refusal leaves
// the record partly filled. EVIDENCE is present from version 5, the counters and the briefing mark
// from version 4, DESIGNID from version 7.
bool CAMPAIGNSAVEREADMISSIONSTATE(Reader& r, int64_t version, CAMPAIGNMISSIONPERSISTEDSTATE& s) {
  // Must come first: fields that an older version does not store keep the defaults set here.
  CAMPAIGNSAVEINITIALIZEMISSIONSTATE(s);
  if (!CAMPAIGNSAVEREADLONG(r, s.CAPTURED) || !truth(s.CAPTURED)) return false;
  if (!CAMPAIGNSAVEREADLONG(r, s.MISSION) || s.MISSION < -1 || s.MISSION >= CAMPAIGNMISSIONCOUNT) return false;
  if (!CAMPAIGNSAVEREADLONG(r, s.OBJECTIVECOUNT) || s.OBJECTIVECOUNT < 0 || s.OBJECTIVECOUNT > 4) return false;
  for (int64_t& v : s.PROGRESS)
    if (!CAMPAIGNSAVEREADLONG(r, v) || v < 0) return false;
  if (version >= 5)
    for (int64_t& v : s.EVIDENCE)
      if (!CAMPAIGNSAVEREADLONG(r, v) || v < 0 || v > 31) return false;
  for (int64_t& v : s.FIRED)
    if (!CAMPAIGNSAVEREADLONG(r, v) || !truth(v)) return false;
  if (!CAMPAIGNSAVEREADLONG(r, s.ACTIONSRUN) || s.ACTIONSRUN < 0 || s.ACTIONSRUN > 32) return false;
  if (!CAMPAIGNSAVEREADTEXT(r, s.DIALOGUE, MISSIONSCRIPTMAXTEXT)) return false;
  if (!CAMPAIGNSAVEREADLONG(r, s.UNLOCKEDCONTROLS) || !truth(s.UNLOCKEDCONTROLS)) return false;
  if (!CAMPAIGNSAVEREADLONG(r, s.MARKERCOUNT) || s.MARKERCOUNT < 0 || s.MARKERCOUNT > 64) return false;
  for (int64_t* v : {&s.SCRIPTCOMPLETE, &s.SCRIPTFAILED, &s.ACTIVE, &s.SUCCEEDED, &s.FAILED})
    if (!CAMPAIGNSAVEREADLONG(r, *v) || !truth(*v)) return false;
  if (version >= 4) {
    if (!CAMPAIGNSAVEREADPERFORMANCE(r, s.PERFORMANCE)) return false;
    if (!CAMPAIGNSAVEREADLONG(r, s.BRIEFINGACKNOWLEDGED) || !truth(s.BRIEFINGACKNOWLEDGED)) return false;
  }
  if (version >= 7 && (!CAMPAIGNSAVEREADLONG(r, s.DESIGNID) || s.DESIGNID < 0)) return false;
  // The fields must agree with each other as well: a captured state names a mission and has 1..4
  // objectives, while an uncaptured one has mission -1 and none.
  if (s.CAPTURED != 0) return s.MISSION >= 0 && s.OBJECTIVECOUNT >= 1;
  return s.MISSION == -1 && s.OBJECTIVECOUNT == 0;
}

// The read-back check of the temporary file: the save reader accepts it.
bool readsBack(const std::string& temporaryPath, void*) {
  std::vector<uint8_t> bytes;
  // The same size limit as a real load, so a file too large to be loaded later fails here, before
  // it replaces the old save.
  if (!ATOMICFILEREAD(temporaryPath, CAMPAIGNSAVEFIXEDSIZE + CAMPAIGNSAVESESSIONLIMIT, bytes)) return false;
  CAMPAIGNSTATE campaign;
  auto game = std::make_unique<GAMESTATE>();
  CAMPAIGNMISSIONPERSISTEDSTATE state;
  return CAMPAIGNSAVEDECODE(bytes.data(), bytes.size(), campaign, *game, state) != 0;
}

// The whole crash-safe save: encoded, written to a temporary file that must
// read back, then moved into place with the old file kept as ".bak".
int64_t CAMPAIGNSAVEWRITESTATE(const CAMPAIGNSTATE& campaign, const GAMESTATE& game,
                               const CAMPAIGNMISSIONPERSISTEDSTATE& state, std::string_view path,
                               std::string* message) {
  // Cleared first, so a message left from an earlier attempt cannot be taken for the reason of
  // this one.
  if (message != nullptr) message->clear();
  if (path.empty() || CAMPAIGNSAVESTATEISVALID(campaign) == 0) return 0;
  if (CAMPAIGNSAVEENSUREPARENTDIRECTORY(path, message) == 0) return 0;
  std::vector<uint8_t> bytes;
  if (CAMPAIGNSAVEENCODE(campaign, game, state, bytes) == 0) return 0;
  ATOMICFILEOPTIONS options;
  options.KEEPBACKUP = true;
  options.UNIQUETEMPORARY = true;
  // The writer calls this on the temporary file; a false answer there means the save failed.
  options.CHECK = readsBack;
  return ATOMICFILEWRITEWITH(path, bytes.data(), bytes.size(), options, message) ? -1 : 0;
}

// Reads one file into fresh records.
bool CAMPAIGNSAVEREADPAYLOAD(std::string_view path, CAMPAIGNSTATE& campaign, GAMESTATE& game,
                             CAMPAIGNMISSIONPERSISTEDSTATE& state) {
  std::vector<uint8_t> bytes;
  if (!ATOMICFILEREAD(path, CAMPAIGNSAVEFIXEDSIZE + CAMPAIGNSAVESESSIONLIMIT, bytes)) return false;
  return CAMPAIGNSAVEDECODE(bytes.data(), bytes.size(), campaign, game, state) != 0;
}

// Tries the path, then its ".bak", and takes the first that passes every step. With a runtime
// given, a file that decodes but whose mission cannot be prepared counts as unusable too, and the
// backup gets its turn. Without one the mission state is read and checked, then dropped.
int64_t load(CAMPAIGNSTATE& campaign, GAMESTATE& game, CAMPAIGNMISSIONRUNTIME* runtime, std::string_view path) {
  if (path.empty()) return 0;
  const std::string backup = std::string(path) + ".bak";
  for (const std::string& candidate : {std::string(path), backup}) {
    // New records for each candidate, so nothing from a half-read save leaks into the backup's
    // attempt.
    CAMPAIGNSTATE readCampaign;
    auto readGame = std::make_unique<GAMESTATE>();
    CAMPAIGNMISSIONPERSISTEDSTATE state;
    if (!CAMPAIGNSAVEREADPAYLOAD(candidate, readCampaign, *readGame, state)) continue;
    CAMPAIGNMISSIONRUNTIME rebuilt;
    CAMPAIGNMISSIONRESETRUNTIME(rebuilt);
    if (runtime != nullptr && CAMPAIGNSAVEPREPAREMISSIONRUNTIME(rebuilt, readCampaign, *readGame, state) == 0)
      continue;
    // The caller's records are first touched here, after the last step that can refuse. Preparing
    // the runtime may have changed readCampaign and readGame, so they are copied only now.
    campaign = readCampaign;
    game = *readGame;
    if (runtime != nullptr) *runtime = std::move(rebuilt);
    return -1;
  }
  return 0;
}

}  // namespace

void CAMPAIGNSAVEINITIALIZEMISSIONSTATE(CAMPAIGNMISSIONPERSISTEDSTATE& state) {
  state = CAMPAIGNMISSIONPERSISTEDSTATE{};
  // Mission -1 stands for no mission; the reader demands it whenever CAPTURED is 0, and 0 would
  // name the first mission.
  state.MISSION = -1;
}

// Each byte is mixed in by exclusive or and then multiplied, modulo 2^32. The order of the two
// steps matters: swapping them gives other sums, and existing saves would be refused. No bytes at
// all give the starting value 2166136261.
uint32_t CAMPAIGNSAVECHECKSUM(const uint8_t* bytes, size_t size) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < size; ++i) {
    h ^= bytes[i];
    h *= 16777619u;
  }
  return h;
}

// Run both before encoding and after decoding, so a rule tightened here also turns away saves
// already on disk.
int64_t CAMPAIGNSAVESTATEISVALID(const CAMPAIGNSTATE& campaign) {
  if (CAMPAIGNFACTIONISVALID(campaign.FACTION) == 0) return 0;
  CAMPAIGNMISSIONDEFINITION definition;
  // A completed campaign stands one past its last mission.
  if (campaign.CURRENTMISSION != CAMPAIGNMISSIONCOUNT &&
      CAMPAIGNGETMISSIONFORFACTION(campaign.FACTION, campaign.CURRENTMISSION, definition) == 0)
    return 0;
  // The count itself is allowed, since completing the last mission moves the checkpoint there too.
  if (campaign.CHECKPOINTMISSION < 0 || campaign.CHECKPOINTMISSION > CAMPAIGNMISSIONCOUNT) return 0;
  if (campaign.RANKTIER < 0 || campaign.RANKTIER > 5 || campaign.CALLSIGN.size() > 24) return 0;
  for (int64_t done : campaign.MISSIONDONE)
    if (!truth(done)) return 0;
  return -1;
}

int64_t CAMPAIGNSAVEENSUREPARENTDIRECTORY(std::string_view path, std::string* message) {
  const size_t slash = path.find_last_of("/\\");
  // A bare file name goes to the current folder, which needs no making.
  if (slash == std::string_view::npos) return -1;
  const std::string parent(path.substr(0, slash));
  struct stat info {};
  if (::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return -1;
  std::string lower = parent;
  // The cast to unsigned char is required: tolower is undefined for a negative char, which bytes
  // above 127 can be.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  int error = 0;
  // Only a parent that is exactly "build", in any letter case, is created. For "build/a.vdc" the
  // folder is made; for "out/build/a.vdc" the parent is "out/build" and must already exist. The
  // errno is kept at once, before later calls can overwrite it.
  if (lower == "build" && ::mkdir(parent.c_str(), 0777) != 0) error = errno;
  // The folder's presence decides, not the result of mkdir, so one that another process made in
  // the meantime is accepted.
  if (::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return -1;
  if (message != nullptr) {
    // A file further up ("notes/campaign/save.vdc" with "notes" a file)
    // stands in the way as much as one at the parent's own name.
    const bool inTheWay = ::lstat(parent.c_str(), &info) == 0 || errno == ENOTDIR;
    // Something in the way is reported ahead of any other mkdir error. As lstat does not follow
    // links, a link that leads nowhere counts as in the way.
    if (inTheWay || error == EEXIST || error == ENOTDIR)
      *message = "Could not save " + std::string(path) + ": a file stands where a folder should be.";
    else if (error != 0)
      *message = "Could not make the folder " + parent + ": " + std::strerror(error) + ".";
    else
      *message = "Could not save " + std::string(path) + ": its folder is missing.";
  }
  return 0;
}

int64_t CAMPAIGNSAVEENCODE(const CAMPAIGNSTATE& campaign, const GAMESTATE& game,
                           const CAMPAIGNMISSIONPERSISTEDSTATE& state, std::vector<uint8_t>& bytes) {
  // These limits protect the single length bytes that CAMPAIGNSAVEWRITETEXT writes.
  if (CAMPAIGNSAVESTATEISVALID(campaign) == 0 || state.DIALOGUE.size() > MISSIONSCRIPTMAXTEXT) return 0;
  std::vector<uint8_t> session;
  // An empty or oversized session is refused here because the decoder accepts only lengths from 1
  // to the limit.
  if (!SESSIONENCODE(game, session) || session.empty() ||
      session.size() > static_cast<size_t>(CAMPAIGNSAVESESSIONLIMIT))
    return 0;
  // Room for the fixed part and the session at once, so the save grows
  // without moving.
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(CAMPAIGNSAVEFIXEDSIZE) + state.DIALOGUE.size() + session.size());
  out.insert(out.end(), MAGIC, MAGIC + 4);
  out.push_back(static_cast<uint8_t>(CAMPAIGNSAVEVERSION));
  CAMPAIGNSAVEWRITETEXT(out, campaign.CALLSIGN);
  CAMPAIGNSAVEWRITELONG(out, campaign.FACTION);
  CAMPAIGNSAVEWRITELONG(out, campaign.CURRENTMISSION);
  CAMPAIGNSAVEWRITELONG(out, campaign.CHECKPOINTMISSION);
  CAMPAIGNSAVEWRITELONG(out, campaign.RANKTIER);
  for (int64_t v : campaign.MISSIONDONE) CAMPAIGNSAVEWRITELONG(out, v);
  for (int64_t v : campaign.FLAGS) CAMPAIGNSAVEWRITELONG(out, v);
  for (int64_t v : campaign.COUNTERS) CAMPAIGNSAVEWRITELONG(out, v);
  for (int64_t v : campaign.OBJECTIVES) CAMPAIGNSAVEWRITELONG(out, v);
  CAMPAIGNSAVEWRITEMISSIONSTATE(out, state);
  // The length goes before the session, so the reader can find the checksum behind it without
  // understanding the session bytes.
  CAMPAIGNSAVEWRITELONG(out, static_cast<int64_t>(session.size()));
  out.insert(out.end(), session.begin(), session.end());
  CAMPAIGNSAVEWRITELONG(out, CAMPAIGNSAVECHECKSUM(session.data(), session.size()));
  // The output is replaced only once the block is complete; every refusal above leaves it as it
  // was.
  bytes = std::move(out);
  return -1;
}

int64_t CAMPAIGNSAVEDECODE(const uint8_t* bytes, size_t size, CAMPAIGNSTATE& campaign, GAMESTATE& game,
                           CAMPAIGNMISSIONPERSISTEDSTATE& state) {
  if (bytes == nullptr || size < 5) return 0;
  // The cursor starts at 5, behind the four magic bytes and the version byte, which are looked at
  // directly.
  Reader r{BYTECODECOPEN(bytes, size, 5)};
  for (int i = 0; i < 4; ++i)
    if (bytes[i] != static_cast<uint8_t>(MAGIC[i])) return 0;
  const int64_t version = bytes[4];
  if (version < 3 || version > 7) return 0;
  CAMPAIGNSTATE read;
  if (!CAMPAIGNSAVEREADTEXT(r, read.CALLSIGN, 24)) return 0;
  // Versions 3 to 5 store no faction, so they are taken as campaigns of this one; from version 6
  // the stored value replaces it.
  read.FACTION = CAMPAIGNFACTIONSERVICE;
  if (version >= 6 && !CAMPAIGNSAVEREADLONG(r, read.FACTION)) return 0;
  if (!CAMPAIGNSAVEREADLONG(r, read.CURRENTMISSION) || !CAMPAIGNSAVEREADLONG(r, read.CHECKPOINTMISSION) ||
      !CAMPAIGNSAVEREADLONG(r, read.RANKTIER))
    return 0;
  for (int64_t& v : read.MISSIONDONE)
    if (!CAMPAIGNSAVEREADLONG(r, v)) return 0;
  for (int64_t& v : read.FLAGS)
    if (!CAMPAIGNSAVEREADLONG(r, v)) return 0;
  for (int64_t& v : read.COUNTERS)
    if (!CAMPAIGNSAVEREADLONG(r, v)) return 0;
  for (int64_t& v : read.OBJECTIVES)
    if (!CAMPAIGNSAVEREADLONG(r, v) || v < 0 || v > 3) return 0;
  if (!CAMPAIGNSAVEREADMISSIONSTATE(r, version, state)) return 0;
  int64_t length = 0;
  if (!CAMPAIGNSAVEREADLONG(r, length) || length < 1 || length > CAMPAIGNSAVESESSIONLIMIT) return 0;
  // Asks for the session and the four checksum bytes together, which is why the later read of the
  // checksum needs no test of its own.
  if (!r.canRead(static_cast<size_t>(length) + 4)) return 0;
  const uint8_t* session = bytes + r.CURSOR.POSITION;
  r.CURSOR.POSITION += static_cast<size_t>(length);
  int64_t stored = 0;
  CAMPAIGNSAVEREADLONG(r, stored);
  // The stored sum was sign-extended on reading, so it is cut back to 32 bits: 0x811C9DC5 arrives
  // as a negative number and would otherwise never match. The sum is tested before the session is
  // decoded.
  if (CAMPAIGNSAVECHECKSUM(session, static_cast<size_t>(length)) != static_cast<uint32_t>(stored)) return 0;
  if (CAMPAIGNSAVESTATEISVALID(read) == 0) return 0;
  auto match = std::make_unique<GAMESTATE>();
  if (!SESSIONDECODE(*match, session, static_cast<size_t>(length))) return 0;
  // Everything has passed by now, so campaign and match change together or not at all.
  campaign = read;
  game = *match;
  return -1;
}

// Rebuilds the runtime for the current mission and then either continues the saved state or starts
// the mission afresh. It may change the campaign and the match even when it refuses, which is why
// load passes its own copies.
int64_t CAMPAIGNSAVEPREPAREMISSIONRUNTIME(CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& campaign, GAMESTATE& game,
                                         const CAMPAIGNMISSIONPERSISTEDSTATE& state) {
  // A completed campaign has no current mission to set up, so an empty runtime is the right
  // answer.
  if (CAMPAIGNISCOMPLETE(campaign)) {
    CAMPAIGNMISSIONRESETRUNTIME(runtime);
    return -1;
  }
  // Set aside before the mission is initialised, so that the saved objectives can be put back if
  // the mission continues.
  int64_t kept[CAMPAIGNOBJECTIVESTATECOUNT];
  std::copy(campaign.OBJECTIVES, campaign.OBJECTIVES + CAMPAIGNOBJECTIVESTATECOUNT, kept);
  if (CAMPAIGNMISSIONINITIALIZE(runtime, campaign, campaign.CURRENTMISSION) == 0) return 0;
  int64_t opponents = 0;
  // Counts from FLEETCOUNT on, behind the player's own ships, and stays within the ship array even
  // if SHIPCOUNT is larger.
  for (int64_t s = runtime.FLEETCOUNT; s < game.SHIPCOUNT && s < GAMEMAXSHIPS; ++s)
    opponents += GAMESHIPISCAMPAIGNOPPONENT(game.SHIPS[s]) != 0 ? 1 : 0;
  // The saved match fits only if it was made for the same design and has as many opponents as the
  // mission now asks for. With 3 expected and 2 found, the match is built anew and the mission
  // starts over, without the saved progress or objectives.
  if (runtime.DESIGNID != state.DESIGNID || runtime.OPPONENTCOUNT != opponents) {
    if (!GAMEINITIALIZECAMPAIGNFLEET(game, runtime.FLEETCOUNT, campaign.CURRENTMISSION, campaign.FACTION, true))
      return 0;
    GAMEEVENTBATCH batch;
    return CAMPAIGNMISSIONSTART(runtime, campaign, batch);
  }
  // The saved objectives return before the mission state is restored on top of the campaign.
  std::copy(kept, kept + CAMPAIGNOBJECTIVESTATECOUNT, campaign.OBJECTIVES);
  return CAMPAIGNMISSIONRESTORESTATE(runtime, campaign, state);
}

int64_t CAMPAIGNSAVERUNTIME(const CAMPAIGNSTATE& campaign, const GAMESTATE& game,
                            const CAMPAIGNMISSIONRUNTIME& runtime, std::string_view path, std::string* message) {
  // Cleared here as well, because a refused capture returns before CAMPAIGNSAVEWRITESTATE could do
  // it.
  if (message != nullptr) message->clear();
  CAMPAIGNMISSIONPERSISTEDSTATE state;
  if (CAMPAIGNMISSIONCAPTURESTATE(runtime, campaign, state) == 0) return 0;
  return CAMPAIGNSAVEWRITESTATE(campaign, game, state, path, message);
}

int64_t CAMPAIGNSAVE(const CAMPAIGNSTATE& campaign, const GAMESTATE& game, std::string_view path,
                     std::string* message) {
  CAMPAIGNMISSIONPERSISTEDSTATE state;
  // Saves without a runtime, so the file carries an uncaptured mission state.
  CAMPAIGNSAVEINITIALIZEMISSIONSTATE(state);
  return CAMPAIGNSAVEWRITESTATE(campaign, game, state, path, message);
}

int64_t CAMPAIGNLOADRUNTIME(CAMPAIGNSTATE& campaign, GAMESTATE& game, CAMPAIGNMISSIONRUNTIME& runtime,
                            std::string_view path) {
  return load(campaign, game, &runtime, path);
}

int64_t CAMPAIGNLOAD(CAMPAIGNSTATE& campaign, GAMESTATE& game, std::string_view path) {
  return load(campaign, game, nullptr, path);
}
