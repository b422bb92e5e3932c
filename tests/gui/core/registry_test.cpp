/*
 * Checks the widget list, the name lookup over it, and the parent and modal-root rules, by making
 * widgets and then comparing list order, globals and the fixture's logs. That state is global:
 * list head and tail, name cache, mutation serial, focus, pointer capture and modal stack, so a
 * loop that registers widgets for each case calls GUI_RESETFORTEST first. Widgets made by the
 * fixture end up with unique names, while one made with GUI_CREATEWIDGETBASE and added with
 * GUI_ADDGENERATEDWIDGET keeps a name already in use. The last test compares repeated searches
 * with a plain list walk written out beside it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/guitest.h"

namespace {

// Follows NEXT from the head, so a comparison with the result checks the order of the list as well
// as its names.
std::vector<std::string> listNames() {
  std::vector<std::string> names;
  for (WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT) names.push_back(GUIFIXTURENAME(w));
  return names;
}

class Registry : public GuiTest {};

TEST_F(Registry, UniqueNamesFoldCase) {
  struct Case {
    const char* what;
    std::vector<std::string> registered;
    std::vector<std::string> expected;
  };
  // The suffix counts up from _1 until the folded name is free. With ok and OK_1 registered, a new
  // OK finds OK taken, then OK_1 taken, and ends as OK_2. The part before the suffix keeps the
  // newcomer's own spelling, which is why the second ok becomes ok_1 and not OK_1.
  const Case cases[] = {
      {"second ok next to OK gets ok_1, a third ok_2", {"OK", "ok", "ok"}, {"OK", "ok_1", "ok_2"}},
      {"OK next to ok and OK_1 gets OK_2", {"ok", "OK_1", "OK"}, {"ok", "OK_1", "OK_2"}},
      {"an empty name next to an unnamed widget gets _1", {"", ""}, {"", "_1"}},
      {"a name taken only by its suffixed form stays as it is", {"a_1", "a"}, {"a_1", "a"}},
      {"the suffix counts past 9 without padding",
       {"b", "b", "b", "b", "b", "b", "b", "b", "b", "b", "b"},
       {"b", "b_1", "b_2", "b_3", "b_4", "b_5", "b_6", "b_7", "b_8", "b_9", "b_10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the names of the previous case would still be taken and would push the suffixes
    // up.
    GUI_RESETFORTEST();
    for (const std::string& n : c.registered) ASSERT_NE(GUIFIXTUREMAKE(n, 0, 0, 10, 10), nullptr);
    EXPECT_EQ(listNames(), c.expected);
  }
}

// Worked through for "ok": the bytes are 111 and 107, so 111 * 33 + 107 = 3770, and masking with
// 2047 leaves slot 1722. The byte 0xFF has to count as 255; read as a signed char it would be -1
// and give slot 2047.
TEST_F(Registry, CacheHashIsTimes33PlusByteIn11Bits) {
  struct Case {
    const char* name;
    uint64_t slot;
  };
  // h = (h * 33 + b) AND 2047, byte by byte.
  const Case cases[] = {
      {"", 0},
      {"A", 65},
      {"ok", (111 * 33 + 107) & 2047},
      {"\xff", 255},
      {"abc", (((97 * 33 + 98) & 2047) * 33 + 99) & 2047},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GUI_NAMECACHESLOT(c.name), c.slot);
  }
}

// Names of every length up to 40, of every byte, against the rule byte by
// byte.
TEST_F(Registry, CacheHashOfLongNamesIsTheRuleByteByByte) {
  std::string name;
  for (int length = 0; length <= 40; ++length) {
    for (int start = 0; start < 256; start += 17) {
      name.clear();
      // The step of 37 is odd, so within 40 bytes no value comes twice, and swapped or skipped
      // bytes change the name. The starts 0, 17 up to 255 give 16 names for each length, and bytes
      // above 127 occur at many positions.
      for (int k = 0; k < length; ++k) name.push_back(static_cast<char>((start + k * 37) & 255));
      uint64_t h = 0;
      // Masking after each byte gives the same slot as masking once at the end, because the low 11
      // bits of the result depend only on the low 11 bits of h. Code that takes several bytes at a
      // time must still agree with this.
      for (char c : name) h = (h * 33 + static_cast<unsigned char>(c)) & 2047;
      ASSERT_EQ(GUI_NAMECACHESLOT(name), h) << length << " bytes from " << start;
    }
  }
}

TEST_F(Registry, LookupCachesSpellingAndMisses) {
  WIDGET_STRUCT_* ok = GUIFIXTUREMAKE("OK", 0, 0, 10, 10);
  const uint64_t serial = GUI_REGISTRYMUTATIONSERIAL;
  EXPECT_EQ(GUI_FINDWIDGET("Ok"), ok);
  // The entry holds the spelling that was asked for, not the widget's own "OK". The slot depends
  // on case too: "Ok" hashes to 666 and "OK" to 634, so two spellings of one widget can have an
  // entry each.
  const GUINAMECACHEENTRY& slot = GUI_NAMECACHE[GUI_NAMECACHESLOT("Ok")];
  EXPECT_EQ(GUITEXT_VIEW(slot.NAME), "Ok");
  EXPECT_EQ(slot.WIDGET, ok);
  EXPECT_EQ(slot.SERIAL, serial);

  // A miss is cached: a widget slipped into the list behind the registry's
  // back is not seen until the registry changes.
  EXPECT_EQ(GUI_FINDWIDGET("cancel"), nullptr);
  // Renaming a registered widget does not retire cached answers, so the miss for "cancel" still
  // stands although the widget now has that name. Only when another widget is registered does the
  // serial move on, and the next lookup searches again.
  EXPECT_TRUE(GUI_SETWIDGETNAME(ok, "cancel"));
  EXPECT_EQ(GUI_FINDWIDGET("cancel"), nullptr);
  WIDGET_STRUCT_* other = GUIFIXTUREMAKE("other", 0, 0, 10, 10);
  EXPECT_NE(GUI_REGISTRYMUTATIONSERIAL, serial);
  EXPECT_EQ(GUI_FINDWIDGET("cancel"), ok);
  // A removal also walks again.
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(other));
  EXPECT_EQ(GUI_FINDWIDGET("other"), nullptr);
  EXPECT_EQ(GUI_FINDWIDGET("CANCEL"), ok);
}

TEST_F(Registry, ExactSpellingFirstMatchInListOrder) {
  WIDGET_STRUCT_* first = GUIFIXTUREMAKE("Helper", 0, 0, 10, 10);
  WIDGET_STRUCT_* gen1 = GUI_CREATEWIDGETBASE();
  WIDGET_STRUCT_* gen2 = GUI_CREATEWIDGETBASE();
  ASSERT_TRUE(GUI_SETWIDGETNAME(gen1, "gen"));
  ASSERT_TRUE(GUI_SETWIDGETNAME(gen2, "gen"));
  // GUI_ADDGENERATEDWIDGET does not make names unique, so both widgets stay "gen" and list order
  // alone decides which one a search returns.
  GUI_ADDGENERATEDWIDGET(gen1);
  GUI_ADDGENERATEDWIDGET(gen2);
  EXPECT_EQ(listNames(), (std::vector<std::string>{"Helper", "gen", "gen"}));
  EXPECT_EQ(GUI_FINDWIDGET("gen"), gen1);
  EXPECT_EQ(GUI_FINDWIDGET("HELPER"), first);
  // Removing by name takes the first folded match only.
  GUI_REMOVEWIDGET("GEN");
  EXPECT_EQ(GUI_FINDWIDGET("gen"), gen2);
}

TEST_F(Registry, AddIgnoresNoneAndRegisteredWidgets) {
  GUI_ADDWIDGET(nullptr);
  WIDGET_STRUCT_* a = GUIFIXTUREMAKE("a", 0, 0, 10, 10);
  // A repeated add must leave no trace. A new id would break a caller that keeps the old one to
  // recognise the widget, and a new serial would make the cached lookups stale for no reason.
  const int64_t id = a->REGISTRYID;
  const uint64_t serial = GUI_REGISTRYMUTATIONSERIAL;
  GUI_ADDWIDGET(a);
  GUI_ADDGENERATEDWIDGET(a);
  EXPECT_EQ(a->REGISTRYID, id);
  EXPECT_EQ(GUI_REGISTRYMUTATIONSERIAL, serial);
  EXPECT_EQ(listNames(), std::vector<std::string>{"a"});
  EXPECT_EQ(a->MOUSECURSORSTYLE, -1);
  EXPECT_EQ(WIDGET_LIST_TAIL, a);
}

TEST_F(Registry, IdAndSerialSkipZeroOnWrap) {
  // Both counters step before use: from UINT64_MAX - 1 the first add gives UINT64_MAX, and the
  // second, which would wrap to 0, gives 1.
  GUI_NEXTREGISTRYID = UINT64_MAX - 1;
  GUI_REGISTRYMUTATIONSERIAL = UINT64_MAX - 1;
  WIDGET_STRUCT_* a = GUIFIXTUREMAKE("a", 0, 0, 10, 10);
  // Read as a signed number this id is -1, and the widget is still recognised by it below. A test
  // for an id above 0 would therefore be wrong; 0 is the value that matches no widget here.
  EXPECT_EQ(static_cast<uint64_t>(a->REGISTRYID), UINT64_MAX);
  EXPECT_EQ(GUI_REGISTRYMUTATIONSERIAL, UINT64_MAX);
  WIDGET_STRUCT_* b = GUIFIXTUREMAKE("b", 0, 0, 10, 10);
  EXPECT_EQ(b->REGISTRYID, 1);
  EXPECT_EQ(GUI_REGISTRYMUTATIONSERIAL, 1u);
  EXPECT_TRUE(GUI_ISSAMEREGISTEREDWIDGET(a, a->REGISTRYID));
  EXPECT_TRUE(GUI_ISSAMEREGISTEREDWIDGET(b, 1));
  EXPECT_FALSE(GUI_ISSAMEREGISTEREDWIDGET(b, 0));
  EXPECT_FALSE(GUI_ISSAMEREGISTEREDWIDGET(nullptr, 1));
}

TEST_F(Registry, RemovingAWindowGoesDepthFirstAndClearsEveryReference) {
  // The tree is window over panelA and panelB, panelA over a1 and a2, a1 over a11, and panelB over
  // b1. Since b1 is made between a1 and a2, a removal in plain list order would log another
  // sequence than the depth-first one expected below.
  WIDGET_STRUCT_* window = GUIFIXTUREMAKE("window", 0, 0, 400, 300, nullptr, GUIFIXTURE_WINDOW);
  WIDGET_STRUCT_* panelA = GUIFIXTUREMAKE("panelA", 0, 0, 100, 100, window);
  WIDGET_STRUCT_* panelB = GUIFIXTUREMAKE("panelB", 0, 0, 100, 100, window);
  WIDGET_STRUCT_* a1 = GUIFIXTUREMAKE("a1", 0, 0, 10, 10, panelA, GUIFIXTURE_BUTTON);
  WIDGET_STRUCT_* b1 = GUIFIXTUREMAKE("b1", 0, 0, 10, 10, panelB);
  WIDGET_STRUCT_* a2 = GUIFIXTUREMAKE("a2", 0, 0, 10, 10, panelA);
  WIDGET_STRUCT_* a11 = GUIFIXTUREMAKE("a11", 0, 0, 10, 10, a1);
  WIDGET_STRUCT_* outside = GUIFIXTUREMAKE("outside", 0, 0, 10, 10);
  WIDGET_STRUCT_* outsideRoot = GUIFIXTUREMAKE("outsideRoot", 0, 0, 10, 10);
  (void)b1;
  (void)a2;
  // The references point at several levels of the tree: a11, a1, panelB and the window itself.
  // Clearing only those to the window would leave pointers to destroyed children. outsideRoot goes
  // on the modal stack below panelB, so it has to become the current root again once panelB is
  // gone.
  ASSERT_TRUE(GUI_SETMNEMONICTARGET(outside, a11));
  ASSERT_TRUE(GUI_TRYSETMODALROOT(outsideRoot));
  ASSERT_TRUE(GUI_TRYSETMODALROOT(panelB));
  GUI_SETFOCUS(a1);
  WIDGET_POINTER_CAPTURE = a11;
  WIDGET_LAST_POINTER_TARGET = panelB;
  WIDGET_PENDING_FRONT = window;
  EXPECT_EQ(GUI_COUNTWIDGETSINTREE(window), 7);

  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(window));
  // A widget is destroyed after its last child, and siblings go in list order, so no destroy
  // handler runs for a widget whose parent is already gone.
  EXPECT_EQ(GUIFIXTURELOG::DESTROYS,
            (std::vector<std::string>{"a11", "a1", "a2", "panelA", "b1", "panelB", "window"}));
  EXPECT_EQ(listNames(), (std::vector<std::string>{"outside", "outsideRoot"}));
  EXPECT_EQ(WIDGET_LIST_TAIL, outsideRoot);
  EXPECT_EQ(WIDGET_FOCUS, nullptr);
  EXPECT_EQ(WIDGET_POINTER_CAPTURE, nullptr);
  EXPECT_EQ(WIDGET_LAST_POINTER_TARGET, nullptr);
  EXPECT_EQ(WIDGET_PENDING_FRONT, nullptr);
  EXPECT_EQ(WIDGET_MODAL_ROOT_STACK_COUNT, 1);
  EXPECT_EQ(WIDGET_MODAL_ROOT, outsideRoot);
  EXPECT_EQ(outside->MNEMONICTARGET, nullptr);
  EXPECT_FALSE(GUI_REMOVEWIDGETPTR(nullptr));
}

TEST_F(Registry, RemovalSurvivesACycleWrittenIntoParents) {
  WIDGET_STRUCT_* a = GUIFIXTUREMAKE("a", 0, 0, 10, 10);
  WIDGET_STRUCT_* b = GUIFIXTUREMAKE("b", 0, 0, 10, 10, a);
  a->PARENT = b;  // written directly: GUI_SETPARENT refuses this
  // With a and b each the parent of the other, a descent into children without a guard would never
  // end. Each must be destroyed once: b as a child of a, then a itself, though a now counts as a
  // child of b.
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(a));
  EXPECT_EQ(WIDGET_LIST_HEAD, nullptr);
  EXPECT_EQ(GUIFIXTURELOG::DESTROYS, (std::vector<std::string>{"b", "a"}));
}

// A chain of n widgets, each the child of the one before.
std::vector<WIDGET_STRUCT_*> chain(int64_t n) {
  // The front is the root and the back has n - 1 ancestors, so a caller that wants k ancestors
  // above the last widget asks for k + 1.
  std::vector<WIDGET_STRUCT_*> c;
  for (int64_t i = 0; i < n; ++i)
    c.push_back(GUIFIXTUREMAKE("c" + std::to_string(i), 0, 0, 10, 10, i ? c.back() : nullptr));
  return c;
}

TEST_F(Registry, SetParentRefusesCyclesAndTooDeepChains) {
  WIDGET_STRUCT_* a = GUIFIXTUREMAKE("a", 0, 0, 10, 10);
  WIDGET_STRUCT_* b = GUIFIXTUREMAKE("b", 0, 0, 10, 10, a);
  WIDGET_STRUCT_* c = GUIFIXTUREMAKE("c", 0, 0, 10, 10, b);
  // c already lies under a by way of b, so this would close a loop. The refusal shows only in
  // PARENT, which keeps its old value.
  GUI_SETPARENT(a, c);
  EXPECT_EQ(a->PARENT, nullptr);
  GUI_SETPARENT(a, a);
  EXPECT_EQ(a->PARENT, nullptr);
  // Moving c from b up to a is allowed: a is already an ancestor of c, and no loop arises.
  GUI_SETPARENT(c, a);
  EXPECT_EQ(c->PARENT, a);
  GUI_SETPARENT(c, nullptr);
  EXPECT_EQ(c->PARENT, nullptr);

  struct Case {
    const char* what;
    int64_t ancestorsOfParent;
    bool admitted;
  };
  const Case cases[] = {
      {"a parent with 62 ancestors", 62, true},
      {"a parent with 63 ancestors", 63, true},
      {"a parent with 64 ancestors", 64, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GUI_RESETFORTEST();
    // The limit counts the ancestors of the new parent. The third case asks for 65 links, which
    // can just be built: the last link's parent has 63 ancestors. One more child under that last
    // link is refused.
    std::vector<WIDGET_STRUCT_*> links = chain(k.ancestorsOfParent + 1);
    WIDGET_STRUCT_* child = GUIFIXTUREMAKE("child", 0, 0, 10, 10);
    GUI_SETPARENT(child, links.back());
    EXPECT_EQ(child->PARENT == links.back(), k.admitted);
  }
}

TEST_F(Registry, WithinTreeStopsAfter64Widgets) {
  struct Case {
    const char* what;
    int64_t rootIndex;  // ancestors between widget and root
    bool within;
  };
  const Case cases[] = {
      {"root 62 steps up", 62, true},
      {"root 63 steps up, the 64th widget walked", 63, true},
      {"root 64 steps up, beyond the walk", 64, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GUI_RESETFORTEST();
    // The walk counts the starting widget, so a root 63 steps up is the 64th and last one looked
    // at. GUI_SETPARENT admits one level more: a widget with 64 ancestors can exist, and from it
    // these walks do not reach the root.
    std::vector<WIDGET_STRUCT_*> links = chain(k.rootIndex + 1);
    EXPECT_EQ(GUI_ISWITHINTREE(links.back(), links.front()), k.within);
    EXPECT_EQ(GUI_ISWIDGETWITHINTREE(links.back(), links.front()), k.within);
    links.front()->ISWINDOW = -1;
    // Past the limit both searches answer nullptr, not the furthest widget they reached.
    EXPECT_EQ(GUI_FINDOWNINGWINDOW(links.back()), k.within ? links.front() : nullptr);
    EXPECT_EQ(GUI_FINDSTACKROOT(links.back()), k.within ? links.front() : nullptr);
  }
}

TEST_F(Registry, ModalRootStack) {
  WIDGET_STRUCT_* outside = GUIFIXTUREMAKE("outside", 0, 0, 10, 10);
  WIDGET_STRUCT_* first = GUIFIXTUREMAKE("first", 0, 0, 10, 10);
  WIDGET_STRUCT_* dialog = GUIFIXTUREMAKE("dialog", 0, 0, 10, 10, nullptr, GUIFIXTURE_WINDOW);
  WIDGET_STRUCT_* inner = GUIFIXTUREMAKE("inner", 0, 0, 10, 10, dialog);
  ASSERT_TRUE(GUI_TRYSETMODALROOT(first));
  ASSERT_TRUE(GUI_TRYSETMODALROOT(inner));
  // first is already on the stack, so the call succeeds without a second entry and without moving
  // it to the top: the count stays 2 and inner stays current.
  EXPECT_TRUE(GUI_TRYSETMODALROOT(first));
  EXPECT_EQ(WIDGET_MODAL_ROOT_STACK_COUNT, 2);
  EXPECT_EQ(WIDGET_MODAL_ROOT, inner);

  // Hiding the dialog drops the root inside it, and the previous root's
  // application cancels input outside it.
  GUIFIXTURECLEARLOGS();
  EXPECT_TRUE(GUI_SETVISIBLE(dialog, 0));
  EXPECT_EQ(WIDGET_MODAL_ROOT_STACK_COUNT, 1);
  EXPECT_EQ(WIDGET_MODAL_ROOT, first);
  // The first three names come from making first the root again, which cancels the widgets outside
  // it in list order. The last two are the tree of the hidden dialog, so dialog and inner appear
  // twice.
  EXPECT_EQ(GUIFIXTURELOG::CANCELS, (std::vector<std::string>{"outside", "dialog", "inner", "dialog", "inner"}));
  EXPECT_TRUE(GUI_ISMODALOPEN());

  // Capacity: 64 distinct roots, the 65th refused with the stack unchanged.
  GUI_CLEARMODALROOT(nullptr);
  // Clearing with nullptr empties the stack instead of taking one root off it; first was still
  // there.
  EXPECT_FALSE(GUI_ISMODALOPEN());
  std::vector<WIDGET_STRUCT_*> roots;
  for (int i = 0; i < 65; ++i) roots.push_back(GUIFIXTUREMAKE("root" + std::to_string(i), 0, 0, 1, 1));
  for (int i = 0; i < 64; ++i) ASSERT_TRUE(GUI_TRYSETMODALROOT(roots[i]));
  EXPECT_FALSE(GUI_TRYSETMODALROOT(roots[64]));
  EXPECT_EQ(WIDGET_MODAL_ROOT_STACK_COUNT, 64);
  EXPECT_EQ(WIDGET_MODAL_ROOT, roots[63]);
  // Removing one in the middle keeps the newest; removing the newest falls back.
  GUI_CLEARMODALROOT(roots[10]);
  EXPECT_EQ(WIDGET_MODAL_ROOT_STACK_COUNT, 63);
  // The roots above the removed one move down a place: index 10 now holds roots[11], and the last
  // slot, 63, is set to nullptr so that it keeps no old pointer.
  EXPECT_EQ(WIDGET_MODAL_ROOT_STACK[10], roots[11]);
  EXPECT_EQ(WIDGET_MODAL_ROOT_STACK[63], nullptr);
  GUI_CLEARMODALROOT(roots[63]);
  EXPECT_EQ(WIDGET_MODAL_ROOT, roots[62]);
  // A widget that was not registered is refused as a modal root. It is not in the list either, so
  // the test has to release it itself.
  WIDGET_STRUCT_* unregistered = GUI_CREATEWIDGETBASE();
  EXPECT_FALSE(GUI_TRYSETMODALROOT(unregistered));
  GUI_RELEASE(unregistered);
  (void)outside;
}

TEST_F(Registry, OwnFlagsAndByNameHelpers) {
  WIDGET_STRUCT_* panel = GUIFIXTUREMAKE("panel", 0, 0, 100, 100);
  WIDGET_STRUCT_* field = GUIFIXTUREMAKE("field", 0, 0, 10, 10, panel, GUIFIXTURE_TEXTFIELD);
  GUI_RESOLVELAYOUT();
  GUI_SETFOCUS(field);
  WIDGET_POINTER_CAPTURE = field;

  // The same value again cancels nothing.
  GUIFIXTURECLEARLOGS();
  EXPECT_TRUE(GUI_SETVISIBLE(panel, -1));
  EXPECT_TRUE(GUIFIXTURELOG::CANCELS.empty());
  EXPECT_EQ(WIDGET_FOCUS, field);

  // Hiding a widget outside the focused one's tree keeps the focus; hiding
  // the focused one's tree takes it away.
  WIDGET_STRUCT_* other = GUIFIXTUREMAKE("other", 0, 0, 10, 10);
  EXPECT_TRUE(GUI_SETVISIBLE(other, 0));
  EXPECT_EQ(WIDGET_FOCUS, field);
  EXPECT_TRUE(GUI_SETVISIBLE(panel, 0));
  EXPECT_EQ(WIDGET_FOCUS, nullptr);
  EXPECT_TRUE(GUI_SETVISIBLE(panel, -1));
  GUI_RESOLVELAYOUT();
  GUI_SETFOCUS(field);
  ASSERT_EQ(WIDGET_FOCUS, field);
  WIDGET_POINTER_CAPTURE = field;
  GUIFIXTURECLEARLOGS();

  // SETWIDGETACTIVE leaves the focus alone until the next pass.
  SETWIDGETACTIVE("panel", 0);
  EXPECT_EQ(panel->VISIBLE, 0);
  EXPECT_EQ(panel->ENABLED, 0);
  EXPECT_EQ(WIDGET_FOCUS, field);
  EXPECT_TRUE(GUIFIXTURELOG::CANCELS.empty());
  // The frame is the pass that catches up: field loses the focus because its parent is hidden and
  // disabled.
  GUIFIXTUREFRAME();
  EXPECT_EQ(WIDGET_FOCUS, nullptr);
  SETWIDGETACTIVE("panel", -1);
  SETWIDGETENABLED("PANEL", 0);
  // SETWIDGETACTIVE set both flags back to -1, and SETWIDGETENABLED then cleared only ENABLED. It
  // found the widget as "PANEL", so these helpers fold case; the unknown name below is ignored.
  EXPECT_EQ(panel->VISIBLE, -1);
  EXPECT_EQ(panel->ENABLED, 0);
  SETWIDGETACTIVE("nobody", 0);

  // GUI_SETENABLED (false) cancels input every time.
  GUIFIXTURECLEARLOGS();
  WIDGET_POINTER_CAPTURE = field;
  EXPECT_TRUE(GUI_SETENABLED(panel, 0));
  EXPECT_TRUE(GUI_SETENABLED(panel, 0));
  // Disabling the panel logs the panel and its child. The second call changes no flag yet logs
  // both again, unlike GUI_SETVISIBLE with an unchanged value.
  EXPECT_EQ(GUIFIXTURELOG::CANCELS, (std::vector<std::string>{"panel", "field", "panel", "field"}));
  EXPECT_EQ(WIDGET_POINTER_CAPTURE, nullptr);
  // 5 is stored as -1, so code that compares the flag with -1 sees an enabled widget.
  EXPECT_TRUE(GUI_SETENABLED(panel, 5));
  EXPECT_EQ(panel->ENABLED, -1);

  WIDGET_STRUCT_* loose = GUI_CREATEWIDGETBASE();
  EXPECT_FALSE(GUI_SETVISIBLE(loose, 0));
  EXPECT_FALSE(GUI_SETENABLED(loose, 0));
  // For an unregistered widget the getters answer false although its VISIBLE flag is still -1, so
  // false does not prove that the widget was hidden.
  EXPECT_FALSE(GUI_GETVISIBLE(loose));
  EXPECT_FALSE(GUI_GETENABLED(loose));
  EXPECT_EQ(loose->VISIBLE, -1);
  GUI_RELEASE(loose);
}

TEST_F(Registry, CreateFailsCleanlyAtEveryAllocation) {
  // The fixture kind takes three allocations: the record, its data and its name.
  for (int64_t allowed = 0; allowed < 3; ++allowed) {
    SCOPED_TRACE(allowed);
    // The guard lets the given number of allocations through and fails the next, so 0, 1 and 2
    // stop the creation at the record, the data and the name. In each case nothing may have
    // reached the list.
    GUIFAILGUARD guard(allowed);
    EXPECT_EQ(GUIFIXTUREMAKE("w", 0, 0, 10, 10), nullptr);
    EXPECT_EQ(WIDGET_LIST_HEAD, nullptr);
  }
  GUIFAILGUARD guard(3);
  EXPECT_NE(GUIFIXTUREMAKE("w", 0, 0, 10, 10), nullptr);
  // The count ties the loop above to the fixture: if creation took a fourth allocation, the loop
  // would no longer cover every point of failure.
  EXPECT_EQ(GUIFAILGUARD::ALLOCATIONS, 3);
}

TEST_F(Registry, ALookupWhoseNameCannotBeCachedStillAnswers) {
  WIDGET_STRUCT_* a = GUIFIXTUREMAKE("alpha", 0, 0, 10, 10);
  {
    // No allocation succeeds here, so the spelling cannot be stored. Both answers, the hit and the
    // miss, have to come from the search itself.
    GUIFAILGUARD guard(0);
    EXPECT_EQ(GUI_FINDWIDGET("alpha"), a);
    EXPECT_EQ(GUI_FINDWIDGET("beta"), nullptr);
  }
  const GUINAMECACHEENTRY& slot = GUI_NAMECACHE[GUI_NAMECACHESLOT("beta")];
  // An entry counts as current when its serial equals the registry's. This one must not, because
  // the name it should answer for was never stored.
  EXPECT_NE(slot.SERIAL, GUI_REGISTRYMUTATIONSERIAL);
  WIDGET_STRUCT_* b = GUI_CREATEWIDGETBASE();
  ASSERT_TRUE(GUI_SETWIDGETNAME(b, "beta"));
  GUI_ADDGENERATEDWIDGET(b);
  EXPECT_EQ(GUI_FINDWIDGET("beta"), b);
}

TEST_F(Registry, AWidgetWhoseUniqueNameCannotBeStoredStaysUnregistered) {
  GUIFIXTUREMAKE("ok", 0, 0, 10, 10);
  WIDGET_STRUCT_* second = GUI_CREATEWIDGETBASE();
  ASSERT_TRUE(GUI_SETWIDGETNAME(second, "ok"));
  {
    GUIFAILGUARD guard(0);
    GUI_ADDWIDGET(second);
  }
  // The widget needs the name ok_1, and there is no memory for it. The add then gives up as a
  // whole: the widget neither enters the list under a duplicate name nor loses its old one, so the
  // same call works once memory is back.
  EXPECT_FALSE(GUI_ISWIDGETREGISTERED(second));
  EXPECT_EQ(GUITEXT_VIEW(second->NAME), "ok");
  GUI_ADDWIDGET(second);
  EXPECT_EQ(GUITEXT_VIEW(second->NAME), "ok_1");
}

TEST_F(Registry, ACopySharesDataAndOwnsItsTexts) {
  WIDGET_STRUCT_* a = GUIFIXTUREMAKE("label", 3, 4, 10, 10);
  WIDGET_STRUCT_ copy;
  ASSERT_TRUE(GUI_COPYWIDGET(*a, copy));
  EXPECT_EQ(copy.DATA, a->DATA);
  EXPECT_EQ(copy.X, 3);
  // DATA is one pointer shared by both, while NAME has bytes of its own. Releasing the copy frees
  // its texts and must leave the original readable, which the last line checks.
  EXPECT_NE(copy.NAME.BYTES, a->NAME.BYTES);
  EXPECT_EQ(GUITEXT_VIEW(copy.NAME), "label");
  GUI_RELEASEWIDGETCOPY(copy);
  EXPECT_EQ(GUITEXT_VIEW(a->NAME), "label");
}

TEST_F(Registry, ResetForTestKeepsCountersAndRemovesEverything) {
  GUIFIXTUREMAKE("a", 0, 0, 10, 10);
  GUIFIXTUREMAKE("b", 0, 0, 10, 10);
  const uint64_t id = GUI_NEXTREGISTRYID;
  GUI_RESETFORTEST();
  EXPECT_EQ(WIDGET_LIST_HEAD, nullptr);
  EXPECT_EQ(WIDGET_LIST_TAIL, nullptr);
  EXPECT_EQ(GUIFIXTURELOG::DESTROYS.size(), 2u);
  // Ids go on counting across a reset, so an id kept from before it does not match a widget made
  // afterwards.
  EXPECT_EQ(GUI_NEXTREGISTRYID, id);
  EXPECT_NE(GUI_REGISTRYMUTATIONSERIAL, 0u);
}

}  // namespace

namespace {

// The list walk of a search, written out: the first widget whose name equals
// the given one with the letters A to Z folded.
WIDGET_STRUCT_* registryWalkFor(std::string_view name) {
  // Adding 32 turns A (65) into a (97). Other bytes, those above 127 included, are compared as
  // they are.
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT) {
    const std::string_view own = GUITEXT_VIEW(w->NAME);
    // Equal length comes first because the loop below indexes name by the length of own. It also
    // keeps a prefix such as "row_" from matching "Row_1_Label".
    if (own.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < own.size() && same; ++i) same = fold(own[i]) == fold(name[i]);
    if (same) return w;
  }
  return nullptr;
}

}  // namespace

// Searching the same list many times (which builds the search table) finds
// what the walk finds, after every kind of change to the list: registration,
// removal, namesakes added without the unique rename (the first in list
// order wins), a window brought to the front, and a registered widget
// renamed.
TEST_F(Registry, RepeatedSearchesFindWhatTheWalkFinds) {
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) names.push_back("Row_" + std::to_string(i) + (i % 3 ? "_Label" : "_fill"));
  for (const std::string& n : names) ASSERT_NE(GUIFIXTUREMAKE(n, 0, 0, 10, 10), nullptr);
  std::vector<std::string> asked = names;
  for (const std::string& n : names) {
    std::string upper = n;
    for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    asked.push_back(upper);
  }
  for (const char* n : {"", "row_", "Row_1_Label_", "nothing", "row_299_label", "ROW_0_FILL"}) asked.emplace_back(n);
  const auto expectAll = [&](const char* when) {
    SCOPED_TRACE(when);
    // The first call asks 606 names: 300 as registered, 300 in capitals and 6 more. Three rounds
    // make 1818 searches of one unchanged list, so answers from before and after the table is
    // built are both compared with the walk.
    for (int round = 0; round < 3; ++round)
      for (const std::string& n : asked) ASSERT_EQ(GUI_FINDWIDGETUNCACHED(n), registryWalkFor(n)) << n;
  };
  expectAll("registered");
  // A namesake placed behind the first, then one removed from the front.
  WIDGET_STRUCT_* namesake = GUI_CREATEWIDGETBASE();
  ASSERT_TRUE(GUI_SETWIDGETNAME(namesake, "ROW_5_LABEL"));
  GUI_ADDGENERATEDWIDGET(namesake);
  expectAll("namesake behind");
  // This removes the widget that was registered first, so the namesake behind it has to take over
  // the name.
  ASSERT_TRUE(GUI_REMOVEWIDGETPTR(registryWalkFor("row_5_label")));
  EXPECT_EQ(registryWalkFor("row_5_label"), namesake);
  expectAll("first removed");
  // A widget brought to the front moves to the list's end, behind a
  // namesake that was behind it.
  WIDGET_STRUCT_* first = registryWalkFor("row_7_label");
  WIDGET_STRUCT_* window = GUI_CREATEWIDGETBASE();
  ASSERT_TRUE(GUI_SETWIDGETNAME(window, "row_7_label"));
  GUI_ADDGENERATEDWIDGET(window);
  expectAll("second namesake at the back");
  // Nothing is added or removed here; only the order changes. The table still has to follow, since
  // the first match for this name is now the other widget.
  GUI_BRINGTOFRONT(first);
  ASSERT_EQ(registryWalkFor("ROW_7_LABEL"), window);
  expectAll("brought to the front");
  // A registered widget renamed in place.
  ASSERT_TRUE(GUI_SETWIDGETNAME(registryWalkFor("row_9_fill"), "renamed"));
  // The old name stays in the asked list, so the searches must also stop finding "Row_9_fill".
  asked.emplace_back("renamed");
  expectAll("renamed");
}
