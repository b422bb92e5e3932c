// One operations dialog at a time: the current dialog by a fixed priority,
// the smallest canvas each dialog fits on, the shared placement of the small
// tactical prompts and the small-canvas layouts of the turn-end and tactical
// pause prompts. No state of its own. Main thread only.
#pragma once
#include <cstdint>
#include <string_view>

struct GAMESTATE;

// The operations dialogs, in their order of priority. A scoped type as wide
// as the frame's record of it: no bytes carry a dialog.
enum class OPERATIONSDIALOGKIND : int64_t {
  OPERATIONSDIALOGNONE = 0,
  OPERATIONSDIALOGDISCONNECT = 1,
  OPERATIONSDIALOGCRITICALNOTICE = 2,
  OPERATIONSDIALOGHALT = 3,
  OPERATIONSDIALOGMATCHRESULT = 4,
  OPERATIONSDIALOGTURNEND = 5,
  OPERATIONSDIALOGSTATUS = 6,
  OPERATIONSDIALOGSENSORREPORT = 7,
  OPERATIONSDIALOGDAMAGECONTROL = 8,
  OPERATIONSDIALOGTRANSPORTERTEAM = 9
};
using enum OPERATIONSDIALOGKIND;
static_assert(sizeof(OPERATIONSDIALOGKIND) == sizeof(int64_t));

// The first of disconnect decision, critical notice, halt, match result,
// turn end, status, sensor report, damage control, transporter team (none
// when none is open); the four tactical dialogs answer by their own open
// flags.
OPERATIONSDIALOGKIND CLIENTCURRENTOPERATIONSDIALOG(int64_t haltopen, int64_t turncomplete, bool resultshown);
// The smallest canvas the dialog fits on, sized by the open status report's
// system rows, the sensor report's rows and the damage control ship's repair
// roster; nothing written for none, the critical notice and the halt.
void CLIENTOPERATIONSDIALOGMINIMUMSIZE(OPERATIONSDIALOGKIND dialog, int64_t windowwidth, int64_t windowheight,
                                       const GAMESTATE& match, int64_t& width, int64_t& height);
int64_t CLIENTSTATUSPHONEMINIMUMHEIGHT(int64_t systemrows);
// Places stem + "_fill" / "_border", centred over the map (or the canvas),
// at most 520 wide.
void CLIENTPLACETACTICALPROMPT(std::string_view stem, int64_t canvaswidth, int64_t canvasheight, int64_t mapwidth,
                               int64_t maptop, int64_t mapheight, int64_t panelheight, int64_t& x, int64_t& y,
                               int64_t& width);
// True when it laid the prompt out; false on the full canvas.
[[nodiscard]] bool CLIENTLAYOUTTURNEND(bool saveoffered);
// The full canvas keeps the authored box over the map, its dialog
// transparent; a smaller one centres the box on the window over its filled
// dialog, made the modal root.
void CLIENTLAYOUTTACTICALPAUSE(bool saveoffered, int64_t mapwidth, int64_t maptop, int64_t mapheight);
// The earlier game's scenario exit question: its authored place on the full
// canvas, centred on a smaller one, laid out by every frame it is open.
void CLIENTLAYOUTSCENARIOEXIT();
