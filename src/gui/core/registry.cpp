// The widget registry: records, registration under unique names, the name
// cache, removal of whole subtrees, the tree queries, the own visible and
// enabled flags, the modal-root stack, and the start and reset of the library.
#include <cstring>
#include <string>

#include "gui/core/anchors.h"
#include "gui/core/cursor.h"
#include "gui/core/damage.h"
#include "gui/core/focus.h"
#include "gui/core/navigation.h"
#include "gui/core/responsivewindows.h"
#include "gui/core/themes.h"
#include "gui/core/update.h"
#include "gui/core/widget.h"
#include "platform/clipboard.h"
#include "platform/display.h"
#include "platform/responsive.h"

WIDGET_STRUCT_* WIDGET_LIST_HEAD = nullptr;
WIDGET_STRUCT_* WIDGET_LIST_TAIL = nullptr;
uint64_t GUI_NEXTREGISTRYID = 0;
uint64_t GUI_REGISTRYMUTATIONSERIAL = 0;
GUINAMECACHEENTRY GUI_NAMECACHE[GUI_NAMECACHESLOTS];
WIDGET_STRUCT_* WIDGET_MODAL_ROOT_STACK[GUI_MODALROOTCAPACITY];
int64_t WIDGET_MODAL_ROOT_STACK_COUNT = 0;
WIDGET_STRUCT_* WIDGET_MODAL_ROOT = nullptr;
WIDGET_STRUCT_* WIDGET_FOCUS = nullptr;
WIDGET_STRUCT_* WIDGET_POINTER_CAPTURE = nullptr;
WIDGET_STRUCT_* WIDGET_LAST_POINTER_TARGET = nullptr;
WIDGET_STRUCT_* WIDGET_PENDING_FRONT = nullptr;
int64_t GUI_UPDATEINPROGRESS = 0;

// Names compare with the letters A to Z folded; other bytes compare as they
// are, whatever the locale, so that a lookup never depends on the host.
static unsigned char foldByte(unsigned char b) { return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b + 32) : b; }

static bool namesEqualFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (foldByte(static_cast<unsigned char>(a[i])) != foldByte(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

static int64_t truth(int64_t v) { return v ? -1 : 0; }

// The list search through a table of the registered widgets keyed by their
// names with letters folded, holding the first widget of each folded name in
// list order: what the walk from the head finds. A frame looks up hundreds of
// names, and those the name cache has lost to a namesake of their slot would
// each walk the whole list. The table is built once the list has stayed the
// same for a few searches (a screen being built changes it between most of
// them), and is dropped by any registration, removal, renaming or reordering;
// a list longer than it has room for is walked.
namespace {
constexpr uint64_t NAMEINDEXSLOTS = 8192;  // a power of two
constexpr uint64_t NAMEINDEXLIMIT = NAMEINDEXSLOTS / 2;
constexpr int64_t NAMEINDEXAFTER = 8;  // searches at one serial before the table is built
WIDGET_STRUCT_* nameIndex[NAMEINDEXSLOTS];
uint64_t nameIndexSerial = 0;  // the serial the table was built at; 0: no table
uint64_t nameSearchSerial = 0;  // the serial the searches below were counted at
int64_t nameSearches = 0;

uint64_t foldedHash(std::string_view name) {
  uint64_t h = 14695981039346656037ull;
  for (char c : name) h = (h ^ foldByte(static_cast<unsigned char>(c))) * 1099511628211ull;
  return h ^ (h >> 29);
}

// False, with no table, when the list is longer than the table takes.
bool buildNameIndex() {
  std::memset(nameIndex, 0, sizeof nameIndex);
  uint64_t count = 0;
  for (WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT) {
    if (++count > NAMEINDEXLIMIT) return false;
    const std::string_view name = GUITEXT_VIEW(w->NAME);
    uint64_t s = foldedHash(name) & (NAMEINDEXSLOTS - 1);
    bool taken = false;
    while (nameIndex[s] && !taken) {
      taken = namesEqualFolded(GUITEXT_VIEW(nameIndex[s]->NAME), name);
      s = (s + 1) & (NAMEINDEXSLOTS - 1);
    }
    if (!taken) nameIndex[s] = w;
  }
  nameIndexSerial = GUI_REGISTRYMUTATIONSERIAL;
  return true;
}

// Whether the table answers this search (built now if it is time to).
bool nameIndexReady() {
  if (nameIndexSerial != 0 && nameIndexSerial == GUI_REGISTRYMUTATIONSERIAL) return true;
  nameIndexSerial = 0;
  if (nameSearchSerial != GUI_REGISTRYMUTATIONSERIAL) {
    nameSearchSerial = GUI_REGISTRYMUTATIONSERIAL;
    nameSearches = 0;
  }
  if (++nameSearches != NAMEINDEXAFTER) return false;
  return buildNameIndex();
}
}  // namespace

void GUI_FORGETNAMEINDEX() {
  nameIndexSerial = 0;
  nameSearchSerial = 0;
  nameSearches = 0;
}

// The registry-wide state of an empty, running library; the serial, the id
// counter, the layout generation and the viewport are left to the caller.
static void forgetRegistryState() {
  GUI_FORGETNAMEINDEX();
  WIDGET_LIST_HEAD = nullptr;
  WIDGET_LIST_TAIL = nullptr;
  GUI_RESETMODALROOTSTACK();
  WIDGET_POINTER_CAPTURE = nullptr;
  WIDGET_LAST_POINTER_TARGET = nullptr;
  GUI_LASTUPDATECURSORTARGET = nullptr;
  GUI_INVALIDATEPOINTERDETAILSSNAPSHOT();
  WIDGET_FOCUS = nullptr;
  WIDGET_PENDING_FRONT = nullptr;
  GUI_UPDATEINPROGRESS = 0;
  GUI_PREVIOUSMOUSEBUTTONS = 0;
  GUI_KEYBOARDFOCUSVISIBLE = 0;
  GUI_DRAWNFOCUS = nullptr;
  GUI_DRAWNFOCUSID = 0;
  GUI_DRAWNNEWESTID = 0;
  GUI_RESPONSIVEPANY = 0;
  GUI_PREPAREDVIEWPORTVALID = 0;
  GUI_PREPAREDVIEWPORTCHANGED = 0;
}

void GUI_INIT() {
  CLIPBOARD_INITIALIZE();
  BACKEND_SETRESPONSIVEDISPLAY(true);
  GUI_SETRESPONSIVEWINDOWS(true);
  BACKEND_CLEARSOFTKEYBOARDREGIONS();
  GUI_INVALIDATESOFTKEYBOARDREGIONS();
  GUI_RESETDAMAGE();
  GUI_RESETCURSORSTATE();
  GUI_ADVANCEREGISTRYSERIAL();
  GUI_INPUTROUTEHANDLER = nullptr;
  GUI_INPUTROUTECONTEXT = 0;
  forgetRegistryState();
  GUI_LAYOUTGENERATION = 0;
  GUI_NEXTREGISTRYID = 0;
  int64_t w = 0, h = 0;
  BACKEND_GETSIZE(&w, &h);
  GUI_VIEWPORTWIDTH = w < 1 ? 1 : w;
  GUI_VIEWPORTHEIGHT = h < 1 ? 1 : h;
}

void GUI_RESETFORTEST() {
  GUI_INVALIDATESOFTKEYBOARDREGIONS();
  GUI_RESETDAMAGE();
  GUI_RESETCURSORSTATE();
  GUI_NAVIGATIONRESET();
  GUI_INVALIDATEALL();
  GUI_INPUTROUTEHANDLER = nullptr;
  GUI_INPUTROUTECONTEXT = 0;
  GUI_SETTEXTTRANSFORMHANDLER(nullptr);
  while (WIDGET_LIST_HEAD) GUI_DELETEWIDGETTREE(WIDGET_LIST_HEAD);
  forgetRegistryState();
  GUI_SETFOCUS(nullptr);
}

WIDGET_STRUCT_* GUI_CREATEWIDGETBASE() {
  auto* w = static_cast<WIDGET_STRUCT_*>(GUI_ALLOCATE(sizeof(WIDGET_STRUCT_)));
  if (!w) return nullptr;
  w->VISIBLE = -1;
  w->ENABLED = -1;
  return w;
}

WIDGET_STRUCT_* GUI_CREATENAMEDWIDGET(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height) {
  WIDGET_STRUCT_* w = GUI_CREATEWIDGETBASE();
  if (!w) return nullptr;
  if (!GUI_SETWIDGETNAME(w, name)) {
    GUI_RELEASE(w);
    return nullptr;
  }
  w->X = x;
  w->Y = y;
  w->WIDTH = width;
  w->HEIGHT = height;
  return w;
}

void GUI_FREEUNREGISTEREDWIDGET(WIDGET_STRUCT_* w) {
  if (!w) return;
  GUITEXT_RELEASE(w->NAME);
  GUITEXT_RELEASE(w->SHORTCUTKEY);
  GUITEXT_RELEASE(w->RETAINEDOBSERVATION);
  GUI_RELEASE(w);
}

bool GUI_COPYWIDGET(const WIDGET_STRUCT_& from, WIDGET_STRUCT_& to) {
  WIDGET_STRUCT_ copy;
  std::memcpy(static_cast<void*>(&copy), &from, sizeof copy);
  copy.NAME = GUITEXT{};
  copy.SHORTCUTKEY = GUITEXT{};
  copy.RETAINEDOBSERVATION = GUITEXT{};
  if (!GUITEXT_ASSIGN(copy.NAME, GUITEXT_VIEW(from.NAME)) ||
      !GUITEXT_ASSIGN(copy.SHORTCUTKEY, GUITEXT_VIEW(from.SHORTCUTKEY)) ||
      !GUITEXT_ASSIGN(copy.RETAINEDOBSERVATION, GUITEXT_VIEW(from.RETAINEDOBSERVATION))) {
    GUI_RELEASEWIDGETCOPY(copy);
    return false;
  }
  std::memcpy(static_cast<void*>(&to), &copy, sizeof copy);
  return true;
}

void GUI_RELEASEWIDGETCOPY(WIDGET_STRUCT_& copy) {
  GUITEXT_RELEASE(copy.NAME);
  GUITEXT_RELEASE(copy.SHORTCUTKEY);
  GUITEXT_RELEASE(copy.RETAINEDOBSERVATION);
}

bool GUI_SETWIDGETNAME(WIDGET_STRUCT_* w, std::string_view name) {
  if (!w) return false;
  GUI_FORGETNAMEINDEX();
  return GUITEXT_ASSIGN(w->NAME, name);
}

void GUI_ADVANCEREGISTRYSERIAL() {
  GUI_INVALIDATEPOINTERDETAILSSNAPSHOT();
  GUI_REGISTRYMUTATIONSERIAL += 1;
  if (GUI_REGISTRYMUTATIONSERIAL == 0) GUI_REGISTRYMUTATIONSERIAL = 1;
}

bool GUI_ISNAMETAKEN(std::string_view name) {
  for (WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT)
    if (namesEqualFolded(GUITEXT_VIEW(w->NAME), name)) return true;
  return false;
}

void GUI_ADDWIDGET(WIDGET_STRUCT_* w) {
  if (!w || GUI_ISWIDGETREGISTERED(w)) return;
  const std::string_view base = GUITEXT_VIEW(w->NAME);
  if (GUI_ISNAMETAKEN(base)) {
    std::string unique;
    for (uint64_t n = 1;; ++n) {
      unique.assign(base);
      unique += '_';
      unique += std::to_string(n);
      if (!GUI_ISNAMETAKEN(unique)) break;
    }
    // A widget whose unique name cannot be stored stays unregistered: listed
    // under a taken name it would shadow or be shadowed by the other one.
    if (!GUITEXT_ASSIGN(w->NAME, unique)) return;
  }
  GUI_APPENDWIDGET(w);
  GUI_NAVIGATIONATTACH(w);
}

void GUI_ADDGENERATEDWIDGET(WIDGET_STRUCT_* w) { GUI_APPENDWIDGET(w); }

void GUI_APPENDWIDGET(WIDGET_STRUCT_* w) {
  if (!w || GUI_ISWIDGETREGISTERED(w)) return;
  w->MOUSECURSORSTYLE = GUI_CURSORINHERIT;
  if (w->VISIBLE) GUI_INVALIDATEALL();
  GUI_ADVANCEREGISTRYSERIAL();
  GUI_NEXTREGISTRYID += 1;
  if (GUI_NEXTREGISTRYID == 0) GUI_NEXTREGISTRYID = 1;
  w->REGISTRYID = static_cast<int64_t>(GUI_NEXTREGISTRYID);
  w->NEXT = nullptr;
  if (WIDGET_LIST_TAIL)
    WIDGET_LIST_TAIL->NEXT = w;
  else
    WIDGET_LIST_HEAD = w;
  WIDGET_LIST_TAIL = w;
}

uint64_t GUI_NAMECACHESLOT(std::string_view name) {
  // (h x 33 + byte) in 11 bits, byte by byte, is the same as the sum taken in
  // 32 bits and cut to 11 at the end; four bytes a step keep the chain of
  // multiplications short (every frame looks up hundreds of names).
  const auto* p = reinterpret_cast<const unsigned char*>(name.data());
  const size_t n = name.size();
  uint32_t h = 0;
  size_t i = 0;
  for (; i + 4 <= n; i += 4) h = h * 1185921u + p[i] * 35937u + p[i + 1] * 1089u + p[i + 2] * 33u + p[i + 3];
  for (; i < n; ++i) h = h * 33u + p[i];
  return h & 2047u;
}

WIDGET_STRUCT_* GUI_FINDWIDGET(std::string_view name) {
  GUINAMECACHEENTRY& slot = GUI_NAMECACHE[GUI_NAMECACHESLOT(name)];
  if (slot.SERIAL == GUI_REGISTRYMUTATIONSERIAL && GUITEXT_VIEW(slot.NAME) == name) return slot.WIDGET;
  WIDGET_STRUCT_* found = GUI_FINDWIDGETUNCACHED(name);
  // A name that cannot be stored is simply not cached: the slot is stamped
  // with a serial that the registry has already passed, so the next lookup
  // walks the list again.
  if (GUITEXT_ASSIGN(slot.NAME, name)) {
    slot.WIDGET = found;
    slot.SERIAL = GUI_REGISTRYMUTATIONSERIAL;
  } else {
    slot.WIDGET = nullptr;
    slot.SERIAL = GUI_REGISTRYMUTATIONSERIAL - 1;
  }
  return found;
}

WIDGET_STRUCT_* GUI_FINDWIDGETUNCACHED(std::string_view name) {
  if (nameIndexReady()) {
    for (uint64_t s = foldedHash(name) & (NAMEINDEXSLOTS - 1); nameIndex[s]; s = (s + 1) & (NAMEINDEXSLOTS - 1))
      if (namesEqualFolded(GUITEXT_VIEW(nameIndex[s]->NAME), name)) return nameIndex[s];
    return nullptr;
  }
  // A name equal byte for byte is equal with letters folded too, so the one
  // folded comparison answers both ways of matching.
  for (WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT)
    if (namesEqualFolded(GUITEXT_VIEW(w->NAME), name)) return w;
  return nullptr;
}

void GUI_REMOVEWIDGET(std::string_view name) {
  for (WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT)
    if (namesEqualFolded(GUITEXT_VIEW(w->NAME), name)) {
      GUI_DELETEWIDGETTREE(w);
      return;
    }
}

bool GUI_REMOVEWIDGETPTR(WIDGET_STRUCT_* w) {
  if (!GUI_ISWIDGETREGISTERED(w)) return false;
  GUI_DELETEWIDGETTREE(w);
  return true;
}

// Removes the root's subtree, children first. The roots being removed are
// kept on a stack: a child that is already on it closes a cycle made by
// writing PARENT directly, and a child found past GUI_MAXPARENTWALK levels
// lies outside the subtree by the 64-step rule. Either link is cut, the
// child becoming top-level, so the removal ends and frees no record twice.
static void deleteTree(WIDGET_STRUCT_* root, WIDGET_STRUCT_** removing, int64_t depth) {
  GUI_CLEARMODALROOTSWITHINTREE(root);
  if (WIDGET_FOCUS && GUI_ISWITHINTREE(WIDGET_FOCUS, root)) GUI_SETFOCUS(nullptr);
  if (WIDGET_POINTER_CAPTURE && GUI_ISWITHINTREE(WIDGET_POINTER_CAPTURE, root)) WIDGET_POINTER_CAPTURE = nullptr;
  if (WIDGET_LAST_POINTER_TARGET && GUI_ISWITHINTREE(WIDGET_LAST_POINTER_TARGET, root))
    WIDGET_LAST_POINTER_TARGET = nullptr;
  if (WIDGET_PENDING_FRONT && GUI_ISWITHINTREE(WIDGET_PENDING_FRONT, root)) WIDGET_PENDING_FRONT = nullptr;
  removing[depth] = root;
  for (;;) {
    WIDGET_STRUCT_* child = WIDGET_LIST_HEAD;
    while (child && child->PARENT != root) child = child->NEXT;
    if (!child) break;
    bool cycle = false;
    for (int64_t i = 0; i <= depth; ++i) cycle = cycle || removing[i] == child;
    if (cycle || depth + 1 >= GUI_MAXPARENTWALK) {
      child->PARENT = nullptr;
      continue;
    }
    deleteTree(child, removing, depth + 1);
  }
  GUI_DELETEWIDGET(root);
}

void GUI_DELETEWIDGETTREE(WIDGET_STRUCT_* root) {
  if (!root) return;
  WIDGET_STRUCT_* removing[GUI_MAXPARENTWALK];
  deleteTree(root, removing, 0);
}

void GUI_DELETEWIDGET(WIDGET_STRUCT_* w) {
  if (!w) return;
  if (w->VISIBLE || w->RETAINEDVISIBLE) GUI_INVALIDATEALL();
  WIDGET_STRUCT_* before = nullptr;
  bool listed = false;
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT) {
    if (q->MNEMONICTARGET == w) q->MNEMONICTARGET = nullptr;
    if (q == w) listed = true;
    if (!listed && q->NEXT == w) before = q;
  }
  if (!listed) return;
  GUI_ADVANCEREGISTRYSERIAL();
  if (w->MOUSECURSORSTYLE >= GUI_CURSORARROW && GUI_MOUSECURSORSTYLECOUNT > 0) GUI_MOUSECURSORSTYLECOUNT -= 1;
  if (before)
    before->NEXT = w->NEXT;
  else
    WIDGET_LIST_HEAD = w->NEXT;
  if (WIDGET_LIST_TAIL == w) WIDGET_LIST_TAIL = before;
  w->NEXT = nullptr;
  if (w->DESTROY) w->DESTROY(w);
  GUI_FREEUNREGISTEREDWIDGET(w);
}

bool GUI_ISWIDGETREGISTERED(const WIDGET_STRUCT_* w) {
  if (!w) return false;
  for (const WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT)
    if (q == w) return true;
  return false;
}

bool GUI_ISREGISTEREDWIDGET(const WIDGET_STRUCT_* w) { return GUI_ISWIDGETREGISTERED(w); }

bool GUI_ISSAMEREGISTEREDWIDGET(const WIDGET_STRUCT_* w, int64_t id) {
  return w && id != 0 && GUI_ISWIDGETREGISTERED(w) && w->REGISTRYID == id;
}

bool GUI_ISWITHINTREE(WIDGET_STRUCT_* w, WIDGET_STRUCT_* root) {
  if (!root) return true;
  return GUI_WALKPARENTS(w, true, [root](WIDGET_STRUCT_* a) { return a == root; }) == GUIWALK_STOPPED;
}

bool GUI_ISWIDGETWITHINTREE(WIDGET_STRUCT_* w, WIDGET_STRUCT_* root) {
  return GUI_ISWIDGETREGISTERED(w) && GUI_ISWIDGETREGISTERED(root) && GUI_ISWITHINTREE(w, root);
}

int64_t GUI_COUNTWIDGETSINTREE(WIDGET_STRUCT_* root) {
  if (!GUI_ISWIDGETREGISTERED(root)) return 0;
  int64_t n = 0;
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT) n += GUI_ISWITHINTREE(q, root) ? 1 : 0;
  return n;
}

WIDGET_STRUCT_* GUI_FINDOWNINGWINDOW(WIDGET_STRUCT_* w) {
  WIDGET_STRUCT_* owner = nullptr;
  GUI_WALKPARENTS(w, true, [&owner](WIDGET_STRUCT_* a) {
    if (a->ISWINDOW) owner = a;
    return owner != nullptr;
  });
  return owner;
}

WIDGET_STRUCT_* GUI_FINDSTACKROOT(WIDGET_STRUCT_* w) {
  if (WIDGET_STRUCT_* owner = GUI_FINDOWNINGWINDOW(w)) return owner;
  WIDGET_STRUCT_* top = nullptr;
  if (GUI_WALKPARENTS(w, true, [&top](WIDGET_STRUCT_* a) {
        top = a;
        return false;
      }) != GUIWALK_TOP)
    return nullptr;
  return top;
}

void GUI_SETPARENT(WIDGET_STRUCT_* w, WIDGET_STRUCT_* parent) {
  if (!w || parent == w) return;
  if (GUI_WALKPARENTS(parent, true, [w](WIDGET_STRUCT_* a) { return a == w; }) != GUIWALK_TOP) return;
  GUI_INVALIDATEPOINTERDETAILSSNAPSHOT();
  w->PARENT = parent;
}

bool GUI_SETVISIBLE(WIDGET_STRUCT_* w, int64_t visible) {
  if (!GUI_ISWIDGETREGISTERED(w)) return false;
  const int64_t v = truth(visible);
  if (w->VISIBLE == v) return true;
  GUI_INVALIDATEPOINTERDETAILSSNAPSHOT();
  if (!v) {
    GUI_CLEARMODALROOTSWITHINTREE(w);
    if (WIDGET_FOCUS && GUI_ISWITHINTREE(WIDGET_FOCUS, w)) GUI_SETFOCUS(nullptr);
    GUI_CANCELINPUT(w);
  }
  w->VISIBLE = v;
  return true;
}

bool GUI_GETVISIBLE(const WIDGET_STRUCT_* w) { return GUI_ISWIDGETREGISTERED(w) && w->VISIBLE; }

bool GUI_SETENABLED(WIDGET_STRUCT_* w, int64_t enabled) {
  if (!GUI_ISWIDGETREGISTERED(w)) return false;
  const int64_t v = truth(enabled);
  if (v != w->ENABLED) GUI_INVALIDATEPOINTERDETAILSSNAPSHOT();
  if (!v) {
    if (WIDGET_FOCUS && GUI_ISWITHINTREE(WIDGET_FOCUS, w)) GUI_SETFOCUS(nullptr);
    GUI_CANCELINPUT(w);
  }
  w->ENABLED = v;
  return true;
}

bool GUI_GETENABLED(const WIDGET_STRUCT_* w) { return GUI_ISWIDGETREGISTERED(w) && w->ENABLED; }

void SETWIDGETACTIVE(std::string_view name, int64_t value) {
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(name)) {
    w->VISIBLE = value;
    w->ENABLED = value;
  }
}

void SETWIDGETENABLED(std::string_view name, int64_t value) {
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(name)) w->ENABLED = value;
}

bool GUI_CANCELINPUT(WIDGET_STRUCT_* root) {
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT)
    if (q->CANCELINPUT && GUI_ISWITHINTREE(q, root)) q->CANCELINPUT(q);
  if (WIDGET_POINTER_CAPTURE && GUI_ISWITHINTREE(WIDGET_POINTER_CAPTURE, root)) {
    WIDGET_POINTER_CAPTURE = nullptr;
    return true;
  }
  return false;
}

void GUI_RESETMODALROOTSTACK() {
  for (WIDGET_STRUCT_*& slot : WIDGET_MODAL_ROOT_STACK) slot = nullptr;
  WIDGET_MODAL_ROOT_STACK_COUNT = 0;
  WIDGET_MODAL_ROOT = nullptr;
}

int64_t GUI_MODALROOTSTACKINDEX(const WIDGET_STRUCT_* w) {
  if (!w) return -1;
  for (int64_t i = 0; i < WIDGET_MODAL_ROOT_STACK_COUNT; ++i)
    if (WIDGET_MODAL_ROOT_STACK[i] == w) return i;
  return -1;
}

bool GUI_TRYSETMODALROOT(WIDGET_STRUCT_* w) {
  GUI_INVALIDATEPOINTERDETAILSSNAPSHOT();
  if (!w) {
    GUI_RESETMODALROOTSTACK();
    return true;
  }
  if (!GUI_ISWIDGETREGISTERED(w)) return false;
  if (GUI_MODALROOTSTACKINDEX(w) >= 0) return true;
  if (WIDGET_MODAL_ROOT_STACK_COUNT >= GUI_MODALROOTCAPACITY) return false;
  WIDGET_MODAL_ROOT_STACK[WIDGET_MODAL_ROOT_STACK_COUNT++] = w;
  WIDGET_MODAL_ROOT = w;
  GUI_APPLYMODALROOT();
  return true;
}

bool GUI_SETMODALROOT(WIDGET_STRUCT_* w) { return GUI_TRYSETMODALROOT(w); }

void GUI_APPLYMODALROOT() {
  WIDGET_STRUCT_* root = WIDGET_MODAL_ROOT;
  if (!root) return;
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT)
    if (q->CANCELINPUT && !GUI_ISWITHINTREE(q, root)) q->CANCELINPUT(q);
  if (WIDGET_POINTER_CAPTURE && !GUI_ISWITHINTREE(WIDGET_POINTER_CAPTURE, root)) WIDGET_POINTER_CAPTURE = nullptr;
}

void GUI_REMOVEMODALROOTAT(int64_t index) {
  if (index < 0 || index >= WIDGET_MODAL_ROOT_STACK_COUNT) return;
  for (int64_t i = index; i + 1 < WIDGET_MODAL_ROOT_STACK_COUNT; ++i)
    WIDGET_MODAL_ROOT_STACK[i] = WIDGET_MODAL_ROOT_STACK[i + 1];
  WIDGET_MODAL_ROOT_STACK_COUNT -= 1;
  WIDGET_MODAL_ROOT_STACK[WIDGET_MODAL_ROOT_STACK_COUNT] = nullptr;
  WIDGET_MODAL_ROOT = WIDGET_MODAL_ROOT_STACK_COUNT ? WIDGET_MODAL_ROOT_STACK[WIDGET_MODAL_ROOT_STACK_COUNT - 1] : nullptr;
}

void GUI_CLEARMODALROOT(WIDGET_STRUCT_* w) {
  GUI_INVALIDATEPOINTERDETAILSSNAPSHOT();
  if (!w) {
    GUI_RESETMODALROOTSTACK();
    return;
  }
  const int64_t at = GUI_MODALROOTSTACKINDEX(w);
  if (at < 0) return;
  WIDGET_STRUCT_* before = WIDGET_MODAL_ROOT;
  GUI_REMOVEMODALROOTAT(at);
  if (WIDGET_MODAL_ROOT != before) GUI_APPLYMODALROOT();
}

void GUI_CLEARMODALROOTSWITHINTREE(WIDGET_STRUCT_* tree) {
  if (!tree || WIDGET_MODAL_ROOT_STACK_COUNT == 0) return;
  WIDGET_STRUCT_* before = WIDGET_MODAL_ROOT;
  for (int64_t i = 0; i < WIDGET_MODAL_ROOT_STACK_COUNT;) {
    if (GUI_ISWITHINTREE(WIDGET_MODAL_ROOT_STACK[i], tree))
      GUI_REMOVEMODALROOTAT(i);
    else
      ++i;
  }
  if (WIDGET_MODAL_ROOT != before) GUI_APPLYMODALROOT();
}

bool GUI_ISMODALOPEN() { return WIDGET_MODAL_ROOT != nullptr; }
