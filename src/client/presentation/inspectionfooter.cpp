/*
 * Splits the canvas into a map rectangle and a footer band, then places the footer's widgets for
 * one of three sizes. The last canvas size and variant are kept between calls, so an unchanged
 * layout skips the placement. Showing the widgets also turns the prompt on, so the layout call
 * must follow it for the compact authored footer to hide the prompt again.
 */
#include "client/presentation/inspectionfooter.h"

#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"
#include "platform/display.h"

namespace {

struct PLACEMENT {
  int64_t WIDTH = 0, HEIGHT = 0, EARLIER = 0;
  bool operator==(const PLACEMENT&) const = default;
};
// All zeros matches no real canvas, so the first layout call places the widgets.
PLACEMENT lastPlacement;

void setActive(std::string_view id, bool shown) { SETWIDGETACTIVE(id, shown ? -1 : 0); }

}  // namespace

void CLIENTLAYOUTSCENARIOINSPECTIONFORGET() { lastPlacement = PLACEMENT{}; }

void SETSCENARIOMAPINSPECTIONWIDGETSACTIVE(bool active, bool earlier) {
  setActive("map_inspection_original_footer_fill", active && earlier);
  setActive("map_inspection_authored_footer_fill", active && !earlier);
  setActive("map_inspection_footer_border", active);
  setActive("map_inspection_title", active && !earlier);
  setActive("map_inspection_detail", active && !earlier);
  setActive("map_inspection_prompt", active);
  setActive("map_inspection_return", active);
}

void CLIENTLAYOUTSCENARIOINSPECTION(CLIENTRECT& map, bool earlier) {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  const bool compact = W < 1280 || H < 720;
  // The authored footer turns narrow earlier than the plain one: at width 500 it is 102 high with
  // a full-width button, while the plain one stays at 66.
  const bool narrow = compact && (W < 440 || (W < 540 && !earlier));
  const int64_t F = narrow ? (earlier ? 86 : 102) : (compact ? 66 : 110);
  const int64_t c = H - F;
  map = {0, 0, W, H - F};
  // The prompt leaves the compact authored footer on every call.
  setActive("map_inspection_prompt", !(compact && !earlier));

  const PLACEMENT key = {W, H, earlier ? 1 : 0};
  // The map rectangle and the prompt are already set by now, so only the placement is skipped.
  if (key == lastPlacement) return;
  lastPlacement = key;

  int64_t textX = 36, titleTop = c + 12, detailTop = c + 35, promptTop = c + 58, wrap = W - 288;
  // The button is centred in the band: 110 high with a 42 high button leaves 34 above and below.
  int64_t buttonX = W - 240, buttonY = c + (F - 42) / 2, buttonW = 204, buttonH = 42;
  if (narrow) {
    textX = 12, titleTop = c + 10, detailTop = c + 30, promptTop = c + 10, wrap = W - 24;
    buttonX = 12, buttonY = H - 56, buttonW = W - 24, buttonH = 46;
  } else if (compact) {
    textX = 12, titleTop = c + 10, detailTop = c + 30, promptTop = c + 26, wrap = W - 240;
    buttonX = W - 216, buttonY = c + (F - 46) / 2, buttonW = 204, buttonH = 46;
  }
  for (std::string_view id :
       {"map_inspection_original_footer_fill", "map_inspection_authored_footer_fill", "map_inspection_footer_border"})
    SETWIDGETBOUNDS(id, 0, c, W, F);
  CLIENTPLACEWRAPPEDLABEL("map_inspection_title", textX, titleTop, wrap, 1);
  CLIENTPLACEWRAPPEDLABEL("map_inspection_detail", textX, detailTop, wrap, 1);
  CLIENTPLACEWRAPPEDLABEL("map_inspection_prompt", textX, promptTop, wrap, 1);
  SETWIDGETBOUNDS("map_inspection_return", buttonX, buttonY, buttonW, buttonH);
}
