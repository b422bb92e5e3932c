// The input dialog: building it, its answers, reading the fields and
// options, and its colours.
#include "gui/dialogs/inputdialog.h"

#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/core/guialloc.h"
#include "gui/dialogs/dialogparts.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/checkbox.h"
#include "gui/widgets/label.h"
#include "gui/widgets/subwindow.h"
#include "gui/widgets/standardkinds.h"

namespace {

constexpr uint32_t PROMPTCOLOUR = 0xFF000000u;

// The destroy procedure serves as the type mark that makes the cast valid. A root already
// destroyed has null DATA and so gives null as well.
INPUTDIALOGDATA* recordOf(const WIDGET_STRUCT_* root) {
  return root && root->DESTROY == INPUTDIALOG_DESTROY ? static_cast<INPUTDIALOGDATA*>(root->DATA) : nullptr;
}

// Works from any control of the dialog by climbing to its root. It only stores the state, so a
// later answer replaces an earlier one.
void answer(WIDGET_STRUCT_* w, GUIDIALOGRESULT state) {
  if (INPUTDIALOGDATA* d = recordOf(INPUTDIALOG_GETROOT(w))) d->RESULTSTATE = state;
}

}  // namespace

// Works in stages: the parts are made and checked first, then linked to their owners, and only
// then is the root added to the GUI and made modal. Which cleanup applies depends on the stage
// reached.
WIDGET_STRUCT_* INPUTDIALOG_CREATE(std::string_view name, std::string_view title, std::string_view prompt1,
                                   std::string_view text1, std::string_view prompt2, std::string_view text2,
                                   std::string_view option1, int64_t checked1, std::string_view option2,
                                   int64_t checked2, int64_t x, int64_t y, std::string_view acceptcaption,
                                   std::string_view option3, int64_t checked3, std::string_view alternatecaption) {
  prompt1 = dialogTrimSpaces(prompt1);
  // Refused before anything is allocated, so there is nothing to undo.
  if (prompt1.empty()) return nullptr;
  title = dialogTrimSpaces(title);
  if (title.empty()) title = "Input";
  acceptcaption = dialogTrimSpaces(acceptcaption);
  if (acceptcaption.empty()) acceptcaption = "OK";
  prompt2 = dialogTrimSpaces(prompt2);
  alternatecaption = dialogTrimSpaces(alternatecaption);
  const std::string_view captions[3] = {dialogTrimSpaces(option1), dialogTrimSpaces(option2),
                                        dialogTrimSpaces(option3)};
  const int64_t checks[3] = {checked1, checked2, checked3};

  WIDGET_STRUCT_* root = GUI_CREATENAMEDWIDGET(name, x, y, 0, 0);
  // No constructor runs on this block. The code below counts on zeroed memory, because parts that
  // are not made are later read as null pointers.
  auto* d = root ? static_cast<INPUTDIALOGDATA*>(GUI_ALLOCATE(sizeof(INPUTDIALOGDATA))) : nullptr;
  if (!d) {
    STANDARDWIDGETS_DISPOSE(root);
    return nullptr;
  }
  root->VISIBLE = root->ENABLED = -1;
  // The failure path below does not release the record itself; it only disposes of the root, so
  // DESTROY and DATA must both be set before any part can fail.
  root->DESTROY = INPUTDIALOG_DESTROY;
  root->DATA = d;

  const std::string base(name);
  const bool two = !prompt2.empty();
  // The first option row lies below the last field: with two fields the second ends at 126 + 30 =
  // 156 and the row starts at 172; with one it ends at 94 and the row starts at 112.
  const int64_t R = two ? 172 : 112;
  // The window is taller than its buttons need by the status line's two rows.
  d->WINDOW = SUBWINDOW_CREATE(base + "_window", title, 0, 0, 460, 326, -1);
  d->PROMPTLABELS[0] = LABEL_CREATE(base + "_prompt_0", prompt1, 20, 42, PROMPTCOLOUR, 1);
  d->FIELDS[0] = TEXTBOX_CREATE(base + "_field_0", text1, 20, 64, 420, 30, 0, 0, TEXTBOXSCROLLBARNEVER);
  bool made = d->WINDOW && d->PROMPTLABELS[0] && d->FIELDS[0];
  if (made && two) {
    d->PROMPTLABELS[1] = LABEL_CREATE(base + "_prompt_1", prompt2, 20, 104, PROMPTCOLOUR, 1);
    d->FIELDS[1] = TEXTBOX_CREATE(base + "_field_1", text2, 20, 126, 420, 30, 0, 0, TEXTBOXSCROLLBARNEVER);
    made = d->PROMPTLABELS[1] && d->FIELDS[1];
  }
  // Options 0 and 1 share a row and option 2 goes 28 below the first, so two prompts give the
  // heights 172, 172 and 200.
  const int64_t optionx[3] = {20, 230, 20}, optiony[3] = {R, R, R + 28};
  for (int64_t i = 0; made && i < 3; ++i) {
    // A blank caption leaves its slot null and the others keep their index and place, so
    // INPUTDIALOG_GETOPTION numbers options as the caller passed them.
    if (captions[i].empty()) continue;
    d->OPTIONS[i] = CHECKBOX_CREATE(base + "_option_" + std::to_string(i), captions[i], optionx[i], optiony[i],
                                    checks[i] != 0 ? -1 : 0);
    made = d->OPTIONS[i] != nullptr;
  }
  if (made) {
    // The buttons are 84 wide with gaps of 10: alternate 166 to 250, accept 260 to 344, Cancel
    // from 354. They end at 268, just above the status line at 274.
    d->ACCEPTBUTTON = BUTTON_CREATE(base + "_accept", acceptcaption, 260, 238, 84, 30, INPUTDIALOG_ONACCEPT);
    d->CANCELBUTTON = BUTTON_CREATE(base + "_cancel", "Cancel", 354, 238, 84, 30, INPUTDIALOG_ONCANCEL);
    if (!alternatecaption.empty())
      d->ALTERNATEBUTTON = BUTTON_CREATE(base + "_alternate", alternatecaption, 166, 238, 84, 30, INPUTDIALOG_ONALTERNATE);
    d->STATUSLABEL = LABEL_CREATE(base + "_status", "", 20, 274, PROMPTCOLOUR, 0);
    // A missing alternate button is a failure only when a caption asked for one.
    made = d->ACCEPTBUTTON && d->CANCELBUTTON && (alternatecaption.empty() || d->ALTERNATEBUTTON) && d->STATUSLABEL;
  }
  // Gathered even after a failure, so the same list serves both the cleanup and the linking; parts
  // not made are null in it.
  WIDGET_STRUCT_* const children[] = {d->PROMPTLABELS[0], d->FIELDS[0],   d->PROMPTLABELS[1], d->FIELDS[1],
                                      d->OPTIONS[0],      d->OPTIONS[1],  d->OPTIONS[2],      d->ACCEPTBUTTON,
                                      d->CANCELBUTTON,    d->ALTERNATEBUTTON, d->STATUSLABEL};
  // Nothing is linked to an owner yet, so each part is disposed of on its own. The root goes last
  // because the record, which holds the window pointer, belongs to it.
  if (!made) {
    for (WIDGET_STRUCT_* w : children) STANDARDWIDGETS_DISPOSE(w);
    STANDARDWIDGETS_DISPOSE(d->WINDOW);
    STANDARDWIDGETS_DISPOSE(root);
    return nullptr;
  }
  LABEL_SETWORDWRAP(d->STATUSLABEL, 420, 2);
  SUBWINDOW_SETCLOSEHANDLER(d->WINDOW, INPUTDIALOG_ONCANCEL);
  // This replaces the window's update procedure, so INPUTDIALOG_WINDOWUPDATE has to call
  // SUBWINDOW_UPDATE itself.
  d->WINDOW->UPDATE = INPUTDIALOG_WINDOWUPDATE;
  // The chain from control to window to root is what lets the button handlers find the record from
  // the widget they are given.
  dialogOwn(d->WINDOW, root);
  for (WIDGET_STRUCT_* w : children) dialogOwn(w, d->WINDOW);
  (void)GUI_SETCANCELACTION(d->CANCELBUTTON, -1);  // the dialog's own button, made above
  GUI_ADDWIDGET(root);
  // The root is already in the GUI here, so a refusal is undone by removing it from there, not by
  // disposing of the parts.
  if (!GUI_TRYSETMODALROOT(root)) {
    (void)GUI_REMOVEWIDGETPTR(root);  // a dialog already gone has nothing to remove
    return nullptr;
  }
  GUI_SETFOCUS(d->FIELDS[0]);
  return root;
}

// A widget that is not a live input dialog reads the same as a dialog still waiting for its
// answer.
GUIDIALOGRESULT INPUTDIALOG_GETRESULTSTATE(const WIDGET_STRUCT_* dialog) {
  const INPUTDIALOGDATA* d = recordOf(dialog);
  return d ? d->RESULTSTATE : GUI_DIALOGOPEN;
}

// Index 1 of a dialog with a single prompt has no field and gives an empty text, just as an empty
// field does.
std::string INPUTDIALOG_GETTEXT(const WIDGET_STRUCT_* dialog, int64_t index) {
  const WIDGET_STRUCT_* field = INPUTDIALOG_GETFIELDWIDGET(dialog, index);
  return field ? TEXTBOX_GETTEXT(field) : std::string();
}

// An option that was never made gives false, the same as one left unchecked.
bool INPUTDIALOG_GETOPTION(const WIDGET_STRUCT_* dialog, int64_t index) {
  const INPUTDIALOGDATA* d = recordOf(dialog);
  return d && index >= 0 && index < 3 && d->OPTIONS[index] && CHECKBOX_GETCHECKED(d->OPTIONS[index]) != 0;
}

WIDGET_STRUCT_* INPUTDIALOG_GETFIELDWIDGET(const WIDGET_STRUCT_* dialog, int64_t index) {
  const INPUTDIALOGDATA* d = recordOf(dialog);
  return d && index >= 0 && index < 2 ? d->FIELDS[index] : nullptr;
}

WIDGET_STRUCT_* INPUTDIALOG_GETACTIONBUTTON(const WIDGET_STRUCT_* dialog, int64_t index) {
  const INPUTDIALOGDATA* d = recordOf(dialog);
  if (!d) return nullptr;
  return index == 0 ? d->ACCEPTBUTTON : (index == 1 ? d->CANCELBUTTON : nullptr);
}

// Stops at the first part that refuses a colour; parts already changed keep the new one. Prompts,
// fields, options and the alternate button that were not made are skipped. The buttons take only
// the background.
bool INPUTDIALOG_SETCOLORS(WIDGET_STRUCT_* dialog, uint32_t text, uint32_t background) {
  INPUTDIALOGDATA* d = recordOf(dialog);
  if (!d || !d->WINDOW || !SUBWINDOW_SETCLIENTCOLOR(d->WINDOW, background) ||
      !SUBWINDOW_SETTITLECOLORS(d->WINDOW, background, text))
    return false;
  if (!LABEL_SETTEXTCOLORLITERAL(d->STATUSLABEL, text) || !LABEL_SETBACKGROUNDCOLOR(d->STATUSLABEL, background))
    return false;
  for (int64_t i = 0; i < 2; ++i) {
    if (WIDGET_STRUCT_* p = d->PROMPTLABELS[i])
      if (!LABEL_SETTEXTCOLORLITERAL(p, text) || !LABEL_SETBACKGROUNDCOLOR(p, background)) return false;
    if (WIDGET_STRUCT_* f = d->FIELDS[i])
      if (!TEXTBOX_SETFOREGROUNDCOLOR(f, text) || !TEXTBOX_SETBACKGROUNDCOLOR(f, background)) return false;
  }
  for (WIDGET_STRUCT_* o : d->OPTIONS)
    if (o && (!CHECKBOX_SETFOREGROUNDCOLOR(o, text) || !CHECKBOX_SETBACKGROUNDCOLOR(o, background))) return false;
  for (WIDGET_STRUCT_* b : {d->ACCEPTBUTTON, d->ALTERNATEBUTTON, d->CANCELBUTTON})
    if (b && !BUTTON_SETBACKGROUNDCOLOR(b, background)) return false;
  return true;
}

void INPUTDIALOG_DESTROY(WIDGET_STRUCT_* root) {
  if (!root) return;
  // The record holds only pointers and a state, so its block can be released without a destructor
  // call.
  GUI_RELEASE(root->DATA);
  root->DATA = nullptr;
}

// The topmost widget is returned unchecked; it may belong to something else, so callers here pass
// it through recordOf.
WIDGET_STRUCT_* INPUTDIALOG_GETROOT(WIDGET_STRUCT_* w) {
  return dialogTopmost(w);
}

void INPUTDIALOG_WINDOWUPDATE(WIDGET_STRUCT_* window) {
  SUBWINDOW_UPDATE(window);
  WIDGET_STRUCT_* root = INPUTDIALOG_GETROOT(window);
  INPUTDIALOGDATA* d = recordOf(root);
  // Tested after the sub-window's update, so an answer given during that update already counts and
  // the status line is then left as it is.
  if (d && d->RESULTSTATE == GUI_DIALOGOPEN && dialogFieldRefusedLetter(root))
    (void)LABEL_SETTEXT(d->STATUSLABEL, TEXTBOXREFUSEDTYPINGTEXT);  // the dialog's own line
}

void INPUTDIALOG_ONACCEPT(WIDGET_STRUCT_* w) { answer(w, GUI_DIALOGACCEPTED); }
void INPUTDIALOG_ONALTERNATE(WIDGET_STRUCT_* w) { answer(w, GUI_DIALOGALTERNATE); }
void INPUTDIALOG_ONCANCEL(WIDGET_STRUCT_* w) { answer(w, GUI_DIALOGCANCELLED); }
