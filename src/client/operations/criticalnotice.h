// The critical notice dialog over the tactical map: the oldest queued notice
// with the hit ship's faction in its title and colours, the contact's name,
// the notice on two lines and the held-input footer; and its layout on
// canvases smaller than the design. Main thread only.
#pragma once
#include <cstdint>

struct GAMESTATE;
struct INTERFACETHEMEPROFILE;

// The ship whose world object `object` is; -1 outside the world or when no
// ship has it.
int64_t CLIENTCRITICALNOTICESHIPINDEX(const GAMESTATE& match, int64_t object);
// Fills the labels from the oldest queued notice; an empty queue changes nothing.
void UPDATECRITICALNOTICEWIDGETS(const GAMESTATE& match, bool earlier, const INTERFACETHEMEPROFILE& profile);
// Places the dialog for the current canvas over the given map rectangle.
void CLIENTLAYOUTCRITICALNOTICE(int64_t mapwidth, int64_t maptop, int64_t mapheight);
