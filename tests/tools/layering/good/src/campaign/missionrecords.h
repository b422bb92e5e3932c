#pragma once
#include "campaign/catalogrecords.h"
