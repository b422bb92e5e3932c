// Placing a map on the screen: the full-map inspection overlay that the
// custom game screen opens on its selected scenario (its input rules that
// open, arm and dismiss it, and the step rule for moving through a list),
// the inspection transform that fits a scenario world into a view rectangle
// (the inspection screen, the campaign chart and the custom game preview
// draw with it), the short tag text beside each object, and the editor map
// transform that places the edited map in the editor's map rectangle.
//
// A failed build leaves a transform that makes every projection fail (all
// zeros, or scale 0 in a fitted world without an active object), so nothing
// is drawn. Main thread only; nothing here keeps state of its own.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "maps/mapfile.h"
#include "scenarioworld/scenarioworld.h"

// ---- The inspection overlay -------------------------------------------------

struct SCENARIOMAPINSPECTIONSTATE {
  int64_t OPEN = 0;          // -1 while the overlay is open
  int64_t FIXEDFRAME = 0;    // -1 for a scenario of the earlier game's library: drawn in the fixed frame
  int64_t ARMED = 0;         // -1 once a frame without a key held has passed: only then a key dismisses
  int64_t CONSUMEINPUT = 0;  // -1 from a dismissal until every key is released
  int64_t SELECTED = -1;     // the inspected list entry, -1 for none
  int64_t OBJECTCOUNT = 0;   // of the inspected world, 1..30 while open
};

// Closed, unarmed, swallowing nothing, no entry.
void SCENARIOMAPINSPECTIONINITIALIZE(SCENARIOMAPINSPECTIONSTATE& state);
void SCENARIOMAPINSPECTIONCLOSE(SCENARIOMAPINSPECTIONSTATE& state);

// Opens on entry `selected` of `entryCount` with a world of `objectCount`
// objects, not yet armed; a swallowing still running goes on. Refused, with
// the state initialised, unless there is an entry, the selection is one of
// them and the object count is 1..30.
[[nodiscard]] bool SCENARIOMAPINSPECTIONOPEN(SCENARIOMAPINSPECTIONSTATE& state, int64_t selected,
                                             int64_t entryCount, int64_t objectCount, bool fixedFrame);

// Closes and starts swallowing the custom game screen's input.
void SCENARIOMAPINSPECTIONDISMISS(SCENARIOMAPINSPECTIONSTATE& state);

// Every frame of the inspection screen: an armed overlay is dismissed by a
// held key (true); an unarmed one becomes armed on a frame with no key held.
[[nodiscard]] bool SCENARIOMAPINSPECTIONPROCESSDISMISSAL(SCENARIOMAPINSPECTIONSTATE& state, bool keyHeld);

// Every frame of the custom game screen before its input: true while the
// screen must ignore this frame's input, which lasts after a dismissal up to
// and including the first frame with no key held, so the dismissing key does
// not act again underneath.
[[nodiscard]] bool SCENARIOMAPINSPECTIONCONSUMERETURNINPUT(SCENARIOMAPINSPECTIONSTATE& state, bool keyHeld);

// The new index: -1 when count < 1; 0 when index is outside 0..count-1;
// unchanged for step 0; the first entry for step -2 or below, the last for 2
// or above; one back or one on for -1 and 1, held within the list (no wrap).
int64_t SCENARIOMAPINSPECTIONMOVESELECTION(int64_t index, int64_t count, int64_t step);

// ---- The inspection transform -----------------------------------------------

// A world point (x, y) lies at LEFT + OFFSETX + SCALE * (x - WORLDMINX),
// TOP + OFFSETY + SCALE * (y - WORLDMINY). A reset transform is all zeros.
struct SCENARIOMAPINSPECTIONTRANSFORM {
  int64_t LEFT = 0, TOP = 0, WIDTH = 0, HEIGHT = 0;
  double WORLDMINX = 0, WORLDMINY = 0, OFFSETX = 0, OFFSETY = 0, SCALE = 0;
};

// The field of the earlier game's scenarios, shown whole in the fixed frame.
constexpr double SCENARIOMAPINSPECTIONFIXEDWIDTH = 640;
constexpr double SCENARIOMAPINSPECTIONFIXEDHEIGHT = 305;
// The margins the drawing (inspection screen, chart) and the preview use.
constexpr int64_t SCENARIOMAPINSPECTIONMARGIN = 40;
constexpr int64_t SCENARIOMAPINSPECTIONPREVIEWMARGIN = 14;

void SCENARIOMAPINSPECTIONRESETTRANSFORM(SCENARIOMAPINSPECTIONTRANSFORM& transform);

// Fits the world into the view rectangle: in the fixed frame the 640 x 305
// field, centred, without the margin; otherwise the bounds of the active
// objects (a nebula widened by its radius, each span at least 1), scaled
// uniformly and centred, the margin kept on both sides of the tighter axis.
// Refused for a world of no or more than 30 objects, an empty rectangle, a
// negative margin or one that leaves no room.
[[nodiscard]] bool SCENARIOMAPINSPECTIONBUILDTRANSFORM(const SCENARIOWORLDSTATE& world, bool fixedFrame,
                                                       int64_t left, int64_t top, int64_t width, int64_t height,
                                                       int64_t margin, SCENARIOMAPINSPECTIONTRANSFORM& transform);

// The screen point of a world point, rounded halves to even; true only when
// it falls inside the view rectangle (LEFT + WIDTH and TOP + HEIGHT outside),
// else both outputs are 0.
[[nodiscard]] bool SCENARIOMAPINSPECTIONPROJECT(const SCENARIOMAPINSPECTIONTRANSFORM& transform, double x,
                                                double y, int64_t& screenX, int64_t& screenY);

// An object's label: the name trimmed, upper-cased and cut to 12 characters;
// "?" for an empty name.
std::string SCENARIOMAPINSPECTIONTAGTEXT(std::string_view text);

// ---- The editor map transform -------------------------------------------------

// The area the editor screen draws the map in (its layout fills it each
// frame); a width or height of 0 means no map is shown.
struct EDITORMAPRECT {
  int64_t LEFT = 0, TOP = 0, WIDTH = 0, HEIGHT = 0;
  int64_t PHONELAYOUT = 0;  // -1 in the phone layout
};

// A map point (x, y) lies at ORIGINX + SCALEX * x, ORIGINY + SCALEY * y.
struct EDITORMAPTRANSFORM {
  double ORIGINX = 0, ORIGINY = 0, SCALEX = 0, SCALEY = 0;
};

// The map editor (`fit` true) shows the edited map centred at one scale, at
// least 160 map units each way, 28 pixels inside the rectangle (an empty map
// at scale 1 about the centre). The compatibility editor (`fit` false) puts
// the origin at the rectangle's corner with the earlier game's own two
// scales and does not look at the map. A rectangle without room for the map
// (no width or height; in the map editor 56 pixels or less either way, which
// would give no scale or a mirrored one) leaves the transform all zeros and
// gives false.
[[nodiscard]] bool BUILDEDITORMAPTRANSFORM(const VARDANEMAPSTATE& map, bool fit, const EDITORMAPRECT& rectangle,
                             EDITORMAPTRANSFORM& transform);
