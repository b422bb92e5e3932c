// The keyboard view: repeats, the queue and its overflow, chords, remapping,
// swallowing, consumption, typed text and the keyboard mask.
#include <deque>
#include <gtest/gtest.h>

#include "support/fakeinputhost.h"
#include "platform/input.h"
#include "platform/inputhost.h"

namespace {

class Keyboard : public InputFixture {
 protected:
  // Tests that feed events through the fake host call this first, so that their presses are
  // compared with a snapshot already taken. Some tests that drive only the mock calls do without
  // it.
  void live() {
    INPUT_LIVEFORTEST();
    INPUT_UPDATE();
  }
  // The event only waits in the fake host; no reader sees it before the next INPUT_UPDATE.
  void key(INPUTEVENTKIND kind, int32_t code, int32_t character = 0) { INPUTFAKEHOST_EVENT(kind, code, character); }
};

// The host sends the same press again for a held key, and the layer decides by key what it means:
// for Up it becomes a repeat, for a letter another press event. Up stays held throughout, as no
// release has come.
TEST_F(Keyboard, HeldCursorKeysRepeatAndLetterKeysPressAgain) {
  live();
  key(INPUTEVENT_KEYPRESS, 72);
  key(INPUTEVENT_KEYPRESS, 30, 'a');
  INPUT_UPDATE();
  EXPECT_TRUE(INPUT_KEYPRESSEVENT(SCANCODE_UP));
  EXPECT_FALSE(INPUT_KEYREPEATEVENT(SCANCODE_UP));
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    key(INPUTEVENT_KEYPRESS, 72);      // the host's auto-repeat, sent as a press
    key(INPUTEVENT_KEYPRESS, 30, 'a');
    INPUT_UPDATE();
    EXPECT_FALSE(INPUT_KEYPRESSEVENT(SCANCODE_UP));
    EXPECT_TRUE(INPUT_KEYREPEATEVENT(SCANCODE_UP));
    EXPECT_TRUE(INPUT_KEYPRESSED(SCANCODE_UP));
    EXPECT_TRUE(INPUT_KEYPRESSEVENT(SCANCODE_A));
    EXPECT_FALSE(INPUT_KEYREPEATEVENT(SCANCODE_A));
  }
  key(INPUTEVENT_KEYRELEASE, 72);
  INPUT_UPDATE();
  EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_UP));
  // This frame brought a single event, so the release is record 0. A release carries no character.
  KEYEVENTRECORD r;
  ASSERT_TRUE(INPUT_READKEYEVENT(0, &r));
  EXPECT_EQ(r.KIND, KEYEVENT_RELEASE);
  EXPECT_EQ(r.SCANCODE, 72);
  EXPECT_EQ(r.CHARACTER, 0);
}

// A press and its release between two snapshots read as held in the one
// snapshot that saw the press, from the host and from the key double alike; a
// held key reads held in every frame with one press event. R (19) is the key.
TEST_F(Keyboard, TapShorterThanAFrameReadsHeldForOneFrame) {
  struct Frame {
    const char* events;  // p press, r release, in order, before the snapshot
    bool held, pressevent;
  };
  struct Case {
    const char* what;
    bool host;  // the host's events, else the key double's records
    Frame frames[4];
  };
  const Case cases[] = {
      {"host: tap inside one frame", true, {{"pr", true, true}, {"", false, false}, {"", false, false}, {"", false, false}}},
      {"double: tap inside one frame", false, {{"pr", true, true}, {"", false, false}, {"", false, false}, {"", false, false}}},
      {"host: held across frames", true, {{"p", true, true}, {"", true, false}, {"", true, false}, {"r", false, false}}},
      {"host: press in one frame, release in the next", true,
       {{"p", true, true}, {"r", false, false}, {"", false, false}, {"", false, false}}},
      {"host: two taps in two frames", true, {{"pr", true, true}, {"", false, false}, {"pr", true, true}, {"", false, false}}},
      {"host: release and press again inside one frame", true,
       {{"p", true, true}, {"rp", true, true}, {"r", false, false}, {"", false, false}}},
  };
  // Each case leaves R released in its last frame, and live() takes a fresh snapshot before the
  // next begins. Within a frame, "pr" ends with the key up but must still read as held, and "rp"
  // on a held key must give a new press event.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    live();
    for (int f = 0; f < 4; ++f) {
      SCOPED_TRACE(f);
      for (const char* e = c.frames[f].events; *e; ++e) {
        const bool press = *e == 'p';
        if (c.host) key(press ? INPUTEVENT_KEYPRESS : INPUTEVENT_KEYRELEASE, 19, press ? 'r' : 0);
        else ASSERT_TRUE(INPUT_MOCKKEYEVENT(press ? KEYEVENT_PRESS : KEYEVENT_RELEASE, SCANCODE_R, press ? 'r' : 0, 0));
      }
      INPUT_UPDATE();
      // The readers return integers, so the comparison with 0 turns them into the table's bool.
      EXPECT_EQ(INPUT_KEYPRESSED(SCANCODE_R) != 0, c.frames[f].held);
      EXPECT_EQ(INPUT_KEYPRESSEVENT(SCANCODE_R) != 0, c.frames[f].pressevent);
      // R is the only key in play, so the any-key reader has to agree with R's own state.
      EXPECT_EQ(INPUT_ANYKEYPRESSED() != 0, c.frames[f].held);
    }
  }
}

// A tapped key keeps every other rule of the key view: consuming its press
// leaves it held for the frame, consuming the key hides it, a swallowed tap
// reads as nothing, a remapped tap reads as its target, the mask hides it, and
// a tap after a change of display counts (only keys held through the change
// are ignored).
TEST_F(Keyboard, TapFollowsTheKeyViewsRules) {
  live();
  key(INPUTEVENT_KEYPRESS, 28, 13);
  key(INPUTEVENT_KEYRELEASE, 28);
  INPUT_UPDATE();
  // Consuming the press event and consuming the key are separate steps: the first hides only the
  // event, the second the held state too.
  ASSERT_TRUE(INPUT_CONSUMEKEYPRESSEVENT(SCANCODE_ENTER));
  EXPECT_FALSE(INPUT_KEYPRESSEVENT(SCANCODE_ENTER));
  EXPECT_TRUE(INPUT_KEYPRESSED(SCANCODE_ENTER));
  INPUT_CONSUMEKEY(SCANCODE_ENTER);
  EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_ENTER));

  key(INPUTEVENT_KEYPRESS, 15, 9);
  key(INPUTEVENT_KEYRELEASE, 15);
  key(INPUTEVENT_KEYPRESS, 30, 'a');
  key(INPUTEVENT_KEYRELEASE, 30);
  INPUT_UPDATE();
  // A mapping set after the update acts on the current snapshot at once. Target 0 swallows Tab,
  // while A starts to read as S and no longer as itself.
  ASSERT_TRUE(INPUT_SETKEYEVENTMAPPING(SCANCODE_TAB, 0));
  EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_TAB));
  ASSERT_TRUE(INPUT_SETKEYEVENTMAPPING(SCANCODE_A, SCANCODE_S));
  EXPECT_TRUE(INPUT_KEYPRESSED(SCANCODE_S));
  EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_A));
  // The second argument governs the keyboard: 0 hides it. No call here sets the mask back, yet R
  // must be readable at the end, so an update or the resume call has to lift it.
  INPUT_SETDISPATCHMASK(-1, 0);
  EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_S));
  INPUT_UPDATE();
  EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_TAB));
  EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_A));  // the tap's mapping ended with its frame
  EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_S));

  // This sets the state the host reports for a key, not an event. M is down when the display
  // changes, so it must not count afterwards, whereas R goes down only later and does.
  FAKEHOST.keys[50] = true;  // M held through the change of display
  INPUT_RESUMEAFTERSCREENCHANGE();
  key(INPUTEVENT_KEYRELEASE, 50);
  key(INPUTEVENT_KEYPRESS, 19, 'r');
  key(INPUTEVENT_KEYRELEASE, 19);
  INPUT_UPDATE();
  EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_M));
  EXPECT_TRUE(INPUT_KEYPRESSED(SCANCODE_R));
}

TEST_F(Keyboard, ThreeHundredEventsQueue256AndKeepEveryPress) {
  live();
  // 150 different keys pressed and released: 300 records.
  for (int32_t i = 0; i < 150; ++i) {
    // The codes run from 100 to 249 and so stay within the limit of 255. Key i fills record 2i
    // with its press and record 2i + 1 with its release.
    key(INPUTEVENT_KEYPRESS, 100 + i, 'x');
    key(INPUTEVENT_KEYRELEASE, 100 + i);
  }
  INPUT_UPDATE();
  // The queue keeps the oldest 256 records and drops the last 44. Those belong to keys 128 to 149,
  // whose press events must still be seen, so press events cannot be read back from the queue
  // alone.
  EXPECT_EQ(INPUT_KEYEVENTCOUNT(), 256);
  EXPECT_TRUE(INPUT_KEYEVENTSOVERFLOWED());
  for (int32_t i = 0; i < 150; ++i) EXPECT_TRUE(INPUT_KEYPRESSEVENT(100 + i)) << i;
  KEYEVENTRECORD r;
  // A read past the end returns false and also sets the record's kind to none, so the caller is
  // not left with old contents.
  EXPECT_FALSE(INPUT_READKEYEVENT(256, &r));
  EXPECT_EQ(r.KIND, KEYEVENT_NONE);
  ASSERT_TRUE(INPUT_READKEYEVENT(255, &r));
  // Index 255 is 2 x 127 + 1, the release of key 127, whose code is 100 + 127 = 227.
  EXPECT_EQ(r.SCANCODE, 100 + 127);
  EXPECT_EQ(r.KIND, KEYEVENT_RELEASE);
  EXPECT_TRUE(INPUT_FRAMEACTIVITYFLAGS() & 16);
}

TEST_F(Keyboard, ChordsOfCtrlShiftS) {
  live();
  key(INPUTEVENT_KEYPRESS, 29);
  key(INPUTEVENT_KEYPRESS, 42);
  key(INPUTEVENT_KEYPRESS, 31, 's');
  INPUT_UPDATE();
  struct Case {
    const char* what;
    int64_t (*reader)(int64_t, int64_t);
    int64_t code, set;
    bool expected;
  };
  // A set adds 1 for Ctrl, 2 for Alt and 4 for Shift, so the chord held here is 5. The first
  // reader asks only that the given bits are down, so 1 passes, as does 0. The exact reader
  // compares the whole set, so both 1 and 0 fail against 5. Sets outside 0 to 7 give false.
  const Case cases[] = {
      {"at least Ctrl", INPUT_MODIFIEDKEYPRESSEVENT, 31, 1, true},
      {"at least Ctrl+Shift", INPUT_MODIFIEDKEYPRESSEVENT, 31, 5, true},
      {"at least Alt", INPUT_MODIFIEDKEYPRESSEVENT, 31, 2, false},
      {"set 0 is the plain press event", INPUT_MODIFIEDKEYPRESSEVENT, 31, 0, true},
      {"set outside 0..7", INPUT_MODIFIEDKEYPRESSEVENT, 31, 8, false},
      {"exactly Ctrl", INPUT_EXACTMODIFIEDKEYPRESSEVENT, 31, 1, false},
      {"exactly Ctrl+Shift", INPUT_EXACTMODIFIEDKEYPRESSEVENT, 31, 5, true},
      {"exactly nothing", INPUT_EXACTMODIFIEDKEYPRESSEVENT, 31, 0, false},
      {"exact set -1", INPUT_EXACTMODIFIEDKEYPRESSEVENT, 31, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.reader(c.code, c.set) != 0, c.expected);
  }
  // The shortcut reader accepts Ctrl with Shift also held, so it is not an exact match.
  EXPECT_TRUE(INPUT_CONTROLSHORTCUTPRESSED(SCANCODE_S));
  EXPECT_FALSE(INPUT_ALTSHORTCUTPRESSED(SCANCODE_S));
  int64_t code, set;
  // Ctrl and Shift fill records 0 and 1, so S is record 2, and its set carries both modifiers.
  ASSERT_TRUE(INPUT_KEYEVENT(2, &code, &set));
  EXPECT_EQ(code, 31);
  EXPECT_EQ(set, 5);
}

TEST_F(Keyboard, SwallowedTabStaysHiddenWithItsTextUntilReleased) {
  live();
  key(INPUTEVENT_KEYPRESS, 15, 9);
  FAKEHOST.typed = {"q"};
  INPUT_UPDATE();
  ASSERT_TRUE(INPUT_KEYPRESSEVENT(SCANCODE_TAB));
  // Swallowing Tab acts on the current snapshot and takes the frame's typed text with it, here the
  // q.
  ASSERT_TRUE(INPUT_SETKEYEVENTMAPPING(SCANCODE_TAB, 0));
  EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_TAB));
  EXPECT_FALSE(INPUT_KEYPRESSEVENT(SCANCODE_TAB));
  EXPECT_EQ(INPUT_POLLTEXTINPUT(), "");
  int64_t code, set;
  EXPECT_FALSE(INPUT_KEYEVENT(0, &code, &set));  // a swallowed key's record reads as nothing
  // The host keeps sending presses while Tab is down. They must not bring the key back, and the
  // text of these frames stays hidden too.
  for (int frame = 0; frame < 2; ++frame) {
    key(INPUTEVENT_KEYPRESS, 15, 9);
    FAKEHOST.typed = {"w"};
    INPUT_UPDATE();
    EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_TAB));
    EXPECT_FALSE(INPUT_KEYPRESSEVENT(SCANCODE_TAB));
    EXPECT_EQ(INPUT_PEEKTEXTINPUT(), "");
  }
  key(INPUTEVENT_KEYRELEASE, 15);
  // The release needs a snapshot of its own here: it ends the swallowing, so the next press of Tab
  // and the text with it are read normally.
  INPUT_UPDATE();
  key(INPUTEVENT_KEYPRESS, 15, 9);
  FAKEHOST.typed = {"e"};
  INPUT_UPDATE();
  EXPECT_TRUE(INPUT_KEYPRESSEVENT(SCANCODE_TAB));
  EXPECT_EQ(INPUT_POLLTEXTINPUT(), "e");
}

TEST_F(Keyboard, SwallowingEnterTakesOnlyItsCarriageReturn) {
  live();
  INPUT_MOCKTEXT("a\rb");
  INPUT_MOCKKEY(SCANCODE_ENTER, -1);
  INPUT_UPDATE();
  ASSERT_TRUE(INPUT_SETKEYEVENTMAPPING(SCANCODE_ENTER, 0));
  // Unlike the swallowed Tab above, Enter removes only its own character: "a\rb" leaves "ab".
  EXPECT_EQ(INPUT_POLLTEXTINPUT(), "ab");
  // Enter is still down in the key double and still swallowed, yet the text of the next frame
  // passes through.
  INPUT_MOCKTEXT("c");
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_POLLTEXTINPUT(), "c");
  EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_ENTER));
}

TEST_F(Keyboard, RemappedKeyReadsAsItsTarget) {
  INPUT_MOCKKEY(SCANCODE_A, -1);
  INPUT_UPDATE();
  ASSERT_TRUE(INPUT_SETKEYEVENTMAPPING(SCANCODE_A, SCANCODE_S));
  EXPECT_TRUE(INPUT_KEYPRESSED(SCANCODE_S));
  EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_A));
  EXPECT_TRUE(INPUT_KEYPRESSEVENT(SCANCODE_S));
  INPUT_UPDATE();
  EXPECT_TRUE(INPUT_KEYPRESSED(SCANCODE_S));  // the mapping lasts while the key is held
  // A target of 256 or a source of -1 is refused, and the refusal leaves the existing mapping in
  // place, as the check on S shows.
  EXPECT_FALSE(INPUT_SETKEYEVENTMAPPING(SCANCODE_A, 256));
  EXPECT_FALSE(INPUT_SETKEYEVENTMAPPING(-1, SCANCODE_S));
  EXPECT_TRUE(INPUT_KEYPRESSED(SCANCODE_S));
  ASSERT_TRUE(INPUT_SETKEYEVENTMAPPING(SCANCODE_A, SCANCODE_A));  // removes it
  EXPECT_TRUE(INPUT_KEYPRESSED(SCANCODE_A));
  ASSERT_TRUE(INPUT_SETKEYEVENTMAPPING(SCANCODE_A, SCANCODE_S));
  // For the key double -1 means down and 0 up. The update between the two lets the layer see the
  // release, which ends the mapping.
  INPUT_MOCKKEY(SCANCODE_A, 0);
  INPUT_UPDATE();
  INPUT_MOCKKEY(SCANCODE_A, -1);
  INPUT_UPDATE();
  EXPECT_TRUE(INPUT_KEYPRESSED(SCANCODE_A));  // released: the mapping ended
  EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_S));
}

TEST_F(Keyboard, ConsumedPressAndConsumedKey) {
  INPUT_MOCKKEY(SCANCODE_ENTER, -1);
  INPUT_UPDATE();
  EXPECT_TRUE(INPUT_CONSUMEKEYPRESSEVENT(SCANCODE_ENTER));
  EXPECT_FALSE(INPUT_KEYPRESSEVENT(SCANCODE_ENTER));
  EXPECT_TRUE(INPUT_KEYPRESSED(SCANCODE_ENTER));
  // Codes 0 and 256 lie just outside the usable range, so there is no press to consume and the
  // call returns false.
  EXPECT_FALSE(INPUT_CONSUMEKEYPRESSEVENT(0));
  EXPECT_FALSE(INPUT_CONSUMEKEYPRESSEVENT(256));
  INPUT_CONSUMEKEY(SCANCODE_ENTER);
  EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_ENTER));
  EXPECT_TRUE(INPUT_ANYKEYPRESSED() == 0);
  // Consuming lasts for one snapshot only. The double still holds Enter down, so the next update
  // shows it again.
  INPUT_UPDATE();
  EXPECT_TRUE(INPUT_KEYPRESSED(SCANCODE_ENTER));
  EXPECT_TRUE(INPUT_ANYKEYPRESSED());
}

TEST_F(Keyboard, TypedTextKeepsOnlySinglePrintableBytes) {
  live();
  // What passes is one byte from the space up to the tilde. The DEL byte, the control bytes, the
  // lone byte 0x80 and the two-byte letter are dropped, leaving "A ~z".
  FAKEHOST.typed = {"A", " ", "~", "\x7f", "\x1f", "\xc3\xa9", "\x80", "z", "\t"};
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_POLLTEXTINPUT(), "A ~z");
  EXPECT_TRUE(FAKEHOST.typed.empty());  // everything waiting is taken
  FAKEHOST.typed = {"m"};
  INPUT_UPDATE();
  INPUT_SETDISPATCHMASK(-1, 0);
  // Under the mask the poll returns nothing and also takes nothing, since the peek, which reads
  // past the mask, still finds the m.
  EXPECT_EQ(INPUT_POLLTEXTINPUT(), "");
  EXPECT_EQ(INPUT_PEEKTEXTINPUT(), "m");
}

TEST_F(Keyboard, TheMaskHidesEveryMaskedReader) {
  // The modifier travels in the record itself, so the Ctrl shortcut can be read although no Ctrl
  // key is down in the double.
  INPUT_MOCKKEYEVENT(KEYEVENT_PRESS, SCANCODE_A, 'a', KEYMODIFIER_CTRL);
  INPUT_MOCKKEY(SCANCODE_S, -1);
  INPUT_UPDATE();
  INPUT_SETDISPATCHMASK(-1, 0);
  KEYEVENTRECORD r;
  int64_t code, set;
  EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_S));
  EXPECT_FALSE(INPUT_KEYPRESSEVENT(SCANCODE_A));
  EXPECT_FALSE(INPUT_ANYKEYPRESSED());
  EXPECT_FALSE(INPUT_CONTROLSHORTCUTPRESSED(SCANCODE_A));
  EXPECT_EQ(INPUT_KEYEVENTCOUNT(), 0);
  EXPECT_FALSE(INPUT_READKEYEVENT(0, &r));
  EXPECT_FALSE(INPUT_KEYEVENT(0, &code, &set));
  // The mask hides and does not discard: opening it in the same frame brings everything back. The
  // count is 2 because setting the state of S also produced a record.
  INPUT_SETDISPATCHMASK(-1, -1);
  EXPECT_TRUE(INPUT_CONTROLSHORTCUTPRESSED(SCANCODE_A));
  EXPECT_EQ(INPUT_KEYEVENTCOUNT(), 2);
}

TEST_F(Keyboard, OutOfRangeCodesAreIgnored) {
  live();
  // The first two events are dropped whole because their codes fall outside the range, while the
  // third keeps its valid code and loses only its character. That is why a single record remains.
  key(INPUTEVENT_KEYPRESS, 256, 'a');
  key(INPUTEVENT_KEYPRESS, -1, 'a');
  key(INPUTEVENT_KEYPRESS, 30, 300);  // a character outside 0..255 becomes 0
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_KEYEVENTCOUNT(), 1);
  KEYEVENTRECORD r;
  ASSERT_TRUE(INPUT_READKEYEVENT(0, &r));
  EXPECT_EQ(r.CHARACTER, 0);
  EXPECT_FALSE(INPUT_KEYPRESSED(256));
  EXPECT_FALSE(INPUT_KEYPRESSED(-1));
  EXPECT_FALSE(INPUT_KEYREPEATEVENT(0));
  INPUT_SETTEXTBOUNDARYKEY(300, -1);  // ignored, no crash
}

}  // namespace

// A letter the typed text cannot hold is dropped and noted; control bytes and
// the layer's special-key codes are no letters and are not noted.
TEST_F(Keyboard, ALetterBeyondAsciiIsDroppedAndNoted) {
  struct Case {
    std::deque<std::string> typed;
    std::string text;
    int64_t refused;
  };
  // The expected note is -1 when a letter was dropped and 0 otherwise; the letters around it are
  // still kept. The last entry gives its length of 2 explicitly, because the leading zero byte
  // would otherwise end the string at once.
  const Case cases[] = {
      {{"a", "\xc3\xa9", "b"}, "ab", -1},      // é
      {{"\xc3\x9f"}, "", -1},                  // ß
      {{"\xd0\x96", "z"}, "z", -1},            // Cyrillic Zhe
      {{"\xe2\x82\xac"}, "", -1},              // a three-byte sign
      {{"a", "\x1f", "\x7f", "\t"}, "a", 0},   // control bytes
      {{std::string("\0\x28", 2)}, "", 0},     // a special key's code
  };
  live();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FAKEHOST.typed = c.typed;
    INPUT_UPDATE();
    EXPECT_EQ(INPUT_POLLTEXTINPUT(), c.text);
    EXPECT_EQ(INPUT_PEEKTEXTREFUSED(), c.refused);
  }
  FAKEHOST.typed = {"q"};
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_PEEKTEXTREFUSED(), 0) << "the note lives for one frame";
  FAKEHOST.typed = {"\xc3\xa9"};
  INPUT_UPDATE();
  INPUT_SETDISPATCHMASK(-1, 0);
  EXPECT_EQ(INPUT_PEEKTEXTREFUSED(), -1) << "read past the mask";
}

// Swallowing a key has to clear the note as well as the text, or a letter typed in the same frame
// would be reported as refused. In the second frame no new press of Tab arrives; that it is still
// held is enough.
TEST_F(Keyboard, SwallowedTypingNotesNothing) {
  live();
  key(INPUTEVENT_KEYPRESS, 15, 9);
  FAKEHOST.typed = {"\xc3\xa9"};
  INPUT_UPDATE();
  ASSERT_TRUE(INPUT_SETKEYEVENTMAPPING(SCANCODE_TAB, 0));
  EXPECT_EQ(INPUT_PEEKTEXTREFUSED(), 0);
  FAKEHOST.typed = {"\xc3\x9f"};
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_PEEKTEXTREFUSED(), 0) << "a swallowed key still held suppresses the frame's text";
}
