// The map camera: how a zoomable map view (the operations map, the mission
// chart, the map inspection) looks at its map, in normalised map
// coordinates. At zoom 1 and centre (0.5, 0.5) the square 0..1 x 0..1 fills
// the view's map rectangle; a normalised point (u, v) is drawn at
//   x = left + width * (0.5 + (u - CENTERX) * ZOOM)
//   y = top + height * (0.5 + (v - CENTERY) * ZOOM).
// The camera also collects the contacts of a pending fit, from which the
// operations map fits itself once a frame has drawn them. Main thread only.
#pragma once
#include <cstdint>

struct CLIENTMAPCAMERA {
  double ZOOM = 1.0;
  double CENTERX = 0.5, CENTERY = 0.5;
  double MINCENTERX = 0.0, MINCENTERY = 0.0;  // the lowest centre a pan or pinch may reach
  double MAXCENTERX = 1.0, MAXCENTERY = 1.0;  // the highest
  double FITMINX = 0.0, FITMINY = 0.0, FITMAXX = 0.0, FITMAXY = 0.0;  // box of the collected contacts
  int64_t FITCOUNT = 0;                        // contacts collected
  int64_t FITPENDING = 0;                      // -1: a fit to the collected contacts is asked for
};

// Shows the whole map again and asks for a fit to the contacts the next
// operations frame collects; the collected box and count stay as they are.
void CLIENTFITMAP(CLIENTMAPCAMERA& camera);

// A view's map rectangle in logical pixels.
struct CLIENTMAPRECTANGLE {
  int64_t LEFT = 0, TOP = 0, WIDTH = 0, HEIGHT = 0;
};

// One finger handed to the gesture tracker: BEGAN is -1 when the touch began
// this frame.
struct CLIENTMAPTOUCHSAMPLE {
  int64_t ID = 0;
  int64_t X = 0, Y = 0;
  int64_t BEGAN = 0;
};

// The one touch gesture of the program: only the current screen's map view
// reads touches.
struct CLIENTMAPGESTURE {
  int64_t TOUCHCOUNT = 0;  // touches followed: 0, 1 or 2
  int64_t CANCELLED = 0;   // -1: void until every finger is lifted
  int64_t DRAGGING = 0;    // -1: moved the camera or used two fingers, so no tap
  int64_t FIRSTID = 0, SECONDID = 0;
  int64_t STARTX = 0, STARTY = 0;  // the first touch when the touch set began
  double LASTX = 0.0, LASTY = 0.0;  // the gesture point last applied
  double PINCHDISTANCE = 0.0;       // the two touches' distance last frame
  const CLIENTMAPCAMERA* LASTCAMERA = nullptr;
  CLIENTMAPRECTANGLE LASTRECT;
};

// Clears the gesture's following state; the camera and rectangle it belongs
// to stay.
void CLIENTRESETMAPGESTURE(CLIENTMAPGESTURE& gesture);

int64_t CLIENTMAPCONTAINS(const CLIENTMAPRECTANGLE& rectangle, int64_t x, int64_t y);
// low when low > value, else high when value > high, else value (NaN stays).
double CLIENTCAMERALIMIT(double value, double low, double high);
void CLIENTRESETMAPFITBOUNDS(CLIENTMAPCAMERA& camera);
void CLIENTRECORDMAPFITCONTACT(CLIENTMAPCAMERA& camera, double u, double v);
// The deferred fit: the collected contacts' box takes 66 % of the view along
// its tighter axis, zoom 0.5 to 4.
void CLIENTFITKNOWNMAPCONTACTS(CLIENTMAPCAMERA& camera, const CLIENTMAPRECTANGLE& rectangle);
int64_t CLIENTMAPATFIT(const CLIENTMAPCAMERA& camera);
// Pans and zooms so that the map point under (fromx, fromy) comes under
// (tox, toy) at the zoom times factor (0.5 to 8), the centre kept in its limits.
void CLIENTMOVEMAP(CLIENTMAPCAMERA& camera, const CLIENTMAPRECTANGLE& rectangle, double fromx, double fromy,
                   double tox, double toy, double factor);
// A world point of the operations map: widens the bridge camera's centre
// limits to include it and records it for a pending fit.
void CLIENTINCLUDEBRIDGECONTACT(double x, double y);

// "Fit map" stands MAPFITBUTTONTOP below the map's top and is
// MAPFITBUTTONHEIGHT high: whatever shares the map's top right corner keeps
// below MAPFITBUTTONTOP + MAPFITBUTTONHEIGHT while the button shows.
inline constexpr int64_t MAPFITBUTTONTOP = 4, MAPFITBUTTONHEIGHT = 46;
// and stands MAPFITBUTTONINSET in from the map's right edge.
inline constexpr int64_t MAPFITBUTTONINSET = 66;

// Shows "map_fit" in the rectangle's top right corner unless the camera is
// at fit (the frame hides it beforehand).
void CLIENTLAYOUTFITBUTTON(const CLIENTMAPRECTANGLE& rectangle, const CLIENTMAPCAMERA& camera);
// True when the widget exists, is effectively visible and holds the point.
int64_t CLIENTMAPBUTTONCONTAINS(const char* widgetid, int64_t x, int64_t y);

// Reads the frame's touches for the current map view (camera null when the
// screen has no zoomable map). True while the map owns the pointer; tap is
// written only with a camera.
int64_t CLIENTREADMAPTOUCHES(CLIENTMAPCAMERA* camera, const CLIENTMAPRECTANGLE& rectangle, int64_t* tap,
                             int64_t* tapx, int64_t* tapy);
// Follows one-finger pans, two-finger pinches and taps; true exactly on the
// frame a tap ends inside the rectangle.
int64_t CLIENTTRACKMAP(CLIENTMAPGESTURE& gesture, CLIENTMAPCAMERA& camera, const CLIENTMAPRECTANGLE& rectangle,
                       const CLIENTMAPTOUCHSAMPLE* samples, int64_t count, int64_t* tapx, int64_t* tapy);
