/*
 * Draws the full map of the custom game's world above a footer and goes back to the custom game
 * screen on a key or the return button. The install function puts the other entry points into the
 * client's hook tables. Layout draws the map and sets the captions, while input ends the view.
 * Both read CLIENT.MAPINSPECTION, whose FIXEDFRAME chooses between two looks of the same footer.
 */
#include "client/screens/mapinspection.h"

#include <string>

#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/operations/availability.h"
#include "client/operations/operationsstate.h"
#include "client/operations/scenariomap.h"
#include "client/presentation/inspectionfooter.h"
#include "client/presentation/soundeffects.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/operations.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/themeframe.h"
#include "maps/mapinspection.h"
#include "platform/input.h"

namespace {

constexpr uint32_t EARLIERPROMPT = 0xFFAA0000;

bool earlierFrame() { return CLIENT.MAPINSPECTION.FIXEDFRAME != 0; }

// Changes only the screen and the sound; the inspection state must already be dismissed by the
// caller.
void leave() {
  CLIENT.CURRENTSCREEN = SCREENCUSTOMGAME;
  SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
}

}  // namespace

void MAPINSPECTIONCREATEWIDGETS() {
  // Both fills and the border cover the same strip, y 610 to 720 (610 + 110), so creation order
  // decides what paints over what.
  CLIENTADDWIDGET(RECTWIDGET_CREATE("map_inspection_original_footer_fill", 0, 610, 1280, 110, 0xFFAAAAAA, -1));
  CLIENTADDFRAME("map_inspection_authored_footer_fill", 0, 610, 1280, 110, 0xFF141C2C, -1);
  CLIENTADDFRAME("map_inspection_footer_border", 0, 610, 1280, 110, 0xFF5F7DA5, 0);
  CLIENTADDLABEL("map_inspection_title", 36, 626, "Full map", 0xFF96BEFF);
  CLIENTADDLABEL("map_inspection_detail", 36, 650, "", 0xFFDCDCDC);
  CLIENTADDLABEL("map_inspection_prompt", 36, 680, "Any key to resume...", EARLIERPROMPT);
  CLIENTADDBUTTON("map_inspection_return", 1040, 642, 204, 42, "Return to Custom Game");
}

void MAPINSPECTIONSHOWWIDGETS(bool current) { SETSCENARIOMAPINSPECTIONWIDGETSACTIVE(current, earlierFrame()); }

void MAPINSPECTIONPRESENT() {
  SETOPERATIONSACTIONWIDGETSACTIVE(false);
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(false);
  SETTURNCOMPLETIONWIDGETSACTIVE(false);
  CLIENTFRAMEVALUES& f = CLIENT.FRAME;
  // The frame gets the same camera the drawing below uses, so touch input and the drawn map share
  // one view.
  f.MAPTOUCHCAMERA = &OPERATIONSSTATE.INSPECTIONCAMERA;
  const bool earlier = earlierFrame();
  CLIENTMAPRECTANGLE view;
  CLIENTDRAWSCENARIOMAPINSPECTION(CLIENT.CUSTOMGAMEWORLD, earlier, CLIENT.SHELLTHEMEPROFILE, nullptr, -1, -1, -1, 0,
                                  &OPERATIONSSTATE.INSPECTIONCAMERA, &view, -1);
  // The draw call fills the rectangle, so it can be read only after that call.
  f.MAPTOUCHAREA = CLIENTRECT{view.LEFT, view.TOP, view.WIDTH, view.HEIGHT};
  if (earlier) {
    SETLABELCAPTION("map_inspection_prompt", "Any key to resume...");
    SETLABELCOLOR("map_inspection_prompt", EARLIERPROMPT);
    SETBUTTONCAPTION("map_inspection_return", "Return");
    return;
  }
  // The labels are shared with the other variant, which returns above, so text and colour are set
  // again in each frame.
  SETLABELCAPTION("map_inspection_title", "Full map: " + CLIENT.SELECTEDSCENARIOTITLE);
  SETLABELCAPTION("map_inspection_detail", std::to_string(CLIENT.CUSTOMGAMEWORLD.OBJECTCOUNT) + " contacts");
  SETLABELCAPTION("map_inspection_prompt", "Press any key or Return to go back.");
  SETLABELCOLOR("map_inspection_prompt", CLIENT.SHELLTHEMEPROFILE.SECONDARYTEXT);
  SETBUTTONCAPTION("map_inspection_return", "Return to Custom Game");
}

void MAPINSPECTIONINPUT() {
  // The button is tested first and returns, so a click that arrives with a key press leaves once
  // and plays one cue.
  if (GUI_BUTTONPRESSED("map_inspection_return")) {
    SCENARIOMAPINSPECTIONDISMISS(CLIENT.MAPINSPECTION);
    leave();
    return;
  }
  // Called in frames without a key too, because such a frame is what arms the dismissal.
  if (SCENARIOMAPINSPECTIONPROCESSDISMISSAL(CLIENT.MAPINSPECTION, INPUT_ANYKEYPRESSED() != 0)) leave();
}

void MAPINSPECTIONINSTALL() {
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEMAPINSPECTION] = MAPINSPECTIONCREATEWIDGETS;
  // Nothing on the map moves by itself: an untouched frame rests; closing
  // the window loses nothing of it.
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENMAPINSPECTION)].SHOWWIDGETS = MAPINSPECTIONSHOWWIDGETS;
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENMAPINSPECTION)].LAYOUT = MAPINSPECTIONPRESENT;
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENMAPINSPECTION)].INPUT = MAPINSPECTIONINPUT;
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENMAPINSPECTION)].RESTS = [] { return true; };
}
