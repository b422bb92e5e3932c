// The operations status dialog: the status report of the acting ship and the
// fleet's scores, opened by the status button or F4 (also over the repair
// plan, to which closing then returns). Main thread only.
#pragma once
#include <cstdint>
#include <string>

struct GAMESTATE;
struct INTERFACETHEMEPROFILE;
struct OPERATIONSSTATUSSCORE;

// Where closing the dialog returns to. A scoped type as wide as the
// operations record's field: no bytes carry it.
enum class OPERATIONSSTATUSRETURN : int64_t { OPERATIONSSTATUSRETURNOPERATIONS = 0, OPERATIONSSTATUSRETURNREPAIRPLAN = 1 };
using enum OPERATIONSSTATUSRETURN;
static_assert(sizeof(OPERATIONSSTATUSRETURN) == sizeof(int64_t));

// Return mode OPERATIONSSTATUSRETURNOPERATIONS or, over the open repair plan,
// OPERATIONSSTATUSRETURNREPAIRPLAN. Builds the
// report and fills the score list; the frame shows the widgets.
[[nodiscard]] bool OPERATIONSSTATUSOPEN(const GAMESTATE& match, OPERATIONSSTATUSRETURN returnmode);
void OPERATIONSSTATUSCLOSE();
void SETOPERATIONSSTATUSWIDGETSACTIVE(bool show);
void UPDATEOPERATIONSSTATUSWIDGETS(const GAMESTATE& match, const INTERFACETHEMEPROFILE& profile);
std::string OPERATIONSSTATUSSCORECAPTION(const OPERATIONSSTATUSSCORE& row);
void CLIENTLAYOUTOPERATIONSSTATUS(int64_t systemrows);
