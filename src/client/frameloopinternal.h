// What the frame loop's files share, internal to them: the frame
// (frameloop.cpp), the quit question (quitquestion.cpp) and the resting
// frame's basis (framerest.cpp). Main thread only.
#pragma once
#include <string_view>

#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/operations/overmap.h"

namespace frameloop {

inline void observe(std::string_view step) { CLIENTHOOK.OBSERVE(CLIENTROOTKEY(), step); }

// What is open over the operations map, as the operations floor answers it;
// each reader builds it once and reads what it needs of it.
inline OPERATIONSGATE overMap() { return OPERATIONSREADGATE(CLIENT.SCENARIOEXITSTEP); }

// The quit question (quitquestion.cpp). A termination signal ends the loop,
// saving a campaign mission first; the open question is polled; a close
// request asks it, or ends the loop where nothing would be lost.
void endOnTermination();
void pollQuitDialog();
void startQuitConfirmation();

// The resting frame (framerest.cpp): the basis noted before a frame is laid
// out, the end of a frame asking whether it left nothing new, and the start
// of the next asking whether it may rest.
void takeBasis();
bool frameLeftNothingNew();
bool frameMayRest();

}  // namespace frameloop
