/*
 * Chooses between two captions by the button's width at the time of the call, so a later resize
 * needs another call.
 */
#include "client/campaign/reportbutton.h"

#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"
#include "platform/text.h"

void CLIENTSETCAMPAIGNREPORTBUTTONCAPTION(std::string_view id, std::string_view caption, std::string_view shortcaption) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w) return;
  // At width 150 a caption 138 wide still fits (138 + 12 = 150); 139 takes the short form.
  const bool narrow = w->WIDTH > 0 && BACKEND_GETTEXTWIDTH(caption) + 12 > w->WIDTH;
  SETBUTTONCAPTION(id, narrow ? shortcaption : caption);
}
