#include "client/clienthooks.h"
// A screen that reaches another screen through the table: a call, a guard
// and a call inside what it fills a slot with, and the root's way to the
// main menu.
void leaveForTheMenu() { CLIENTENTERMAINMENU(); }
void layoutFromHere() { CLIENTHOOK.LAYOUTPANEL(); }
void guardFromHere() { if (CLIENTHOOK.LAYOUTPANEL) leaveForTheMenu(); }
void installMenu() { CLIENTHOOK.LAYOUTPANEL = [] { CLIENTHOOK.LAYOUTPANEL(); }; }
// Wrappers of other names: in the root's own file, one that reaches the
// table through another, and one in a root header, over two lines.
void showFromHere() { CLIENTSHOWPANEL(); }
void refreshFromHere() { CLIENTREFRESH(); }
void relayoutFromHere() {
  CLIENTRELAYOUT
      ();
}
