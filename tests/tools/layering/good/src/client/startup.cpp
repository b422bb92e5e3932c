#include "client/clienthooks.h"
// The root's procedures: one that reaches the table, called by the root
// alone, and one that does not, which a screen may call.
void CLIENTRELAYOUT() { CLIENTHOOK.LAYOUTPANEL(); }
void CLIENTFATALEXIT(const char* message) { (void)message; }
void frameAgain() { CLIENTRELAYOUT(); }
