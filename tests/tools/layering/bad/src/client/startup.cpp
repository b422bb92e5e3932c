#include "client/clienthooks.h"
// The root's ways through the table, under any name: the main menu's, a
// wrapper of another name, and one that reaches the table through another.
void CLIENTENTERMAINMENU() { CLIENTHOOK.ENTERMAINMENU(); }
void CLIENTSHOWPANEL() {
  CLIENTHOOK.LAYOUTPANEL();
}
void CLIENTREFRESH() { CLIENTSHOWPANEL(); }
