// The menu bar's record: creation, capacities and caption limits, layout,
// command headings, shortcuts, removal, the open state and the hand-over of
// the keyboard to an application popup.
#include <string>
#include <vector>

#include "gui/core/focus.h"
#include "gui/extra/menubarfixture.h"

namespace {

// Exercises the menu bar through its procedures and, where those do not show enough, through the
// fields of its record. The fixture's BAR builds a bar from a list of headings with their items,
// POPUP builds a separate menu, and DATA gives the bar's record. BYTES is taken before a call that
// must be refused and compared afterwards, so a refusal that changes the record still fails. Calls
// of the selection handler are read from HEARD as pairs of heading and item. Many tests walk a
// table of cases, and where the cases share one bar their order matters.
std::string repeat(const std::string& unit, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += unit;
  return s;
}

TEST_F(MenuBarTest, CreationAndEveryFailedAllocation) {
  WIDGET_STRUCT_* bar = MENUBAR_CREATE("bar", 5, 6, 10);
  ASSERT_NE(bar, nullptr);
  // The requested width of 10 is raised to 40.
  EXPECT_EQ(bar->WIDTH, 40);
  EXPECT_EQ(bar->HEIGHT, 22);
  EXPECT_EQ(bar->X, 5);
  EXPECT_EQ(bar->Y, 6);
  EXPECT_EQ(bar->FOCUSABLE, -1);
  EXPECT_EQ(bar->CONSUMESENTER, -1);
  EXPECT_EQ(bar->CONSUMESESCAPE, -1);
  EXPECT_EQ(bar->GLOBALKEYBOARD, -1);
  EXPECT_EQ(bar->DESTROY, MENUBAR_DESTROY);
  EXPECT_EQ(DATA(bar)->OPENHEADING, -1);
  EXPECT_EQ(DATA(bar)->HOTHEADING, -1);
  EXPECT_EQ(DATA(bar)->SELECTEDITEM, -1);
  EXPECT_EQ(DATA(bar)->PRESSOPENHEADING, -1);
  STANDARDWIDGETS_DISPOSE(bar);
  EXPECT_EQ(MENUBAR_CREATE("", 0, 0, 100), nullptr);
  EXPECT_EQ(MENUBAR_CREATE(repeat("n", 161), 0, 0, 100), nullptr);
  int64_t failures = 0;
  // The loop allows 0, 1, 2 and so on allocations until creation succeeds, so the failures count
  // the allocations one creation needs. Budgets 0, 1 and 2 give null and budget 3 gives a bar. A
  // new allocation inside MENUBAR_CREATE changes the expected number.
  for (int64_t allowed = 0;; ++allowed) {
    WIDGET_STRUCT_* made;
    {
      // The guard lives in its own block so that its limit has ended before the bar is disposed of
      // or the count goes on.
      GUIFAILGUARD guard(allowed);
      made = MENUBAR_CREATE("bar", 0, 0, 100);
    }
    if (made) {
      STANDARDWIDGETS_DISPOSE(made);
      break;
    }
    ++failures;
  }
  // The name and the widget record, then the bar's own record.
  EXPECT_EQ(failures, 3);
}

// A bar holds 16 headings and a heading 32 items. The adders answer with the new index, or -1 once
// the place is full. Captions are limited to 160 characters, and the limit counts characters and
// not bytes.
TEST_F(MenuBarTest, CapacitiesAndCaptionLimits) {
  WIDGET_STRUCT_* bar = BAR({});
  for (int i = 0; i < 16; ++i) EXPECT_EQ(MENUBAR_ADDMENU(bar, "h" + std::to_string(i)), i);
  EXPECT_EQ(MENUBAR_ADDMENU(bar, "h16"), -1);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(MENUBAR_ADDITEM(bar, 3, "i"), i);
  EXPECT_EQ(MENUBAR_ADDITEM(bar, 3, "i"), -1);
  EXPECT_EQ(MENUBAR_GETITEMCOUNT(bar, 3), 32);

  struct Case { const char* what; std::string label; bool ok; };
  // The pair C3 A9 is one character in UTF-8, so 160 of them pass although they take 320 bytes.
  // The byte FF never occurs in valid UTF-8, and each stray one counts as a character of its own.
  const Case cases[] = {
      {"160 characters", repeat("a", 160), true},
      {"161 characters", repeat("a", 161), false},
      {"160 two-byte characters (320 bytes)", repeat("\xC3\xA9", 160), true},
      {"161 two-byte characters", repeat("\xC3\xA9", 161), false},
      {"160 stray bytes", repeat("\xFF", 160), true},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own bar, since an accepted label is added as a heading and an item and
    // also replaces the first ones.
    WIDGET_STRUCT_* fresh = BAR({{"F", {"x"}}});
    EXPECT_EQ(MENUBAR_ADDMENU(fresh, c.label) >= 0, c.ok);
    EXPECT_EQ(MENUBAR_ADDITEM(fresh, 0, c.label) >= 0, c.ok);
    EXPECT_EQ(MENUBAR_SETMENULABEL(fresh, 0, c.label), c.ok);
    EXPECT_EQ(MENUBAR_SETITEMLABEL(fresh, 0, 0, c.label), c.ok);
    WIDGET_STRUCT_* named = MENUBAR_CREATE(c.label, 0, 0, 100);
    EXPECT_EQ(named != nullptr, c.ok);
    // For a refused name this passes null, so disposing of null has to be harmless here.
    STANDARDWIDGETS_DISPOSE(named);
    if (c.ok) {
      EXPECT_EQ(MENUBAR_GETITEMLABEL(fresh, 0, 0), c.label);
    }
    // Shortcut texts may be empty; the limit is the same 160 characters.
    if (!c.label.empty()) {
      EXPECT_EQ(MENUBAR_SETITEMSHORTCUTTEXT(fresh, 0, 0, c.label), c.ok);
    }
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(fresh));
  }
}

// A caption that cannot be stored for want of memory is refused with the
// setter's own answer, and the bar keeps every byte it had.
TEST_F(MenuBarTest, CaptionsRefusedWhenTheirTextCannotBeAllocated) {
  // At 120 characters the text is within the limit of 160, so a refusal here comes from the failed
  // allocation and not from the length check.
  const std::string label = repeat("w", 120);
  struct Case { const char* what; int64_t (*call)(WIDGET_STRUCT_*, const std::string&); int64_t refusal; };
  // Adders refuse with -1 and setters with false. The setters' answers are cast to int64_t so that
  // one function type and one refusal column serve both kinds.
  const Case cases[] = {
      {"a new heading", [](WIDGET_STRUCT_* b, const std::string& t) { return MENUBAR_ADDMENU(b, t); }, -1},
      {"a new item", [](WIDGET_STRUCT_* b, const std::string& t) { return MENUBAR_ADDITEM(b, 0, t); }, -1},
      {"a heading's label",
       [](WIDGET_STRUCT_* b, const std::string& t) { return static_cast<int64_t>(MENUBAR_SETMENULABEL(b, 0, t)); },
       0},
      {"an item's label",
       [](WIDGET_STRUCT_* b, const std::string& t) {
         return static_cast<int64_t>(MENUBAR_SETITEMLABEL(b, 0, 0, t));
       },
       0},
      {"an item's shortcut text",
       [](WIDGET_STRUCT_* b, const std::string& t) {
         return static_cast<int64_t>(MENUBAR_SETITEMSHORTCUTTEXT(b, 0, 0, t));
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WIDGET_STRUCT_* bar = BAR({{"File", {"Open"}}});
    const std::vector<unsigned char> before = BYTES(bar);
    // The byte comparison catches a changed record, and the block count catches text that was
    // leaked or released on the way out.
    const int64_t blocks = GUI_LIVEBLOCKS();
    {
      // A budget of 0 makes the first allocation fail. The block ends before the getters are
      // called, so they run with normal allocation.
      GUIFAILGUARD guard(0);
      EXPECT_EQ(c.call(bar, label), c.refusal);
    }
    EXPECT_EQ(BYTES(bar), before);
    EXPECT_EQ(GUI_LIVEBLOCKS(), blocks);
    EXPECT_EQ(MENUBAR_GETMENULABEL(bar, 0), "File");
    EXPECT_EQ(MENUBAR_GETITEMLABEL(bar, 0, 0), "Open");
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(bar));
  }
}

// A caption is a separator when a single dash is all that is left without the surrounding blanks:
// \" - \" counts, while \"--\" and \"- x\" are ordinary items. The ordinary captions run through
// the same calls to show that the refusals come from the separator and not from the arguments.
TEST_F(MenuBarTest, SeparatorsRefuseAllButVisibility) {
  struct Case { const char* caption; bool separator; };
  const Case cases[] = {{" - ", true}, {"-", true}, {"--", false}, {"- x", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(MENUBAR_ISSEPARATOR(c.caption), c.separator);
    WIDGET_STRUCT_* bar = BAR({{"F", {c.caption}}});
    const std::vector<unsigned char> before = BYTES(bar);
    EXPECT_EQ(MENUBAR_SETITEMCHECKED(bar, 0, 0, -1), !c.separator);
    EXPECT_EQ(MENUBAR_SETITEMENABLED(bar, 0, 0, 0), !c.separator);
    EXPECT_EQ(MENUBAR_SETITEMENABLED(bar, 0, 0, -1), !c.separator);
    EXPECT_EQ(MENUBAR_SETITEMSHORTCUT(bar, 0, 0, SCANCODE_S, KEYMODIFIER_CTRL, "Ctrl+S"), !c.separator);
    EXPECT_EQ(MENUBAR_SETITEMSHORTCUTTEXT(bar, 0, 0, "x"), !c.separator);
    if (c.separator) {
      // Compared once after all five calls, so none of them may have left a trace in the record.
      EXPECT_EQ(BYTES(bar), before);
    }
    EXPECT_TRUE(MENUBAR_SETITEMVISIBLE(bar, 0, 0, 0));
    EXPECT_FALSE(MENUBAR_GETITEMVISIBLE(bar, 0, 0));
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(bar));
  }
}

TEST_F(MenuBarTest, LayoutOfHeadingsAndListWidths) {
  // The fixture font advances 10 pixels a character.
  WIDGET_STRUCT_* bar = BAR({{"&File", {"a", "b"}}, {"Edit", {}}, {"X", {}}});
  struct Case { const char* what; int64_t heading, x, width; };
  // A heading is as wide as its text plus 16, but at least 36. The & of \"&File\" marks the
  // mnemonic and adds no width, giving 4 * 10 + 16 = 56. \"X\" comes to 26 and is raised to 36.
  const Case shown[] = {
      {"File: 4 characters + 16", 0, 0, 56},
      {"Edit starts where File ends", 1, 56, 56},
      {"a 10-pixel heading is raised to 36", 2, 112, 36},
  };
  for (const Case& c : shown) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DATA(bar)->HEADINGX[c.heading], c.x);
    EXPECT_EQ(DATA(bar)->HEADINGWIDTH[c.heading], c.width);
  }
  // One-character items need 10 + 40 = 50, which is below the least list width of 96.
  EXPECT_EQ(DATA(bar)->POPUPWIDTH[0], 96);
  ASSERT_TRUE(MENUBAR_SETMENUVISIBLE(bar, 0, 0));
  // Hiding takes a heading out of the running position but leaves its stored width alone. File and
  // Edit therefore both stand at 0, and X moves from 112 to 56.
  const Case hidden[] = {
      {"a hidden heading keeps its width at the next one's place", 0, 0, 56},
      {"Edit moves to 0", 1, 0, 56},
      {"X follows Edit", 2, 56, 36},
  };
  for (const Case& c : hidden) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DATA(bar)->HEADINGX[c.heading], c.x);
    EXPECT_EQ(DATA(bar)->HEADINGWIDTH[c.heading], c.width);
  }
  // A long item and a shortcut: 10 characters + 40, then 6 + 24.
  ASSERT_EQ(MENUBAR_ADDITEM(bar, 0, "abcdefghij"), 2);
  EXPECT_EQ(DATA(bar)->POPUPWIDTH[0], 140);
  ASSERT_TRUE(MENUBAR_SETITEMSHORTCUT(bar, 0, 2, SCANCODE_X, KEYMODIFIER_CTRL, "Ctrl+X"));
  EXPECT_EQ(DATA(bar)->POPUPWIDTH[0], 224);
  // A hidden item no longer counts towards the list's width, so the list falls back from 224 to
  // 96.
  ASSERT_TRUE(MENUBAR_SETITEMVISIBLE(bar, 0, 2, 0));
  EXPECT_EQ(DATA(bar)->POPUPWIDTH[0], 96);

  // Bounds are cut at the bar's right edge.
  int64_t x, y, w, h;
  ASSERT_TRUE(MENUBAR_SETMENUVISIBLE(bar, 0, -1));
  // The third heading starts at 56 + 56 = 112 and is 36 wide, so a bar of 130 leaves 130 - 112 =
  // 18 of it. At a width of 112 nothing is left, and the procedure answers false with all four
  // values set to 0.
  bar->WIDTH = 130;
  GUI_RESOLVELAYOUT();
  EXPECT_TRUE(MENUBAR_GETHEADINGBOUNDS(bar, 2, &x, &y, &w, &h));
  EXPECT_EQ(std::vector<int64_t>({x, y, w, h}), std::vector<int64_t>({112, 0, 18, 22}));
  bar->WIDTH = 112;
  EXPECT_FALSE(MENUBAR_GETHEADINGBOUNDS(bar, 2, &x, &y, &w, &h));
  EXPECT_EQ(std::vector<int64_t>({x, y, w, h}), std::vector<int64_t>({0, 0, 0, 0}));
}

TEST_F(MenuBarTest, CommandHeadings) {
  WIDGET_STRUCT_* bar = BAR({{"File", {"a"}}, {"Help", {}}});
  WIDGET_STRUCT_* popup = POPUP("p", {"x"});
  struct Case { const char* what; bool (*step)(WIDGET_STRUCT_*, WIDGET_STRUCT_*); bool ok; };
  // The cases share one bar and must stay in this order. The second turns heading 1 into a
  // command, and the three after it are refused because of that.
  const Case cases[] = {
      {"command on a heading with items", [](WIDGET_STRUCT_* b, WIDGET_STRUCT_*) { return MENUBAR_SETMENUCOMMAND(b, 0, -1); }, false},
      {"command on an empty heading", [](WIDGET_STRUCT_* b, WIDGET_STRUCT_*) { return MENUBAR_SETMENUCOMMAND(b, 1, -1); }, true},
      {"an item on a command heading", [](WIDGET_STRUCT_* b, WIDGET_STRUCT_*) { return MENUBAR_ADDITEM(b, 1, "z") >= 0; }, false},
      {"a popup on a command heading", [](WIDGET_STRUCT_* b, WIDGET_STRUCT_* p) { return MENUBAR_SETMENUPOPUP(b, 1, p); }, false},
      {"opening a command heading", [](WIDGET_STRUCT_* b, WIDGET_STRUCT_*) { return MENUBAR_SETOPENMENU(b, 1); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<unsigned char> before = BYTES(bar);
    EXPECT_EQ(c.step(bar, popup), c.ok);
    if (!c.ok) {
      EXPECT_EQ(BYTES(bar), before);
    }
  }
  EXPECT_TRUE(HEARD.empty());
  // Activating a command heading calls the handler with item -1, as there is no item to name, and
  // opens nothing.
  EXPECT_TRUE(MENUBAR_ACTIVATEMENU(bar, 1));
  EXPECT_EQ(HEARD, (std::vector<std::pair<int64_t, int64_t>>{{1, -1}}));
  EXPECT_EQ(MENUBAR_GETOPENMENU(bar), -1);
  // The bar's own activation reaching a command heading only makes it hot.
  ASSERT_TRUE(MENUBAR_SETMENUENABLED(bar, 0, 0));
  MENUBAR_ACTIVATE(bar);
  EXPECT_EQ(MENUBAR_GETHOTMENU(bar), 1);
  EXPECT_EQ(GUI_GETFOCUS(), bar);
  EXPECT_EQ(HEARD.size(), 1u);
  ASSERT_TRUE(MENUBAR_SETMENUENABLED(bar, 1, 0));
  EXPECT_FALSE(MENUBAR_ACTIVATEMENU(bar, 1));
  EXPECT_EQ(HEARD.size(), 1u);
  // The bar refused this popup, so it still belongs to the test and has to be released here.
  STANDARDWIDGETS_DISPOSE(popup);
}

// A shortcut is either complete or absent. Key 0 clears it and is accepted only with modifiers 0
// and an empty text, while a real key goes up to 255 and needs a text. Modifiers range from 0 to
// 7.
TEST_F(MenuBarTest, ShortcutRefusals) {
  WIDGET_STRUCT_* bar = BAR({{"File", {"a"}}});
  struct Case { const char* what; int64_t key, modifiers; const char* text; bool ok; };
  const Case cases[] = {
      {"key 0 with a text", 0, 0, "x", false},
      {"key 0 with modifiers", 0, 1, "", false},
      {"a key without a text", SCANCODE_S, 0, "", false},
      {"modifiers 8", SCANCODE_S, 8, "Ctrl+S", false},
      {"negative modifiers", SCANCODE_S, -1, "Ctrl+S", false},
      {"key 256", 256, 0, "x", false},
      {"key -1", -1, 0, "x", false},
      {"S with Ctrl", SCANCODE_S, KEYMODIFIER_CTRL, "Ctrl+S", true},
      {"key 255 with all modifiers", 255, 7, "x", true},
      {"key 0 clears", 0, 0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<unsigned char> before = BYTES(bar);
    EXPECT_EQ(MENUBAR_SETITEMSHORTCUT(bar, 0, 0, c.key, c.modifiers, c.text), c.ok);
    if (!c.ok) {
      EXPECT_EQ(BYTES(bar), before);
      continue;
    }
    // Both start at -5, a value no case stores, so the checks show that the getter writes them
    // even when it answers false for a cleared shortcut.
    int64_t key = -5, modifiers = -5;
    EXPECT_EQ(MENUBAR_GETITEMSHORTCUT(bar, 0, 0, &key, &modifiers), c.key != 0);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(modifiers, c.modifiers);
    EXPECT_EQ(MENUBAR_GETITEMSHORTCUTTEXT(bar, 0, 0), c.text);
  }
  // The text alone keeps key and modifiers.
  ASSERT_TRUE(MENUBAR_SETITEMSHORTCUT(bar, 0, 0, SCANCODE_S, KEYMODIFIER_CTRL, "Ctrl+S"));
  ASSERT_TRUE(MENUBAR_SETITEMSHORTCUTTEXT(bar, 0, 0, "^S"));
  int64_t key = 0, modifiers = 0;
  EXPECT_TRUE(MENUBAR_GETITEMSHORTCUT(bar, 0, 0, &key, &modifiers));
  // These are the values of SCANCODE_S and KEYMODIFIER_CTRL set above, untouched by the new text.
  EXPECT_EQ(key, 31);
  EXPECT_EQ(modifiers, 1);
}

// An item of an attached popup behaves differently from the bar's own items: setting its text
// alone drops the key, where an own item keeps it. Code that changes a text through the bar must
// set the key again if it is still wanted.
TEST_F(MenuBarTest, ShortcutTextOnAPopupClearsItsKey) {
  WIDGET_STRUCT_* bar = BAR({{"File", {}}});
  WIDGET_STRUCT_* popup = POPUP("p", {"Save"});
  ASSERT_TRUE(MENUBAR_SETMENUPOPUP(bar, 0, popup));
  // File has no items of its own, so item 0 is the popup's \"Save\". The key is read back through
  // the menu's own procedure to show that the call was passed on to the popup.
  ASSERT_TRUE(MENUBAR_SETITEMSHORTCUT(bar, 0, 0, SCANCODE_S, KEYMODIFIER_CTRL, "Ctrl+S"));
  int64_t key = 0, modifiers = 0;
  ASSERT_TRUE(MENU_GETITEMSHORTCUT(popup, 0, &key, &modifiers));
  EXPECT_EQ(key, 31);
  ASSERT_TRUE(MENUBAR_SETITEMSHORTCUTTEXT(bar, 0, 0, "later"));
  EXPECT_FALSE(MENU_GETITEMSHORTCUT(popup, 0, &key, &modifiers));
  EXPECT_EQ(key, 0);
  EXPECT_EQ(MENUBAR_GETITEMSHORTCUTTEXT(bar, 0, 0), "later");
}

TEST_F(MenuBarTest, AttachingAPopup) {
  WIDGET_STRUCT_* bar = BAR({{"File", {"own"}}, {"Edit", {}}});
  WIDGET_STRUCT_* empty = POPUP("empty", {});
  WIDGET_STRUCT_* sub = POPUP("sub", {"s"});
  WIDGET_STRUCT_* holder = POPUP("holder", {"h"});
  // Makes sub a submenu of holder, which is what later disqualifies it as a heading's popup.
  ASSERT_EQ(MENU_SETSUBMENU(holder, 0, sub), -1);
  WIDGET_STRUCT_* parented = POPUP("parented", {"x"});
  parented->PARENT = holder;
  WIDGET_STRUCT_* plain = GUIFIXTUREMAKE("plain", 0, 0, 10, 10);
  WIDGET_STRUCT_* good = POPUP("good", {"x"});
  WIDGET_STRUCT_* other = POPUP("other", {"y"});
  struct Case { const char* what; int64_t heading; WIDGET_STRUCT_* menu; bool ok; };
  // Order matters here as well. The refusals for heading 0 come while it is still free, so each
  // has its own cause, and then good is attached. Attaching the same popup again is accepted, but
  // a different one is refused while good is in place.
  const Case cases[] = {
      {"no menu", 0, nullptr, false},      {"heading not in use", 2, good, false},
      {"not a menu", 0, plain, false},     {"a menu without items", 0, empty, false},
      {"a submenu", 0, sub, false},        {"a menu with a parent", 0, parented, false},
      {"a root with items", 0, good, true}, {"the same again", 0, good, true},
      {"a second popup", 0, other, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MENUBAR_SETMENUPOPUP(bar, c.heading, c.menu), c.ok);
  }
  // Attaching registers the popup with the GUI, makes the bar its parent and notes the bar as its
  // owner, so that the popup can report back.
  EXPECT_TRUE(GUI_ISWIDGETREGISTERED(good));
  EXPECT_EQ(good->PARENT, bar);
  EXPECT_EQ(static_cast<MENUDATA*>(good->DATA)->MENUBAROWNER, bar);
  // The item procedures act on the popup; the own item stays in the record.
  EXPECT_EQ(MENUBAR_GETITEMCOUNT(bar, 0), 1);
  EXPECT_EQ(MENUBAR_GETITEMLABEL(bar, 0, 0), "x");
  EXPECT_EQ(MENUBAR_ADDITEM(bar, 0, "more"), -1);
  EXPECT_TRUE(MENUBAR_CLEARMENUPOPUP(bar, 0));
  EXPECT_FALSE(GUI_ISWIDGETREGISTERED(good));
  EXPECT_EQ(MENUBAR_GETMENUPOPUP(bar, 0), nullptr);
  EXPECT_EQ(MENUBAR_GETITEMLABEL(bar, 0, 0), "own");
  // Clearing a heading that has no popup still succeeds; a heading that is not in use is refused.
  EXPECT_TRUE(MENUBAR_CLEARMENUPOPUP(bar, 0));
  EXPECT_FALSE(MENUBAR_CLEARMENUPOPUP(bar, 5));
  // These were never taken over by the bar, so the test releases them. The popup good went to the
  // bar, and sub hangs under holder as its submenu.
  for (WIDGET_STRUCT_* m : {empty, holder, parented, other}) STANDARDWIDGETS_DISPOSE(m);
}

// Each heading carries different state, such as a popup, a check mark, a shortcut, a disabled flag
// or a command. A field that the removal forgets to move then turns up at the wrong heading. When
// the record gains a field per heading or item, it belongs in this test too.
TEST_F(MenuBarTest, RemovingHeadingZeroOfThreeMovesTheRest) {
  WIDGET_STRUCT_* bar = BAR({{"A", {"a0"}}, {"B", {"b0", "b1"}}, {"C", {}}});
  WIDGET_STRUCT_* popup = POPUP("p", {"c"});
  ASSERT_TRUE(MENUBAR_SETMENUPOPUP(bar, 2, popup));
  ASSERT_TRUE(MENUBAR_SETITEMCHECKED(bar, 1, 1, -1));
  ASSERT_TRUE(MENUBAR_SETITEMENABLED(bar, 1, 0, 0));
  ASSERT_TRUE(MENUBAR_SETITEMSHORTCUT(bar, 1, 1, SCANCODE_B, KEYMODIFIER_CTRL, "Ctrl+B"));
  ASSERT_TRUE(MENUBAR_SETMENUENABLED(bar, 1, 0));
  // With this command the bar has four headings, so removing heading 0 shifts three: B to 0, C to
  // 1 and Do to 2.
  ASSERT_TRUE(MENUBAR_ADDMENU(bar, "Do") == 3 && MENUBAR_SETMENUCOMMAND(bar, 3, -1));
  ASSERT_TRUE(MENUBAR_SETMENUVISIBLE(bar, 3, 0));
  ASSERT_TRUE(MENUBAR_REMOVEMENU(bar, 0));
  MENUBARDATA* d = DATA(bar);
  EXPECT_EQ(d->HEADINGCOUNT, 3);
  // A drop-down's height for each heading, none past the last.
  EXPECT_EQ(MENUBAR_POPUPHEIGHT(d, 0), MENUBAR_ROWHEIGHT * 2 + 2);
  EXPECT_EQ(MENUBAR_POPUPHEIGHT(d, 2), MENUBAR_ROWHEIGHT * 0 + 2);
  EXPECT_EQ(MENUBAR_POPUPHEIGHT(d, 3), 0);
  EXPECT_EQ(MENUBAR_POPUPHEIGHT(d, -1), 0);
  EXPECT_EQ(MENUBAR_GETMENULABEL(bar, 0), "B");
  EXPECT_EQ(MENUBAR_GETITEMCOUNT(bar, 0), 2);
  EXPECT_EQ(MENUBAR_GETITEMLABEL(bar, 0, 1), "b1");
  EXPECT_TRUE(MENUBAR_GETITEMCHECKED(bar, 0, 1));
  EXPECT_FALSE(MENUBAR_GETITEMENABLED(bar, 0, 0));
  EXPECT_FALSE(MENUBAR_GETMENUENABLED(bar, 0));
  int64_t key = 0, modifiers = 0;
  EXPECT_TRUE(MENUBAR_GETITEMSHORTCUT(bar, 0, 1, &key, &modifiers));
  EXPECT_EQ(key, 48);
  EXPECT_EQ(MENUBAR_GETITEMSHORTCUTTEXT(bar, 0, 1), "Ctrl+B");
  EXPECT_EQ(MENUBAR_GETMENUPOPUP(bar, 1), popup);
  EXPECT_EQ(MENUBAR_GETMENULABEL(bar, 1), "C");
  EXPECT_TRUE(MENUBAR_GETMENUCOMMAND(bar, 2));
  EXPECT_FALSE(MENUBAR_GETMENUVISIBLE(bar, 2));
  EXPECT_EQ(d->HEADINGX[0], 0);
  // B is one character, 10 + 16 = 26, raised to 36, so C starts there.
  EXPECT_EQ(d->HEADINGX[1], 36);
  // The freed place is empty.
  EXPECT_EQ(GUITEXT_VIEW(d->HEADINGLABEL[3]), "");
  EXPECT_EQ(d->HEADINGPOPUP[3], nullptr);
  EXPECT_EQ(d->ITEMCOUNT[3], 0);
  // An empty place holds the least list width and not 0.
  EXPECT_EQ(d->POPUPWIDTH[3], 96);
  EXPECT_EQ(d->HEADINGCOMMAND[3], 0);
  EXPECT_EQ(d->HEADINGX[3], 0);
  EXPECT_EQ(d->HEADINGWIDTH[3], 0);
  EXPECT_EQ(d->HEADINGENABLED[3], 0);
  // Removing the popup's heading removes the popup with it.
  ASSERT_TRUE(MENUBAR_REMOVEMENU(bar, 1));
  EXPECT_FALSE(GUI_ISWIDGETREGISTERED(popup));
  EXPECT_EQ(MENUBAR_GETMENULABEL(bar, 1), "Do");
  EXPECT_FALSE(MENUBAR_REMOVEMENU(bar, 2));
  EXPECT_FALSE(MENUBAR_REMOVEMENU(bar, -1));
}

// A heading can be reached when it is visible, enabled and has something visible to open. The
// search steps in the given direction, wraps at both ends and answers -1 when it finds nothing.
TEST_F(MenuBarTest, NextHeadingSkipsAndWraps) {
  WIDGET_STRUCT_* bar = BAR({{"a", {"x"}}, {"hidden", {"x"}}, {"off", {"x"}}, {"empty", {}}, {"e", {"x"}}});
  WIDGET_STRUCT_* popup = POPUP("p", {"x"});
  ASSERT_TRUE(MENUBAR_SETMENUPOPUP(bar, 3, popup));
  // The popup's single item is hidden, so heading 3 has a popup but nothing to show.
  ASSERT_TRUE(MENU_SETITEMVISIBLE(popup, 0, 0));
  ASSERT_TRUE(MENUBAR_SETMENUVISIBLE(bar, 1, 0));
  ASSERT_TRUE(MENUBAR_SETMENUENABLED(bar, 2, 0));
  struct Case { const char* what; int64_t from, direction, expected; };
  // From 0 forward the search rejects 1 as hidden, 2 as disabled and 3 for its hidden item, and
  // stops at 4. A start of -1 stands for no heading, and the start itself need not be available,
  // as the last case shows.
  const Case cases[] = {
      {"from none forward", -1, +1, 0},    {"forward skips hidden, disabled, empty popup", 0, +1, 4},
      {"forward wraps", 4, +1, 0},         {"backward wraps", 0, -1, 4},
      {"backward skips", 4, -1, 0},        {"from an unavailable heading", 2, +1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MENUBAR_NEXTHEADING(DATA(bar), c.from, c.direction), c.expected);
  }
  // Heading 0 is now the one candidate left. The search has to test its starting place last, or it
  // would answer -1 here.
  ASSERT_TRUE(MENUBAR_SETMENUVISIBLE(bar, 4, 0));
  EXPECT_EQ(MENUBAR_NEXTHEADING(DATA(bar), 0, +1), 0) << "a lone heading is reached after a full circle";
  // With no candidate left the search must end after one circle instead of running on.
  ASSERT_TRUE(MENUBAR_SETMENUENABLED(bar, 0, 0));
  EXPECT_EQ(MENUBAR_NEXTHEADING(DATA(bar), -1, +1), -1);
  EXPECT_EQ(MENUBAR_NEXTHEADING(DATA(bar), 3, -1), -1);
  // A zeroed record has no headings, so there is nothing to step through.
  MENUBARDATA none{};
  EXPECT_EQ(MENUBAR_NEXTHEADING(&none, -1, +1), -1);
}

TEST_F(MenuBarTest, OpenStateAndTheHighlight) {
  WIDGET_STRUCT_* bar = BAR({{"File", {"a", "-", "b", "c"}}, {"Edit", {"e"}}, {"Gone", {"g"}}});
  ASSERT_TRUE(MENUBAR_SETITEMVISIBLE(bar, 2, 0, 0));
  EXPECT_TRUE(MENUBAR_SETOPENMENU(bar, 2)) << "all items hidden: true, nothing opens";
  EXPECT_EQ(MENUBAR_GETOPENMENU(bar), -1);
  EXPECT_FALSE(MENUBAR_SETOPENMENU(bar, 3));
  EXPECT_FALSE(MENUBAR_SETOPENMENU(bar, -2));

  // Opening does several things at once: the heading becomes hot, its first item is highlighted,
  // the bar takes the focus and it asks for the pointer everywhere. Closing has to undo that last
  // one, which is checked further down.
  ASSERT_TRUE(MENUBAR_SETOPENMENU(bar, 0));
  EXPECT_EQ(MENUBAR_GETOPENMENU(bar), 0);
  EXPECT_EQ(MENUBAR_GETHOTMENU(bar), 0);
  EXPECT_EQ(DATA(bar)->SELECTEDITEM, 0);
  EXPECT_EQ(bar->POINTEREVERYWHERE, -1);
  EXPECT_EQ(GUI_GETFOCUS(), bar);

  struct Case { const char* what; int64_t heading, item, before, after; };
  // File's items are a at 0, the separator at 1, b at 2 and c at 3. Disabling 0 while it is
  // highlighted moves down past 1 to 2, and disabling 3 runs off the end and comes back to 0.
  const Case cases[] = {
      {"disabling the highlight moves it down past the separator", 0, 0, 0, 2},
      {"disabling the last wraps to the top", 0, 3, 3, 0},
      {"another heading's item leaves it alone", 1, 0, 2, 2},
      {"an item that is not highlighted leaves it alone", 0, 0, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Enables the items again before each case, since the previous one disabled one of them. Item
    // 1 is left out because a separator refuses the call and the assertion would fail.
    for (int64_t i : {0, 2, 3}) ASSERT_TRUE(MENUBAR_SETITEMENABLED(bar, 0, i, -1));
    // Written straight into the record so that each case starts from a known highlight. It comes
    // after the items are enabled, so it has the last word.
    DATA(bar)->SELECTEDITEM = c.before;
    EXPECT_TRUE(MENUBAR_SETITEMENABLED(bar, c.heading, c.item, 0));
    EXPECT_EQ(DATA(bar)->SELECTEDITEM, c.after);
  }
  // Nothing left to highlight.
  for (int64_t i : {0, 2}) ASSERT_TRUE(MENUBAR_SETITEMENABLED(bar, 0, i, 0));
  // Items 0 and 2 are disabled, so 3 is the last one that can be highlighted. Disabling it leaves
  // no place to move to, and the highlight becomes -1.
  DATA(bar)->SELECTEDITEM = 3;
  ASSERT_TRUE(MENUBAR_SETITEMENABLED(bar, 0, 3, 0));
  EXPECT_EQ(DATA(bar)->SELECTEDITEM, -1);
  // Hiding the last visible item of the open heading closes the bar.
  for (int64_t i = 0; i < 4; ++i) ASSERT_TRUE(MENUBAR_SETITEMVISIBLE(bar, 0, i, 0));
  EXPECT_EQ(MENUBAR_GETOPENMENU(bar), -1);
  EXPECT_EQ(bar->POINTEREVERYWHERE, 0);
  // Cancel input clears the hot heading too.
  ASSERT_TRUE(MENUBAR_SETOPENMENU(bar, 1));
  MENUBAR_CANCELINPUT(bar);
  EXPECT_EQ(MENUBAR_GETOPENMENU(bar), -1);
  EXPECT_EQ(MENUBAR_GETHOTMENU(bar), -1);
}

// The handler may take the bar apart while MENUBAR_ACTIVATEITEM is still running. The bar
// therefore has to be closed before the handler is called, and the procedure must still answer
// true when the bar is gone on return.
TEST_F(MenuBarTest, TheHandlerFindsTheBarClosedAndMayRemoveIt) {
  struct Case { const char* what; void (*after)(int64_t); int64_t headingsleft; };
  const Case cases[] = {
      {"removes every heading", [](int64_t c) {
         // The handler's number carries the bar's address, so the function can reach the bar
         // without capturing it.
         WIDGET_STRUCT_* b = reinterpret_cast<WIDGET_STRUCT_*>(c);
         while (MENUBAR_GETMENUCOUNT(b) > 0) ASSERT_TRUE(MENUBAR_REMOVEMENU(b, 0));
       }, 0},
      {"removes the bar", [](int64_t c) { EXPECT_TRUE(GUI_REMOVEWIDGETPTR(reinterpret_cast<WIDGET_STRUCT_*>(c))); }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts afresh, because the one before has removed headings or the bar and left its
    // call in HEARD.
    GUI_RESETFORTEST();
    HEARD.clear();
    WIDGET_STRUCT_* bar = BAR({{"File", {"a", "b"}}, {"Edit", {}}});
    WIDGET_STRUCT_* popup = POPUP("p", {"e"});
    ASSERT_TRUE(MENUBAR_SETMENUPOPUP(bar, 1, popup));
    ASSERT_TRUE(MENUBAR_SETOPENMENU(bar, 0));
    AFTER = c.after;
    EXPECT_TRUE(MENUBAR_ACTIVATEITEM(bar, 0, 1));
    // Cleared at once so that no later handler call runs this case's removal.
    AFTER = nullptr;
    EXPECT_EQ(HEARD, (std::vector<std::pair<int64_t, int64_t>>{{0, 1}}));
    if (c.headingsleft >= 0) {
      // The handler saw no open heading, although File was open when the item was activated.
      EXPECT_EQ(SEENOPEN, -1);
      EXPECT_EQ(MENUBAR_GETMENUCOUNT(bar), c.headingsleft);
      EXPECT_FALSE(GUI_ISWIDGETREGISTERED(popup));
    } else {
      // A headingsleft of -1 means that the bar itself is gone, so this branch does not ask it for
      // its headings.
      EXPECT_FALSE(GUI_ISWIDGETREGISTERED(bar));
    }
  }
}

TEST_F(MenuBarTest, PopupHandOverMovesBetweenHeadingsAndGivesTheFocusBack) {
  WIDGET_STRUCT_* field = GUIFIXTUREMAKE("field", 0, 100, 50, 20, nullptr, GUIFIXTURE_TEXTFIELD);
  WIDGET_STRUCT_* bar = BAR({{"File", {}}, {"Edit", {"own"}}, {"View", {}}});
  WIDGET_STRUCT_* file = POPUP("file", {"New", "Open"});
  WIDGET_STRUCT_* view = POPUP("view", {"Zoom"});
  ASSERT_TRUE(MENUBAR_SETMENUPOPUP(bar, 0, file));
  ASSERT_TRUE(MENUBAR_SETMENUPOPUP(bar, 2, view));
  GUI_RESOLVELAYOUT();

  struct Case { const char* what; int64_t direction, open; WIDGET_STRUCT_* focus; };
  // Edit shows the bar's own list, so the bar holds the focus there. File and View show popups,
  // which take the focus themselves.
  const Case cases[] = {
      {"Right from File's popup opens Edit's own list", +1, 1, bar},
      {"Left back to File", -1, 0, file},
      {"Left from the first wraps to View", -1, 2, view},
      {"Right wraps to File", +1, 0, file},
  };
  GUI_SETFOCUS(field);
  ASSERT_TRUE(MENUBAR_SETOPENMENU(bar, 0));
  EXPECT_EQ(file->VISIBLE, -1);
  EXPECT_EQ(GUI_GETFOCUS(), file);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The popup's own keys reach the bar through its menu-bar handler.
    WIDGET_STRUCT_* open = MENUBAR_GETMENUPOPUP(bar, MENUBAR_GETOPENMENU(bar));
    if (open) {
      // Called with the bar and a direction, just as the open popup would do it. While Edit is
      // open there is no popup to do so, and the bar's navigation is called directly.
      static_cast<MENUDATA*>(open->DATA)->MENUBARHANDLER(bar, c.direction);
    } else {
      MENUBAR_POPUPNAVIGATION(bar, c.direction);
    }
    EXPECT_EQ(MENUBAR_GETOPENMENU(bar), c.open);
    EXPECT_EQ(GUI_GETFOCUS(), c.focus);
    // Moving on has to hide the popup it leaves, so a popup is visible exactly while its own
    // heading is open.
    EXPECT_EQ(file->VISIBLE != 0, c.open == 0);
    EXPECT_EQ(view->VISIBLE != 0, c.open == 2);
  }
  // Escape at the popup closes its tree: the widget that had the focus before
  // the bar opened gets it back, and the bar closes with File still hot.
  MENU_CLOSETREE(file);
  EXPECT_EQ(MENUBAR_GETOPENMENU(bar), -1);
  EXPECT_EQ(MENUBAR_GETHOTMENU(bar), 0);
  EXPECT_EQ(bar->POINTEREVERYWHERE, 0);
  EXPECT_EQ(file->VISIBLE, 0);
  // The focus began at field, but the first step went through Edit and put it on the bar. When
  // File's popup opened again, the bar was the widget to return to.
  EXPECT_EQ(GUI_GETFOCUS(), bar) << "the own list took the focus for the bar on the way";
}

TEST_F(MenuBarTest, ActivateOpensTheFirstAvailableOrCloses) {
  WIDGET_STRUCT_* bar = BAR({{"Off", {"x"}}, {"Edit", {"e"}}});
  ASSERT_TRUE(MENUBAR_SETMENUENABLED(bar, 0, 0));
  // Activation is a toggle: with nothing open it opens the first available heading, here 1 because
  // 0 is disabled, and with a heading open it closes the bar.
  MENUBAR_ACTIVATE(bar);
  EXPECT_EQ(MENUBAR_GETOPENMENU(bar), 1);
  MENUBAR_ACTIVATE(bar);
  EXPECT_EQ(MENUBAR_GETOPENMENU(bar), -1);
  // With the first heading open, activation closes it as it does any other.
  ASSERT_TRUE(MENUBAR_SETMENUENABLED(bar, 0, -1));
  MENUBAR_ACTIVATE(bar);
  ASSERT_EQ(MENUBAR_GETOPENMENU(bar), 0);
  MENUBAR_ACTIVATE(bar);
  EXPECT_EQ(MENUBAR_GETOPENMENU(bar), -1);
  ASSERT_TRUE(MENUBAR_SETMENUENABLED(bar, 0, 0));
  // The item itself is enabled; the disabled heading alone makes it unavailable, and the handler
  // is not called.
  EXPECT_FALSE(MENUBAR_ACTIVATEITEM(bar, 0, 0)) << "a disabled heading's item is not selectable";
  EXPECT_TRUE(HEARD.empty());
  // Procedures refuse other kinds.
  WIDGET_STRUCT_* plain = GUIFIXTUREMAKE("plain", 0, 0, 10, 10);
  // A widget of another kind, or null, gets the procedure's usual refusal: -1 for an index or a
  // count and an empty text for a label.
  EXPECT_EQ(MENUBAR_ADDMENU(plain, "x"), -1);
  EXPECT_EQ(MENUBAR_GETMENUCOUNT(plain), -1);
  EXPECT_EQ(MENUBAR_GETOPENMENU(nullptr), -1);
  EXPECT_EQ(MENUBAR_GETMENULABEL(plain, 0), "");
}

}  // namespace
