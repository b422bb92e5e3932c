// The presentation's program-wide variables: the content kinds, the
// map-only view of the operations screen and the operations layouts' smallest
// heights. The layout fit and the vocabulary read them; start-up, the options
// screen and the operations screens set them. They hold their load values
// (zero) until then.
#pragma once
#include <cstdint>

#include "campaign/contentlibrary.h"

extern int64_t CONTENTSELECTION;       // the kind in use: CONTENTLIBRARYEARLIER or CONTENTLIBRARYOWN
extern int64_t PENDINGCONTENTLIBRARY;  // the kind the options screen shows as chosen
extern int64_t BRIDGEMAPONLY;
extern int64_t OPERATIONSPHONEMINIMUMHEIGHT;
extern int64_t OPERATIONSLANDSCAPEMINIMUMHEIGHT;
