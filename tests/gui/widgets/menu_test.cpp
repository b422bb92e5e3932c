// The popup menu's record, items, measuring and tree.
#include "gui/widgets/menu.h"

#include <array>
#include <string>

#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/widgets/standardkinds.h"
#include "support/guitest.h"

namespace {

// Checks the popup menu through its API calls and, via DATA, directly in its record, without
// feeding it keys or pointer frames. A test builds a menu, registers it as a root or attaches it
// to an item of another menu, then compares return values, sizes, selection and open state after
// each step. The menu calls answer -1 for done or true and 0 for refused or false, so the refusal
// checks matter as much as the successes. BARCALLS and BARDIRECTION are static and outlive a
// single test, so a test that reads them resets the count first.
class MenuTest : public GuiTest {
 protected:
  // The menu comes back unregistered: the test must attach it, register it or dispose it. Captions
  // such as "item0" measure 5 * 10 + 20 = 70 pixels, under the minimum width of 100, so these
  // items alone leave the width at 100.
  WIDGET_STRUCT_* MENU(std::string_view name, int64_t items) {
    WIDGET_STRUCT_* m = MENU_CREATE(name, 0, 0);
    EXPECT_NE(m, nullptr);
    for (int64_t i = 0; i < items; ++i) MENU_ADDITEM(m, "item" + std::to_string(i), nullptr);
    return m;
  }
  WIDGET_STRUCT_* ROOT(std::string_view name, int64_t items) {
    WIDGET_STRUCT_* m = MENU(name, items);
    GUI_ADDWIDGET(m);
    return m;
  }
  static MENUDATA* DATA(WIDGET_STRUCT_* w) { return static_cast<MENUDATA*>(w->DATA); }
  // 99 is no direction the bar is ever told, so reading 0 later proves that the handler wrote it.
  static inline int64_t BARCALLS = 0, BARDIRECTION = 99;
  static void BAR(void*, int64_t direction) {
    ++BARCALLS;
    BARDIRECTION = direction;
  }
};

TEST_F(MenuTest, CreationAndEveryFailedAllocation) {
  WIDGET_STRUCT_* m = MENU_CREATE("m", 5, 6);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->WIDTH, 100);
  EXPECT_EQ(m->HEIGHT, 0);
  EXPECT_EQ(m->VISIBLE, 0);
  EXPECT_EQ(m->ISWINDOW, -1);
  EXPECT_EQ(m->UNCLIPPED, -1);
  EXPECT_EQ(DATA(m)->ITEMHEIGHT, 20);
  EXPECT_EQ(DATA(m)->TEXTINSET, 28);
  EXPECT_TRUE(MENU_ISMENU(m));
  STANDARDWIDGETS_DISPOSE(m);
  // Allows one more allocation on each pass until creation succeeds, so each allocation inside
  // MENU_CREATE gets its turn to fail. A failed pass must return null; success is the loop's only
  // way out.
  for (int64_t allowed = 0;; ++allowed) {
    WIDGET_STRUCT_* made;
    {
      // The inner scope ends the guard before the menu is looked at and disposed, so the limit
      // covers MENU_CREATE alone.
      GUIFAILGUARD guard(allowed);
      made = MENU_CREATE("m", 0, 0);
    }
    if (made) {
      STANDARDWIDGETS_DISPOSE(made);
      break;
    }
  }
}

TEST_F(MenuTest, CapacityLabelsAndShortcuts) {
  WIDGET_STRUCT_* m = ROOT("m", 64);
  // The menu is already full at 64 items, so this item and the separator are dropped and the count
  // stays at 64.
  MENU_ADDITEM(m, "extra", nullptr);
  MENU_ADDSEPARATOR(m);
  EXPECT_EQ(MENU_GETITEMCOUNT(m), 64);
  MENU_CLEARITEMS(m);
  MENU_ADDITEM(m, "a", nullptr);
  MENU_ADDSEPARATOR(m);
  EXPECT_EQ(MENU_GETITEMLABEL(m, 1), "-");
  // The limit is 160 characters and not bytes, as the accented label below shows. A longer label
  // or one with an embedded NUL is refused, and a separator takes no new label.
  EXPECT_EQ(MENU_SETITEMLABEL(m, 0, std::string(160, 'x')), -1);
  EXPECT_EQ(MENU_SETITEMLABEL(m, 0, std::string(161, 'x')), 0);
  EXPECT_EQ(MENU_SETITEMLABEL(m, 0, std::string("a\0b", 3)), 0);
  EXPECT_EQ(MENU_SETITEMLABEL(m, 1, "sep"), 0);
  std::string accented;
  for (int i = 0; i < 160; ++i) accented += "\xC3\xA9";  // 160 characters, 320 bytes
  EXPECT_EQ(MENU_SETITEMLABEL(m, 0, accented), -1);
  // Four refusals: a key past 255, a modifier bit beyond the lowest three, modifiers without a
  // key, and a shortcut on a separator.
  EXPECT_EQ(MENU_SETITEMSHORTCUT(m, 0, 256, 0, "x"), 0);
  EXPECT_EQ(MENU_SETITEMSHORTCUT(m, 0, SCANCODE_A, 8, "x"), 0);
  EXPECT_EQ(MENU_SETITEMSHORTCUT(m, 0, 0, KEYMODIFIER_CTRL, "x"), 0);
  EXPECT_EQ(MENU_SETITEMSHORTCUT(m, 1, SCANCODE_A, KEYMODIFIER_CTRL, "x"), 0);
  // Key 0 with no modifiers stores the text alone: it can be read back, but the getter answers 0
  // for the shortcut while still overwriting key with 0.
  EXPECT_EQ(MENU_SETITEMSHORTCUT(m, 0, 0, 0, "Ctrl+Q"), -1);
  int64_t key = 9, mods = 9;
  EXPECT_EQ(MENU_GETITEMSHORTCUT(m, 0, &key, &mods), 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(MENU_GETITEMSHORTCUTTEXT(m, 0), "Ctrl+Q");
  EXPECT_EQ(MENU_SETITEMSHORTCUT(m, 0, SCANCODE_Q, KEYMODIFIER_CTRL, "Ctrl+Q"), -1);
  EXPECT_EQ(MENU_GETITEMSHORTCUT(m, 0, &key, &mods), -1);
  EXPECT_EQ(key, 16);
  EXPECT_EQ(mods, 1);
  EXPECT_EQ(MENU_GETITEMLABEL(m, 5), "");
  EXPECT_EQ(MENU_GETITEMCOUNT(nullptr), 0);
}

TEST_F(MenuTest, SeparatorStateHeightsAndInsets) {
  WIDGET_STRUCT_* m = ROOT("m", 2);
  MENU_SETITEMCHECKED(m, 0, 1);
  // A checked item can't become a separator. Item 1 can, and it counts as disabled until it is
  // turned back into a plain item.
  EXPECT_EQ(MENU_SETITEMSEPARATOR(m, 0, 1), 0);
  EXPECT_EQ(MENU_SETITEMSEPARATOR(m, 1, 1), -1);
  EXPECT_EQ(MENU_GETITEMENABLED(m, 1), 0);
  EXPECT_EQ(MENU_SETITEMSEPARATOR(m, 1, 0), -1);
  EXPECT_EQ(MENU_GETITEMENABLED(m, 1), -1);
  // Heights are clamped to 16..96 rather than refused: 10 becomes 16 and 200 becomes 96.
  MENU_SETITEMHEIGHT(m, 10);
  EXPECT_EQ(DATA(m)->ITEMHEIGHT, 16);
  MENU_SETITEMHEIGHT(m, 200);
  EXPECT_EQ(DATA(m)->ITEMHEIGHT, 96);
  // Each set has one value out of range, 0 or 129, beside three acceptable fives. The defaults 2,
  // 28, 20 and 6 must all survive; a five in any of them would mean that the call was applied in
  // part.
  for (const auto& insets : {std::array<int64_t, 4>{0, 5, 5, 5}, std::array<int64_t, 4>{5, 129, 5, 5},
                             std::array<int64_t, 4>{5, 5, 0, 5}, std::array<int64_t, 4>{5, 5, 5, 129}}) {
    MENU_SETINSETS(m, insets[0], insets[1], insets[2], insets[3]);
    EXPECT_EQ(DATA(m)->MARGIN, 2);
    EXPECT_EQ(DATA(m)->TEXTINSET, 28);
    EXPECT_EQ(DATA(m)->SHORTCUTINSET, 20);
    EXPECT_EQ(DATA(m)->SEPARATORINSET, 6);
  }
  EXPECT_EQ(MENU_SETTEXTYOFFSET(m, 33), 0);
  EXPECT_EQ(MENU_SETTEXTYOFFSET(m, -32), -1);
  // A removed item's slot answers as no item: not enabled.
  ASSERT_EQ(MENU_REMOVEITEM(m, 1), -1);
  EXPECT_EQ(MENU_GETITEMENABLED(m, 1), 0);
}

TEST_F(MenuTest, BatchesDeferTheMeasures) {
  WIDGET_STRUCT_* m = ROOT("m", 0);
  EXPECT_EQ(MENU_ENDUPDATE(m), 0);
  // Batches nest 32 deep. The refused 33rd begin adds no level, so 32 ends close them all.
  for (int i = 0; i < 32; ++i) ASSERT_EQ(MENU_BEGINUPDATE(m), -1);
  EXPECT_EQ(MENU_BEGINUPDATE(m), 0);
  MENU_ADDITEM(m, "a much longer caption", nullptr);
  MENU_ADDITEM(m, "b", nullptr);
  EXPECT_EQ(m->WIDTH, 100);
  EXPECT_EQ(m->HEIGHT, 0);
  // Only the outermost end measures: after 31 of the 32 the height is still 0. The last one gives
  // 2 rows of 20 plus a margin of 2 above and below, 44, and 21 characters of 10 pixels plus 20,
  // 230.
  for (int i = 0; i < 31; ++i) ASSERT_EQ(MENU_ENDUPDATE(m), -1);
  EXPECT_EQ(m->HEIGHT, 0);
  ASSERT_EQ(MENU_ENDUPDATE(m), -1);
  EXPECT_EQ(m->HEIGHT, 2 * 20 + 4);
  EXPECT_EQ(m->WIDTH, 210 + 20);
}

TEST_F(MenuTest, SizeGrowsButNeverShrinks) {
  WIDGET_STRUCT_* m = ROOT("m", 3);
  EXPECT_EQ(m->WIDTH, 100);
  EXPECT_EQ(m->HEIGHT, 64);
  MENU_ADDITEM(m, "ninechars", nullptr);  // 90 + 20
  EXPECT_EQ(m->WIDTH, 110);
  // Removing the widest item keeps the width at 110, though the items left need only 70. The
  // height does follow the rows, from 84 back to 64, and clearing the menu resets both.
  MENU_REMOVEITEM(m, 3);
  EXPECT_EQ(m->WIDTH, 110);
  EXPECT_EQ(m->HEIGHT, 64);
  MENU_CLEARITEMS(m);
  EXPECT_EQ(m->WIDTH, 100);
  EXPECT_EQ(m->HEIGHT, 0);
  // Checking switches to the detailed layout without widening; the next
  // relabel applies the detailed width.
  MENU_ADDITEM(m, "abc", nullptr);
  MENU_SETITEMCHECKED(m, 0, 1);
  EXPECT_EQ(DATA(m)->DETAILED, -1);
  EXPECT_EQ(m->WIDTH, 100);
  MENU_SETITEMLABEL(m, 0, "abcdef");
  // Six characters of 10 pixels, no shortcut text, the text inset of 28, the shortcut inset of 20
  // and a fixed 36 make 144.
  EXPECT_EQ(m->WIDTH, 60 + 0 + 28 + 20 + 36);
}

TEST_F(MenuTest, ShowAtKeepsTheMenuOnScreen) {
  WIDGET_STRUCT_* empty = ROOT("empty", 0);
  // A menu with no items, or with none visible, stays closed instead of showing an empty box.
  MENU_SHOWAT(empty, 10, 10, -1);
  EXPECT_EQ(empty->VISIBLE, 0);
  WIDGET_STRUCT_* hidden = ROOT("hidden", 1);
  MENU_SETITEMVISIBLE(hidden, 0, 0);
  MENU_SHOWAT(hidden, 10, 10, -1);
  EXPECT_EQ(hidden->VISIBLE, 0);
  WIDGET_STRUCT_* m = ROOT("m", 3);
  MENU_SETITEMENABLED(m, 0, 0);
  // At (1270, 710) a 100 x 64 menu would cross both edges, so it is moved back to (1180, 656).
  // Item 0 is disabled, so selecting the first item lands on item 1.
  MENU_SHOWAT(m, 1280 - 10, 720 - 10, -1);
  EXPECT_EQ(m->VISIBLE, -1);
  EXPECT_EQ(m->ABSX + m->WIDTH, 1280);
  EXPECT_EQ(m->ABSY + m->HEIGHT, 720);
  EXPECT_EQ(DATA(m)->SELECTED, 1);
  EXPECT_EQ(GUI_GETFOCUS(), m);
}

TEST_F(MenuTest, SubmenusOpenLeftWhenTheRightIsFull) {
  WIDGET_STRUCT_* root = ROOT("root", 2);
  WIDGET_STRUCT_* sub = MENU("sub", 2);
  WIDGET_STRUCT_* subsub = MENU("subsub", 2);
  // MENU_ADDSUBMENU returns the index of the new item: 2, after items 0 and 1. Attaching also
  // registers the submenu and makes the holder its parent.
  ASSERT_EQ(MENU_ADDSUBMENU(root, "more", sub), 2);
  ASSERT_EQ(MENU_ADDSUBMENU(sub, "deeper", subsub), 2);
  EXPECT_EQ(sub->PARENT, root);
  EXPECT_TRUE(GUI_ISWIDGETREGISTERED(sub));
  // Leaves 50 pixels right of the root, too few for a submenu at least 100 wide.
  MENU_SHOWAT(root, 1280 - root->WIDTH - 50, 100, -1);
  ASSERT_EQ(MENU_OPENSUBMENU(root, 2, -1), -1);
  EXPECT_EQ(sub->ABSX, root->ABSX - sub->WIDTH + 2);  // 2-pixel overlap on the left
  EXPECT_EQ(sub->ABSY, 100 + 2 + 2 * 20);
  EXPECT_EQ(DATA(sub)->DIRECTION, -1);
  EXPECT_EQ(DATA(sub)->SELECTED, 0);
  ASSERT_EQ(MENU_OPENSUBMENU(sub, 2, 0), -1);
  // The right side would have room here, since the root's own width and the 50 pixels beyond it
  // lie there. Opening on the left therefore shows that the direction is taken over from the
  // parent menu.
  EXPECT_EQ(subsub->ABSX, sub->ABSX - subsub->WIDTH + 2);  // tries the left first
  EXPECT_EQ(MENU_GETOPENLEAF(root), subsub);
  EXPECT_EQ(MENU_GETROOT(subsub), root);
}

TEST_F(MenuTest, AnItemScrolledOutOfViewOpensNothing) {
  WIDGET_STRUCT_* root = ROOT("root", 40);  // 40 rows of 20 do not fit 720
  WIDGET_STRUCT_* sub = MENU("sub", 1);
  ASSERT_EQ(MENU_ADDSUBMENU(root, "last", sub), 40);
  MENU_SHOWAT(root, 0, 0, 0);
  // 716 / 20 gives 35 whole rows, so rows 0 to 34 show and item 40 has no place on screen for a
  // submenu to open beside.
  EXPECT_EQ(DATA(root)->VIEWROWS, (720 - 4) / 20);
  EXPECT_EQ(MENU_OPENSUBMENU(root, 40, 0), 0);
  EXPECT_EQ(sub->VISIBLE, 0);
}

TEST_F(MenuTest, AttachingRefusals) {
  WIDGET_STRUCT_* root = ROOT("root", 1);
  WIDGET_STRUCT_* sub = MENU("sub", 1);
  ASSERT_EQ(MENU_SETSUBMENU(root, 0, sub), -1);
  EXPECT_EQ(MENU_SETSUBMENU(root, 0, sub), -1);  // already so
  EXPECT_EQ(MENU_SETSUBMENU(sub, 0, root), 0);   // an ancestor
  EXPECT_EQ(MENU_SETSUBMENU(sub, 0, sub), 0);    // itself
  WIDGET_STRUCT_* parented = MENU("parented", 1);
  GUI_ADDWIDGET(parented);
  // A menu that already has a parent can't be attached elsewhere, even when that parent was set
  // through the core and not by a menu item.
  GUI_SETPARENT(parented, root);
  EXPECT_EQ(MENU_SETSUBMENU(sub, 0, parented), 0);
  WIDGET_STRUCT_* plain = GUIFIXTUREMAKE("plain", 0, 0, 5, 5);
  EXPECT_EQ(MENU_SETSUBMENU(sub, 0, plain), 0);
  // A chain of 32 levels is the deepest tree.
  WIDGET_STRUCT_* chain = ROOT("chain", 1);
  WIDGET_STRUCT_* at = chain;
  // The root counts as level 1, so the loop attaches levels 2 to 32 and the next one is refused.
  for (int level = 2; level <= 32; ++level) {
    WIDGET_STRUCT_* next = MENU("level" + std::to_string(level), 1);
    ASSERT_EQ(MENU_SETSUBMENU(at, 0, next), -1) << level;
    at = next;
  }
  WIDGET_STRUCT_* tooDeep = MENU("deep", 1);
  EXPECT_EQ(MENU_SETSUBMENU(at, 0, tooDeep), 0);
  EXPECT_EQ(DATA(tooDeep)->PARENTMENU, nullptr);
  // A refused submenu is left unlinked and still belongs to the caller, so the test has to dispose
  // it.
  STANDARDWIDGETS_DISPOSE(tooDeep);
}

TEST_F(MenuTest, RemovingItemsMovesTheSelection) {
  WIDGET_STRUCT_* m = ROOT("m", 5);
  // The selection sticks to its item, not its index: with item 1 gone, "item3" moves from 3 to 2
  // and the selection with it. Removing the selected item itself leaves -1, none.
  DATA(m)->SELECTED = 3;
  ASSERT_EQ(MENU_REMOVEITEM(m, 1), -1);
  EXPECT_EQ(DATA(m)->SELECTED, 2);
  EXPECT_EQ(MENU_GETITEMLABEL(m, 2), "item3");
  ASSERT_EQ(MENU_REMOVEITEM(m, 2), -1);
  EXPECT_EQ(DATA(m)->SELECTED, -1);
  EXPECT_EQ(MENU_REMOVEITEM(m, 3), 0);
  EXPECT_EQ(MENU_GETITEMCOUNT(m), 3);
}

TEST_F(MenuTest, CloseTreeFromASubmenuTellsTheBarOnce) {
  WIDGET_STRUCT_* bar = GUIFIXTUREMAKE("bar", 0, 0, 100, 20);
  WIDGET_STRUCT_* root = ROOT("root", 1);
  WIDGET_STRUCT_* sub = MENU("sub", 1);
  MENU_ADDSUBMENU(root, "more", sub);
  MENU_SETMENUBAROWNER(root, bar);
  MENU_SETMENUBARHANDLER(root, BAR, nullptr);
  BARCALLS = 0;
  MENU_SHOWAT(root, 10, 10, -1);
  MENU_OPENSUBMENU(root, 1, -1);
  // Closing from the submenu climbs to the root and hides the whole tree. The handler set on the
  // root hears direction 0, meaning closed without a move along the bar.
  MENU_CLOSETREE(sub);
  EXPECT_EQ(root->VISIBLE, 0);
  EXPECT_EQ(sub->VISIBLE, 0);
  EXPECT_EQ(BARCALLS, 1);
  EXPECT_EQ(BARDIRECTION, 0);
  MENU_CLOSETREE(sub);  // already closed: no second call
  EXPECT_EQ(BARCALLS, 1);
}

static int64_t ACTIVATED = -1;
// An item's procedure is a plain function that gets only the item's index, so the result has to go
// through a static.
static void PICK(int64_t index) { ACTIVATED = index; }

TEST_F(MenuTest, ActivationClosesThenCallsTheProcedure) {
  WIDGET_STRUCT_* m = ROOT("m", 0);
  MENU_ADDITEM(m, "one", PICK);
  MENU_ADDSEPARATOR(m);
  MENU_SHOWAT(m, 0, 0, -1);
  // A separator can't be activated.
  EXPECT_EQ(MENU_ACTIVATEITEM(m, 1), 0);
  ACTIVATED = -1;
  EXPECT_EQ(MENU_ACTIVATEITEM(m, 0), -1);
  EXPECT_EQ(ACTIVATED, 0);
  EXPECT_EQ(m->VISIBLE, 0);
}

// Submenus are deleted by reference: a same-named button registered first
// and another menu's same-named submenu survive, and nothing is left
// dangling (ASan checks the next use).
TEST_F(MenuTest, SubmenusAreDeletedByReferenceNotByName) {
  WIDGET_STRUCT_* button = BUTTON_CREATE("File", "File", 0, 0, 50, 20, nullptr);
  GUI_ADDWIDGET(button);
  WIDGET_STRUCT_* first = ROOT("first", 1);
  WIDGET_STRUCT_* second = ROOT("second", 1);
  WIDGET_STRUCT_* firstsub = MENU("file", 1);
  WIDGET_STRUCT_* secondsub = MENU("file", 1);
  ASSERT_EQ(MENU_SETSUBMENU(first, 0, firstsub), -1);
  ASSERT_EQ(MENU_SETSUBMENU(second, 0, secondsub), -1);
  WIDGET_STRUCT_* replacement = MENU("file", 2);
  // Putting another submenu on the item deletes the one it held, so secondsub is a dangling
  // pointer from here on and may only be compared, not read.
  ASSERT_EQ(MENU_SETSUBMENU(second, 0, replacement), -1);
  EXPECT_TRUE(GUI_ISWIDGETREGISTERED(button));
  EXPECT_TRUE(GUI_ISWIDGETREGISTERED(firstsub));
  EXPECT_FALSE(GUI_ISWIDGETREGISTERED(secondsub));
  EXPECT_TRUE(GUI_ISWIDGETREGISTERED(replacement));
  // Clearing the items deletes the submenus they hold, here firstsub alone.
  MENU_CLEARITEMS(first);
  EXPECT_TRUE(GUI_ISWIDGETREGISTERED(button));
  EXPECT_FALSE(GUI_ISWIDGETREGISTERED(firstsub));
  EXPECT_TRUE(GUI_ISWIDGETREGISTERED(replacement));
  EXPECT_EQ(BUTTON_GETTEXT(button), "File");
  EXPECT_EQ(MENU_GETITEMCOUNT(replacement), 2);
  // A submenu removed through the core leaves no link behind in its holder.
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(replacement));
  EXPECT_EQ(DATA(second)->SUBMENU[0], nullptr);
  // The item outlives its submenu and can still be removed; the cleared link keeps the deleted
  // menu from being reached again.
  EXPECT_EQ(MENU_REMOVEITEM(second, 0), -1);
  // The holder's open submenu is forgotten only when it is the one removed.
  WIDGET_STRUCT_* holder = ROOT("holder", 2);
  WIDGET_STRUCT_* left = MENU("left", 1);
  WIDGET_STRUCT_* right = MENU("right", 1);
  ASSERT_EQ(MENU_SETSUBMENU(holder, 0, left), -1);
  ASSERT_EQ(MENU_SETSUBMENU(holder, 1, right), -1);
  // Set by hand, as no menu is shown here: item 1, which holds right, counts as open. Removing
  // left must keep the 1, and removing right must turn it into -1.
  DATA(holder)->OPENINDEX = 1;
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(left));
  EXPECT_EQ(DATA(holder)->OPENINDEX, 1);
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(right));
  EXPECT_EQ(DATA(holder)->OPENINDEX, -1);
}

}  // namespace
