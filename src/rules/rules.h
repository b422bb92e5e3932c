// What other subsystems may call of the rules engine: the match state, its
// records and the procedures that read and change them.
#pragma once
#include "rules/commands.h"
#include "rules/gamestate.h"
#include "rules/masking.h"
#include "rules/energy.h"
#include "rules/hazards.h"
#include "rules/random.h"
#include "rules/records.h"
#include "rules/schedule.h"
#include "rules/terrain.h"
#include "weapons/criticals.h"
#include "weapons/deflectors.h"
#include "weapons/effects.h"
#include "weapons/firecontrol.h"
#include "weapons/devices.h"
#include "weapons/projectiles.h"
#include "weapons/repair.h"
