// The sound cues against a recording synthesizer (what is configured and
// played, call by call) and against the real mixer rendered offline.
#include "client/presentation/soundeffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/formattext.h"

namespace {

// Driver calls as text, in the order they arrive. It is a global because the recorder's lambdas
// capture nothing, and recording only appends, so a test clears it just before the step whose
// calls it compares.
std::vector<std::string> CALLS;

// The cue of a number 0 to 28, as the tables below write them.
SOUNDCUE cueOf(int64_t number) {
  // Starts from a defined value, so there is something to return if the conversion fails. EXPECT
  // is needed here because ASSERT returns without a value and does not compile in a function that
  // returns one.
  SOUNDCUE cue = SOUNDCUENONE;
  EXPECT_TRUE(SOUNDCUEFROMNUMBER(number, cue)) << "cue " << number;
  return cue;
}

// The lambdas fill the driver's members by position: waveform, envelope, instrument, assign, pan,
// tone, noise, string. Several share a signature, so two of them swapped would still compile and
// would log under the wrong word. Each returns true, so the code under test sees every call
// succeed.
const SYNTHDRIVER RECORDER = {
    [](int64_t slot, int64_t waveform) {
      // int64_t is not long long on every platform, so the casts keep the arguments matched to
      // %lld.
      CALLS.push_back(FORMATTEXT("waveform %lld %lld", (long long)slot, (long long)waveform));
      return true;
    },
    [](int64_t slot, double a, double d, double s, double r) {
      // %g drops trailing zeros, so a level of 0.90 is logged as 0.9 and a pan of 0.0 as 0. The
      // expected strings have to be written in that short form.
      CALLS.push_back(FORMATTEXT("envelope %lld %g %g %g %g", (long long)slot, a, d, s, r));
      return true;
    },
    [](int64_t instrument, int64_t waveformslot, int64_t envelopeslot) {
      CALLS.push_back(FORMATTEXT("instrument %lld %lld %lld", (long long)instrument, (long long)waveformslot,
                               (long long)envelopeslot));
      return true;
    },
    [](int64_t channel, int64_t instrument) {
      CALLS.push_back(FORMATTEXT("assign %lld %lld", (long long)channel, (long long)instrument));
      return true;
    },
    [](int64_t channel, double pan) {
      CALLS.push_back(FORMATTEXT("pan %lld %g", (long long)channel, pan));
      return true;
    },
    [](int64_t channel, int64_t hz, double seconds, double volume) {
      CALLS.push_back(FORMATTEXT("tone %lld %lld %g %g", (long long)channel, (long long)hz, seconds, volume));
      return true;
    },
    [](int64_t channel, int64_t hz, double seconds, double volume) {
      // Same parameters as the tone callback before it; the word at the front of the entry is what
      // tells the two apart in the log.
      CALLS.push_back(FORMATTEXT("noise %lld %lld %g %g", (long long)channel, (long long)hz, seconds, volume));
      return true;
    },
    [](int64_t channel, const char* text) {
      CALLS.push_back(FORMATTEXT("string %lld %s", (long long)channel, text));
      return true;
    },
};

using Calls = std::vector<std::string>;

// The set-up expected for style 0, compared in order: a waveform, an envelope and an instrument
// for slots 1 to 4, then the channel assignments, then the pans. Channel n gets instrument n + 1,
// so channel 0 plays instrument 1. Channel 4, which the cue table uses for noise, gets no
// instrument here.
const Calls STYLE0 = {
    "waveform 1 2", "envelope 1 0.002 0.025 0.32 0.035", "instrument 1 1 1",
    "waveform 2 2", "envelope 2 0.006 0.045 0.42 0.075", "instrument 2 2 2",
    "waveform 3 1", "envelope 3 0.001 0.035 0.28 0.06",  "instrument 3 3 3",
    "waveform 4 3", "envelope 4 0.001 0.06 0.25 0.12",   "instrument 4 4 4",
    "assign 0 1",   "assign 1 2",                        "assign 2 3",
    "assign 3 4",   "pan 0 -0.12",                       "pan 1 0.12",
    "pan 2 -0.06",  "pan 3 0.06",
};
// Style 1 needs one instrument on channel 0 with a centred pan, since its cues are single tones on
// that channel.
const Calls STYLE1 = {"waveform 1 1", "envelope 1 0.001 0.001 0.9 0.002", "instrument 1 1 1", "assign 0 1",
                      "pan 0 0"};

// The first list is taken by value, so appending to it leaves the shared STYLE0 and STYLE1 as they
// were.
Calls plus(Calls a, const Calls& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The sound state and the chosen synthesizer outlive a test, so both are put back around each one.
// A test that wants the real mixer selects nullptr itself after SetUp.
class SoundEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    SOUNDEFFECTSRESET();
    SOUNDEFFECTSSELECTSYNTHESIZER(&RECORDER);
    // Cleared last, so that nothing logged while resetting or selecting can show up in the test's
    // own comparison.
    CALLS.clear();
  }
  void TearDown() override {
    SOUNDEFFECTSRESET();
    // Takes the recorder out again, so code that runs after this test does not write to its log.
    SOUNDEFFECTSSELECTSYNTHESIZER(nullptr);
    SYNTH_INIT(1);
  }
};

// The values default to 0, which is itself meaningful for some kinds: a hail with 0 expects cue
// 10, while one with -1 expects cue 9.
GAMECOMMAND commandOf(GAMECOMMANDKIND kind, int64_t value1 = 0, int64_t value2 = 0) {
  GAMECOMMAND c;
  c.KIND = kind;
  c.VALUE1 = value1;
  c.VALUE2 = value2;
  return c;
}

// The kind is a plain number, so a test can also pass kinds outside the known range, such as 31 or
// -1.
GAMEEVENT eventOf(int64_t kind, int64_t value1 = 0) {
  GAMEEVENT e;
  e.KIND = kind;
  e.VALUE1 = value1;
  return e;
}

}  // namespace

TEST_F(SoundEffects, CueOfEachCommand) {
  struct Case {
    GAMECOMMANDKIND kind;
    int64_t value1, value2, cue;
  };
  // A number no command kind has, made on purpose.
  const GAMECOMMANDKIND NOKIND = static_cast<GAMECOMMANDKIND>(22);
  // Columns are kind, VALUE1, VALUE2 and the expected cue, where 0 means no cue. For a weapon
  // command VALUE2 is looked at first: 2 gives cue 15, 3 gives 3, 1 and -1 give 1. At 0 the weapon
  // in VALUE1 decides, so weapons 0 to 4 give cues 16 to 20 and weapons 5 and -1 give none.
  const Case cases[] = {
      {COMMAND_WARP, 0, 0, 6}, {COMMAND_IMPULSE, 0, 0, 6}, {COMMAND_RELINQUISH, 0, 0, 1},
      {COMMAND_SKIP, 0, 0, 3}, {COMMAND_CONTINUE, 0, 0, 5}, {COMMAND_FINISHALLOCATION, 0, 0, 5},
      {COMMAND_ALLOCATE, 0, 0, 4}, {COMMAND_SCAN, 0, 0, 7}, {COMMAND_HAIL, -1, 0, 9},
      {COMMAND_HAIL, 0, 0, 10}, {COMMAND_HAIL, 3, 0, 10}, {COMMAND_TOW, 0, 0, 11},
      {COMMAND_TRACTOR, 0, 0, 11}, {COMMAND_TRANSFER, 0, 0, 12}, {COMMAND_DEPLOY, 0, 0, 12},
      {COMMAND_SABOTAGE, 0, 0, 12}, {COMMAND_REPAIR, 0, 0, 13}, {COMMAND_DAMCONTRANSFER, 0, 0, 13},
      {COMMAND_DOCK, 0, 0, 14}, {COMMAND_TRAININGHAZARD, 0, 0, 21}, {COMMAND_ROBOT, 0, 0, 0},
      {COMMAND_FINISHSELFDESTRUCT, 0, 0, 0}, {COMMAND_NONE, 0, 0, 0}, {NOKIND, 0, 0, 0},
      // The weapon command by its action, then by the weapon when committed.
      {COMMAND_WEAPON, 0, 2, 15}, {COMMAND_WEAPON, 0, 3, 3}, {COMMAND_WEAPON, 0, 1, 1}, {COMMAND_WEAPON, 0, -1, 1},
      {COMMAND_WEAPON, 0, 0, 16}, {COMMAND_WEAPON, 1, 0, 17}, {COMMAND_WEAPON, 2, 0, 18}, {COMMAND_WEAPON, 3, 0, 19},
      {COMMAND_WEAPON, 4, 0, 20}, {COMMAND_WEAPON, 5, 0, 0}, {COMMAND_WEAPON, -1, 0, 0}, {COMMAND_WEAPON, 0, 4, 0},
      {COMMAND_WEAPON, 0, -2, 0},
  };
  // The message names the row, because EXPECT goes on to the next case after a failure and the
  // source line is the same for all of them.
  for (const Case& c : cases)
    EXPECT_EQ(SOUNDCUENUMBER(SOUNDEFFECTSCUEFORCOMMAND(commandOf(c.kind, c.value1, c.value2))), c.cue)
        << "kind " << GAMECOMMANDKINDNUMBER(c.kind) << " first " << c.value1 << " second " << c.value2;
}

TEST_F(SoundEffects, CueOfEachEvent) {
  // Events 1 to 30 in order (27 with an effect kind that gives nothing).
  const int64_t byKind[31] = {0,  0,  6,  1,  3,  5,  7,  8,  9,  10, 11, 12, 21, 23, 24, 25,
                              26, 4,  13, 14, 24, 24, 24, 5,  28, 13, 12, 0,  11, 22, 0};
  // The event kind is the index into the table, whose entry 0 stands for kind 0. Kind 16, for
  // example, must give cue 26. A new kind needs both a new entry and a higher loop limit.
  for (int64_t kind = 0; kind <= 30; ++kind)
    EXPECT_EQ(SOUNDCUENUMBER(SOUNDEFFECTSCUEFOREVENT(eventOf(kind, 0))), byKind[kind]) << "event kind " << kind;
  EXPECT_EQ(SOUNDEFFECTSCUEFOREVENT(eventOf(31)), SOUNDCUENONE);
  EXPECT_EQ(SOUNDEFFECTSCUEFOREVENT(eventOf(-1)), SOUNDCUENONE);
  struct Case { int64_t effect, cue; };
  // Pairs of effect kind and expected cue for event 27, which reads its effect kind from VALUE1.
  // Effects 1 to 8 have a cue; 9, 0 and -3 lie outside that range and give none.
  const Case effects[] = {{1, 21}, {2, 21}, {3, 18}, {4, 17}, {5, 16}, {6, 16}, {7, 21}, {8, 21}, {9, 0}, {0, 0}, {-3, 0}};
  for (const Case& c : effects)
    EXPECT_EQ(SOUNDCUENUMBER(SOUNDEFFECTSCUEFOREVENT(eventOf(27, c.effect))), c.cue) << "effect kind " << c.effect;
}

TEST_F(SoundEffects, PriorityOfEachCue) {
  // Indexed by cue number. Cue 2 is a real cue but has priority 0, the same as no cue, and cue 26
  // has the highest value, 100. Equal values matter too: cues 11 to 14 share 70, which the batch
  // test relies on for its tie.
  const int64_t priority[29] = {0,  20, 0,  20, 40, 60, 40, 50, 84, 50, 50, 70, 70, 70, 70,
                                65, 65, 65, 65, 65, 65, 90, 91, 92, 80, 82, 100, 98, 94};
  for (int64_t cue = 0; cue <= 28; ++cue) EXPECT_EQ(SOUNDEFFECTSCUEPRIORITY(cueOf(cue)), priority[cue]) << "cue " << cue;
  // The numbers just below and just above the valid cues must answer 0. The casts are needed
  // because cueOf would report them as failures.
  EXPECT_EQ(SOUNDEFFECTSCUEPRIORITY(static_cast<SOUNDCUE>(-1)), 0);
  EXPECT_EQ(SOUNDEFFECTSCUEPRIORITY(static_cast<SOUNDCUE>(29)), 0);
}

TEST_F(SoundEffects, BatchPlaysItsEventOfHighestPriority) {
  struct Case { const char* what; int64_t count; std::vector<GAMEEVENT> events; int64_t cue; };
  // A move gives cue 6 of priority 40 and event 16 gives cue 26 of priority 100. The case
  // therefore yields 26 only if the last slot is read, and 6 if reading stops one event early.
  std::vector<GAMEEVENT> thirtyTwoMoves(32, eventOf(2));
  thirtyTwoMoves[31] = eventOf(16);  // the 32nd event is still read
  // Events 10 and 11 give cues 11 and 12, both of priority 70, so the first one stays. Adding
  // event 29 brings cue 22 of priority 91, which wins although it comes last.
  const Case cases[] = {
      {"empty", 0, {}, 0},
      {"a tie keeps the earlier: tow before transfer", 2, {eventOf(10), eventOf(11)}, 11},
      {"a later critical notice wins", 3, {eventOf(10), eventOf(11), eventOf(29)}, 22},
      {"the priority-0 refusal never counts", 1, {eventOf(1)}, 0},
      {"an effect of kind 9 gives nothing, kind 3 counts", 2, {eventOf(27, 9), eventOf(27, 3)}, 18},
      {"a negative count reads no event", -1, {eventOf(29)}, 0},
      {"the count is cut to 32", 40, thirtyTwoMoves, 26},
      {"events past the count are not read", 1, {eventOf(2), eventOf(29)}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GAMEEVENTBATCH batch;
    // The events are copied whatever the count says, so that a count of -1, of 40 or one short of
    // the list can be tried on real contents. No case may list more events than EVENTS has room
    // for.
    for (size_t i = 0; i < c.events.size(); ++i) batch.EVENTS[i] = c.events[i];
    batch.COUNT = c.count;
    EXPECT_EQ(SOUNDCUENUMBER(SOUNDEFFECTSCUEFOREVENTBATCH(batch)), c.cue);
  }
}

TEST_F(SoundEffects, EmptyBatchPlaysNothingButTheCommandResultPlaysTheCommand) {
  SOUNDEFFECTSINITIALIZE(true);
  // Initialising with sound on logs the whole style 0 set-up; dropping it leaves just the calls
  // made by the cues.
  CALLS.clear();
  GAMEEVENTBATCH empty;
  // The default-built batch is relied on to have a count of 0.
  SOUNDEFFECTSPLAYEVENTBATCH(empty);
  EXPECT_EQ(CALLS, Calls{});
  EXPECT_EQ(SOUNDEFFECTSPLAYEDCUECOUNT(), 0);
  // The batch offers no cue, so the scan command's own cue 7 is heard.
  SOUNDEFFECTSPLAYCOMMANDRESULT(commandOf(COMMAND_SCAN), empty);
  EXPECT_EQ(CALLS, Calls{"tone 1 660 0.12 0.24"});
  // A batch with a cue of its own speaks instead of the command.
  CALLS.clear();
  GAMEEVENTBATCH docked;
  docked.COUNT = 1;
  docked.EVENTS[0] = eventOf(GAMEEVENT_DOCKED);
  // Docking expects the two tones of cue 14, and the scan's 660 Hz tone must not appear beside
  // them.
  SOUNDEFFECTSPLAYCOMMANDRESULT(commandOf(COMMAND_SCAN), docked);
  EXPECT_EQ(CALLS, (Calls{"tone 2 165 0.12 0.3", "tone 1 330 0.12 0.24"}));
  // The count is of cues, not driver calls: the scan is one, the docking is one despite its two
  // tones, and the empty batch added nothing.
  EXPECT_EQ(SOUNDEFFECTSPLAYEDCUECOUNT(), 2);
}

TEST_F(SoundEffects, EveryCueInBothStyles) {
  struct Case { int64_t cue; Calls style0; const char* speaker; };
  // The style 0 list is in call order, so a cue made of a tone and a noise fails if they are
  // swapped. The speaker column is one string because that style makes exactly one call for a cue.
  const Case cases[] = {
      {1, {"tone 0 740 0.055 0.2"}, "tone 0 500 0.02 0.28"},
      {2, {"tone 3 185 0.12 0.34", "noise 4 4200 0.055 0.18"}, "tone 0 250 0.02 0.28"},
      {3, {"tone 0 310 0.055 0.2"}, "tone 0 250 0.02 0.28"},
      {4, {"tone 1 560 0.055 0.24"}, "tone 0 500 0.02 0.28"},
      {5, {"string 1 MB T240 O4 L32 C G >C"}, "tone 0 500 0.02 0.28"},
      {6, {"tone 2 105 0.22 0.3", "noise 4 140 0.22 0.18"}, "tone 0 300 0.05 0.28"},
      {7, {"tone 1 660 0.12 0.24"}, "tone 0 700 0.05 0.28"},
      {8, {"string 1 MB T260 O5 L32 C E G >C"}, "tone 0 700 0.05 0.28"},
      {9, {"tone 0 880 0.12 0.2", "tone 1 660 0.12 0.24"}, "tone 0 700 0.05 0.28"},
      {10, {"tone 1 520 0.055 0.24"}, "tone 0 700 0.05 0.28"},
      {11, {"tone 2 145 0.22 0.3", "tone 1 290 0.22 0.24"}, "tone 0 300 0.05 0.28"},
      {12, {"string 1 MB T280 O5 L32 G >C E"}, "tone 0 500 0.02 0.28"},
      {13, {"string 1 MB T260 O4 L32 C E G"}, "tone 0 500 0.02 0.28"},
      {14, {"tone 2 165 0.12 0.3", "tone 1 330 0.12 0.24"}, "tone 0 300 0.05 0.28"},
      {15, {"tone 2 420 0.055 0.3"}, "tone 0 500 0.02 0.28"},
      {16, {"tone 2 980 0.055 0.3"}, "tone 0 1000 0.05 0.28"},
      {17, {"tone 2 245 0.22 0.3"}, "tone 0 2000 0.1 0.28"},
      {18, {"tone 2 390 0.12 0.3", "noise 4 800 0.055 0.18"}, "tone 0 1000 0.05 0.28"},
      {19, {"string 2 MB T300 O3 L32 C G >C"}, "tone 0 500 0.02 0.28"},
      {20, {"tone 2 92 0.22 0.3", "noise 4 90 0.22 0.18"}, "tone 0 500 0.02 0.28"},
      {21, {"noise 4 5200 0.12 0.34", "tone 3 120 0.22 0.34"}, "tone 0 200 0.1 0.28"},
      {22, {"string 3 MB T210 O3 L32 C >C C >C", "noise 4 3200 0.055 0.18"}, "tone 0 200 0.1 0.28"},
      {23, {"string 3 MB T180 O3 L16 G E C", "noise 4 2400 0.22 0.18"}, "tone 0 200 0.1 0.28"},
      {24, {"string 1 MB T260 O5 L32 C G"}, "tone 0 500 0.02 0.28"},
      {25, {"string 0 MB T280 O5 L32 E G >C"}, "tone 0 500 0.02 0.28"},
      {26, {"string 0 MB T220 O4 L16 C E G >C"}, "tone 0 500 0.02 0.28"},
      {27, {"string 3 MB T160 O3 L16 G F E C"}, "tone 0 200 0.1 0.28"},
      {28, {"tone 3 220 0.12 0.34", "noise 4 3600 0.055 0.18"}, "tone 0 200 0.1 0.28"},
  };
  SOUNDEFFECTSINITIALIZE(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cue);
    ASSERT_TRUE(SOUNDEFFECTSSETPRESENTATIONSTYLE(SOUNDSTYLESYNTHESIZER));
    // Changing style while sound is on sends that style's set-up to the driver, so the log is
    // emptied after the change and before the cue.
    CALLS.clear();
    SOUNDEFFECTSPLAYCUE(cueOf(c.cue));
    EXPECT_EQ(CALLS, c.style0);
    ASSERT_TRUE(SOUNDEFFECTSSETPRESENTATIONSTYLE(SOUNDSTYLESPEAKER));
    CALLS.clear();
    SOUNDEFFECTSPLAYCUE(cueOf(c.cue));
    EXPECT_EQ(CALLS, Calls{c.speaker});
  }
  // 28 cues in two styles make 56, which also shows that a style change does not restart the
  // count.
  EXPECT_EQ(SOUNDEFFECTSPLAYEDCUECOUNT(), 56);
}

TEST_F(SoundEffects, EnableAndStyleStates) {
  // The lambdas convert to a plain function pointer because they capture nothing. The calls are
  // those of this step alone, while played is the running total since the case began.
  struct Step { const char* what; void (*act)(); Calls calls; int64_t played; };
  struct Case { const char* what; std::vector<Step> steps; };
  const Case cases[] = {
      {"initialised on: style 0 configured",
       {{"initialise", [] { SOUNDEFFECTSINITIALIZE(true); }, STYLE0, 0}}},
      {"the first valid cue initialises with sound on",
       {{"cue 1", [] { SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE); }, plus(STYLE0, {"tone 0 740 0.055 0.2"}), 1}}},
      {"a cue outside 1-28 initialises nothing",
       {{"cue 0", [] { SOUNDEFFECTSPLAYCUE(SOUNDCUENONE); }, {}, 0},
        {"cue 29", [] { SOUNDEFFECTSPLAYCUE(static_cast<SOUNDCUE>(29)); }, {}, 0},
        {"cue -1", [] { SOUNDEFFECTSPLAYCUE(static_cast<SOUNDCUE>(-1)); }, {}, 0}}},
      {"switched off first: initialised off, cues silent",
       {{"off", [] { SOUNDEFFECTSSETENABLED(false); }, {}, 0},
        {"cue 5", [] { SOUNDEFFECTSPLAYCUE(SOUNDCUECOMPLETE); }, {}, 0},
        {"on", [] { SOUNDEFFECTSSETENABLED(true); }, STYLE0, 0},
        {"cue 5", [] { SOUNDEFFECTSPLAYCUE(SOUNDCUECOMPLETE); }, {"string 1 MB T240 O4 L32 C G >C"}, 1}}},
      {"switching on while on configures nothing",
       {{"initialise", [] { SOUNDEFFECTSINITIALIZE(true); }, STYLE0, 0},
        {"on", [] { SOUNDEFFECTSSETENABLED(true); }, {}, 0}}},
      {"with sound off cue 5 changes nothing, not even the count",
       {{"cue 1", [] { SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE); }, plus(STYLE0, {"tone 0 740 0.055 0.2"}), 1},
        {"off", [] { SOUNDEFFECTSSETENABLED(false); }, {}, 1},
        {"cue 5", [] { SOUNDEFFECTSPLAYCUE(SOUNDCUECOMPLETE); }, {}, 1}}},
      {"style 1 while off waits for the switch-on",
       {{"initialise", [] { SOUNDEFFECTSINITIALIZE(true); }, STYLE0, 0},
        {"off", [] { SOUNDEFFECTSSETENABLED(false); }, {}, 0},
        {"style 1", [] { EXPECT_TRUE(SOUNDEFFECTSSETPRESENTATIONSTYLE(SOUNDSTYLESPEAKER)); }, {}, 0},
        {"on", [] { SOUNDEFFECTSSETENABLED(true); }, STYLE1, 0},
        {"cue 17", [] { SOUNDEFFECTSPLAYCUE(SOUNDCUEFIREDISRUPTOR); }, {"tone 0 2000 0.1 0.28"}, 1}}},
      {"a style change while on configures at once",
       {{"initialise", [] { SOUNDEFFECTSINITIALIZE(true); }, STYLE0, 0},
        {"style 1", [] { EXPECT_TRUE(SOUNDEFFECTSSETPRESENTATIONSTYLE(SOUNDSTYLESPEAKER)); }, STYLE1, 0},
        {"style 0", [] { EXPECT_TRUE(SOUNDEFFECTSSETPRESENTATIONSTYLE(SOUNDSTYLESYNTHESIZER)); }, STYLE0, 0}}},
      {"style 1 before initialisation is kept for it",
       {{"style 1", [] { EXPECT_TRUE(SOUNDEFFECTSSETPRESENTATIONSTYLE(SOUNDSTYLESPEAKER)); }, {}, 0},
        {"cue 3", [] { SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL); }, plus(STYLE1, {"tone 0 250 0.02 0.28"}), 1}}},
      {"style 2 is refused and changes nothing",
       {{"initialise", [] { SOUNDEFFECTSINITIALIZE(true); }, STYLE0, 0},
        {"style 2", [] { EXPECT_FALSE(SOUNDEFFECTSSETPRESENTATIONSTYLE(2)); }, {}, 0},
        {"style -1", [] { EXPECT_FALSE(SOUNDEFFECTSSETPRESENTATIONSTYLE(-1)); }, {}, 0},
        {"cue 3 still in style 0", [] { SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL); }, {"tone 0 310 0.055 0.2"}, 1}}},
      {"initialising again resets the count",
       {{"cue 1", [] { SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE); }, plus(STYLE0, {"tone 0 740 0.055 0.2"}), 1},
        {"initialise off", [] { SOUNDEFFECTSINITIALIZE(false); }, {}, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Returns to the uninitialised state with a count of 0 for each case. The recorder stays
    // selected through the reset, otherwise the steps below would log nothing.
    SOUNDEFFECTSRESET();
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.what);
      CALLS.clear();
      s.act();
      EXPECT_EQ(CALLS, s.calls);
      EXPECT_EQ(SOUNDEFFECTSPLAYEDCUECOUNT(), s.played);
    }
  }
  // Style 2 left the stored style alone.
  SOUNDEFFECTSRESET();
  // Choosing a style stores it without initialising, which the checks below confirm. Switching
  // sound off does initialise, so the flag turns true while sound stays disabled.
  ASSERT_TRUE(SOUNDEFFECTSSETPRESENTATIONSTYLE(SOUNDSTYLESPEAKER));
  EXPECT_FALSE(SOUNDEFFECTSSETPRESENTATIONSTYLE(2));
  EXPECT_EQ(SOUNDEFFECTSGETPRESENTATIONSTYLE(), SOUNDSTYLESPEAKER);
  EXPECT_FALSE(SOUNDEFFECTSINITIALIZED);
  SOUNDEFFECTSSETENABLED(false);
  EXPECT_TRUE(SOUNDEFFECTSINITIALIZED);
  EXPECT_FALSE(SOUNDEFFECTSISENABLED());
}

TEST_F(SoundEffects, EveryCueRendersOfflineInBothStylesWithoutClipping) {
  // Voices each cue starts at once: a tone or a noise is one, a string one per
  // note (its later notes wait on their voices); the speaker is always one.
  const int64_t voices[29] = {0, 1, 2, 1, 1, 3, 2, 1, 4, 2, 1, 2, 3, 3, 2, 1,
                              1, 1, 2, 3, 2, 2, 5, 4, 2, 3, 4, 4, 2};
  // Selecting nullptr replaces the recorder with the real mixer, which the test drives by
  // rendering.
  SOUNDEFFECTSSELECTSYNTHESIZER(nullptr);
  // One second at 48000 frames, with two samples to a frame.
  std::vector<float> mix(2 * 48000);
  for (const int64_t style : {SOUNDSTYLESYNTHESIZER, SOUNDSTYLESPEAKER})
    for (int64_t cue = 1; cue <= 28; ++cue) {
      SCOPED_TRACE("style " + std::to_string(style) + " cue " + std::to_string(cue));
      // A fresh mixer and a reset for each cue keep voices and set-up from the previous pass out
      // of the counts. The style is stored before the cue, because it is the cue that initialises
      // and configures.
      SYNTH_INIT(1);
      SOUNDEFFECTSRESET();
      ASSERT_TRUE(SOUNDEFFECTSSETPRESENTATIONSTYLE(style));
      SOUNDEFFECTSPLAYCUE(cueOf(cue));
      // Renders 48 frames, or 1 ms, before counting. The shortest tone lasts 0.02 s, or 960
      // frames, so no voice has run out yet. Cue 22 in style 0 then shows 5 voices: four notes and
      // one noise.
      SYNTH_RENDER(mix.data(), 48);
      EXPECT_EQ(SYNTH_ACTIVEVOICES(), style == SOUNDSTYLESYNTHESIZER ? voices[cue] : 1);
      // Continues behind the first 48 frames, which took 96 samples, and fills the rest of the
      // buffer exactly.
      SYNTH_RENDER(mix.data() + 96, 48000 - 48);
      double peak = 0;
      for (float s : mix) peak = std::max(peak, double(std::fabs(s)));
      // A floor that tells real output from silence, which would pass the upper limit unnoticed.
      EXPECT_GT(peak, 0.02);
      // Under the limiter's knee: nothing of a single cue is even bent.
      EXPECT_LT(peak, 0.75);
      EXPECT_EQ(SYNTH_ACTIVEVOICES(), 0) << "a cue outlasts a second";
    }
}

TEST_F(SoundEffects, TwentyCuesInOneFrameNeitherBlockNorClip) {
  SOUNDEFFECTSSELECTSYNTHESIZER(nullptr);
  SYNTH_INIT(1);
  SOUNDEFFECTSINITIALIZE(true);
  // Cues 9 to 28 are twenty, all played with no rendering in between, so the mixer has to hold
  // their commands until the render below.
  for (int64_t cue = 9; cue < 29; ++cue) SOUNDEFFECTSPLAYCUE(cueOf(cue));
  EXPECT_EQ(SOUNDEFFECTSPLAYEDCUECOUNT(), 20);
  EXPECT_EQ(SYNTH_DROPPEDCOMMANDS(), 0);
  std::vector<float> mix(2 * 48000);
  SYNTH_RENDER(mix.data(), 48000);
  double peak = 0;
  for (float s : mix) peak = std::max(peak, double(std::fabs(s)));
  EXPECT_GT(peak, 0.1);
  // The limit is looser than for a single cue: twenty together may reach the limiter, but the sum
  // must stay below full scale.
  EXPECT_LT(peak, 1.0);
}
