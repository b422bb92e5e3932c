// The map inspection screen's footer: the band under the full map that names
// the map and offers the way back. An earlier-game scenario gets a plain grey
// footer with a prompt and a return button; an authored map a themed footer
// with a title, a detail line, the prompt and the button. Main thread only.
#pragma once
#include <cstdint>

#include "client/clientshared.h"

// Shows or hides the footer's widgets for the variant.
void SETSCENARIOMAPINSPECTIONWIDGETSACTIVE(bool active, bool earlier);
// The map rectangle above the footer, on every call; the footer's widgets are
// placed again only when the canvas size or the variant changed, the prompt's
// visibility is decided on every call.
void CLIENTLAYOUTSCENARIOINSPECTION(CLIENTRECT& map, bool earlier);
// Forgets the last placement (the tests start from a fresh program).
void CLIENTLAYOUTSCENARIOINSPECTIONFORGET();
