// The screens the program is built with: each screen's part installs its
// widget creation and removal, its show and hide of widget groups, its layout
// and its input into the client's hooks here, once, before start-up.
#include "client/clienthooks.h"

void CLIENTINSTALLSCREENS() {}
