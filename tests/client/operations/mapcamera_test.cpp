/*
 * Checks the map camera and the touch gestures that steer it. The camera holds a zoom and a centre
 * in fractions of the map, 0.5 being the middle. A fit is requested with CLIENTFITMAP, collects
 * contacts, and is carried out by CLIENTFITKNOWNMAPCONTACTS, which clears FITPENDING. Gestures are
 * driven in two ways: Tracker hands fingers straight to CLIENTTRACKMAP, while MapTouches goes
 * through mocked input and CLIENTREADMAPTOUCHES. Some tests use the global OPERATIONSSTATE and
 * reset the camera or gesture there, so that the next test does not inherit it.
 */
#include "client/operations/mapcamera.h"

#include <gtest/gtest.h>

TEST(MapCamera, FitShowsTheWholeMapAndKeepsTheCollectedContacts) {
  CLIENTMAPCAMERA camera;
  camera.ZOOM = 3.5;
  camera.CENTERX = 0.1;
  camera.CENTERY = 0.9;
  camera.MINCENTERX = -0.2;
  camera.MAXCENTERY = 1.3;
  camera.FITMINX = 0.2;
  camera.FITMAXX = 0.8;
  camera.FITMINY = 0.4;
  camera.FITMAXY = 0.6;
  camera.FITCOUNT = 2;
  // The copy keeps the widened limits and the collected box, so the comparisons show that among
  // these fields the request changes just zoom, centre and FITPENDING.
  CLIENTMAPCAMERA expected = camera;
  expected.ZOOM = 1.0;
  expected.CENTERX = 0.5;
  expected.CENTERY = 0.5;
  expected.FITPENDING = -1;
  CLIENTFITMAP(camera);
  EXPECT_EQ(camera.ZOOM, expected.ZOOM);
  EXPECT_EQ(camera.CENTERX, expected.CENTERX);
  EXPECT_EQ(camera.CENTERY, expected.CENTERY);
  EXPECT_EQ(camera.MINCENTERX, expected.MINCENTERX);
  EXPECT_EQ(camera.MAXCENTERY, expected.MAXCENTERY);
  EXPECT_EQ(camera.FITMINX, expected.FITMINX);
  EXPECT_EQ(camera.FITMAXX, expected.FITMAXX);
  EXPECT_EQ(camera.FITMINY, expected.FITMINY);
  EXPECT_EQ(camera.FITMAXY, expected.FITMAXY);
  EXPECT_EQ(camera.FITCOUNT, 2);
  EXPECT_EQ(camera.FITPENDING, -1);
  // A second fit changes nothing more.
  CLIENTFITMAP(camera);
  EXPECT_EQ(camera.FITCOUNT, 2);
  EXPECT_EQ(camera.ZOOM, 1.0);
}

#include <cmath>
#include <vector>

#include "client/clientstate.h"
#include "client/operations/operationsstate.h"
#include "gui/core/button.h"
#include "gui/core/update.h"
#include "platform/input.h"
#include "support/guitest.h"

namespace {

// At zoom 1 one pixel across is 0.001 of this map, and its middle is at pixel (500, 250).
const CLIENTMAPRECTANGLE MAP{0, 0, 1000, 500};

// Runs a whole fit in the order it needs: the request comes first because contacts are ignored
// while no fit is pending, then the box is emptied, filled and applied.
CLIENTMAPCAMERA fitTo(const std::vector<std::pair<double, double>>& contacts, const CLIENTMAPRECTANGLE& r) {
  CLIENTMAPCAMERA camera;
  CLIENTFITMAP(camera);
  CLIENTRESETMAPFITBOUNDS(camera);
  for (const auto& [u, v] : contacts) CLIENTRECORDMAPFITCONTACT(camera, u, v);
  CLIENTFITKNOWNMAPCONTACTS(camera, r);
  return camera;
}

// One frame of fingers for the tracker; a finger listed for the first time
// began this frame.
struct Tracker {
  CLIENTMAPGESTURE gesture;
  CLIENTMAPCAMERA camera;
  CLIENTMAPRECTANGLE rect = MAP;
  // Ids met since the last frame without fingers. An id lifted while another finger stays down
  // remains listed.
  std::vector<int64_t> seen;
  int64_t tapx = -1, tapy = -1;
  int64_t frame(std::vector<CLIENTMAPTOUCHSAMPLE> fingers) {
    for (auto& f : fingers) {
      bool known = false;
      for (int64_t id : seen) known = known || id == f.ID;
      // Finger 5 gets -1 in its first frame and 0 in the following ones, whatever the caller put
      // into BEGAN.
      f.BEGAN = known ? 0 : -1;
      if (!known) seen.push_back(f.ID);
    }
    // Once all fingers are up, the same id may begin a new gesture.
    if (fingers.empty()) seen.clear();
    return CLIENTTRACKMAP(gesture, camera, rect, fingers.data(), static_cast<int64_t>(fingers.size()), &tapx, &tapy);
  }
};

// BEGAN is left at 0 here because Tracker::frame fills it in.
CLIENTMAPTOUCHSAMPLE at(int64_t id, int64_t x, int64_t y) { return CLIENTMAPTOUCHSAMPLE{id, x, y, 0}; }

}  // namespace

TEST(MapCamera, FitZoomsTheContactsBoxToTwoThirdsOfTheTighterAxis) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> contacts;
    double zoom, cx, cy;
  };
  // Each axis allows a zoom of 0.66 divided by the contacts' extent, the smaller one wins, and the
  // result is held between 0.5 and 4. An extent of 0.6 gives 1.1; an extent of 3 gives 0.22,
  // raised to 0.5. An axis without extent sets no limit, so a single contact reaches 4.
  const Case cases[] = {
      {"0.1 across and 0.02 down: 6.6 and 33 clamp to 4", {{0.40, 0.50}, {0.50, 0.52}}, 4.0, 0.45, 0.51},
      {"one line across: 1.1, centred", {{0.2, 0.5}, {0.8, 0.5}}, 1.1, 0.5, 0.5},
      {"a single contact zooms to 4 on it", {{0.3, 0.7}}, 4.0, 0.3, 0.7},
      {"contacts far apart stop at 0.5", {{-1.0, -1.0}, {2.0, 2.0}}, 0.5, 0.5, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CLIENTMAPCAMERA camera = fitTo(c.contacts, MAP);
    EXPECT_NEAR(camera.ZOOM, c.zoom, 1e-9);
    EXPECT_NEAR(camera.CENTERX, c.cx, 1e-9);
    EXPECT_NEAR(camera.CENTERY, c.cy, 1e-9);
    EXPECT_EQ(camera.FITPENDING, 0);
    EXPECT_EQ(camera.FITCOUNT, static_cast<int64_t>(c.contacts.size()));
  }
}

TEST(MapCamera, FitWaitsForContactsAndARealRectangleAndIsAtFitOnlyBefore) {
  CLIENTMAPCAMERA camera;
  CLIENTFITMAP(camera);
  EXPECT_TRUE(CLIENTMAPATFIT(camera));
  CLIENTRESETMAPFITBOUNDS(camera);
  CLIENTFITKNOWNMAPCONTACTS(camera, MAP);  // no contact yet
  EXPECT_EQ(camera.FITPENDING, -1);
  CLIENTRECORDMAPFITCONTACT(camera, 0.3, 0.3);
  // A rectangle without width leaves the request pending and the contact collected, so the later
  // call with MAP can still complete it.
  CLIENTFITKNOWNMAPCONTACTS(camera, CLIENTMAPRECTANGLE{0, 0, 0, 500});
  EXPECT_EQ(camera.FITPENDING, -1);
  EXPECT_TRUE(CLIENTMAPATFIT(camera));
  CLIENTFITKNOWNMAPCONTACTS(camera, MAP);
  EXPECT_EQ(camera.FITPENDING, 0);
  // The single contact has moved the camera to zoom 4 around (0.3, 0.3).
  EXPECT_FALSE(CLIENTMAPATFIT(camera));
  // Not pending: neither the bounds reset nor a contact changes the box.
  CLIENTRESETMAPFITBOUNDS(camera);
  CLIENTRECORDMAPFITCONTACT(camera, 0.9, 0.9);
  EXPECT_EQ(camera.FITCOUNT, 1);
  EXPECT_EQ(camera.FITMAXX, 0.3);
}

TEST(MapCamera, LimitAndContains) {
  EXPECT_EQ(CLIENTCAMERALIMIT(-1.0, 0.0, 1.0), 0.0);
  EXPECT_EQ(CLIENTCAMERALIMIT(2.0, 0.0, 1.0), 1.0);
  EXPECT_EQ(CLIENTCAMERALIMIT(0.25, 0.0, 1.0), 0.25);
  // NaN comes back as NaN instead of turning into one of the limits.
  EXPECT_TRUE(std::isnan(CLIENTCAMERALIMIT(std::nan(""), 0.0, 1.0)));
  const CLIENTMAPRECTANGLE r{10, 20, 30, 40};
  EXPECT_TRUE(CLIENTMAPCONTAINS(r, 10, 20));
  // The last pixel inside is (10 + 30 - 1, 20 + 40 - 1); column 40 and row 60 are already outside.
  EXPECT_TRUE(CLIENTMAPCONTAINS(r, 39, 59));
  EXPECT_FALSE(CLIENTMAPCONTAINS(r, 40, 30));
  EXPECT_FALSE(CLIENTMAPCONTAINS(r, 20, 60));
  EXPECT_FALSE(CLIENTMAPCONTAINS(r, 9, 30));
}

TEST(MapCamera, MoveKeepsThePointUnderTheFingerAndStopsAtTheLimits) {
  CLIENTMAPCAMERA camera;
  camera.ZOOM = 2.0;
  // 100 pixels left at zoom 2 on a 1000-wide map is 0.05 of the map.
  CLIENTMOVEMAP(camera, MAP, 500, 250, 400, 250, 1.0);
  // 100 / (2 * 1000) = 0.05. The map follows the finger to the left, so the centre moves right,
  // from 0.5 to 0.55.
  EXPECT_NEAR(camera.CENTERX, 0.55, 1e-12);
  EXPECT_NEAR(camera.CENTERY, 0.5, 1e-12);
  // A zoom about a point keeps that point where it is.
  const double u = camera.CENTERX + (700.0 - 500.0) / (camera.ZOOM * 1000.0);
  // Equal start and end points make this a pure zoom. The point is u = 0.55 + 200 / 2000 = 0.65,
  // so at zoom 4 the centre has to become 0.65 - 200 / 4000 = 0.6.
  CLIENTMOVEMAP(camera, MAP, 700, 250, 700, 250, 2.0);
  EXPECT_EQ(camera.ZOOM, 4.0);
  EXPECT_NEAR(camera.CENTERX + (700.0 - 500.0) / (camera.ZOOM * 1000.0), u, 1e-12);
  // A long drag stops at the centre limit...
  CLIENTMOVEMAP(camera, MAP, 500, 250, -100000, 250, 1.0);
  EXPECT_EQ(camera.CENTERX, 1.0);
  // ...which a contact outside the map widens.
  OPERATIONSSTATE.BRIDGECAMERA = CLIENTMAPCAMERA{};
  CLIENTINCLUDEBRIDGECONTACT(1280.0, -400.0);  // u 1.5, v -0.5
  // The limits widen even though no fit is pending; the fit box, in contrast, needs a request.
  EXPECT_EQ(OPERATIONSSTATE.BRIDGECAMERA.MAXCENTERX, 1.5);
  EXPECT_EQ(OPERATIONSSTATE.BRIDGECAMERA.MINCENTERY, -0.5);
  // Dragging down lowers CENTERY, so this drag runs into the right and the upper limit at once.
  CLIENTMOVEMAP(OPERATIONSSTATE.BRIDGECAMERA, MAP, 500, 250, -100000, 100000, 1.0);
  EXPECT_EQ(OPERATIONSSTATE.BRIDGECAMERA.CENTERX, 1.5);
  EXPECT_EQ(OPERATIONSSTATE.BRIDGECAMERA.CENTERY, -0.5);
  // Nothing for a rectangle without width or height or a factor of 0.
  const CLIENTMAPCAMERA before = camera;
  CLIENTMOVEMAP(camera, CLIENTMAPRECTANGLE{0, 0, 1000, 0}, 0, 0, 10, 10, 1.0);
  CLIENTMOVEMAP(camera, CLIENTMAPRECTANGLE{0, 0, 0, 500}, 0, 0, 10, 10, 1.0);
  CLIENTMOVEMAP(camera, MAP, 0, 0, 10, 10, 0.0);
  EXPECT_EQ(camera.CENTERX, before.CENTERX);
  EXPECT_EQ(camera.CENTERY, before.CENTERY);
  EXPECT_EQ(camera.ZOOM, before.ZOOM);
  OPERATIONSSTATE.BRIDGECAMERA = CLIENTMAPCAMERA{};
}

TEST(MapCamera, BridgeContactsAreCollectedForAPendingFit) {
  OPERATIONSSTATE.BRIDGECAMERA = CLIENTMAPCAMERA{};
  CLIENTINCLUDEBRIDGECONTACT(640.0, 400.0);
  EXPECT_EQ(OPERATIONSSTATE.BRIDGECAMERA.FITCOUNT, 0);  // no fit asked for
  CLIENTFITMAP(OPERATIONSSTATE.BRIDGECAMERA);
  CLIENTINCLUDEBRIDGECONTACT(640.0, 400.0);
  CLIENTINCLUDEBRIDGECONTACT(128.0, 80.0);
  EXPECT_EQ(OPERATIONSSTATE.BRIDGECAMERA.FITCOUNT, 2);
  // World x becomes u as x * 1.5 / 1280 and world y becomes v as y / 800: 128 gives 0.15, 640
  // gives 0.75, 80 gives 0.1 and 400 gives 0.5.
  EXPECT_NEAR(OPERATIONSSTATE.BRIDGECAMERA.FITMINX, 0.15, 1e-12);
  EXPECT_NEAR(OPERATIONSSTATE.BRIDGECAMERA.FITMAXX, 0.75, 1e-12);
  EXPECT_NEAR(OPERATIONSSTATE.BRIDGECAMERA.FITMINY, 0.1, 1e-12);
  EXPECT_NEAR(OPERATIONSSTATE.BRIDGECAMERA.FITMAXY, 0.5, 1e-12);
  OPERATIONSSTATE.BRIDGECAMERA = CLIENTMAPCAMERA{};
}

TEST(MapGesture, AFingerThatMovesSixPixelsIsATapWhereItWentDown) {
  struct Case {
    int64_t dx;
    bool tap;
  };
  for (const Case c : {Case{6, true}, Case{7, false}}) {
    SCOPED_TRACE(c.dx);
    Tracker t;
    t.camera.ZOOM = 2.0;
    // The tracker reports a tap only in the frame where the finger is lifted, so both frames with
    // a finger down return 0.
    EXPECT_FALSE(t.frame({at(5, 300, 200)}));
    EXPECT_FALSE(t.frame({at(5, 300 + c.dx, 200)}));
    EXPECT_EQ(t.frame({}) != 0, c.tap);
    if (c.tap) {
      // The tap is reported at the starting x of 300, not at 306 where the finger was lifted.
      EXPECT_EQ(t.tapx, 300);
      EXPECT_EQ(t.tapy, 200);
      EXPECT_EQ(t.camera.CENTERX, 0.5);
    } else {
      // Once the threshold is passed the whole 7 pixels count, not just the one beyond it: 7 /
      // 2000 = 0.0035.
      EXPECT_NEAR(t.camera.CENTERX, 0.5 - 7.0 / 2000.0, 1e-12);
    }
    EXPECT_EQ(t.gesture.TOUCHCOUNT, 0);
  }
}

TEST(MapGesture, ASecondFingerPinchesAboutTheMidpointAndLiftingOneGoesOnPanning) {
  Tracker t;
  t.frame({at(1, 400, 250)});
  t.frame({at(1, 420, 250)});  // a pan of 20
  const double panned = t.camera.CENTERX;
  EXPECT_NEAR(panned, 0.5 - 0.02, 1e-12);
  // The second finger's frame does not move the camera.
  t.frame({at(1, 420, 250), at(2, 520, 250)});
  EXPECT_EQ(t.camera.CENTERX, panned);
  EXPECT_EQ(t.camera.ZOOM, 1.0);
  // The anchor is now the midpoint (420 + 520) / 2 instead of the first finger, which is why
  // adding a finger causes no jump.
  EXPECT_EQ(t.gesture.LASTX, 470.0);
  EXPECT_EQ(t.gesture.PINCHDISTANCE, 100.0);
  // 100 to 200 apart about the midpoint 470: the zoom doubles and the map
  // point under 470 stays there.
  const double u = t.camera.CENTERX + (470.0 - 500.0) / 1000.0;
  // The fingers are listed in reverse order on purpose: midpoint and distance must not depend on
  // it.
  t.frame({at(2, 570, 250), at(1, 370, 250)});
  EXPECT_EQ(t.camera.ZOOM, 2.0);
  // Before the pinch u = 0.48 - 0.03 = 0.45. At zoom 2 the same 30 pixels are only 0.015, so the
  // centre ends at 0.465.
  EXPECT_NEAR(t.camera.CENTERX + (470.0 - 500.0) / 2000.0, u, 1e-12);
  // Lifting one finger re-anchors at the other without a jump...
  const double before = t.camera.CENTERX;
  t.frame({at(1, 370, 250)});
  EXPECT_EQ(t.camera.CENTERX, before);
  // ...and it goes on panning at once (the gesture is already dragging).
  t.frame({at(1, 372, 250)});
  // Two pixels would be too few to start a drag, yet they pan here by 2 / 2000 = 0.001.
  EXPECT_NEAR(t.camera.CENTERX, before - 2.0 / 2000.0, 1e-12);
  EXPECT_FALSE(t.frame({}));  // two fingers were used: no tap
}

TEST(MapGesture, PinchesAreCappedAndTinyDistancesChangeNoZoom) {
  struct Case {
    const char* what;
    double zoom;
    int64_t from, to;
    double expected;
  };
  // The zoom is multiplied by new distance over old and held between 0.5 and 8, a higher ceiling
  // than the 4 of a fit: 6 * 2 = 12 becomes 8, and 0.8 / 2 = 0.4 becomes 0.5.
  const Case cases[] = {
      {"100 to 200 doubles", 1.0, 100, 200, 2.0},
      {"capped at 8", 6.0, 100, 200, 8.0},
      {"200 to 100 halves", 2.0, 200, 100, 1.0},
      {"not below 0.5", 0.8, 200, 100, 0.5},
      {"a distance below 6 changes nothing", 1.0, 5, 200, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tracker t;
    t.camera.ZOOM = c.zoom;
    // The remainder keeps odd distances exact: for 5 the fingers stand at 498 and 503. The end
    // distances are all even and need no such term.
    t.frame({at(1, 500 - c.from / 2, 250), at(2, 500 + c.from / 2 + c.from % 2, 250)});
    t.frame({at(1, 500 - c.to / 2, 250), at(2, 500 + c.to / 2, 250)});
    EXPECT_NEAR(t.camera.ZOOM, c.expected, 1e-12);
  }
}

TEST(MapGesture, ThreeFingersOrAFingerFromOutsideCancelUntilAllAreLifted) {
  Tracker t;
  t.frame({at(1, 400, 250)});
  t.frame({at(1, 400, 250), at(2, 450, 250), at(3, 480, 250)});
  EXPECT_EQ(t.gesture.CANCELLED, -1);
  t.frame({at(1, 300, 250)});  // no longer moves anything
  EXPECT_EQ(t.camera.CENTERX, 0.5);
  t.frame({});
  // Going back to one finger did not end the cancellation; the frame without fingers does.
  EXPECT_EQ(t.gesture.CANCELLED, 0);
  // A finger that slides on from outside the map.
  CLIENTMAPTOUCHSAMPLE outside{7, 300, 200, 0};
  // Calls the tracker directly because Tracker::frame would mark the new id as just begun. BEGAN 0
  // on an unknown finger means that it went down elsewhere.
  EXPECT_FALSE(CLIENTTRACKMAP(t.gesture, t.camera, t.rect, &outside, 1, &t.tapx, &t.tapy));
  EXPECT_EQ(t.gesture.CANCELLED, -1);
  EXPECT_FALSE(CLIENTTRACKMAP(t.gesture, t.camera, t.rect, nullptr, 0, &t.tapx, &t.tapy));
  // A finger that begins below the map.
  t.frame({at(8, 300, 600)});
  // Row 600 lies below the map's last row, 499, so even a finger that begins in this frame
  // cancels, and lifting it is no tap.
  EXPECT_EQ(t.gesture.CANCELLED, -1);
  EXPECT_FALSE(t.frame({}));
}

class MapTouches : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // The gesture is global and remembers the last camera and rectangle, and a change of either
    // during a touch cancels it. All three are cleared so that no earlier test has a say.
    CLIENTRESETMAPGESTURE(OPERATIONSSTATE.GESTURE);
    OPERATIONSSTATE.GESTURE.LASTCAMERA = nullptr;
    OPERATIONSSTATE.GESTURE.LASTRECT = CLIENTMAPRECTANGLE{};
    GUI_ADDWIDGET(BUTTON_CREATE("map_fit", "Fit map", 0, 0, 0, 0, nullptr));
    camera = CLIENTMAPCAMERA{};
    // Away from fit, so that the layout shows the fit button for this camera.
    camera.ZOOM = 2.0;
  }
  void TearDown() override {
    CLIENTRESETMAPGESTURE(OPERATIONSSTATE.GESTURE);
    // The pointer may refer to this fixture's camera, which is destroyed after the test.
    OPERATIONSSTATE.GESTURE.LASTCAMERA = nullptr;
    GuiTest::TearDown();
  }
  // One input frame with the fingers down (none: all lifted).
  int64_t frame(const std::vector<CLIENTMAPTOUCHSAMPLE>& fingers, CLIENTMAPCAMERA* cam, const CLIENTMAPRECTANGLE& r) {
    // The mocked touches must be in place before GUI_UPDATEALL takes the input snapshot.
    INPUT_MOCKTOUCHCOUNT(static_cast<int64_t>(fingers.size()));
    for (size_t i = 0; i < fingers.size(); ++i)
      INPUT_MOCKTOUCH(static_cast<int64_t>(i), fingers[i].X, fingers[i].Y, fingers[i].ID);
    GUI_UPDATEALL(-1, 0, -1, 0);  // reads the input snapshot too
    tap = 0;
    // The result tells of touch activity, not of a tap: it is true with a finger down and in the
    // frame that lifts it, and false once no finger is left. A tap shows as -1 in `tap`.
    return CLIENTREADMAPTOUCHES(cam, r, &tap, &tapx, &tapy);
  }
  CLIENTMAPCAMERA camera;
  int64_t tap = 0, tapx = 0, tapy = 0;
};

TEST_F(MapTouches, TheFitButtonShowsAwayFromFitAndATouchOnItNeitherPansNorTaps) {
  const CLIENTMAPRECTANGLE r{0, 40, 1000, 500};
  SETWIDGETACTIVE("map_fit", 0);
  CLIENTMAPCAMERA fitted;
  CLIENTLAYOUTFITBUTTON(r, fitted);
  GUI_UPDATEALL(-1, 0, -1, 0);
  // A hidden button contains no point, so it does not block touches on the map beneath it.
  EXPECT_FALSE(CLIENTMAPBUTTONCONTAINS("map_fit", 960, 60));
  CLIENTLAYOUTFITBUTTON(r, camera);
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET("map_fit");
  ASSERT_NE(w, nullptr);
  // 1000 - 66 = 934 across and 40 + 4 = 44 down, so the touch at (960, 60) falls on the button.
  EXPECT_EQ(w->X, 934);
  EXPECT_EQ(w->Y, 44);
  EXPECT_EQ(w->WIDTH, 62);
  EXPECT_EQ(w->HEIGHT, 46);
  EXPECT_TRUE(frame({at(1, 960, 60)}, &camera, r));
  EXPECT_TRUE(CLIENTMAPBUTTONCONTAINS("map_fit", 960, 60));
  EXPECT_FALSE(CLIENTMAPBUTTONCONTAINS("nothing_here", 960, 60));
  EXPECT_EQ(OPERATIONSSTATE.GESTURE.CANCELLED, -1);
  // Sliding off the button does not revive the gesture; otherwise these 60 pixels to the left
  // would pan.
  frame({at(1, 900, 200)}, &camera, r);
  EXPECT_EQ(camera.CENTERX, 0.5);
  frame({}, &camera, r);
  EXPECT_EQ(tap, 0);
  // An ordinary touch on the map beside it is a tap.
  frame({at(2, 300, 200)}, &camera, r);
  EXPECT_TRUE(frame({}, &camera, r));
  EXPECT_EQ(tap, -1);
  EXPECT_EQ(tapx, 300);
  EXPECT_EQ(tapy, 200);
}

TEST_F(MapTouches, AChangeOfCameraOrRectangleWhileTouchingCancels) {
  const CLIENTMAPRECTANGLE r{0, 0, 1000, 500};
  // Presents this camera and rectangle before any finger is down, so the narrower rectangle below
  // is the only change during the touch.
  frame({}, &camera, r);
  frame({at(1, 300, 200)}, &camera, r);
  frame({at(1, 300, 200)}, &camera, CLIENTMAPRECTANGLE{0, 0, 999, 500});
  EXPECT_EQ(OPERATIONSSTATE.GESTURE.CANCELLED, -1);
  frame({}, &camera, CLIENTMAPRECTANGLE{0, 0, 999, 500});
  // The finger never moved, so without the cancellation this lift would have been a tap.
  EXPECT_EQ(tap, 0);
  CLIENTMAPCAMERA other;
  frame({at(2, 300, 200)}, &camera, r);
  // Only the camera object differs here; finger and rectangle stay the same.
  frame({at(2, 300, 200)}, &other, r);
  frame({}, &other, r);
  EXPECT_EQ(tap, 0);
  // Without a camera a finger already down is never a gesture later.
  EXPECT_TRUE(frame({at(3, 300, 200)}, nullptr, r));
  EXPECT_EQ(OPERATIONSSTATE.GESTURE.CANCELLED, -1);
  // Passing a camera again does not rescue finger 3: its gesture stays cancelled until it is
  // lifted.
  frame({at(3, 300, 200)}, &camera, r);
  frame({}, &camera, r);
  EXPECT_EQ(tap, 0);
  EXPECT_FALSE(frame({}, &camera, r));
}
