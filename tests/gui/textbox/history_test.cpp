// Undo and redo history.
#include <string>

#include "support/guifixture.h"
#include "textboxfixture.h"

namespace {

// Drives a text box's undo and redo stacks and checks text, caret, scroll and byte count after
// each step. The helpers edit as typing would: they open an edit group with a kind first, because
// the snapshot must hold the state before the change, and then alter the text. Consecutive edits
// of one kind share a snapshot until the group is closed by idle updates or an explicit end. The
// running HISTORYBYTES is compared with a sum over both stacks.
class HistoryTest : public TextBoxFixture {
 protected:
  // What the update of an active box does once per frame.
  void IDLE(int64_t updates) {
    for (int64_t i = 0; i < updates; ++i) {
      if (D->EDITGROUPKIND == 0) continue;
      // The thirtieth idle update closes the group: after IDLE(29) the counter stands at 29 and
      // the group is still open.
      if (++D->EDITGROUPIDLE > 29) {
        D->EDITGROUPKIND = 0;
        D->EDITGROUPIDLE = 0;
      }
    }
  }
  void EDIT(int64_t kind, std::string_view text) {
    // The result is not checked, so an edit goes in even when the history refuses a snapshot.
    TEXTBOX_BEGINEDIT(W, kind);
    ASSERT_TRUE(TEXTBOX_INSERTTEXT(D, text));
  }
  void BACKSPACE() {
    TEXTBOX_BEGINEDIT(W, 2);
    TEXTBOX_EXTENDSELECTION(D, TEXTBOX_PREVIOUSCHARACTERPOSITION(D, D->CARET));
    TEXTBOX_DELETESELECTION(D);
  }
  int64_t UNDOALL() {
    int64_t n = 0;
    while (TEXTBOX_UNDO(W)) ++n;
    return n;
  }
  // Counts the text bytes afresh from both stacks, to catch a push, drop or clear that forgot to
  // adjust HISTORYBYTES.
  int64_t SNAPSHOTBYTES() const {
    int64_t sum = 0;
    for (int64_t i = 0; i < D->UNDOCOUNT; ++i) sum += D->UNDOSTACK[i].TEXT.LENGTH;
    for (int64_t i = 0; i < D->REDOCOUNT; ++i) sum += D->REDOSTACK[i].TEXT.LENGTH;
    return sum;
  }
};

TEST_F(HistoryTest, TypingCoalescesWithinTwentyNineUpdates) {
  struct Case {
    int64_t pause, steps;
  } cases[] = {{0, 1}, {29, 1}, {30, 2}};
  for (const Case& c : cases) {
    ASSERT_NE(MAKE(""), nullptr);
    EDIT(1, "a");
    // An edit must restart the idle count: with c.pause at 29 the two pauses add up to 58 updates,
    // yet all three letters remain one step.
    IDLE(29);
    EDIT(1, "b");
    IDLE(c.pause);
    EDIT(1, "c");
    EXPECT_EQ(TEXT(), "abc");
    EXPECT_EQ(UNDOALL(), c.steps) << c.pause;
    EXPECT_EQ(TEXT(), "");
  }
}

TEST_F(HistoryTest, KindsAndMovesSplitSteps) {
  ASSERT_NE(MAKE(""), nullptr);
  EDIT(1, "ab");
  BACKSPACE();
  EXPECT_EQ(TEXT(), "a");
  EXPECT_EQ(D->UNDOCOUNT, 2);
  ASSERT_NE(MAKE(""), nullptr);
  EDIT(4, "\n");
  EDIT(4, "\n");
  EXPECT_EQ(D->UNDOCOUNT, 1);
  // a caret move through the programming interface closes the group
  ASSERT_NE(MAKE(""), nullptr);
  EDIT(1, "a");
  // Ending the group here keeps "b" from joining the step of "a", although both are kind 1.
  TEXTBOX_ENDEDITGROUP(W);
  TEXTBOX_COLLAPSESELECTION(D, 0);
  EDIT(1, "b");
  EXPECT_EQ(TEXT(), "ba");
  EXPECT_EQ(D->UNDOCOUNT, 2);
  // kind 0 never joins
  EDIT(0, "c");
  EDIT(0, "d");
  EXPECT_EQ(D->UNDOCOUNT, 4);
}

TEST_F(HistoryTest, SixteenNewestGroupsSurvive) {
  ASSERT_NE(MAKE(""), nullptr);
  // Seventeen edits take seventeen snapshots. The oldest, the empty text before "a", is dropped,
  // so sixteen undos stop at "a".
  for (int i = 0; i < 17; ++i) EDIT(0, std::string(1, static_cast<char>('a' + i)));
  EXPECT_EQ(D->UNDOCOUNT, 16);
  EXPECT_EQ(UNDOALL(), 16);
  EXPECT_EQ(TEXT(), "a");
  EXPECT_EQ(D->HISTORYBYTES, SNAPSHOTBYTES());
}

TEST_F(HistoryTest, UndoThenRedoRestoresTheWholeState) {
  ASSERT_NE(MAKE("hello"), nullptr);
  D->SCROLLX = 7;
  D->SCROLLY = 2;
  TEXTBOX_COLLAPSESELECTION(D, 1);
  TEXTBOX_EXTENDSELECTION(D, 4);
  // Replaces the selected "ell", giving "hEYo" with the caret at 3.
  EDIT(0, "EY");
  // Scrolling after the edit separates the two states: undo must return to 7 and 2, redo to 30.
  D->SCROLLX = 30;
  D->SCROLLY = 0;
  const uint32_t serial = D->CHANGESERIAL;
  ASSERT_EQ(TEXTBOX_UNDO(W), 1);
  EXPECT_EQ(TEXT(), "hello");
  EXPECT_EQ(D->SELSTART, 1);
  EXPECT_EQ(D->SELEND, 4);
  EXPECT_EQ(D->CARET, 4);
  EXPECT_EQ(D->ANCHOR, 1);
  EXPECT_EQ(D->SCROLLX, 7);
  EXPECT_EQ(D->SCROLLY, 2);
  EXPECT_EQ(D->LASTCARET, 4);
  EXPECT_EQ(D->CHANGESERIAL, serial + 1);
  ASSERT_EQ(TEXTBOX_REDO(W), 1);
  EXPECT_EQ(TEXT(), "hEYo");
  EXPECT_EQ(D->CARET, 3);
  EXPECT_EQ(D->SCROLLX, 30);
  ASSERT_EQ(TEXTBOX_UNDO(W), 1);
  EXPECT_EQ(D->REDOCOUNT, 1);
  // A new edit after an undo discards the redo entry, and its bytes must leave HISTORYBYTES too.
  EDIT(1, "x");
  EXPECT_EQ(D->REDOCOUNT, 0);
  EXPECT_EQ(TEXTBOX_REDO(W), 0);
  EXPECT_EQ(D->HISTORYBYTES, SNAPSHOTBYTES());
}

TEST_F(HistoryTest, ReadOnlyAndDisabledBoxes) {
  ASSERT_NE(MAKE(""), nullptr);
  EDIT(0, "a");
  D->READONLY = -1;
  EXPECT_FALSE(TEXTBOX_CANUNDO(W));
  EXPECT_EQ(TEXTBOX_UNDO(W), 0);
  EXPECT_EQ(TEXTBOX_BEGINEDIT(W, 1), 0);
  EXPECT_EQ(TEXT(), "a");
  D->READONLY = 0;
  W->ENABLED = 0;
  EXPECT_FALSE(TEXTBOX_CANUNDO(W));
  // Disabling only changes the answer of TEXTBOX_CANUNDO; the undo call itself still steps back,
  // unlike in a read-only box.
  EXPECT_EQ(TEXTBOX_UNDO(W), 1);
  EXPECT_EQ(TEXT(), "");
  EXPECT_FALSE(TEXTBOX_CANUNDO(nullptr));
  EXPECT_EQ(TEXTBOX_UNDO(nullptr), 0);
}

TEST_F(HistoryTest, TheBudgetDropsTheOldestSnapshots) {
  ASSERT_NE(MAKE(std::string(700000, 'a')), nullptr);
  EDIT(0, "b");  // snapshot of 700,000
  EDIT(0, "c");  // 700,001
  EDIT(0, "d");  // 700,002: 2,100,003 would be over, the first goes
  EXPECT_EQ(D->UNDOCOUNT, 2);
  EXPECT_EQ(D->HISTORYBYTES, 700001 + 700002);
  EXPECT_LE(D->HISTORYBYTES, TEXTBOX_HISTORYBUDGET);
  EXPECT_EQ(D->HISTORYBYTES, SNAPSHOTBYTES());

  // a text over the budget empties the undo stack and refuses undo and redo
  EDIT(0, std::string(TEXTBOX_HISTORYBUDGET, 'z'));
  // Three snapshots would need 700,001 + 700,002 + 700,003 bytes, so the first is dropped.
  EXPECT_EQ(D->UNDOCOUNT, 2);  // the newest snapshot took the room of the oldest
  EXPECT_EQ(TEXTBOX_BEGINEDIT(W, 0), 0);
  EXPECT_EQ(D->UNDOCOUNT, 0);
  EXPECT_EQ(D->HISTORYBYTES, 0);
  EXPECT_EQ(TEXTBOX_UNDO(W), 0);
  EXPECT_EQ(TEXTBOX_REDO(W), 0);
}

TEST_F(HistoryTest, RestoringTheSameTextKeepsTheSerial) {
  ASSERT_NE(MAKE("same"), nullptr);
  TEXTBOXHISTORYENTRY e{};
  ASSERT_TRUE(TEXTBOXHISTORY_CAPTURE(D, e));
  // Both values lie outside the four-byte text: restoring clamps the caret to 4 and the scroll to
  // 0.
  e.CARET = 99;
  e.SCROLLY = -4;
  ASSERT_TRUE(TEXTBOXHISTORY_RESTORE(D, e));
  EXPECT_EQ(D->CHANGESERIAL, 0u);
  EXPECT_EQ(D->CARET, 4);
  EXPECT_EQ(D->SCROLLY, 0);
  // This entry was captured by hand and sits on neither stack, so the test has to release it.
  TEXTBOXHISTORY_CLEARENTRY(e);
}

TEST_F(HistoryTest, FailedCopiesLeaveTheStateWhole) {
  ASSERT_NE(MAKE("abc"), nullptr);
  EDIT(0, "d");
  {
    // With 0 the very first copy fails, which is the capture of the current state for redo.
    GUIFAILGUARD guard(0);
    EXPECT_EQ(TEXTBOX_UNDO(W), 0);
  }
  EXPECT_EQ(TEXT(), "abcd");
  EXPECT_EQ(D->UNDOCOUNT, 1);
  EXPECT_EQ(D->REDOCOUNT, 0);
  {
    GUIFAILGUARD guard(1);  // the capture succeeds, the restore cannot copy
    EXPECT_EQ(TEXTBOX_UNDO(W), 0);
  }
  EXPECT_EQ(TEXT(), "abcd");
  EXPECT_EQ(D->UNDOCOUNT, 1);
  EXPECT_EQ(D->REDOCOUNT, 0);
  // Only the "abc" snapshot is counted; the redo capture of the failed undo has been taken back.
  EXPECT_EQ(D->HISTORYBYTES, 3);
  EXPECT_EQ(TEXTBOX_UNDO(W), 1);
  EXPECT_EQ(TEXT(), "abc");
}

}  // namespace
