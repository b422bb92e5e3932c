// Responsive windows as the update and layout passes call them: fitting of
// oversized windows, keeping a focused text entry above the on-screen
// keyboard (the upward pan), and publishing the text-entry regions.
#pragma once
#include <cstdint>

extern int64_t GUI_RESPONSIVEPANY;

void GUI_SETRESPONSIVEWINDOWS(bool on);
void GUI_RESPONSIVEWINDOWSLAYOUT();
// True when it moved something and the layout must be resolved again.
bool GUI_RESPONSIVEFOCUSVISIBLE();
void GUI_PUBLISHSOFTKEYBOARDREGIONS();
// Marks the published soft-keyboard regions invalid.
void GUI_INVALIDATESOFTKEYBOARDREGIONS();
