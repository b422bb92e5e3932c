#pragma once
#include "campaign/catalogrecords.h"
#include "campaign/factions.h"
