// Random registry work for the property test and the fuzz target: a byte
// stream drives registration, removal, re-parenting, showing, hiding,
// enabling, modal pushes and pops, bring-to-front, by-name hiding, update
// passes (whose callbacks draw further steps from the same stream) and render
// passes; after every step the registry's invariants are checked. It needs
// an open display and uses no test framework: GUIPROPERTYRUN answers the
// first broken invariant, or an empty text.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "guifixture.h"

struct GUIPROPERTYSTATE {
  static inline const uint8_t* DATA = nullptr;
  static inline size_t SIZE = 0;
  static inline size_t AT = 0;
  static inline std::vector<int64_t> UPDATEDIDS;  // registry ids updated in the running pass
  static inline std::string FAULT;
  static inline int64_t DEPTH = 0;  // steps nested inside callbacks
  // What the last run reached: the most widgets listed at once, the updates
  // called and the restarts of the widget walk.
  static inline size_t MOSTWIDGETS = 0;
  static inline int64_t UPDATES = 0, RESTARTS = 0;
};

inline uint8_t GUIPROPERTYBYTE() {
  if (GUIPROPERTYSTATE::AT >= GUIPROPERTYSTATE::SIZE) return 0;
  return GUIPROPERTYSTATE::DATA[GUIPROPERTYSTATE::AT++];
}

// The registered widgets in list order, at most a bounded number of steps.
// One list is kept and refilled, so the many walks of a run allocate nothing
// once it has grown; a caller reads it before the next walk.
inline const std::vector<WIDGET_STRUCT_*>& GUIPROPERTYLIST() {
  static std::vector<WIDGET_STRUCT_*> list;
  list.clear();
  for (WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w && list.size() < 100000; w = w->NEXT) list.push_back(w);
  return list;
}

// A registered widget picked by the next byte, or none.
inline WIDGET_STRUCT_* GUIPROPERTYPICK() {
  const std::vector<WIDGET_STRUCT_*>& list = GUIPROPERTYLIST();
  const uint8_t b = GUIPROPERTYBYTE();
  if (list.empty() || b == 255) return nullptr;
  return list[b % list.size()];
}

inline void GUIPROPERTYSTEP(bool insidecallback);

inline void GUIPROPERTYUPDATE(WIDGET_STRUCT_* w) {
  const int64_t id = w->REGISTRYID;
  if (std::find(GUIPROPERTYSTATE::UPDATEDIDS.begin(), GUIPROPERTYSTATE::UPDATEDIDS.end(), id) !=
      GUIPROPERTYSTATE::UPDATEDIDS.end())
    GUIPROPERTYSTATE::FAULT = "a widget was updated twice in one pass";
  GUIPROPERTYSTATE::UPDATEDIDS.push_back(id);
  GUIPROPERTYSTATE::UPDATES += 1;
  // A quarter of the updates take a step of their own, one level deep.
  if (GUIPROPERTYSTATE::DEPTH == 0 && (GUIPROPERTYBYTE() & 3) == 0) {
    GUIPROPERTYSTATE::DEPTH += 1;
    GUIPROPERTYSTEP(true);
    GUIPROPERTYSTATE::DEPTH -= 1;
  }
}

// The invariants that must hold between steps; the first broken one, or "".
inline std::string GUIPROPERTYCHECK() {
  if (!GUIPROPERTYSTATE::FAULT.empty()) return GUIPROPERTYSTATE::FAULT;
  const std::vector<WIDGET_STRUCT_*>& list = GUIPROPERTYLIST();
  if (list.size() >= 100000) return "the list does not end";
  // The widgets in address order: a widget listed twice stands beside itself,
  // and whether a widget is registered is a binary search.
  static std::vector<WIDGET_STRUCT_*> sorted;
  sorted.assign(list.begin(), list.end());
  std::sort(sorted.begin(), sorted.end(), std::less<>());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return "a widget is listed twice";
  if (WIDGET_LIST_TAIL != (list.empty() ? nullptr : list.back())) return "the tail is not the last widget";
  const auto listed = [&](const WIDGET_STRUCT_* w) {
    return !w || std::binary_search(sorted.begin(), sorted.end(), w, std::less<>());
  };
  if (!listed(WIDGET_FOCUS)) return "the focus is not registered";
  if (!listed(WIDGET_POINTER_CAPTURE)) return "the capture is not registered";
  if (!listed(WIDGET_LAST_POINTER_TARGET)) return "the pointer target is not registered";
  if (!listed(WIDGET_PENDING_FRONT)) return "the pending front is not registered";
  if (WIDGET_MODAL_ROOT_STACK_COUNT < 0 || WIDGET_MODAL_ROOT_STACK_COUNT > GUI_MODALROOTCAPACITY)
    return "the modal count is out of range";
  for (int64_t i = 0; i < WIDGET_MODAL_ROOT_STACK_COUNT; ++i)
    if (!WIDGET_MODAL_ROOT_STACK[i] || !listed(WIDGET_MODAL_ROOT_STACK[i])) return "a modal entry is not registered";
  const WIDGET_STRUCT_* newest =
      WIDGET_MODAL_ROOT_STACK_COUNT ? WIDGET_MODAL_ROOT_STACK[WIDGET_MODAL_ROOT_STACK_COUNT - 1] : nullptr;
  if (WIDGET_MODAL_ROOT != newest) return "the modal root is not the newest entry";
  if (WIDGET_FOCUS && !WIDGET_FOCUS->HASFOCUS) return "the focus does not know it";
  for (const WIDGET_STRUCT_* w : sorted)
    if (w->HASFOCUS && w != WIDGET_FOCUS) return "a widget believes it has the focus";
  if (GUI_UPDATEINPROGRESS) return "the pass did not end";
  return "";
}

inline void GUIPROPERTYSTEP(bool insidecallback) {
  const uint8_t op = GUIPROPERTYBYTE();
  switch (op % (insidecallback ? 10 : 12)) {
    case 0:
    case 1: {  // register, often under a parent
      WIDGET_STRUCT_* parent = GUIPROPERTYPICK();
      const uint8_t shape = GUIPROPERTYBYTE();
      const GUIFIXTUREKIND kinds[] = {GUIFIXTURE_PLAIN, GUIFIXTURE_BUTTON, GUIFIXTURE_TEXTFIELD, GUIFIXTURE_LABEL,
                                      GUIFIXTURE_WINDOW};
      WIDGET_STRUCT_* w = GUIFIXTUREMAKE(std::string(1, char('a' + shape % 6)), (shape & 7) * 40, (shape >> 3) * 20,
                                         120, 60, parent, kinds[shape % 5]);
      if (w) GUIFIXTUREDATAOF(w)->ONUPDATE = GUIPROPERTYUPDATE;
      if (w && (shape & 0x40)) GUI_SETANCHORS(w, shape & 15);
      break;
    }
    case 2:
      (void)GUI_REMOVEWIDGETPTR(GUIPROPERTYPICK());  // random steps may be refused: the property compares what follows
      break;
    case 3: {
      WIDGET_STRUCT_* w = GUIPROPERTYPICK();
      GUI_SETPARENT(w, GUIPROPERTYPICK());
      break;
    }
    case 4:
      // Random steps may be refused: the property compares what follows.
      (void)GUI_SETVISIBLE(GUIPROPERTYPICK(), GUIPROPERTYBYTE() & 1);
      break;
    case 5:
      // Random steps may be refused: the property compares what follows.
      (void)GUI_SETENABLED(GUIPROPERTYPICK(), GUIPROPERTYBYTE() & 1);
      break;
    case 6:
      (void)GUI_TRYSETMODALROOT(GUIPROPERTYPICK());  // random steps may be refused: the property compares what follows
      break;
    case 7:
      GUI_CLEARMODALROOT(GUIPROPERTYPICK());
      break;
    case 8:
      GUI_BRINGTOFRONT(GUIPROPERTYPICK());
      break;
    case 9:
      SETWIDGETACTIVE(std::string(1, char('a' + GUIPROPERTYBYTE() % 6)), (GUIPROPERTYBYTE() & 1) ? -1 : 0);
      break;
    case 10: {  // an update pass with a pointer and maybe a key
      const uint8_t p = GUIPROPERTYBYTE();
      INPUT_MOCKMOUSE((p & 15) * 40, (p >> 4) * 30, GUIPROPERTYBYTE() & 3, 0);
      const uint8_t k = GUIPROPERTYBYTE();
      const int64_t keys[] = {0, GUI_KEYTAB, GUI_KEYENTER, GUI_KEYESCAPE};
      if (k & 3) INPUT_MOCKKEYPRESS(keys[k & 3], (k >> 2) & 7);
      GUIPROPERTYSTATE::UPDATEDIDS.clear();
      GUIFIXTURECLEARLOGS();
      GUI_PREPAREUPDATEFRAME();
      GUI_UPDATEALL(-1, 0, -1, 0);
      GUIPROPERTYSTATE::RESTARTS += GUI_UPDATERESTARTCOUNT;
      break;
    }
    case 11:
      GUI_RENDERALL();
      GUIFIXTURECLEARLOGS();
      break;
  }
}

// Runs the whole stream from an empty registry and empties it again.
inline std::string GUIPROPERTYRUN(const uint8_t* data, size_t size) {
  GUI_RESETFORTEST();
  GUIFIXTURECLEARLOGS();
  INPUT_RESETFORTEST();
  GUIPROPERTYSTATE::DATA = data;
  GUIPROPERTYSTATE::SIZE = size;
  GUIPROPERTYSTATE::AT = 0;
  GUIPROPERTYSTATE::FAULT.clear();
  GUIPROPERTYSTATE::DEPTH = 0;
  GUIPROPERTYSTATE::MOSTWIDGETS = 0;
  GUIPROPERTYSTATE::UPDATES = GUIPROPERTYSTATE::RESTARTS = 0;
  std::string fault;
  while (fault.empty() && GUIPROPERTYSTATE::AT < size) {
    GUIPROPERTYSTEP(false);
    fault = GUIPROPERTYCHECK();
    GUIPROPERTYSTATE::MOSTWIDGETS = std::max(GUIPROPERTYSTATE::MOSTWIDGETS, GUIPROPERTYLIST().size());
  }
  GUI_RESETFORTEST();
  GUIFIXTURECLEARLOGS();
  return fault;
}
