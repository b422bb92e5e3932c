// The platform back end: everything the rest of the program may call to open
// the window, draw on the logical canvas, present frames, pick colour themes
// and read the clock. Nothing above this header knows which host shows the
// pages.
#pragma once
#include "platform/bytes.h"
#include "platform/clipboard.h"
#include "platform/display.h"
#include "platform/displaymode.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/responsive.h"
#include "platform/snapshot.h"
#include "platform/text.h"
#include "platform/theme.h"
