#include "client/presentation/look.h"
#include "client/operations/screen.h"
