#pragma once
// The client main program's state, the screens' alone.
struct CLIENTSTATE {
  long TICKS = 0;
};
extern CLIENTSTATE CLIENT;
void CLIENTRELOADSTATE();
