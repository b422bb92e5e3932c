// A button caption that falls back to its short form where the long one does
// not fit the button.
#pragma once
#include <string_view>

// Sets the short caption when the button is wider than 0 and the long
// caption's width in the default font plus 12 exceeds it, else the caption;
// nothing when the id names no widget.
void CLIENTSETCAMPAIGNREPORTBUTTONCAPTION(std::string_view id, std::string_view caption, std::string_view shortcaption);
