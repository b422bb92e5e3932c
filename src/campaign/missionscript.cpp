// The keyword tables and argument limits are typed here once, in the order of
// their numbers.
#include "campaign/missionscript.h"

#include <algorithm>

#include "campaign/campaignstate.h"
#include "campaign/missionbridge.h"
#include "common/worldrecord.h"

namespace {

// A keyword's place in its table gives its number, so a word added in the middle would shift all
// those after it. New words go at the end, together with a new constant.
constexpr const char* MISSIONTRIGGERKEYWORDS[] = {
    "mission_start",     "turn_changed",  "scan_progress",  "scan_complete",    "hail",             "dialogue_choice",
    "tow_complete",      "transfer_complete", "object_damage", "object_removed", "objective_changed",
};
constexpr const char* MISSIONACTIONKEYWORDS[] = {
    "dialogue",   "set_objective", "set_flag", "adjust_counter",  "unlock_control",  "add_marker",
    "checkpoint", "promote",       "complete", "fail",            "activate_object", "spawn_object",
    "change_relationship",
};
// The word "none" has to stay first, because the condition parser subtracts one from the place it
// finds.
constexpr const char* MISSIONCONDITIONKEYWORDS[] = {
    "none", "flag_set", "counter_at_least", "objective_state", "event_value_at_least",
};

// A script names the campaign's flags, counters and objectives and the
// world's object slots by their index, so its bounds are theirs.
constexpr int64_t MISSIONWORLDOBJECTS = GAMEMAXOBJECTS;
constexpr int64_t MISSIONTEAMS = 8;
constexpr int64_t MISSIONFLAGS = CAMPAIGNFLAGCOUNT;
constexpr int64_t MISSIONCOUNTERS = CAMPAIGNCOUNTERCOUNT;
constexpr int64_t MISSIONOBJECTIVES = CAMPAIGNOBJECTIVESTATECOUNT;
constexpr int64_t MISSIONTOPRANK = 5;
// The fields up to and including the text: id, trigger, repeat, action, a, b, text.
constexpr int64_t MISSIONFIELDSREQUIRED = 7;

bool within(int64_t value, int64_t low, int64_t high) { return value >= low && value <= high; }

bool objectiveStateValid(int64_t state) { return within(state, CAMPAIGNOBJECTIVENEXT, CAMPAIGNOBJECTIVEFAILED); }

// Only the text is folded to lower case, so the table words must be written in lower case to
// match. The folding covers A to Z and does not depend on the locale.
bool sameLowerCase(std::string_view text, std::string_view keyword) {
  if (text.size() != keyword.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != keyword[i]) return false;
  }
  return true;
}

// The 1-based position of `keyword` in the table, or 0.
template <size_t N>
int64_t keywordNumber(const char* const (&table)[N], std::string_view text, int64_t first) {
  // The caller passes the number of the table's first word, so an entry at index 2 gets first + 2.
  for (size_t i = 0; i < N; ++i)
    if (sameLowerCase(text, table[i])) return first + static_cast<int64_t>(i);
  return 0;
}

// Only the space character is removed; a tab remains part of the text.
std::string_view trimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The second upper bound keeps a damaged rule count from reaching past the array.
bool ruleInUse(const MISSIONSCRIPT& script, int64_t rule) {
  return rule >= 0 && rule < script.RULECOUNT && rule < MISSIONSCRIPTMAXRULES;
}

bool textFits(std::string_view text) { return text.size() <= static_cast<size_t>(MISSIONSCRIPTMAXTEXT); }

// One rule line (trimmed, not blank, no comment) into the script.
bool parseLine(MISSIONSCRIPT& script, std::string_view line) {
  std::string_view fields[MISSIONFIELDSREQUIRED];
  // Field positions count from 1, as the field reader expects, and each read moves this one on.
  int64_t position = 1;
  for (std::string_view& field : fields)
    if (!MISSIONSCRIPTNEXTFIELD(line, position, field)) return false;
  int64_t a = 0, b = 0;
  // Both numbers are read before a rule is added, so a malformed one leaves no half-built rule
  // behind.
  if (!MISSIONSCRIPTPARSEINTEGER(fields[4], a) || !MISSIONSCRIPTPARSEINTEGER(fields[5], b)) return false;
  const int64_t trigger = MISSIONSCRIPTPARSETRIGGER(fields[1]);
  const int64_t action = MISSIONSCRIPTPARSEACTION(fields[3]);
  // Only the word "repeat" makes a rule repeat; any other word in this field reads as once.
  const int64_t repeat = sameLowerCase(fields[2], "repeat") ? MISSIONRULEREPEATS : MISSIONRULEONCE;
  int64_t rule = -1;
  // The rule has to exist before its action and condition, which are attached through the index
  // returned here.
  if (!MISSIONSCRIPTADDRULE(script, fields[0], trigger, repeat, rule)) return false;
  if (!MISSIONSCRIPTADDACTION(script, rule, action, a, b, fields[6])) return false;
  // Anything after the text is the condition, whole or not at all.
  if (position > static_cast<int64_t>(line.size())) return true;
  std::string_view keyword, first, second;
  if (!MISSIONSCRIPTNEXTFIELD(line, position, keyword) || !MISSIONSCRIPTNEXTFIELD(line, position, first) ||
      !MISSIONSCRIPTNEXTFIELD(line, position, second))
    return false;
  const int64_t kind = MISSIONSCRIPTPARSECONDITION(keyword);
  // Kind 0 comes back both for "none" and for an unknown word, so the word itself is compared to
  // refuse a misspelled condition.
  if (kind == MISSIONCONDITIONNONE && !sameLowerCase(keyword, "none")) return false;
  int64_t ca = 0, cb = 0;
  if (!MISSIONSCRIPTPARSEINTEGER(first, ca) || !MISSIONSCRIPTPARSEINTEGER(second, cb)) return false;
  return MISSIONSCRIPTADDCONDITION(script, rule, kind, ca, cb) != 0;
}

// The static object lives until the program ends, so a returned reference does not dangle.
const MISSIONSCRIPT& emptyScript() {
  static const MISSIONSCRIPT empty;
  return empty;
}

}  // namespace

MISSIONSCRIPT& MISSIONSCRIPTINITIALIZE(MISSIONSCRIPT& script) {
  // Only the count is reset. Old rules stay in the array, out of use, until an added rule takes
  // over their slot.
  script.RULECOUNT = 0;
  return script;
}

int64_t MISSIONSCRIPTVALIDTRIGGER(int64_t trigger) {
  return within(trigger, MISSIONTRIGGERSTART, MISSIONTRIGGEROBJECTIVECHANGED) ? -1 : 0;
}
int64_t MISSIONSCRIPTVALIDCONDITION(int64_t kind) {
  return within(kind, MISSIONCONDITIONNONE, MISSIONCONDITIONEVENTVALUEATLEAST) ? -1 : 0;
}
int64_t MISSIONSCRIPTVALIDACTION(int64_t kind) {
  return within(kind, MISSIONACTIONNONE, MISSIONACTIONCHANGERELATIONSHIP) ? -1 : 0;
}

int64_t MISSIONSCRIPTVALIDRULEID(std::string_view id) {
  if (id.empty() || id.size() > static_cast<size_t>(MISSIONSCRIPTMAXIDLENGTH)) return 0;
  for (const char c : id) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '.';
    if (!ok) return 0;
  }
  return -1;
}

int64_t MISSIONSCRIPTVALIDATECONDITION(const MISSIONSCRIPTCONDITION& condition) {
  switch (condition.KIND) {
    case MISSIONCONDITIONNONE:
    // Neither kind names a flag, counter or objective by index, so there is no argument to check.
    case MISSIONCONDITIONEVENTVALUEATLEAST: return -1;
    case MISSIONCONDITIONFLAGSET: return within(condition.A, 0, MISSIONFLAGS - 1) ? -1 : 0;
    case MISSIONCONDITIONCOUNTERATLEAST: return within(condition.A, 0, MISSIONCOUNTERS - 1) ? -1 : 0;
    case MISSIONCONDITIONOBJECTIVESTATE:
      // A is the objective's index and B the state it is compared with, so both have a range.
      return within(condition.A, 0, MISSIONOBJECTIVES - 1) && objectiveStateValid(condition.B) ? -1 : 0;
    default: return 0;
  }
}

int64_t MISSIONSCRIPTVALIDATEACTION(const MISSIONSCRIPTACTION& action) {
  // The text length is checked for every kind; the cases below add what each kind needs. A kind
  // without a case accepts any a and b.
  if (!MISSIONSCRIPTVALIDACTION(action.KIND) || !textFits(action.TEXT)) return 0;
  const int64_t a = action.A, b = action.B;
  const bool hasText = !action.TEXT.empty();
  bool ok = true;
  switch (action.KIND) {
    case MISSIONACTIONDIALOGUE: ok = hasText; break;
    case MISSIONACTIONSETOBJECTIVE: ok = within(a, 0, MISSIONOBJECTIVES - 1) && objectiveStateValid(b); break;
    case MISSIONACTIONSETFLAG: ok = within(a, 0, MISSIONFLAGS - 1); break;
    case MISSIONACTIONADJUSTCOUNTER: ok = within(a, 0, MISSIONCOUNTERS - 1); break;
    case MISSIONACTIONPROMOTE: ok = within(a, 0, MISSIONTOPRANK); break;
    // Arguments this action does not use must be empty: b has to be 0 and the text blank.
    case MISSIONACTIONACTIVATEOBJECT: ok = within(a, 0, MISSIONWORLDOBJECTS - 1) && b == 0 && !hasText; break;
    case MISSIONACTIONSPAWNOBJECT:
      // A spawned object is terrain or a station; a projectile is never spawned.
      ok = CAMPAIGNSCRIPTVALIDWORLDKIND(a) != 0 && within(b, 0, MISSIONTEAMS - 1) && hasText;
      break;
    case MISSIONACTIONCHANGERELATIONSHIP:
      // Here a is a world object's slot and b a team from 0 to 7.
      ok = within(a, 0, MISSIONWORLDOBJECTS - 1) && within(b, 0, MISSIONTEAMS - 1) && !hasText;
      break;
    default: break;
  }
  return ok ? -1 : 0;
}

int64_t MISSIONSCRIPTADDRULE(MISSIONSCRIPT& script, std::string_view id, int64_t trigger, int64_t repeat,
                             int64_t& index) {
  // The index is set before any check, so a refused call cannot leave an old rule number with the
  // caller.
  index = -1;
  if (script.RULECOUNT < 0 || script.RULECOUNT >= MISSIONSCRIPTMAXRULES) return 0;
  if (!MISSIONSCRIPTVALIDRULEID(id) || !MISSIONSCRIPTVALIDTRIGGER(trigger) ||
      (repeat != MISSIONRULEONCE && repeat != MISSIONRULEREPEATS))
    return 0;
  // Ids are compared exactly, so "Intro" and "intro" can stand side by side, while a second
  // "intro" is refused.
  for (int64_t i = 0; i < script.RULECOUNT; ++i)
    if (script.RULES[i].ID == id) return 0;
  MISSIONSCRIPTRULE& rule = script.RULES[script.RULECOUNT];
  // The slot may still hold a rule from an earlier parse. Clearing it sets back the condition and
  // action counts, which the add operations below use as the next free place.
  rule = MISSIONSCRIPTRULE{};
  rule.ID.assign(id);
  rule.TRIGGER = trigger;
  rule.REPEAT = repeat;
  index = script.RULECOUNT;
  script.RULECOUNT += 1;
  return -1;
}

int64_t MISSIONSCRIPTADDCONDITION(MISSIONSCRIPT& script, int64_t rule, int64_t kind, int64_t a, int64_t b) {
  // Only the kind is checked here. The ranges of a and b are left to the validator, so a script
  // built by hand has to be validated too.
  if (!ruleInUse(script, rule) || !MISSIONSCRIPTVALIDCONDITION(kind)) return 0;
  MISSIONSCRIPTRULE& r = script.RULES[rule];
  if (r.CONDITIONCOUNT < 0 || r.CONDITIONCOUNT >= MISSIONSCRIPTMAXCONDITIONS) return 0;
  r.CONDITIONS[r.CONDITIONCOUNT] = MISSIONSCRIPTCONDITION{kind, a, b};
  r.CONDITIONCOUNT += 1;
  return -1;
}

int64_t MISSIONSCRIPTADDACTION(MISSIONSCRIPT& script, int64_t rule, int64_t kind, int64_t a, int64_t b,
                               std::string_view text) {
  if (!ruleInUse(script, rule) || !MISSIONSCRIPTVALIDACTION(kind) || !textFits(text)) return 0;
  MISSIONSCRIPTRULE& r = script.RULES[rule];
  if (r.ACTIONCOUNT < 0 || r.ACTIONCOUNT >= MISSIONSCRIPTMAXACTIONS) return 0;
  // The text is copied into the rule, so the script does not depend on the buffer it was parsed
  // from.
  r.ACTIONS[r.ACTIONCOUNT] = MISSIONSCRIPTACTION{kind, a, b, std::string(text)};
  r.ACTIONCOUNT += 1;
  return -1;
}

int64_t MISSIONSCRIPTVALIDATE(const MISSIONSCRIPT& script) {
  // The count is checked first because the loop uses it to index the array.
  if (!within(script.RULECOUNT, 0, MISSIONSCRIPTMAXRULES)) return 0;
  for (int64_t i = 0; i < script.RULECOUNT; ++i) {
    const MISSIONSCRIPTRULE& rule = script.RULES[i];
    if (!MISSIONSCRIPTVALIDRULEID(rule.ID) || !MISSIONSCRIPTVALIDTRIGGER(rule.TRIGGER)) return 0;
    if (!within(rule.CONDITIONCOUNT, 0, MISSIONSCRIPTMAXCONDITIONS)) return 0;
    // A rule may have no conditions but needs at least one action.
    if (!within(rule.ACTIONCOUNT, 1, MISSIONSCRIPTMAXACTIONS)) return 0;
    for (int64_t c = 0; c < rule.CONDITIONCOUNT; ++c)
      if (!MISSIONSCRIPTVALIDATECONDITION(rule.CONDITIONS[c])) return 0;
    for (int64_t a = 0; a < rule.ACTIONCOUNT; ++a)
      if (!MISSIONSCRIPTVALIDATEACTION(rule.ACTIONS[a])) return 0;
  }
  return -1;
}

int64_t MISSIONSCRIPTPARSETRIGGER(std::string_view keyword) {
  return keywordNumber(MISSIONTRIGGERKEYWORDS, keyword, MISSIONTRIGGERSTART);
}

int64_t MISSIONSCRIPTPARSEACTION(std::string_view keyword) {
  return keywordNumber(MISSIONACTIONKEYWORDS, keyword, MISSIONACTIONDIALOGUE);
}

int64_t MISSIONSCRIPTPARSECONDITION(std::string_view keyword) {
  // "none" is number 0 like every unknown word; the parser tells them apart.
  const int64_t number = keywordNumber(MISSIONCONDITIONKEYWORDS, keyword, 1);
  // The search counts from 1 to keep "none" apart from a miss: "flag_set" is found as 2 and
  // returned as 1, "none" as 1 and returned as 0.
  return number > 0 ? number - 1 : 0;
}

int64_t MISSIONSCRIPTPARSEINTEGER(std::string_view field, int64_t& out) {
  out = 0;
  std::string_view text = trimSpaces(field);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    // The sign must stand directly before the digits. "-5" is read, but "- 5" is refused because
    // the space is not a digit.
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return 0;
  int64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    // Held just above the 32-bit range while reading, so a long run of
    // digits cannot overflow.
    magnitude = std::min<int64_t>(magnitude * 10 + (c - '0'), int64_t{1} << 32);
  }
  const int64_t value = negative ? -magnitude : magnitude;
  // The capped magnitude of 4294967296 lies outside the range with either sign, so every number
  // that reached the cap is refused. Working in 64 bits lets -2147483648 through, whose magnitude
  // would not fit in 32.
  if (value < -2147483648LL || value > 2147483647LL) return 0;
  out = value;
  return -1;
}

int64_t MISSIONSCRIPTNEXTFIELD(std::string_view line, int64_t& position, std::string_view& field) {
  const auto size = static_cast<int64_t>(line.size());
  if (position < 1 || position > size) return 0;
  const size_t start = static_cast<size_t>(position - 1);
  const size_t bar = line.find('|', start);
  if (bar == std::string_view::npos) {
    field = line.substr(start);
    position = size + 1;
  } else {
    field = line.substr(start, bar - start);
    // The bar's index counts from 0 and the position from 1, so the character after the bar is at
    // bar + 2. In "ab|c" the bar is at 2: the first call gives "ab" and position 4, the second "c"
    // and position 5, and a third answers 0.
    position = static_cast<int64_t>(bar) + 2;
  }
  return -1;
}

int64_t MISSIONSCRIPTPARSE(MISSIONSCRIPT& script, std::string_view text) {
  MISSIONSCRIPTINITIALIZE(script);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // Without a line break the search gives npos and the rest of the text is taken, so the last
    // line needs no break.
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const std::string_view line = trimSpaces(raw);
    if (line.empty() || line.front() == '#') continue;
    // The first bad line ends the parse; later lines are not read.
    if (!parseLine(script, line)) return 0;
  }
  // The argument ranges are checked here for all rules at once, so a text whose lines were all
  // accepted can still be refused.
  return MISSIONSCRIPTVALIDATE(script);
}

const MISSIONSCRIPT& MISSIONSCRIPTSHAREDGET(const MISSIONSCRIPTSHARED& shared) {
  return shared.SCRIPT ? *shared.SCRIPT : emptyScript();
}

void MISSIONSCRIPTSHAREDSET(MISSIONSCRIPTSHARED& shared, const MISSIONSCRIPT& script) {
  // The holder gets its own copy, so later changes to the caller's script do not reach it. Others
  // that share the earlier script keep it.
  shared.SCRIPT = std::make_shared<const MISSIONSCRIPT>(script);
}
