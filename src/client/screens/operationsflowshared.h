// What the operations screen's frame files share, internal to them: the
// frame's entry (operationsflow.cpp) with the steps every stage takes, the
// save, leave and return (operationsleave.cpp), the match result
// (operationsresult.cpp), the layout block (operationslayout.cpp), the stages
// (operationsstages.cpp) and the network, CPU and departure steps
// (operationsnetwork.cpp). Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "client/operations/overmap.h"

namespace operationsflow {

// ---- The steps every stage takes (operationsflow.cpp) ----
void setActive(std::string_view id, bool flag);
void setEnabled(std::string_view id, bool flag);
// What holds the player's input this frame (OPERATIONSREADGATE on the
// client's scenario exit step).
[[nodiscard]] OPERATIONSGATE readGate();
// The same gate after a step, the prompt kept as it was first read.
void rereadGate(OPERATIONSGATE& g);
[[nodiscard]] bool noticeQueued();
[[nodiscard]] bool key(int64_t scancode);
[[nodiscard]] int64_t activeShip();
// The tag button's caption as the command bar words it for the layout.
void tagCaption();
void commandButtonsOff();

// ---- Save, leave and return (operationsleave.cpp) ----
// The session file written and noted as saved; a refusal leaves its reason.
bool saveSession(std::string& reason);
// The status of a failed save: the file system's reason where it gave one,
// else the screen's words and the path.
[[nodiscard]] std::string saveFailure(const char* words, const std::string& path, const std::string& reason);
// The match differs from the one last noted saved (or none was noted).
[[nodiscard]] bool matchChangedSinceSave();
// The save of the turn completion dialog and of "ops_save", its line left in
// the status and as the save's notice.
void saveMatch(const char* sessionword);

// ---- The stages (operationsstages.cpp) ----
void matchResultStage();
void turnCompleteStage();
void normalStage();
// The held command keys, one bit each, for the display's shortcuts.
[[nodiscard]] uint32_t commandKeyMask();

// ---- The network, CPU and departure steps (operationsnetwork.cpp) ----
void networkStep();
// The leave question's answer; true when it took the frame.
bool leaveQuestionStep();
void hostCpuStep();
[[nodiscard]] bool sceneRevealed();
void disconnectDecisions();

}  // namespace operationsflow
