/*
 * Plays matches to their end, recording a digest of the state at the start and at each turn's end,
 * stores the records as text and compares a new play with a committed one. GOLDENPLAY drives a
 * match step by step and GOLDENREPLAY applies the commands of an earlier record; both fill a
 * GOLDENMATCH for GOLDENCOMPARE. The running total of commands in each turn record ties these
 * together: it places commands before their turn in the text, tells the replay when to take a
 * digest and names the turn in messages. Writer and parsers share one field order, so they must
 * change together.
 */
#include "support/goldenmatch.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "common/atomicfile.h"
#include "ships/setup.h"
#include "support/formattext.h"
#include "support/wholematch.h"
#include "weapons/effects.h"

namespace {

// The most bytes GOLDENREADFILE lets the file read take in.
constexpr size_t GOLDENFILELIMIT = 8 * 1024 * 1024;
// Fields of a command record after its tag: 15 values and the repair plan.
constexpr size_t COMMANDFIELDS = 15 + GAMEDEVICEKINDS;
// Fields of a turn record after its tag, before the ship digests.
constexpr size_t TURNFIELDS = 4;

// The words are fragments, fitted into "the match stopped, ..." by GOLDENPLAY and "... after N
// turns" by GOLDENDESCRIBEOUTCOME, so they take no capital or full stop.
const char* statusName(MATCHRUNSTATUS status) {
  switch (status) {
    case MATCHRUN_PLAYING: return "still playing";
    case MATCHRUN_DECIDED: return "decided";
    case MATCHRUN_REFUSED: return "a command was refused";
    case MATCHRUN_NOHUMAN: return "a human ship had no order";
    case MATCHRUN_STALLED: return "stalled";
    case MATCHRUN_TURNLIMIT: return "undecided at the turn limit";
    default: return "an unknown status";
  }
}

// Padded to 16 lower-case digits because parseHex64 takes no other length and parseHex refuses
// capitals.
std::string hex64(uint64_t value) { return FORMATTEXT("%016" PRIx64, value); }

// Bit i stands for ship i: with ships 0 and 2 out of play the mask is 1 + 4 = 5. The shift needs
// GAMEMAXSHIPS to be at most 32.
uint32_t outOfPlayMask(const GAMESTATE& game) {
  uint32_t mask = 0;
  for (int64_t i = 0; i < game.SHIPCOUNT && i < GAMEMAXSHIPS; ++i)
    if (!GAMEISSHIPACTIVE(game, i)) mask |= uint32_t{1} << i;
  return mask;
}

// Gives -1 unless exactly one team is left with a valid winning ship, so both a draw and an
// undecided match read as -1. Teams are kept by world slot, not by ship number, hence the step
// through WORLDOBJECT.
int64_t winnerTeam(const GAMESTATE& game) {
  const int64_t winner = GAMEGETMATCHWINNERSHIPINDEX(game);
  if (GAMEGETMATCHOUTCOME(game) != MATCHOUTCOME_ONETEAM || winner < 0 || winner >= game.SHIPCOUNT) return -1;
  return game.TEAM[game.SHIPS[winner].WORLDOBJECT];
}

// The names serve messages only and GOLDENWRITE does not store them, so a match read from a file
// has none.
void noteShipNames(const GAMESTATE& game, GOLDENMATCH& match) {
  match.SHIPNAMES.clear();
  for (int64_t i = 0; i < game.SHIPCOUNT && i < GAMEMAXSHIPS; ++i) match.SHIPNAMES.push_back(game.SHIPS[i].NAME.STR());
}

// The digest of the match as it stands, as turn `turn` after `commands`.
bool recordTurn(const GAMESTATE& game, int64_t turn, int64_t commands, GOLDENMATCH& match, std::string& error) {
  GOLDENTURN record;
  record.TURN = turn;
  // A running total since the start of the match, not the number of commands in this turn;
  // turnOfCommand, GOLDENWRITE and GOLDENREPLAY all count on that.
  record.COMMANDS = commands;
  if (!SESSIONDIGESTPARTS(game, record.DIGEST)) {
    error = FORMATTEXT("turn %" PRId64 " (after %" PRId64 " commands): the match state cannot be written as a "
                       "session, so it has no digest", turn, commands);
    return false;
  }
  match.TURNS.push_back(record);
  return true;
}

// Adds up what the effect and critical lists hold at this moment, so it is called once after each
// applied command; a second call on the same state would count the same entries again.
void tallyCommand(const GAMESTATE& game, GOLDENTALLY& tally) {
  for (int64_t i = 0; i < game.TACTICALEFFECTS.COUNT && i < GAMEMAXEFFECTS; ++i) {
    switch (game.TACTICALEFFECTS.EFFECTS[i].KIND) {
      case GAMEEFFECT_PHOTONSHOT:
      case GAMEEFFECT_DISRUPTORSHOT:
      case GAMEEFFECT_PULSERROUND:
      case GAMEEFFECT_CLASSBPULSERROUND: tally.SHOTS += 1; break;
      case GAMEEFFECT_BLASTHIT: tally.BLASTHITS += 1; break;
      case GAMEEFFECT_EXPLOSION:
      case GAMEEFFECT_ORIGINALEXPLOSION: tally.EXPLOSIONS += 1; break;
      default: break;
    }
  }
  tally.CRITICALS += game.CRITICALNOTICES.COUNT;
}

bool sameCommand(const GAMECOMMAND& a, const GAMECOMMAND& b) {
  if (a.KIND != b.KIND || a.SEQUENCE != b.SEQUENCE || a.SLOT != b.SLOT || a.SHIP != b.SHIP ||
      a.SHIPIDENTITY != b.SHIPIDENTITY || a.TARGET != b.TARGET || a.TARGETIDENTITY != b.TARGETIDENTITY ||
      a.PHASE != b.PHASE || a.VALUE1 != b.VALUE1 || a.VALUE2 != b.VALUE2 ||
      std::bit_cast<uint64_t>(a.X) != std::bit_cast<uint64_t>(b.X) ||
      std::bit_cast<uint64_t>(a.Y) != std::bit_cast<uint64_t>(b.Y) || a.SEEDWORDS.LOW != b.SEEDWORDS.LOW ||
      a.SEEDWORDS.HIGH != b.SEEDWORDS.HIGH || a.SEEDMARKER != b.SEEDMARKER)
    return false;
  for (int k = 0; k < GAMEDEVICEKINDS; ++k)
    if (a.REPAIRPLAN.POINTS[k] != b.REPAIRPLAN.POINTS[k]) return false;
  return true;
}

// A short form for messages. Coordinates, slot, phase, seed words and repair plan are left out, so
// they have to be looked up in the records themselves.
std::string describeCommand(const GAMECOMMAND& c) {
  return FORMATTEXT("kind %" PRId64 " for ship %" PRId64 " target %" PRId64 " values %" PRId64 "/%" PRId64, GAMECOMMANDKINDNUMBER(c.KIND),
                    c.SHIP, c.TARGET, c.VALUE1, c.VALUE2);
}

// Falls back to the bare number when no name is known, as happens before noteShipNames has filled
// the list.
std::string shipName(const GOLDENMATCH& match, int64_t ship) {
  if (ship < 0 || ship >= static_cast<int64_t>(match.SHIPNAMES.size())) return FORMATTEXT("ship %" PRId64, ship);
  return FORMATTEXT("ship %" PRId64 " (%s)", ship, match.SHIPNAMES[ship].c_str());
}

// Which parts of the match differ between two digests of the same turn.
std::string differingParts(const GOLDENMATCH& played, const SESSIONDIGESTRECORD& a, const SESSIONDIGESTRECORD& b) {
  // The caller passes the committed digest as a and the played one as b, which is why the ship
  // count prints b first: "played against committed".
  std::string parts;
  auto add = [&parts](const std::string& part) { parts += (parts.empty() ? "" : ", ") + part; };
  if (a.MATCH != b.MATCH) add("the match outside the ships (turn state, schedule, world, generator)");
  if (a.SHIPCOUNT != b.SHIPCOUNT)
    add(FORMATTEXT("the ship count (%" PRId64 " against %" PRId64 ")", b.SHIPCOUNT, a.SHIPCOUNT));
  // Only ships that both digests hold are compared; a surplus ship on one side is already told by
  // the count above.
  for (int64_t i = 0; i < a.SHIPCOUNT && i < b.SHIPCOUNT && i < GAMEMAXSHIPS; ++i)
    if (a.SHIPS[i] != b.SHIPS[i]) add(shipName(played, i));
  return parts.empty() ? "no part on its own (the parts agree, the whole does not)" : parts;
}

// The turn in which command `index` (from 0) was applied.
int64_t turnOfCommand(const GOLDENMATCH& match, size_t index) {
  // The totals include the command just applied, so the first total above the index is the right
  // turn. With totals 0, 12 and 30, index 11 is the twelfth command and falls to the record with
  // 12, while index 12 falls to the one with 30. The opening record, with total 0, can never
  // match.
  for (const GOLDENTURN& t : match.TURNS)
    if (t.COMMANDS > static_cast<int64_t>(index)) return t.TURN;
  // A command past the last record belongs to the turn that was under way when recording stopped.
  return match.TURNS.empty() ? 0 : match.TURNS.back().TURN + 1;
}

// Reports only the first record that differs, since later digests usually differ as a consequence.
// An empty string means that the records agree in content and number.
std::string firstTurnDifference(const GOLDENMATCH& expected, const GOLDENMATCH& played) {
  const size_t n = std::min(expected.TURNS.size(), played.TURNS.size());
  for (size_t i = 0; i < n; ++i) {
    const GOLDENTURN& e = expected.TURNS[i];
    const GOLDENTURN& p = played.TURNS[i];
    // Turn number and command total come before the digest: records taken at different points
    // would have different digests anyway, and the parts named would mislead.
    if (e.TURN != p.TURN || e.COMMANDS != p.COMMANDS)
      return FORMATTEXT("turn record %zu differs first: turn %" PRId64 " after %" PRId64
                        " commands, committed turn %" PRId64 " after %" PRId64 " commands",
                        i + 1, p.TURN, p.COMMANDS, e.TURN, e.COMMANDS);
    // WHOLE alone decides; the digests of the parts are used just to explain where the difference
    // lies.
    if (e.DIGEST.WHOLE != p.DIGEST.WHOLE)
      return FORMATTEXT("turn %" PRId64 " differs first (after %" PRId64
                        " commands): digest %s, committed %s; differing: ",
                        p.TURN, p.COMMANDS, hex64(p.DIGEST.WHOLE).c_str(), hex64(e.DIGEST.WHOLE).c_str()) +
             differingParts(played, e.DIGEST, p.DIGEST);
  }
  if (expected.TURNS.size() != played.TURNS.size())
    return FORMATTEXT("the turns agree as far as both go, but %zu turn records were played and %zu are committed",
                      played.TURNS.size(), expected.TURNS.size());
  return "";
}

// Two matches that kept no commands agree here, since both lists are empty; only their turn
// records and outcomes then tell them apart.
std::string firstCommandDifference(const GOLDENMATCH& expected, const GOLDENMATCH& played) {
  const size_t n = std::min(expected.COMMANDS.size(), played.COMMANDS.size());
  for (size_t i = 0; i < n; ++i)
    if (!sameCommand(expected.COMMANDS[i], played.COMMANDS[i]))
      return FORMATTEXT("command %zu (in turn %" PRId64 ") differs first: ", i, turnOfCommand(played, i)) +
             describeCommand(played.COMMANDS[i]) + ", committed " + describeCommand(expected.COMMANDS[i]);
  if (expected.COMMANDS.size() != played.COMMANDS.size())
    return FORMATTEXT("the commands agree as far as both go, but %zu were played and %zu are committed",
                      played.COMMANDS.size(), expected.COMMANDS.size());
  return "";
}

// ---- Reading ----------------------------------------------------------------

std::vector<std::string_view> splitFields(std::string_view line) {
  // Empty fields are kept, so n bars give n + 1 fields and "turn||5" gives "turn", "" and "5".
  // Even an empty line gives one field, so element 0 always exists. The views point into the
  // line's text, which must outlive them.
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t bar = line.find('|', start);
    fields.push_back(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) return fields;
    start = bar + 1;
  }
}

bool parseInteger(std::string_view field, int64_t& value) {
  // Twenty characters are enough for the longest value, -9223372036854775808.
  if (field.empty() || field.size() > 20) return false;
  // strtoll needs a terminated string, which a view into the middle of a line is not.
  const std::string text(field);
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an earlier error would
  // otherwise look like one of this field.
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  // The end check refuses trailing text and a lone "-". The check of the first character refuses
  // leading blanks and a "+", both of which strtoll would accept.
  if (errno != 0 || end != text.c_str() + text.size() || (text[0] != '-' && (text[0] < '0' || text[0] > '9')))
    return false;
  value = v;
  return true;
}

// 1 to `most` lower-case hexadecimal digits.
bool parseHex(std::string_view field, size_t most, uint64_t& value) {
  // The callers' limits of 8 and 16 digits keep the value within 32 and 64 bits, so the shifts
  // below lose nothing.
  if (field.empty() || field.size() > most) return false;
  uint64_t v = 0;
  for (const char c : field) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) return false;
    // Each digit moves the earlier ones up by four bits: "1f" gives 1, then 16 + 15 = 31.
    v = v << 4 | static_cast<uint64_t>(digit);
  }
  value = v;
  return true;
}

// A digest or a double's bits: exactly 16 digits.
bool parseHex64(std::string_view field, uint64_t& value) { return field.size() == 16 && parseHex(field, 16, value); }

// Takes 1 to 8 digits rather than a fixed width, because GOLDENWRITE writes the mask without
// leading zeros.
bool parseMask(std::string_view field, uint32_t& mask) {
  uint64_t v = 0;
  if (!parseHex(field, 8, v)) return false;
  mask = static_cast<uint32_t>(v);
  return true;
}

// Fills the targets from field `first` onward, in the order listed. It stops at the first bad or
// absent field, by which time the earlier targets are already written, so callers must drop the
// record on false.
bool parseIntegers(const std::vector<std::string_view>& fields, size_t first, std::initializer_list<int64_t*> out) {
  size_t i = first;
  for (int64_t* value : out)
    if (i >= fields.size() || !parseInteger(fields[i++], *value)) return false;
  return true;
}

// The mask in field 4 is hexadecimal and stands between decimal fields, so the integers are read
// in two goes. The size test comes first because it guards the direct access to f[4].
bool parseOutcome(const std::vector<std::string_view>& f, GOLDENOUTCOME& o) {
  int64_t status = 0;
  return f.size() == 6 && parseIntegers(f, 1, {&status, &o.WINNERTEAM, &o.TURNS}) &&
         MATCHRUNSTATUSFROMNUMBER(status, o.STATUS) && parseMask(f[4], o.DESTROYED) &&
         parseIntegers(f, 5, {&o.COMMANDS});
}

bool parseCommand(const std::vector<std::string_view>& f, GAMECOMMAND& c) {
  // The exact count makes every index below valid: 1 to 10 are integers, 11 and 12 the bits of X
  // and Y, 13 to 15 the seed words and marker, and the repair plan starts at 16.
  if (f.size() != 1 + COMMANDFIELDS) return false;
  uint64_t x = 0, y = 0;
  int64_t low = 0, high = 0, kind = 0, phase = 0;
  if (!parseIntegers(f, 1, {&kind, &c.SEQUENCE, &c.SLOT, &c.SHIP, &c.SHIPIDENTITY, &c.TARGET, &c.TARGETIDENTITY,
                            &phase, &c.VALUE1, &c.VALUE2}) ||
      !parseHex64(f[11], x) || !parseHex64(f[12], y) || !parseIntegers(f, 13, {&low, &high, &c.SEEDMARKER}))
    return false;
  // The seed words are checked while still 64 bits wide, because the cast below would cut them
  // silently: 70000 would become 70000 - 65536 = 4464.
  if (low < 0 || low > 0xFFFF || high < 0 || high > 0xFFFF || !GAMECOMMANDKINDFROMNUMBER(kind, c.KIND) ||
      !GAMEPHASEFROMNUMBER(phase, c.PHASE))
    return false;
  // The coordinates are stored as bits, so they come back exactly, with no rounding through
  // decimal text.
  c.X = std::bit_cast<double>(x);
  c.Y = std::bit_cast<double>(y);
  c.SEEDWORDS.LOW = static_cast<uint16_t>(low);
  c.SEEDWORDS.HIGH = static_cast<uint16_t>(high);
  for (int k = 0; k < GAMEDEVICEKINDS; ++k)
    if (!parseInteger(f[16 + k], c.REPAIRPLAN.POINTS[k])) return false;
  return true;
}

bool parseTurn(const std::vector<std::string_view>& f, GOLDENTURN& t) {
  // The ship digests at the end vary in number, and the upper bound keeps them within
  // DIGEST.SHIPS.
  if (f.size() < 1 + TURNFIELDS || f.size() > 1 + TURNFIELDS + GAMEMAXSHIPS) return false;
  if (!parseIntegers(f, 1, {&t.TURN, &t.COMMANDS}) || !parseHex64(f[3], t.DIGEST.WHOLE) ||
      !parseHex64(f[4], t.DIGEST.MATCH))
    return false;
  // The ship count is not written in the record but follows from its length: 9 fields less the tag
  // and the 4 fixed ones leave 4 ships.
  t.DIGEST.SHIPCOUNT = static_cast<int64_t>(f.size() - 1 - TURNFIELDS);
  for (int64_t i = 0; i < t.DIGEST.SHIPCOUNT; ++i)
    if (!parseHex64(f[1 + TURNFIELDS + i], t.DIGEST.SHIPS[i])) return false;
  return true;
}

// One line into the matches read so far; an empty string when it was sound.
std::string readLine(std::string_view line, std::vector<GOLDENMATCH>& matches) {
  if (line.empty() || line[0] == '#') return "";
  const std::vector<std::string_view> f = splitFields(line);
  if (f[0] == "match") {
    if (f.size() != 2 || f[1].empty()) return "a match record holds one name";
    matches.emplace_back();
    matches.back().NAME = std::string(f[1]);
    return "";
  }
  if (matches.empty()) return "a record before the first match record";
  // A match record opens a new entry, and every other record goes to the entry opened last, so the
  // order of lines in the file matters.
  GOLDENMATCH& match = matches.back();
  if (f[0] == "outcome") return parseOutcome(f, match.OUTCOME) ? "" : "not an outcome record";
  if (f[0] == "command") {
    GAMECOMMAND c;
    if (!parseCommand(f, c)) return "not a command record";
    match.COMMANDS.push_back(c);
    return "";
  }
  if (f[0] == "turn") {
    GOLDENTURN t;
    if (!parseTurn(f, t)) return "not a turn record";
    // Totals may repeat but not fall, and the first may not be negative. GOLDENREPLAY takes the
    // records strictly in order, so a total lower than the one before would never come up and
    // would hold back all the records after it.
    if (t.COMMANDS < (match.TURNS.empty() ? 0 : match.TURNS.back().COMMANDS))
      return "a turn record taken before the one above it";
    match.TURNS.push_back(t);
    return "";
  }
  return "an unknown record";
}

}  // namespace

// Plays on from the state the game is in, clearing the old records but leaving NAME to the caller.
// Being decided or reaching the turn limit counts as success; any other end gives false and an
// error. With keepCommands false the match can still be compared but not replayed, since only
// digests and totals remain.
bool GOLDENPLAY(GAMESTATE& game, MATCHHUMANPROC human, void* context, int64_t turnLimit, bool keepCommands,
                GOLDENMATCH& match, std::string& error) {
  match.TURNS.clear();
  match.COMMANDS.clear();
  match.TALLY = GOLDENTALLY{};
  MATCHRUN run;
  MATCHRUNINITIALIZE(run, game, human, context);
  // The opening state is digested too, so a changed setup shows before the
  // first command.
  if (!recordTurn(game, run.TURN, 0, match, error)) return false;
  GAMEEVENTBATCH events;
  while (run.STATUS == MATCHRUN_PLAYING) {
    // The limit is tested only where a turn is complete, so a match is never cut off halfway
    // through one and its last digest is that of a finished turn.
    if (game.TURNCOMPLETE != 0 && run.TURN >= turnLimit) {
      run.STATUS = MATCHRUN_TURNLIMIT;
      break;
    }
    const int64_t applied = run.SEQUENCE;
    // A step that applied nothing leaves the sequence as it was, seen below.
    (void)MATCHRUNSTEP(game, run, events);
    // With nothing applied there is no new command to store, tally or digest. If the step changed
    // the status, the loop condition ends the play.
    if (run.SEQUENCE == applied) continue;
    if (keepCommands) match.COMMANDS.push_back(run.LASTCOMMAND);
    tallyCommand(game, match.TALLY);
    // A turn ends complete, or where the match was decided inside it.
    if ((game.TURNCOMPLETE != 0 || run.STATUS != MATCHRUN_PLAYING) &&
        !recordTurn(game, run.TURN, run.SEQUENCE, match, error))
      return false;
  }
  noteShipNames(game, match);
  // Filled before the status is judged, so a match that stopped early still shows how far it came.
  match.OUTCOME.STATUS = run.STATUS;
  match.OUTCOME.WINNERTEAM = winnerTeam(game);
  match.OUTCOME.TURNS = run.TURN;
  match.OUTCOME.DESTROYED = outOfPlayMask(game);
  match.OUTCOME.COMMANDS = run.SEQUENCE;
  if (run.STATUS != MATCHRUN_DECIDED && run.STATUS != MATCHRUN_TURNLIMIT) {
    error = FORMATTEXT("turn %" PRId64 ": the match stopped, %s, after command %" PRId64 " (%s): %s", run.TURN,
                       statusName(run.STATUS), run.SEQUENCE, describeCommand(run.LASTCOMMAND).c_str(),
                       run.LASTRESULT.MESSAGE.CSTR());
    return false;
  }
  return true;
}

// Applies the stored commands directly, asking neither robot nor human, and takes a digest
// wherever the expected match has a record. Any later difference thus comes from the rules and not
// from a changed choice of command. The game must be in the same opening state as when it was
// recorded.
bool GOLDENREPLAY(GAMESTATE& game, const GOLDENMATCH& expected, GOLDENMATCH& played, std::string& error) {
  played = GOLDENMATCH{};
  played.NAME = expected.NAME;
  // There is no MATCHRUN here to count turns, so they are counted by hand: a match waiting between
  // turns starts at 0 and the first continue command makes it 1; otherwise turn 1 is already under
  // way.
  int64_t turn = game.TURNCOMPLETE != 0 ? 0 : 1;
  size_t nextRecord = 0;
  // Records with total 0 describe the opening state and must be taken before the first command
  // changes it.
  while (nextRecord < expected.TURNS.size() && expected.TURNS[nextRecord].COMMANDS == 0) {
    if (!recordTurn(game, turn, 0, played, error)) return false;
    nextRecord += 1;
  }
  GAMECOMMANDRESULT result;
  GAMEEVENTBATCH events;
  for (size_t i = 0; i < expected.COMMANDS.size(); ++i) {
    const GAMECOMMAND& command = expected.COMMANDS[i];
    if (!GAMEAPPLYCOMMAND(game, command, result, events, VDFALSE)) {
      error = FORMATTEXT("turn %" PRId64 ": command %zu (%s) was refused: %s", turn, i,
                         describeCommand(command).c_str(), result.MESSAGE.CSTR());
      return false;
    }
    played.COMMANDS.push_back(command);
    // Raised before the digest below, so a record that falls on the continue command already
    // carries the new turn.
    if (command.KIND == COMMAND_CONTINUE) turn += 1;
    const int64_t applied = static_cast<int64_t>(i) + 1;
    // A loop rather than a single test because several records may share one total; passing over
    // one would leave nextRecord stuck there.
    while (nextRecord < expected.TURNS.size() && expected.TURNS[nextRecord].COMMANDS == applied) {
      if (!recordTurn(game, turn, applied, played, error)) return false;
      nextRecord += 1;
    }
  }
  noteShipNames(game, played);
  // Worked out from the final state alone, as a replay knows no turn limit: an undecided match
  // that ends on a complete turn is taken to have reached it, and one that ends within a turn is
  // still playing.
  played.OUTCOME.STATUS = GAMEGETMATCHOUTCOME(game) != MATCHOUTCOME_UNDECIDED ? MATCHRUN_DECIDED
                          : game.TURNCOMPLETE != 0                            ? MATCHRUN_TURNLIMIT
                                                                              : MATCHRUN_PLAYING;
  played.OUTCOME.WINNERTEAM = winnerTeam(game);
  played.OUTCOME.TURNS = turn;
  played.OUTCOME.DESTROYED = outOfPlayMask(game);
  played.OUTCOME.COMMANDS = static_cast<int64_t>(expected.COMMANDS.size());
  return true;
}

// Header lines become "#" comments, which the reader skips. A match name must hold neither "|" nor
// a line break, or the text will not read back.
std::string GOLDENWRITE(const std::vector<GOLDENMATCH>& matches, const std::vector<std::string>& header) {
  std::string text;
  for (const std::string& line : header) text += line.empty() ? "#\n" : "# " + line + "\n";
  for (const GOLDENMATCH& match : matches) {
    const GOLDENOUTCOME& o = match.OUTCOME;
    text += "match|" + match.NAME + "\n";
    text += FORMATTEXT("outcome|%" PRId64 "|%" PRId64 "|%" PRId64 "|%x|%" PRId64 "\n", MATCHRUNSTATUSNUMBER(o.STATUS), o.WINNERTEAM, o.TURNS,
                       o.DESTROYED, o.COMMANDS);
    // Runs on across the turns of a match, so each command is written once, ahead of the record
    // that covers it. With totals 0, 12 and 30, nothing precedes the first record, commands 0 to
    // 11 the second and 12 to 29 the third.
    size_t command = 0;
    for (const GOLDENTURN& t : match.TURNS) {
      for (; command < match.COMMANDS.size() && static_cast<int64_t>(command) < t.COMMANDS; ++command) {
        const GAMECOMMAND& c = match.COMMANDS[command];
        text += FORMATTEXT("command|%" PRId64 "|%" PRId64 "|%" PRId64 "|%" PRId64 "|%" PRId64 "|%" PRId64 "|%" PRId64
                           "|%" PRId64 "|%" PRId64 "|%" PRId64 "|%s|%s|%u|%u|%" PRId64,
                           GAMECOMMANDKINDNUMBER(c.KIND), c.SEQUENCE, c.SLOT, c.SHIP, c.SHIPIDENTITY, c.TARGET, c.TARGETIDENTITY, GAMEPHASENUMBER(c.PHASE),
                           c.VALUE1, c.VALUE2, hex64(std::bit_cast<uint64_t>(c.X)).c_str(),
                           hex64(std::bit_cast<uint64_t>(c.Y)).c_str(), unsigned{c.SEEDWORDS.LOW},
                           unsigned{c.SEEDWORDS.HIGH}, c.SEEDMARKER);
        for (const int64_t points : c.REPAIRPLAN.POINTS) text += FORMATTEXT("|%" PRId64, points);
        text += "\n";
      }
      text += FORMATTEXT("turn|%" PRId64 "|%" PRId64 "|%s|%s", t.TURN, t.COMMANDS, hex64(t.DIGEST.WHOLE).c_str(),
                         hex64(t.DIGEST.MATCH).c_str());
      // The number of digests is what tells parseTurn how many ships there are.
      for (int64_t i = 0; i < t.DIGEST.SHIPCOUNT && i < GAMEMAXSHIPS; ++i) text += "|" + hex64(t.DIGEST.SHIPS[i]);
      text += "\n";
    }
  }
  return text;
}

// Reads into a local list and hands it over only when the whole text is sound, so on an error the
// caller's matches stay as they were.
bool GOLDENREAD(const std::string& text, std::vector<GOLDENMATCH>& matches, std::string& error) {
  std::vector<GOLDENMATCH> read;
  size_t start = 0;
  for (int64_t number = 1; start < text.size(); ++number) {
    size_t end = text.find('\n', start);
    // The last line may lack its line break. Start then ends up one past the text, which stops the
    // loop just the same.
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    const std::string problem = readLine(line, read);
    if (!problem.empty()) {
      error = FORMATTEXT("line %" PRId64 ": %s", number, problem.c_str());
      return false;
    }
    start = end + 1;
  }
  for (const GOLDENMATCH& match : read) {
    // Commands after the last turn record would never be checked.
    const int64_t recorded = match.TURNS.empty() ? 0 : match.TURNS.back().COMMANDS;
    // A match with no command records at all is accepted whatever its total, since GOLDENPLAY can
    // leave commands out. If there are some, their number must equal the last total.
    if (!match.COMMANDS.empty() && static_cast<int64_t>(match.COMMANDS.size()) != recorded) {
      error = "match " + match.NAME + ": its commands do not end with a turn record";
      return false;
    }
  }
  matches = std::move(read);
  return true;
}

bool GOLDENREADFILE(const std::string& path, std::vector<GOLDENMATCH>& matches, std::string& error) {
  std::vector<uint8_t> bytes;
  std::string message;
  if (!ATOMICFILEREAD(path, GOLDENFILELIMIT, bytes, &message)) {
    error = message.empty() ? "cannot read " + path : message;
    return false;
  }
  const std::string text(bytes.begin(), bytes.end());
  if (!GOLDENREAD(text, matches, error)) {
    error = path + ", " + error;
    return false;
  }
  return true;
}

// Runs all three checks even after one has failed, giving up to three lines: turns, commands,
// outcome. Tallies and ship names are not compared, so a difference there goes unreported.
bool GOLDENCOMPARE(const GOLDENMATCH& expected, const GOLDENMATCH& played, std::string& difference) {
  difference.clear();
  const std::string turns = firstTurnDifference(expected, played);
  const std::string commands = firstCommandDifference(expected, played);
  const GOLDENOUTCOME& e = expected.OUTCOME;
  const GOLDENOUTCOME& p = played.OUTCOME;
  const bool sameOutcome = e.STATUS == p.STATUS && e.WINNERTEAM == p.WINNERTEAM && e.TURNS == p.TURNS &&
                           e.DESTROYED == p.DESTROYED && e.COMMANDS == p.COMMANDS;
  for (const std::string& line : {turns, commands})
    if (!line.empty()) difference += (difference.empty() ? "" : "\n") + line;
  if (!sameOutcome)
    difference += (difference.empty() ? "" : "\n") + ("outcome: " + GOLDENDESCRIBEOUTCOME(p) + "; committed: " +
                                                      GOLDENDESCRIBEOUTCOME(e));
  // The name is added only to a real difference, because an empty string is what marks the matches
  // as equal.
  if (!difference.empty()) difference = expected.NAME + ": " + difference;
  return difference.empty();
}

// A decided match with WINNERTEAM -1 is a draw. The mask is spelled out as ship numbers, so 5
// reads "0 2".
std::string GOLDENDESCRIBEOUTCOME(const GOLDENOUTCOME& o) {
  std::string text;
  if (o.STATUS == MATCHRUN_DECIDED)
    text = o.WINNERTEAM >= 0 ? FORMATTEXT("team %" PRId64 " wins in turn %" PRId64, o.WINNERTEAM, o.TURNS)
                             : FORMATTEXT("a draw in turn %" PRId64, o.TURNS);
  else
    text = FORMATTEXT("%s after %" PRId64 " turns", statusName(o.STATUS), o.TURNS);
  text += FORMATTEXT(", %" PRId64 " commands", o.COMMANDS);
  std::string destroyed;
  for (int i = 0; i < GAMEMAXSHIPS; ++i)
    if ((o.DESTROYED >> i) & 1u) destroyed += (destroyed.empty() ? "" : " ") + std::to_string(i);
  text += destroyed.empty() ? ", no ship destroyed" : ", ships out of play: " + destroyed;
  return text;
}

// ---- The committed golden matches ------------------------------------------

bool GOLDENREADWHOLEMATCH(GOLDENMATCH& match, std::string& error) {
  std::vector<GOLDENMATCH> matches;
  if (!GOLDENREADFILE(std::string(GOLDENDATADIR) + "/" + GOLDENWHOLEMATCHFILE, matches, error)) return false;
  // The name is checked as well as the count, so a file holding some other single match is not
  // taken for this one.
  if (matches.size() != 1 || matches[0].NAME != GOLDENWHOLEMATCHNAME) {
    error = std::string(GOLDENWHOLEMATCHFILE) + " holds no single whole match";
    return false;
  }
  match = matches[0];
  return true;
}

// Only the number of matches is checked against the table here, not their names or order. The
// caller's list is replaced only on success.
bool GOLDENREADROBOTMATCHES(std::vector<GOLDENMATCH>& matches, std::string& error) {
  std::vector<GOLDENMATCH> read;
  if (!GOLDENREADFILE(std::string(GOLDENDATADIR) + "/" + GOLDENROBOTMATCHESFILE, read, error)) return false;
  if (static_cast<int64_t>(read.size()) != GOLDENROBOTMATCHCOUNT) {
    error = FORMATTEXT("%s holds %zu matches, the table %" PRId64, GOLDENROBOTMATCHESFILE, read.size(),
                       GOLDENROBOTMATCHCOUNT);
    return false;
  }
  matches = std::move(read);
  return true;
}

// Keeps the commands, unlike the robot matches, so that the result can be replayed.
bool GOLDENPLAYWHOLEMATCH(GOLDENMATCH& match, std::string& error) {
  match = GOLDENMATCH{};
  match.NAME = GOLDENWHOLEMATCHNAME;
  auto game = WHOLEMATCHSETUP(GOLDENREPLAYSEED);
  if (game == nullptr) {
    error = "the whole match could not be set up";
    return false;
  }
  // Handed to WHOLEMATCHHUMAN as its context on each call, so it has to live until GOLDENPLAY
  // returns.
  WHOLEMATCHSCRIPT script;
  return GOLDENPLAY(*game, WHOLEMATCHHUMAN, &script, WHOLEMATCHTURNLIMIT, true, match, error);
}

namespace {

// Two cruisers 150 apart: a duel.
constexpr FIXTUREPLACE DUEL[] = {{0, 0}, {150, 0}};
// Two cruisers of team 0 against one.
constexpr FIXTUREPLACE TRIANGLE[] = {{0, 0}, {200, 0}, {100, 170}};
// Four at the corners of a square, the teams on the diagonals.
constexpr FIXTUREPLACE SQUARE200[] = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
// Neighbours here, which are opponents, start 300 apart and team mates about 424, against 200 and
// 283 in the smaller square.
constexpr FIXTUREPLACE SQUARE300[] = {{0, 0}, {300, 0}, {300, 300}, {0, 300}};
// Two columns 250 apart, one team a column.
constexpr FIXTUREPLACE COLUMNS[] = {{0, 0}, {250, 0}, {0, 120}, {250, 120}};
// Two rows of three, the teams alternating along the ring.
constexpr FIXTUREPLACE RING[] = {{0, 0}, {300, 0}, {600, 0}, {600, 300}, {300, 300}, {0, 300}};

}  // namespace

// Each entry gives a name, a seed, the starting places and the number of ships. The places are
// passed on as a pointer without a length, so the number must not exceed the array's. Adding or
// removing an entry changes GOLDENROBOTMATCHCOUNT, and the committed file must then hold as many
// matches or GOLDENREADROBOTMATCHES refuses it.
const GOLDENROBOTMATCHENTRY GOLDENROBOTMATCHES[] = {
    {"duel-1", 1, DUEL, 2},
    {"duel-9", 9, DUEL, 2},
    {"duel-1999", 1999, DUEL, 2},
    {"duel-31337", 31337, DUEL, 2},
    {"triangle-42", 42, TRIANGLE, 3},
    {"triangle-31337", 31337, TRIANGLE, 3},
    {"square200-7", 7, SQUARE200, 4},
    {"square200-9", 9, SQUARE200, 4},
    {"square200-1999", 1999, SQUARE200, 4},
    {"square300-42", 42, SQUARE300, 4},
    {"square300-555", 555, SQUARE300, 4},
    {"square300-31337", 31337, SQUARE300, 4},
    {"columns-1", 1, COLUMNS, 4},
    {"columns-9", 9, COLUMNS, 4},
    {"columns-1999", 1999, COLUMNS, 4},
    {"columns-20003", 0x00020003u, COLUMNS, 4},
    {"ring-7", 7, RING, 6},
    {"ring-42", 42, RING, 6},
    {"ring-555", 555, RING, 6},
    {"ring-1999", 1999, RING, 6},
    // The headless program's own match with its default seed.
    {"skirmish-1999", 1999, nullptr, 4},
};
const int64_t GOLDENROBOTMATCHCOUNT = static_cast<int64_t>(std::size(GOLDENROBOTMATCHES));

// An entry without places is set up as a skirmish instead. Gives null when the skirmish setup
// fails, which the caller must test for.
std::unique_ptr<GAMESTATE> GOLDENSETUPROBOTMATCH(const GOLDENROBOTMATCHENTRY& entry) {
  if (entry.PLACES != nullptr) return FIXTUREROBOTCRUISERS(entry.SEED, entry.PLACES, entry.SHIPS);
  auto game = std::make_unique<GAMESTATE>();
  return MATCHSETUPROBOTSKIRMISH(*game, entry.SHIPS, 2, entry.SEED) ? std::move(game) : nullptr;
}

// Plays with no human procedure and keeps no commands, so the record consists of digests, tally,
// names and outcome. Errors get the entry's name in front, to tell which match of the table
// failed.
bool GOLDENPLAYROBOTMATCH(const GOLDENROBOTMATCHENTRY& entry, GOLDENMATCH& match, std::string& error) {
  match = GOLDENMATCH{};
  match.NAME = entry.NAME;
  auto game = GOLDENSETUPROBOTMATCH(entry);
  if (game == nullptr) {
    error = std::string(entry.NAME) + ": the match could not be set up";
    return false;
  }
  if (!GOLDENPLAY(*game, nullptr, nullptr, GOLDENROBOTTURNLIMIT, false, match, error)) {
    error = std::string(entry.NAME) + ": " + error;
    return false;
  }
  return true;
}
