/*
 * Checks which theme a widget is painted with, and beside it radio groups, the caption hook and
 * the way widget kinds are recognised. The render pass puts a widget's effective theme into
 * CURRENT_THEME while it paints, so a render procedure that notes CURRENT_THEME.TEXT shows which
 * theme was chosen. A theme can be set as an own copy or as a pointer to a shared record; a widget
 * with neither takes one from its ancestors, and failing that the current theme. Kinds are told by
 * comparing procedure addresses, some of which must be registered first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gui/extra/menubar.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/menu.h"
#include "support/guitest.h"

namespace {

class Themes : public GuiTest {};

// Holds the last colour seen for each widget name. It is static and nothing here empties it, so a
// test has to render before it reads an entry.
struct Painted {
  static inline std::map<std::string, uint32_t> text;
};
// Stands in for a widget's RENDER procedure. It reads the global theme and not the widget's, since
// the global is what real painting code would see at that moment.
void recordTextColour(WIDGET_STRUCT_* w) { Painted::text[GUIFIXTURENAME(w)] = CURRENT_THEME.TEXT; }

// Starts from the current theme, so the result differs from it in the text colour alone.
THEMECOLORS themeWithText(uint32_t text) {
  THEMECOLORS t = CURRENT_THEME;
  t.TEXT = text;
  return t;
}

TEST_F(Themes, ALabelPaintsWithItsDialogsTheme) {
  WIDGET_STRUCT_* dialog = GUIFIXTUREMAKE("dialog", 0, 0, 300, 300, nullptr, GUIFIXTURE_WINDOW);
  WIDGET_STRUCT_* label = GUIFIXTUREMAKE("label", 10, 10, 100, 20, dialog, GUIFIXTURE_LABEL);
  label->RENDER = recordTextColour;
  const uint32_t current = CURRENT_THEME.TEXT;
  GUI_SETWIDGETTHEME(dialog, themeWithText(0xFF112233u));
  // Giving a widget a theme must not leak into the global one; it is swapped in only during
  // painting.
  EXPECT_EQ(CURRENT_THEME.TEXT, current);
  GUI_RENDERALL();
  EXPECT_EQ(Painted::text["label"], 0xFF112233u);
  // With the dialog's theme gone the label has none on its chain and falls back to the current
  // theme.
  GUI_CLEARWIDGETTHEME(dialog);
  GUI_RENDERALL();
  EXPECT_EQ(Painted::text["label"], current);
}

TEST_F(Themes, OwnBeatsSharedAndCopiesStayApart) {
  THEMECOLORS shared = themeWithText(0xFF010101u);
  WIDGET_STRUCT_* a = GUIFIXTUREMAKE("a", 0, 0, 10, 10);
  WIDGET_STRUCT_* b = GUIFIXTUREMAKE("b", 0, 0, 10, 10);
  WIDGET_STRUCT_* c = GUIFIXTUREMAKE("c", 0, 0, 10, 10);
  // Plain pointers to one local record: a and b hold no copy, which is why the later write to
  // shared.TEXT reaches them.
  a->THEME = &shared;
  b->THEME = &shared;
  c->THEME = &shared;
  // c now has both an own theme and a shared one. Its THEME pointer is still set, so the test
  // shows that the own copy is preferred.
  GUI_SETWIDGETTHEME(c, themeWithText(0xFF0C0C0Cu));
  for (WIDGET_STRUCT_* w : {a, b, c}) w->RENDER = recordTextColour;
  GUI_RENDERALL();
  EXPECT_EQ(Painted::text["a"], 0xFF010101u);
  EXPECT_EQ(Painted::text["c"], 0xFF0C0C0Cu);
  // A change of the shared record is seen by all who refer to it; a later
  // change of the current theme leaves an own copy alone.
  shared.TEXT = 0xFF020202u;
  CURRENT_THEME.TEXT = 0xFF999999u;
  GUI_RENDERALL();
  EXPECT_EQ(Painted::text["a"], 0xFF020202u);
  EXPECT_EQ(Painted::text["b"], 0xFF020202u);
  EXPECT_EQ(Painted::text["c"], 0xFF0C0C0Cu);
}

TEST_F(Themes, TheEffectiveThemeIsTheWholeRecord) {
  WIDGET_STRUCT_* parent = GUIFIXTUREMAKE("parent", 0, 0, 10, 10);
  WIDGET_STRUCT_* child = GUIFIXTUREMAKE("child", 0, 0, 10, 10, parent);
  THEMECOLORS t = CURRENT_THEME;
  // These fields lie outside the text colour the other tests use, including one late entry of the
  // SYNTAX array. A lookup that copied only some of the colours would fail the comparison below.
  t.TAG = 7;
  t.STYLE = 1;
  t.MODE = 2;
  t.SYNTAX[13] = 0xFF0D0D0Du;
  t.TITLETEXT = 0xFF0E0E0Eu;
  parent->THEME = &t;
  THEMECOLORS out{};
  ASSERT_TRUE(GUI_GETEFFECTIVEWIDGETTHEME(child, &out));
  EXPECT_EQ(std::memcmp(&out, &t, sizeof out), 0);
  // No theme on the chain: a copy of the current one.
  parent->THEME = nullptr;
  // Still true: the answer tells whether the record was filled, not whether a theme was found on
  // the chain.
  ASSERT_TRUE(GUI_GETEFFECTIVEWIDGETTHEME(child, &out));
  EXPECT_EQ(std::memcmp(&out, &CURRENT_THEME, sizeof out), 0);
  THEMECOLORS untouched = t;
  // A null widget is the case that answers false, and then the caller's record is left as it was.
  EXPECT_FALSE(GUI_GETEFFECTIVEWIDGETTHEME(nullptr, &untouched));
  EXPECT_EQ(std::memcmp(&untouched, &t, sizeof t), 0);
}

TEST_F(Themes, AnOwnThemeIsInstalledAsTheThemeSetterWould) {
  WIDGET_STRUCT_* w = GUIFIXTUREMAKE("w", 0, 0, 10, 10);
  THEMECOLORS given = CURRENT_THEME;
  given.FACE = 0xFF405060u;
  const THEMECOLORS before = CURRENT_THEME;
  // The expected record is produced by the setter itself, so the test needs no knowledge of what
  // the setter adds or adjusts.
  THEME_SETCURRENT(given);
  const THEMECOLORS installed = CURRENT_THEME;
  // The old theme must be back before the widget gets its own, or the last check could not tell
  // whether GUI_SETWIDGETTHEME changed the global.
  CURRENT_THEME = before;
  GUI_SETWIDGETTHEME(w, given);
  EXPECT_NE(w->HASOWNTHEME, 0);
  EXPECT_EQ(std::memcmp(&w->OWNTHEME, &installed, sizeof installed), 0);
  EXPECT_EQ(std::memcmp(&CURRENT_THEME, &before, sizeof before), 0);
}

// The widget itself counts as the first of the walk. With 63 ancestors the themed top is the 64th
// and is found; with 64 it is the 65th, and the lookup answers with the current theme instead of
// failing.
TEST_F(Themes, EffectiveThemeWalksAtMost64Widgets) {
  struct Case {
    const char* what;
    int64_t ancestors;
    bool found;
  };
  const Case cases[] = {{"the 64th widget of the walk", 63, true}, {"the 65th", 64, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    THEMECOLORS t = themeWithText(0xFF414141u);
    WIDGET_STRUCT_* top = GUIFIXTUREMAKE("top", 0, 0, 10, 10);
    top->THEME = &t;
    WIDGET_STRUCT_* w = top;
    // Each new widget becomes the child of the previous one, so w ends as the deepest of the
    // chain.
    for (int64_t i = 0; i < c.ancestors; ++i) w = GUIFIXTUREMAKE("n", 0, 0, 10, 10, w);
    THEMECOLORS out{};
    ASSERT_TRUE(GUI_GETEFFECTIVEWIDGETTHEME(w, &out));
    EXPECT_EQ(out.TEXT == 0xFF414141u, c.found);
  }
}

// Returns a reference so that tests can set the flag as well as read it.
int64_t& selected(WIDGET_STRUCT_* w) { return GUIFIXTUREDATAOF(w)->RADIO.SELECTED; }

TEST_F(Themes, SelectingARadioButtonClearsItsGroupEverywhere) {
  WIDGET_STRUCT_* d1 = GUIFIXTUREMAKE("d1", 0, 0, 100, 100, nullptr, GUIFIXTURE_WINDOW);
  WIDGET_STRUCT_* d2 = GUIFIXTUREMAKE("d2", 0, 0, 100, 100, nullptr, GUIFIXTURE_WINDOW);
  std::vector<WIDGET_STRUCT_*> radios;
  // Group 2 has members in both dialogs: r0 and r1 in d1, r3 in d2. Group 3 is spread in the same
  // way and must stay as it is.
  const int64_t groups[] = {2, 2, 3, 2, 3};
  for (int i = 0; i < 5; ++i) {
    WIDGET_STRUCT_* r = GUIFIXTUREMAKE("r" + std::to_string(i), 0, 0, 10, 10, i < 3 ? d1 : d2, GUIFIXTURE_RADIO);
    GUIFIXTUREDATAOF(r)->RADIO.GROUP = groups[i];
    selected(r) = -1;
    radios.push_back(r);
  }
  // Until the radio kind is registered no widget is taken for one.
  GUI_DESELECTRADIOGROUP(2, radios[0]);
  for (WIDGET_STRUCT_* r : radios) EXPECT_EQ(selected(r), -1);
  GUIFIXTUREREGISTERRADIOKIND();
  GUI_DESELECTRADIOGROUP(2, radios[0]);
  // r0 is the one to keep; r1 and r3 are cleared although r3 sits in the other dialog.
  const int64_t expected[] = {-1, 0, -1, 0, -1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(selected(radios[i]), expected[i]) << i;
  // A plain fixture widget with the same data is not a radio button.
  WIDGET_STRUCT_* plain = GUIFIXTUREMAKE("plain", 0, 0, 10, 10);
  GUIFIXTUREDATAOF(plain)->RADIO.GROUP = 2;
  selected(plain) = -1;
  // With no widget to keep, r0 is cleared too. The plain widget has the right group number but not
  // the radio procedures, so it is passed over.
  GUI_DESELECTRADIOGROUP(2, nullptr);
  EXPECT_EQ(selected(plain), -1);
  EXPECT_EQ(selected(radios[0]), 0);
}

// The brackets make it visible that the hook ran, and that it ran only once.
std::string shout(std::string_view text) { return "<" + std::string(text) + ">"; }

TEST_F(Themes, CaptionHook) {
  // Without a hook the text comes back unchanged, the ampersand included.
  EXPECT_EQ(GUI_TRANSFORMTEXT("Save &As"), "Save &As");
  GUI_SETTEXTTRANSFORMHANDLER(shout);
  EXPECT_EQ(GUI_TRANSFORMTEXT("Save"), "<Save>");
  GUI_INIT();  // the start leaves the hook alone
  EXPECT_EQ(GUI_TRANSFORMTEXT("Save"), "<Save>");
  GUI_RESETFORTEST();
  EXPECT_EQ(GUI_TRANSFORMTEXT("Save"), "Save");
}

TEST_F(Themes, KindsAreToldApartByTheirProcedures) {
  // The menu bar is known by its destroy procedure and sits beside the popup
  // menus it owns: no two of these may be folded into one.
  const WIDGETPROC renders[] = {GUIFIXTURERENDER, GUIFIXTURERADIORENDER, GUIFIXTURENOTHING, MENU_RENDER,
                                MENUBAR_RENDER};
  const WIDGETPROC destroys[] = {GUIFIXTUREDESTROY, GUIFIXTURENOTHINGDESTROY, MENU_DESTROY, LISTBOX_DESTROY,
                                 MENUBAR_DESTROY};
  // Starting j at i + 1 compares each pair once and no procedure with itself.
  for (size_t i = 0; i < std::size(renders); ++i)
    for (size_t j = i + 1; j < std::size(renders); ++j) EXPECT_NE(renders[i], renders[j]) << i << " " << j;
  for (size_t i = 0; i < std::size(destroys); ++i)
    for (size_t j = i + 1; j < std::size(destroys); ++j) EXPECT_NE(destroys[i], destroys[j]) << i << " " << j;
  GUIFIXTUREREGISTERRADIOKIND();
  WIDGET_STRUCT_* radio = GUIFIXTUREMAKE("radio", 0, 0, 10, 10, nullptr, GUIFIXTURE_RADIO);
  WIDGET_STRUCT_* plain = GUIFIXTUREMAKE("plain", 0, 0, 10, 10);
  EXPECT_TRUE(GUI_ISRADIOBOX(radio));
  EXPECT_FALSE(GUI_ISRADIOBOX(plain));
  EXPECT_FALSE(GUI_ISLISTBOX(radio));
  EXPECT_FALSE(GUI_ISTEXTBOX(plain));
  // The plain widget carries this same update procedure, so registering it turns an existing
  // widget into a text box without touching the widget.
  GUI_REGISTERTEXTBOXKIND(GUIFIXTUREUPDATE);
  EXPECT_TRUE(GUI_ISTEXTBOX(plain));
  // Clearing the registrations ends the recognition at once, though both widgets still have their
  // procedures.
  GUI_CLEARKINDS();
  EXPECT_FALSE(GUI_ISRADIOBOX(radio));
  EXPECT_FALSE(GUI_ISTEXTBOX(plain));
}

}  // namespace
