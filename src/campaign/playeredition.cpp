// Player record files: their slots and paths, the catalog record rebuilt as a
// line, the check of an edited line, the reader with its ".bak" fallback, the
// writer with its read-back, the caches and the rules key.
#include "campaign/playeredition.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "campaign/catalogstore.h"
#include "campaign/catalog.h"
#include "campaign/catalogparser.h"
#include "campaign/factiontables.h"
#include "campaign/standalone.h"
#include "common/atomicfile.h"

// Holds -1 or 0, as set by CAMPAIGNCATALOGUSEPLAYEREDITION; the records in EDITEDCATALOG count
// only while the state of their slot is -1.
int64_t PLAYEREDITION = 0;
CAMPAIGNCONTENTCATALOG EDITEDCATALOG;
int64_t EDITEDPROFILES[CAMPAIGNFACTIONCOUNT] = {};
int64_t EDITEDMISSIONS[CAMPAIGNCATALOGSLOTCOUNT] = {};
std::string EDITEDSCRIPTS[CAMPAIGNCATALOGSLOTCOUNT];

namespace {

// A relative path, so the record files are looked for from the process's working directory.
constexpr const char* CAMPAIGNEDITDIRECTORY = "build";

// What the read-back of a freshly written record file must give again.
struct READBACK {
  CAMPAIGNCONTENTCATALOG* SCRATCH;
  int64_t FACTION;
  int64_t MISSION;
  // LINE and SCRIPT borrow the save's arguments, so the struct must not outlive that call.
  std::string_view LINE;
  std::string_view SCRIPT;
};

// The same reader that later loads the file parses it here, and both parts must then match the
// draft byte for byte. SCRATCH can be the catalog that already took the draft, because
// CAMPAIGNEDITPARSE clears the slot's present mark first.
bool recordReadsBack(const std::string& temporaryPath, void* context) {
  const READBACK& expected = *static_cast<const READBACK*>(context);
  std::string line;
  std::string script;
  return CAMPAIGNEDITREADFILE(*expected.SCRATCH, temporaryPath, expected.FACTION, expected.MISSION, line, script) &&
         line == expected.LINE && script == expected.SCRIPT;
}

std::unique_ptr<CAMPAIGNCONTENTCATALOG> freshCatalog() {
  auto catalog = std::make_unique<CAMPAIGNCONTENTCATALOG>();
  CAMPAIGNCATALOGINITIALIZE(*catalog);
  return catalog;
}

// The free texts of a profile and of a mission, by their record fields.
template <typename RECORD>
struct FIELDTEXT {
  // Counted from 0 between the bars of the record line: in "P|2|key|name" the name is field 3.
  int64_t FIELD;
  std::string RECORD::*TEXT;
};
// Field 2, the key, cannot differ from the catalog's, and field 7, the tier, is a number.
constexpr FIELDTEXT<CAMPAIGNFACTIONPROFILE> PROFILETEXTS[] = {
    {3, &CAMPAIGNFACTIONPROFILE::CAMPAIGNNAME},    {4, &CAMPAIGNFACTIONPROFILE::PROTAGONIST},
    {5, &CAMPAIGNFACTIONPROFILE::ORGANIZATION},    {6, &CAMPAIGNFACTIONPROFILE::STORYTITLE},
    {8, &CAMPAIGNFACTIONPROFILE::COMPLEXITYLABEL}, {9, &CAMPAIGNFACTIONPROFILE::SPECIALIZATION},
    {10, &CAMPAIGNFACTIONPROFILE::BACKSTORY},
};
constexpr FIELDTEXT<CAMPAIGNMISSIONDEFINITION> MISSIONTEXTS[] = {
    {4, &CAMPAIGNMISSIONDEFINITION::TITLE},    {5, &CAMPAIGNMISSIONDEFINITION::STORYCONTEXT},
    {6, &CAMPAIGNMISSIONDEFINITION::BRIEFING}, {11, &CAMPAIGNMISSIONDEFINITION::DEBRIEF},
    {12, &CAMPAIGNMISSIONDEFINITION::RADIOCALL},
};
constexpr int64_t MASKFIELD = 9;

// Whether the mission starts with `edited` holding `base` for a moment; the
// edited value is back in place afterwards.
template <typename T>
bool startsWithBase(T& edited, const T& base, CAMPAIGNEDITSTARTPROC starts, void* context) {
  // With equal values the trial would repeat the unchanged start, so it is skipped.
  if (edited == base) return false;
  T kept = base;
  // The first swap parks the edited value in `kept` and the second puts it back whether or not the
  // start succeeded, so the next trial again differs from the edit in one field.
  std::swap(edited, kept);
  const bool started = starts(context);
  std::swap(edited, kept);
  return started;
}

}  // namespace

// EDITEDCATALOG is not wiped; its old records just stop counting once their states are 0. The
// scripts are cleared as well because CAMPAIGNCATALOGPLAYERRULESKEY goes by an empty script and
// not by the state.
void CAMPAIGNCATALOGUSEPLAYEREDITION(int64_t on) {
  PLAYEREDITION = on != 0 ? -1 : 0;
  for (int64_t& state : EDITEDPROFILES) state = 0;
  for (int64_t& state : EDITEDMISSIONS) state = 0;
  for (std::string& script : EDITEDSCRIPTS) script.clear();
}

int64_t CAMPAIGNCATALOGUSINGPLAYEREDITION() { return PLAYEREDITION; }

int64_t CAMPAIGNEDITSLOTISVALID(int64_t faction, int64_t mission) {
  // These range tests come first because the faction count below may have to load the catalog.
  if (faction < 0 || mission < -1 || mission >= CAMPAIGNMISSIONCOUNT) return 0;
  return faction < CAMPAIGNCATALOGINSTALLEDFACTIONCOUNT() ? -1 : 0;
}

// The closing bar is part of the prefix, so that "M|1|2|" does not match a line of mission 20,
// which starts "M|1|20|".
std::string CAMPAIGNEDITPREFIX(int64_t faction, int64_t mission) {
  if (mission < 0) return "P|" + std::to_string(faction) + "|";
  return "M|" + std::to_string(faction) + "|" + std::to_string(mission) + "|";
}

// A profile's mission of -1 gives a double hyphen: faction 2 has "build/campaign-player-2--1.vdc".
std::string CAMPAIGNEDITPATH(int64_t faction, int64_t mission) {
  return std::string(CAMPAIGNEDITDIRECTORY) + "/campaign-player-" + std::to_string(faction) + "-" +
         std::to_string(mission) + ".vdc";
}

// The order of the parts fixes the field numbers used by PROFILETEXTS, MISSIONTEXTS and MASKFIELD,
// so a change here must be made there too.
std::string CAMPAIGNEDITBASERECORD(int64_t faction, int64_t mission) {
  if (!CAMPAIGNCATALOGENSUREPRODUCTION()) return {};
  if (mission < 0) {
    CAMPAIGNFACTIONPROFILE p;
    if (!CAMPAIGNCATALOGGETPROFILE(PRODUCTIONCATALOG, faction, p)) return {};
    return CAMPAIGNEDITPREFIX(faction, mission) + p.KEY + "|" + p.CAMPAIGNNAME + "|" + p.PROTAGONIST + "|" +
           p.ORGANIZATION + "|" + p.STORYTITLE + "|" + std::to_string(p.TIER) + "|" + p.COMPLEXITYLABEL + "|" +
           p.SPECIALIZATION + "|" + p.BACKSTORY;
  }
  CAMPAIGNMISSIONDEFINITION m;
  if (!CAMPAIGNCATALOGGETMISSION(PRODUCTIONCATALOG, faction, mission, m)) return {};
  std::string line = CAMPAIGNEDITPREFIX(faction, mission) + m.KEY + "|" + m.TITLE + "|" + m.STORYCONTEXT + "|" +
                     m.BRIEFING + "|" + std::to_string(m.FLEETCOUNT) + "|" + std::to_string(m.RANKTIER) + "|" +
                     std::to_string(m.MECHANICSMASK) + "|" + std::to_string(m.TRAINING);
  // Both optional fields are written or neither, giving 13 fields or 11. With only a radio call
  // the debrief stays as an empty field, so the call is still field 12.
  if (!m.DEBRIEF.empty() || !m.RADIOCALL.empty()) line += "|" + m.DEBRIEF + "|" + m.RADIOCALL;
  return line;
}

int64_t CAMPAIGNEDITFIELDISVALID(int64_t mission, int64_t field, std::string_view text) {
  constexpr int64_t DEBRIEFFIELD = 11;
  if (mission < 0) {
    if (field < 0 || field >= static_cast<int64_t>(std::size(CAMPAIGNPROFILETEXTLIMIT))) return 0;
    const int64_t limit = CAMPAIGNPROFILETEXTLIMIT[field];
    return limit > 0 && CAMPAIGNCATALOGTEXTISVALID(text, limit) ? -1 : 0;
  }
  // The mask is a number, so it is judged before the table of text limits. Its lowest bit must be
  // set: 6 is refused, while 7 passes if the highest mask allows it.
  if (field == MASKFIELD) {
    int64_t mask = 0;
    return CAMPAIGNCATALOGPARSEINTEGER(text, mask) && mask >= 1 && mask <= CAMPAIGNMECHANICSMASKHIGHEST &&
                   (mask & 1) != 0
               ? -1
               : 0;
  }
  if (field < 0 || field >= static_cast<int64_t>(std::size(CAMPAIGNMISSIONTEXTLIMIT))) return 0;
  const int64_t limit = CAMPAIGNMISSIONTEXTLIMIT[field];
  // A limit of 0 marks a field without free text, such as a key or a number.
  if (limit == 0) return 0;
  if (field >= DEBRIEFFIELD && text.empty()) return -1;
  return CAMPAIGNCATALOGTEXTISVALID(text, limit) ? -1 : 0;
}

// The checks run from cheap to costly, and `catalog` is not touched until the prefix and key have
// matched. After that a refused line has still cost the slot its present mark.
int64_t CAMPAIGNEDITPARSE(CAMPAIGNCONTENTCATALOG& catalog, int64_t faction, int64_t mission, std::string_view line) {
  if (line.size() > CAMPAIGNCATALOGLINELIMIT) return 0;
  // Faction and mission index the present marks below, so they are bounded before use.
  if (!CAMPAIGNFACTIONISVALID(faction) || mission < -1 || mission >= CAMPAIGNMISSIONCOUNT) return 0;
  const std::string prefix = CAMPAIGNEDITPREFIX(faction, mission);
  if (line.substr(0, prefix.size()) != prefix) return 0;
  // The prefix and the key after it must be the catalog's own, so an edit can
  // never change the key that names a faction's save files, nor a mission's.
  const std::string base = CAMPAIGNEDITBASERECORD(faction, mission);
  // The search starts behind the prefix, so it finds the bar that ends the key.
  const size_t bar = base.find('|', prefix.size());
  if (base.empty() || bar == std::string::npos) return 0;
  // The closing bar is compared too, so a key that merely begins with the catalog's key is
  // refused.
  if (line.substr(0, bar + 1) != std::string_view(base).substr(0, bar + 1)) return 0;
  if (mission < 0) {
    catalog.PROFILEPRESENT[faction] = 0;
    return CAMPAIGNCATALOGPARSEPROFILE(catalog, line);
  }
  catalog.MISSIONPRESENT[CAMPAIGNCATALOGSLOT(faction, mission)] = 0;
  // The longer form, with debrief and radio call, is tried first, then the one without them; these
  // are the two forms CAMPAIGNEDITBASERECORD writes.
  if (CAMPAIGNCATALOGPARSEMISSION(catalog, line, 13, -1)) return -1;
  return CAMPAIGNCATALOGPARSEMISSION(catalog, line, 11, 0);
}

int64_t CAMPAIGNEDITREADBYTES(CAMPAIGNCONTENTCATALOG& catalog, const uint8_t* bytes, size_t size, int64_t faction,
                              int64_t mission, std::string& line, std::string& script) {
  // Size and pointer are tested before the view is made, since an empty vector may give a null
  // pointer.
  if (bytes == nullptr || size < 1 || size > CAMPAIGNEDITFILELIMIT) return 0;
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  const size_t feed = text.find('\n');
  if (feed == std::string_view::npos || feed == 0) return 0;
  line = std::string(text.substr(0, feed));
  // Later line feeds belong to the script. With the first feed at 300 the script starts at 301,
  // and a file that ends there has an empty script.
  script = std::string(text.substr(feed + 1));
  if (script.size() > CAMPAIGNEDITSCRIPTLIMIT || (mission < 0 && !script.empty())) return 0;
  return CAMPAIGNEDITPARSE(catalog, faction, mission, line);
}

int64_t CAMPAIGNEDITREADFILE(CAMPAIGNCONTENTCATALOG& catalog, std::string_view path, int64_t faction,
                             int64_t mission, std::string& line, std::string& script) {
  std::vector<uint8_t> bytes;
  // A folder of that name is no file, and a larger file is refused unread.
  if (!ATOMICFILEREAD(path, CAMPAIGNEDITFILELIMIT, bytes)) return 0;
  return CAMPAIGNEDITREADBYTES(catalog, bytes.data(), bytes.size(), faction, mission, line, script);
}

int64_t CAMPAIGNEDITLOAD(int64_t faction, int64_t mission, std::string& line, std::string& script) {
  const std::string path = CAMPAIGNEDITPATH(faction, mission);
  // A refused main file may leave its text in `line` and `script`; a good ".bak" overwrites both,
  // and after a 0 the caller must not use them.
  if (CAMPAIGNEDITREADFILE(EDITEDCATALOG, path, faction, mission, line, script)) return -1;
  return CAMPAIGNEDITREADFILE(EDITEDCATALOG, path + ".bak", faction, mission, line, script);
}

// The slot is not checked here, so the caller must pass a valid faction and a mission from 0 up.
void CAMPAIGNEDITCACHEMISSION(int64_t faction, int64_t mission) {
  const int64_t slot = CAMPAIGNCATALOGSLOT(faction, mission);
  if (EDITEDMISSIONS[slot] != 0) return;
  // Marked before the read, so a read that fails is not tried again.
  EDITEDMISSIONS[slot] = 1;
  std::string line;
  std::string script;
  // The line can be dropped because its parsed record now lies in EDITEDCATALOG. After a failure
  // the script stays empty, as the reset left it.
  if (CAMPAIGNEDITLOAD(faction, mission, line, script)) {
    EDITEDMISSIONS[slot] = -1;
    EDITEDSCRIPTS[slot] = std::move(script);
  }
}

int64_t CAMPAIGNCATALOGEDITREAD(int64_t faction, int64_t mission, int64_t useEdited, std::string& line,
                                std::string& script) {
  if (!CAMPAIGNEDITSLOTISVALID(faction, mission) || !CAMPAIGNCATALOGENSUREPRODUCTION()) return 0;
  // This reads the file afresh whatever the cache state says, but parses into the shared
  // EDITEDCATALOG.
  if (useEdited && CAMPAIGNEDITLOAD(faction, mission, line, script)) return -1;
  line = CAMPAIGNEDITBASERECORD(faction, mission);
  // A failed load may have left text in `script`, which must not appear beside the catalog's line.
  script.clear();
  return -1;
}

int64_t CAMPAIGNCATALOGEDITSAVE(int64_t faction, int64_t mission, std::string_view line, std::string_view script,
                                std::string* message) {
  // Cleared first, so that an empty message after a refusal points to the draft.
  if (message != nullptr) message->clear();
  // Without the campaign content no slot is valid, and the draft is no more
  // at fault than its fields.
  if (!CAMPAIGNCATALOGENSUREPRODUCTION()) {
    if (message != nullptr) *message = "The campaign content could not be loaded, so nothing was saved.";
    return 0;
  }
  if (!CAMPAIGNEDITSLOTISVALID(faction, mission)) return 0;
  if (script.size() > CAMPAIGNEDITSCRIPTLIMIT || (mission < 0 && !script.empty())) return 0;
  // The draft is parsed into a catalog of its own, so a refused one leaves EDITEDCATALOG as it
  // was.
  const std::unique_ptr<CAMPAIGNCONTENTCATALOG> scratch = freshCatalog();
  if (!CAMPAIGNEDITPARSE(*scratch, faction, mission, line)) return 0;
  if (::mkdir(CAMPAIGNEDITDIRECTORY, 0777) != 0 && errno != EEXIST) {
    if (message != nullptr)
      *message = std::string("Could not make the folder ") + CAMPAIGNEDITDIRECTORY + ": " + std::strerror(errno) + ".";
    return 0;
  }

  // The reader splits at the first line feed, so a feed inside `line` would give a shorter line
  // back and fail the read-back.
  std::string content(line);
  content += '\n';
  content += script;
  const std::string target = CAMPAIGNEDITPATH(faction, mission);
  // Only a valid older file becomes the backup; an invalid one is simply
  // replaced, and the backup it would have pushed out stays as it was.
  bool oldFileValid = false;
  {
    std::string oldLine;
    std::string oldScript;
    const std::unique_ptr<CAMPAIGNCONTENTCATALOG> old = freshCatalog();
    oldFileValid = CAMPAIGNEDITREADFILE(*old, target, faction, mission, oldLine, oldScript) != 0;
  }
  READBACK expected{scratch.get(), faction, mission, line, script};
  ATOMICFILEOPTIONS options;
  options.KEEPBACKUP = oldFileValid;
  options.UNIQUETEMPORARY = true;
  options.CHECK = recordReadsBack;
  options.CHECKCONTEXT = &expected;
  if (!ATOMICFILEWRITEWITH(target, reinterpret_cast<const uint8_t*>(content.data()), content.size(), options,
                           message))
    return 0;
  // Passing the current value keeps the edition as it is and only resets the caches, so the next
  // lookup reads the new file. A failed write returns before this and keeps them.
  CAMPAIGNCATALOGUSEPLAYEREDITION(PLAYEREDITION);
  return -1;
}

std::string CAMPAIGNCATALOGPLAYERRULESKEY(int64_t faction) {
  if (!PLAYEREDITION || !CAMPAIGNEDITSLOTISVALID(faction, -1) || !CAMPAIGNCATALOGENSUREPRODUCTION()) return {};
  // This is 32-bit FNV-1a: each byte is XORed in, then the hash is multiplied, wrapping at 32
  // bits. The cast to unsigned char keeps bytes above 127 from being sign-extended.
  uint32_t h = 2166136261u;
  auto feed = [&h](std::string_view bytes) {
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  };
  bool any = false;
  for (int64_t m = 0; m < CAMPAIGNMISSIONCOUNT; ++m) {
    CAMPAIGNEDITCACHEMISSION(faction, m);
    const std::string& script = EDITEDSCRIPTS[CAMPAIGNCATALOGSLOT(faction, m)];
    // Only scripts count, so edited texts or masks leave the key unchanged.
    if (script.empty()) continue;
    any = true;
    const char index = static_cast<char>(m);
    // Mission number and length go in ahead of the script, so moving a script to another mission
    // or shifting text between neighbours changes what is hashed. Script "ab" of mission 3 feeds
    // the byte 3, then "2:", then "ab".
    feed(std::string_view(&index, 1));
    feed(std::to_string(script.size()) + ":");
    feed(script);
  }
  if (!any) return {};
  // Room for the underscore, eight digits and the terminating zero.
  char key[10];
  std::snprintf(key, sizeof key, "_%08X", static_cast<unsigned>(h));
  return key;
}

// Nothing here tests that the mission fails as edited, so call it after a failed start. `starts`
// receives only its context and must see each trial value through the shared edited data; it must
// not reset the caches, or a lookup would read the file over that value.
int64_t CAMPAIGNEDITFINDFAULT(int64_t faction, int64_t mission, CAMPAIGNEDITSTARTPROC starts, void* context,
                              int64_t& faultMission, int64_t& faultField) {
  faultMission = faultField = -1;
  if (!PLAYEREDITION || starts == nullptr || STANDALONEFACTION >= 0 || mission < 0 ||
      !CAMPAIGNEDITSLOTISVALID(faction, mission) || !CAMPAIGNCATALOGENSUREPRODUCTION())
    return 0;
  // The lookups fill both caches; only a slot read as edited has fields to try.
  CAMPAIGNFACTIONPROFILE unused;
  (void)CAMPAIGNCATALOGGETPRODUCTIONPROFILE(faction, unused);
  CAMPAIGNEDITCACHEMISSION(faction, mission);
  const int64_t slot = CAMPAIGNCATALOGSLOT(faction, mission);
  const auto found = [&](int64_t m, int64_t field) {
    faultMission = m;
    faultField = field;
    return -1;
  };
  if (EDITEDMISSIONS[slot] == -1) {
    // The catalog's side of the script is an empty string, so a mission without an edited script
    // skips this trial.
    if (startsWithBase(EDITEDSCRIPTS[slot], std::string(), starts, context))
      return found(mission, CAMPAIGNEDITRULESFIELD);
    CAMPAIGNMISSIONDEFINITION& edited = EDITEDCATALOG.MISSIONS[slot];
    const CAMPAIGNMISSIONDEFINITION& base = PRODUCTIONCATALOG.MISSIONS[slot];
    for (const auto& t : MISSIONTEXTS)
      if (startsWithBase(edited.*t.TEXT, base.*t.TEXT, starts, context)) return found(mission, t.FIELD);
    if (startsWithBase(edited.MECHANICSMASK, base.MECHANICSMASK, starts, context)) return found(mission, MASKFIELD);
  }
  // The profile comes after the mission's own fields, and its faults are reported under mission
  // -1.
  if (EDITEDPROFILES[faction] == -1) {
    CAMPAIGNFACTIONPROFILE& edited = EDITEDCATALOG.PROFILES[faction];
    const CAMPAIGNFACTIONPROFILE& base = PRODUCTIONCATALOG.PROFILES[faction];
    for (const auto& t : PROFILETEXTS)
      if (startsWithBase(edited.*t.TEXT, base.*t.TEXT, starts, context)) return found(-1, t.FIELD);
  }
  // Two fields that each block the start also end here, since one is still edited while the other
  // is tried.
  return 0;
}
