/*
 * Checks how the chosen content library decides the words, titles and sound style that the client
 * presents. The tests write straight into the global PRESENTATION and OPERATIONSSTATE records, so
 * the fixture puts the client state and the sound effects back to their start values both before
 * and after a test. The functions under test take no library argument: a test sets
 * CONTENTSELECTION first, and the calls that follow answer for that choice.
 */
#include "client/presentation/vocabulary.h"

#include <gtest/gtest.h>

#include <string>

#include "client/clientstate.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/soundeffects.h"
#include "rules/records.h"

namespace {

class Vocabulary : public ::testing::Test {
 protected:
  void SetUp() override {
    CLIENTSTATESETSTARTVALUES();
    SOUNDEFFECTSRESET();
  }
  void TearDown() override {
    SOUNDEFFECTSRESET();
    CLIENTSTATESETSTARTVALUES();
  }
};

TEST_F(Vocabulary, TermsAndTitlesFollowTheContent) {
  struct Case {
    int64_t selection;
    bool original;
    const char* term;
    const char* title;
    const char* training;
  };
  // Only selection 0 counts as the original data. It takes the second argument of
  // CLIENTPRESENTATIONTERM and the title "Morvek"; 1, 2 and even -1 take the first argument and
  // the other title.
  const Case cases[] = {
      {0, true, "Photon Torpedoes", "Morvek", "Morvek - Training - Operations"},
      {1, false, "Burst Missiles", "Vardane Command", "Vardane Command - Training - Operations"},
      {2, false, "Burst Missiles", "Vardane Command", "Vardane Command - Training - Operations"},
      {-1, false, "Burst Missiles", "Vardane Command", "Vardane Command - Training - Operations"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection);
    PRESENTATION.CONTENTSELECTION = c.selection;
    EXPECT_EQ(CLIENTUSESORIGINALDATA(), c.original);
    EXPECT_EQ(CLIENTPRESENTATIONTERM("Burst Missiles", "Photon Torpedoes"), c.term);
    EXPECT_EQ(CLIENTPRESENTATIONTITLE(), c.title);
    EXPECT_EQ(CLIENTOPERATIONSTITLE("Training"), c.training);
  }
}

TEST_F(Vocabulary, TermIsACopy) {
  PRESENTATION.CONTENTSELECTION = 1;
  std::string own = "Shields";
  const std::string earlier = "Deflectors";
  std::string term = CLIENTPRESENTATIONTERM(own, earlier);
  term += " down";
  EXPECT_EQ(own, "Shields");
  EXPECT_EQ(earlier, "Deflectors");
  own[0] = 'X';
  EXPECT_EQ(term, "Shields down");
}

TEST_F(Vocabulary, OperationsHeadingTrimsTheMatchTitle) {
  PRESENTATION.CONTENTSELECTION = 1;
  struct Case {
    const char* title;
    const char* heading;
  };
  // A blank or empty title drops out together with its separator. Otherwise only the outer spaces
  // go: "  Duel " gives "Duel", while the space inside "Local Duel" stays.
  const Case cases[] = {
      {"   ", "Vardane Command - Operations"},
      {"", "Vardane Command - Operations"},
      {"  Duel ", "Vardane Command - Duel - Operations"},
      {"Local Duel", "Vardane Command - Local Duel - Operations"},
      {" Saved MVS1 Session", "Vardane Command - Saved MVS1 Session - Operations"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(CLIENTOPERATIONSTITLE(c.title), c.heading);
  }
}

TEST_F(Vocabulary, SoundStyleAndOriginalSoundPreference) {
  SOUNDEFFECTSINITIALIZE(true);
  PRESENTATION.CONTENTSELECTION = 0;
  // The refresh follows each change of selection, and the style read after it belongs to that
  // selection: speaker for 0, synthesizer for 1.
  CLIENTREFRESHSOUNDPRESENTATION();
  EXPECT_EQ(SOUNDEFFECTSGETPRESENTATIONSTYLE(), SOUNDSTYLESPEAKER);
  PRESENTATION.CONTENTSELECTION = 1;
  CLIENTREFRESHSOUNDPRESENTATION();
  EXPECT_EQ(SOUNDEFFECTSGETPRESENTATIONSTYLE(), SOUNDSTYLESYNTHESIZER);

  struct Case {
    const char* what;
    GAMERULESMODE mode;
    bool sound;
    GAMERULESMODE expected;
  };
  // The sound switch moves a match only between the two earlier modes, in both directions.
  // RULESMODE_OWN stays as it is, whether sound is on or off.
  const Case cases[] = {
      {"earlier rules, sound off", RULESMODE_EARLIER, false, RULESMODE_EARLIER}, {"earlier rules, sound on", RULESMODE_EARLIER, true, RULESMODE_EARLIERSOUND},
      {"emulation on, sound off", RULESMODE_EARLIERSOUND, false, RULESMODE_EARLIER},  {"own rules, sound on", RULESMODE_OWN, true, RULESMODE_OWN},
      {"own rules, sound off", RULESMODE_OWN, false, RULESMODE_OWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SOUNDEFFECTSSETENABLED(c.sound);
    GAMESTATE& game = OPERATIONSSTATE.CLIENTGAMESTATE;
    // game refers to the shared client match, so the mode is written afresh for each case; the
    // case before may have changed it.
    game.RULESMODE = c.mode;
    CLIENTAPPLYORIGINALSOUNDPREFERENCE(game);
    EXPECT_EQ(game.RULESMODE, c.expected);
  }
}

}  // namespace
