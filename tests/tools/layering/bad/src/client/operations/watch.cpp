// A floor below the screens that declares by hand what it may not include:
// the main program's state, its record and a procedure of its header.
extern CLIENTSTATE CLIENT;
struct CLIENTSTATE;
void CLIENTRELOADSTATE();
