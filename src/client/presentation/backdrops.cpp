/*
 * Groups widgets into dialogs by walking the global widget list and comparing name prefixes, then
 * acts on a whole group through its backdrop. Attaching has to follow the creation of the dialog's
 * widgets, because the list is walked once and a widget added later gets no parent. Anchoring and
 * the band fill walk the same list on their own, and nothing is remembered here between calls.
 */
#include "client/presentation/backdrops.h"

#include "client/presentation/leaveconfirm.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/anchors.h"
#include "gui/core/update.h"
#include "gui/core/widget.h"
#include "gui/widgets/themeframe.h"
#include "platform/display.h"
#include "platform/draw.h"

namespace {

std::string_view nameOf(const WIDGET_STRUCT_* w) {
  return w->NAME.BYTES ? std::string_view(w->NAME.BYTES, static_cast<size_t>(w->NAME.LENGTH)) : std::string_view();
}

bool beginsWith(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() && name.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void CLIENTATTACHBACKDROPDIALOG(std::string_view backdropid, std::string_view prefix, std::string_view secondprefix) {
  WIDGET_STRUCT_* backdrop = GUI_FINDWIDGET(backdropid);
  if (!backdrop) return;
  for (WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT) {
    if (w == backdrop) continue;
    const std::string_view name = nameOf(w);
    // Every name begins with an empty prefix, so without the empty test a dialog with one prefix
    // would adopt every other widget in the list.
    if (beginsWith(name, prefix) || (!secondprefix.empty() && beginsWith(name, secondprefix)))
      GUI_SETPARENT(w, backdrop);
  }
  (void)GUI_SETVISIBLE(backdrop, 0);  // the backdrop the screen keeps
}

bool CLIENTADDTRANSPARENTDIALOG(std::string_view dialogid, std::string_view prefix, int64_t width, int64_t height) {
  // A bare record: no per-kind data, no render or update, so it paints
  // nothing and never becomes the pointer target.
  WIDGET_STRUCT_* dialog = GUI_CREATENAMEDWIDGET(dialogid, 0, 0, width, height);
  if (!dialog) return false;
  // Registered before the attach, which looks the dialog up by its id and gives up when it finds
  // nothing.
  GUI_ADDWIDGET(dialog);
  CLIENTATTACHBACKDROPDIALOG(dialogid, prefix, "");
  GUI_SETANCHORS(dialog, 15);
  return true;
}

void CLIENTSETBACKDROPDIALOGACTIVE(std::string_view backdropid, bool show, bool modal) {
  WIDGET_STRUCT_* backdrop = GUI_FINDWIDGET(backdropid);
  if (!backdrop) return;
  // Asking for the state already held also leaves order and modality alone: a backdrop shown
  // without modal has to be hidden before it can be shown as modal.
  if (GUI_GETVISIBLE(backdrop) == show) return;
  // The backdrop was found above.
  (void)GUI_SETVISIBLE(backdrop, show ? -1 : 0);
  if (!show) return;
  (void)GUI_SETENABLED(backdrop, -1);
  GUI_BRINGTOFRONT(backdrop);
  if (!modal) return;
  (void)GUI_SETMODALROOT(backdrop);
  // An open question is drawn over it: the backdrop waits behind it.
  CLIENTKEEPQUESTIONSONTOP();
}

void CLIENTCONFIGURERESPONSIVELAYOUT() {
  for (const char* id : {"turn_backdrop_fill", "operations_status_backdrop", "sensor_report_backdrop",
                         "transporter_team_backdrop", "damage_control_backdrop", "match_result_backdrop_fill"})
    CLIENTANCHORWIDGET(id, 15);
  CLIENTANCHORTACTICALDIALOGS();
}

void CLIENTANCHORTACTICALDIALOGS() {
  static constexpr std::string_view PREFIXES[] = {
      "multiplayer_disconnect_", "turn_",          "operations_status_", "sensor_report_", "transporter_team_",
      "damage_control_",         "match_result_",  "scenario_exit_",     "ops_halt_",      "ops_critical_"};
  for (WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT) {
    const std::string_view name = nameOf(w);
    for (const std::string_view prefix : PREFIXES) {
      if (!beginsWith(name, prefix)) continue;
      // For "turn_backdrop_fill" the rest after "turn_" is "backdrop_fill", so the widget keeps
      // its anchors of 15; any other rest gets 0.
      const std::string_view rest = name.substr(prefix.size());
      if (rest != "backdrop" && rest != "backdrop_fill") GUI_SETANCHORS(w, 0);
      break;
    }
  }
}

void CLIENTFILLBANDSUNDERBACKDROP() {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  const RECTWIDGETDATA* cover = nullptr;
  for (const WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT) {
    // The destroy function serves as the type tag: DATA is read as RECTWIDGETDATA only when it
    // matches.
    if (!w->EFFECTIVEVISIBLE || w->DESTROY != RECTWIDGET_DESTROY || !w->DATA) continue;
    const auto* d = static_cast<const RECTWIDGETDATA*>(w->DATA);
    // When several filled rectangles reach all four canvas edges, the last in the list gives the
    // colour.
    if (d->FILLED && w->ABSX <= 0 && w->ABSY <= 0 && w->ABSX + w->WIDTH >= W && w->ABSY + w->HEIGHT >= H) cover = d;
  }
  if (cover) BACKEND_FILLBANDS(cover->COLOR);
}
