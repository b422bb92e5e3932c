// The tactical sensor report dialog (one scanned ship's systems, condition
// and, with power analysis, power) and the captions of the device kinds.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "rules/rules.h"

std::string CLIENTDEVICECONDITIONCAPTION(int64_t kind);
// True and open when the acting ship's report of the target builds.
[[nodiscard]] bool SENSORREPORTOPEN(const GAMESTATE& match, int64_t targetship);
void SENSORREPORTCLOSE();
void SETSENSORREPORTWIDGETSACTIVE(bool show);
void UPDATESENSORREPORTWIDGETS(const GAMESTATE& match);
void CLIENTLAYOUTSENSORREPORT(int64_t rows);
