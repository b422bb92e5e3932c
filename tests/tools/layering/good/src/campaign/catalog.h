#pragma once
#include "campaign/catalogrecords.h"
#include "rules/rules.h"
