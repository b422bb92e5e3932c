#include "client/presentation/look.h"
#include "client/screens/panel.h"
