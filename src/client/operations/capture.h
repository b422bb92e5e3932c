// Tactical event capture: what a command did to the screen, copied from the
// rules' report into the operations screen's two presentation queues. An event
// GAMEEVENT_CRITICALNOTICE carries one critical notice, a
// GAMEEVENT_TACTICALEFFECT one tactical effect; every batch's notices are
// queued before its effects. An effect's travel distance on the map decides
// how long it plays; one whose distance cannot be measured, and whatever the
// queues refuse, is dropped silently.
//
// Batches come from this client's own rules and, in a network match, from the
// host, so a batch's count is read as 0..32 whatever it says.
//
// The frame loop's side of the two queues is here too: one animation step
// per pass, and the clearing at start-up and after an accepted continue.
// Main thread only.
#pragma once
#include <cstdint>

#include "rules/rules.h"

// Every kind-29 event into OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, then every kind-27
// event into OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.
void CLIENTCAPTURETACTICALEVENTBATCH(const GAMESTATE& match, const GAMEEVENTBATCH& batch);
// The same for the match state's own batches, which the rules fill when they
// are called without a command (a self-destruct confirmed outside campaigns).
void CLIENTCAPTURESIMULATIONCRITICALNOTICES(const GAMECRITICALNOTICEBATCH& notices);
void CLIENTCAPTURESIMULATIONTACTICALEFFECTS(const GAMESTATE& match, const GAMETACTICALEFFECTBATCH& effects);
// Whole world units from the source object to the point, 0 for the two ring
// kinds; -1 for a source outside the match's world or a distance outside
// 0..32767.
int64_t CLIENTTACTICALEFFECTTRAVELDISTANCE(const GAMESTATE& match, int64_t kind, int64_t source, double x, double y);

// One animation step of the frame loop, after presentation: the effects play
// first, and critical notices wait until none is left.
void OPERATIONSPRESENTATIONQUEUESADVANCE();
// Both queues empty, their dropped counts 0 (start-up, an accepted continue).
void OPERATIONSPRESENTATIONQUEUESCLEAR();
