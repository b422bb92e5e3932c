// Test-only: golden matches, the matches whose every turn is committed as
// test data so that any build, and any later change, can be checked against
// them turn by turn. Shared by the whole-match and seeded robot match tests,
// the clang build's golden replay and the tool that regenerates the data, so
// it uses no test framework.
//
// A golden match is what one played match left: after every turn (and where
// the match stopped, when that is inside a turn) the digest of the whole match
// state and of its parts (SESSIONDIGESTPARTS), the outcome, and for a match
// with a human script the list of every command applied.
//
// The data is text, one record a line, fields separated by "|":
//   # a comment, and blank lines, are skipped
//   match|NAME                        opens a match; its records follow
//   outcome|STATUS|WINNERTEAM|TURNS|DESTROYEDMASK|COMMANDS
//   command|KIND|SEQUENCE|SLOT|SHIP|SHIPIDENTITY|TARGET|TARGETIDENTITY|PHASE|
//          VALUE1|VALUE2|X|Y|SEEDLOW|SEEDHIGH|SEEDMARKER|17 repair points
//   turn|TURN|COMMANDS|WHOLE|MATCH|SHIP0|SHIP1|...
// Numbers are decimal, digests 16 hexadecimal digits, doubles (X, Y) the 16
// hexadecimal digits of their bits, the destroyed mask hexadecimal (bit i:
// ship i out of play). A turn record comes after the commands of its turn;
// COMMANDS is the count applied when it was taken. GOLDENREAD refuses any
// other line with a message that names the line.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rules/rules.h"
#include "ships/sessiondigest.h"
#include "support/robotmatch.h"

struct GOLDENTURN {
  int64_t TURN = 0;
  int64_t COMMANDS = 0;  // commands applied when the digest was taken
  SESSIONDIGESTRECORD DIGEST;
};

struct GOLDENOUTCOME {
  MATCHRUNSTATUS STATUS = MATCHRUN_PLAYING;
  int64_t WINNERTEAM = -1;  // -1 for a draw or an undecided match
  int64_t TURNS = 0;
  uint32_t DESTROYED = 0;   // bit i: ship i is out of play at the end
  int64_t COMMANDS = 0;
};

// What the commands of a played match showed on the way, from the tactical
// effects and critical notices each one left; not part of the data.
struct GOLDENTALLY {
  int64_t SHOTS = 0;       // pulser rounds, photons and disruptor shots shown
  int64_t CRITICALS = 0;   // critical notices
  int64_t BLASTHITS = 0;   // objects hit by a blast or a splash
  int64_t EXPLOSIONS = 0;  // ships that exploded
};

struct GOLDENMATCH {
  std::string NAME;
  GOLDENOUTCOME OUTCOME;
  std::vector<GOLDENTURN> TURNS;
  std::vector<GAMECOMMAND> COMMANDS;  // empty when the match keeps none
  std::vector<std::string> SHIPNAMES;  // for the messages; not part of the data
  GOLDENTALLY TALLY;                   // filled by GOLDENPLAY; not part of the data
};

// Plays `game` through the match runner to its outcome or until `turnLimit`
// turns have been played, with `human` answering for human ships (nullptr
// for robots only), and records it into `match` (its NAME is kept), the
// commands too when `keepCommands`. False, with `error` saying where, when
// the run stopped for another reason than an outcome or the limit, or a
// state had no digest.
bool GOLDENPLAY(GAMESTATE& game, MATCHHUMANPROC human, void* context, int64_t turnLimit, bool keepCommands,
                GOLDENMATCH& match, std::string& error);

// Applies `expected`'s commands to `game` through the executor, as a client
// would, and records the digests after the same commands as `expected` took
// them into `played` (name, turns and commands). False, with `error`, at the
// first refusal or state without a digest.
bool GOLDENREPLAY(GAMESTATE& game, const GOLDENMATCH& expected, GOLDENMATCH& played, std::string& error);

// The text of `matches`, `header` (lines of comment, each without its "# ")
// first.
std::string GOLDENWRITE(const std::vector<GOLDENMATCH>& matches, const std::vector<std::string>& header);

// Reads the text of golden matches. False, with `matches` untouched and
// `error` naming the line, when any line is not a record of the form above.
bool GOLDENREAD(const std::string& text, std::vector<GOLDENMATCH>& matches, std::string& error);

// Reads the file at `path` (at most 8 MB); false with `error` when it cannot
// be read or does not hold golden matches.
bool GOLDENREADFILE(const std::string& path, std::vector<GOLDENMATCH>& matches, std::string& error);

// Compares a played match with its golden record. True when they agree in
// every command, every turn's digest and the outcome; otherwise false, with
// `difference` naming the first command or turn that differs and which part
// of the match state differs in it (the ships by index and name), or how
// the outcome differs.
bool GOLDENCOMPARE(const GOLDENMATCH& expected, const GOLDENMATCH& played, std::string& difference);

// The outcome in words ("team 1 wins in turn 23, ships 0 and 2 destroyed").
std::string GOLDENDESCRIBEOUTCOME(const GOLDENOUTCOME& outcome);

// ---- The committed golden matches ------------------------------------------

#ifndef VARDANE_GOLDEN_DATA_DIR
#error "VARDANE_GOLDEN_DATA_DIR names the folder of the committed golden matches; the build defines it"
#endif

// The folder of the committed data, in the source tree, and its files: the
// scripted whole match with its commands, and the seeded robot matches
// without theirs.
constexpr const char* GOLDENDATADIR = VARDANE_GOLDEN_DATA_DIR;
constexpr const char* GOLDENWHOLEMATCHFILE = "wholematch.txt";
constexpr const char* GOLDENROBOTMATCHESFILE = "robotmatches.txt";

constexpr const char* GOLDENWHOLEMATCHNAME = "wholematch";

// The committed whole match: the one record of GOLDENWHOLEMATCHFILE, named
// GOLDENWHOLEMATCHNAME. False, with `error`, otherwise.
bool GOLDENREADWHOLEMATCH(GOLDENMATCH& match, std::string& error);

// Plays the scripted whole match (support/wholematch.h) from its seed,
// keeping its commands.
bool GOLDENPLAYWHOLEMATCH(GOLDENMATCH& match, std::string& error);

// A seeded robot match of the fixture's cruisers (ship i on team i mod 2 at
// PLACES[i]), or with no PLACES the headless program's skirmish of SHIPS
// guard ships on two teams (MATCHSETUPROBOTSKIRMISH). Every one in the table
// is decided within the turn limit, with ships destroyed on the way.
struct GOLDENROBOTMATCHENTRY {
  const char* NAME;
  uint32_t SEED;
  const FIXTUREPLACE* PLACES;
  int64_t SHIPS;
};
constexpr int64_t GOLDENROBOTTURNLIMIT = 100;
extern const GOLDENROBOTMATCHENTRY GOLDENROBOTMATCHES[];
extern const int64_t GOLDENROBOTMATCHCOUNT;

// The entry's match waiting for its first turn; null when it cannot be built.
std::unique_ptr<GAMESTATE> GOLDENSETUPROBOTMATCH(const GOLDENROBOTMATCHENTRY& entry);

// The committed robot matches: one record per entry of the table. False, with
// `error`, when the file cannot be read or holds another number of matches.
bool GOLDENREADROBOTMATCHES(std::vector<GOLDENMATCH>& matches, std::string& error);

// Plays the entry's match into `match` (named after the entry).
bool GOLDENPLAYROBOTMATCH(const GOLDENROBOTMATCHENTRY& entry, GOLDENMATCH& match, std::string& error);
