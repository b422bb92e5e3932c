// What match setup and the session file need of the rules besides rules.h:
// the record initialisers, restorers and validators with which they build and
// check a state directly. The steps that change a match under way are the
// rules' own (the *internal.h headers) and are not brought in here.
#pragma once
#include "rules/energy.h"
#include "rules/masking.h"
#include "rules/movement.h"
#include "rules/rules.h"
#include "rules/schedule.h"
#include "rules/terrain.h"
#include "weapons/criticals.h"
#include "weapons/deflectors.h"
#include "weapons/firecontrol.h"
#include "weapons/projectiles.h"
#include "weapons/repair.h"
