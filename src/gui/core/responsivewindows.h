// Responsive windows as the update and layout passes call them: fitting of
// oversized windows to the viewport, keeping a focused text entry above the
// on-screen keyboard (the upward pan, and scrolling a fitted window), and
// publishing the text-entry regions to the host when they change.
#pragma once
#include <cstdint>

struct WIDGET_STRUCT_;

extern int64_t GUI_RESPONSIVEWINDOWS;
extern int64_t GUI_RESPONSIVEPANY;
// Keyboard history: the viewport while no keyboard was shown, a viewport
// size waiting to prove stable (and when it was first seen, seconds since
// midnight), whether a keyboard was shown at the last call, and whether the
// host has already shrunk the viewport for it.
extern int64_t GUI_KEYBOARDVIEWPORTBEFORE, GUI_KEYBOARDVIEWPORTBEFOREWIDTH;
extern int64_t GUI_KEYBOARDVIEWPORTCANDIDATE, GUI_KEYBOARDVIEWPORTCANDIDATEWIDTH;
extern double GUI_KEYBOARDVIEWPORTCANDIDATEAT;
extern int64_t GUI_KEYBOARDWASACTIVE, GUI_KEYBOARDVIEWPORTRESERVED;
extern uint64_t GUI_SOFTKEYBOARDREGIONSHASH;
extern int64_t GUI_SOFTKEYBOARDREGIONSVALID;

constexpr int64_t GUI_MAXSOFTKEYBOARDREGIONS = 256;

// Stores the switch and forgets the keyboard history; answers the switch.
bool GUI_SETRESPONSIVEWINDOWS(bool on);
void GUI_RESPONSIVEWINDOWSLAYOUT();
// True when the pan or a window scroll changed and the layout must be
// resolved again.
[[nodiscard]] bool GUI_RESPONSIVEFOCUSVISIBLE();
[[nodiscard]] bool GUI_RESPONSIVEFOCUSVISIBLEFORKEYBOARD(bool shown, bool mayoverlap, bool pending, int64_t top);
int64_t GUI_RESPONSIVEPANFORFOCUS(int64_t y, int64_t height, int64_t top);
[[nodiscard]] bool GUI_GETSOFTKEYBOARDREGION(WIDGET_STRUCT_* w, int64_t* x, int64_t* y, int64_t* width, int64_t* height);
// The 64-bit FNV-1a of the regions, taken over whole values.
uint64_t GUI_SOFTKEYBOARDREGIONSHASHOF(const int64_t (*regions)[4], int64_t count);
void GUI_PUBLISHSOFTKEYBOARDREGIONS();
// Marks the published soft-keyboard regions invalid: the next layout
// resolution reports them again.
void GUI_INVALIDATESOFTKEYBOARDREGIONS();
