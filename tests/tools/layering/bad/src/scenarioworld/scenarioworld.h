#pragma once
#include "rules/records.h"
