// A floor below the screens that reaches what it may not include in the
// forms a line reader passes by: angle brackets, a path through `..`, a
// comment inside the directive, a directive continued over two lines, an
// include by macro and one spelt with a digraph.
#include <client/clientstate.h>
#include "../screens/panel.h"
#/* the table */include "client/clienthooks.h"
#include \
    "client/campaign/pacing.h"
#define UPSTAIRS "client/clientstate.h"
#include UPSTAIRS
%:include <client/clientstate.h>
