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
