/*
 * Defines the match record, whose turn starts at zero.
 */
#pragma once
#include "common/numeric.h"
#include "scenarioworld/scenarioworld.h"
struct MATCHINFO {
  long TURN = 0;
};
