// Names declared by hand that the floors let through: a record of the rules
// (a floor below the client's; a forward declaration needs no door), and a
// procedure of its own file.
struct MATCHINFO;
void FORWARDDIALOGS();
void FORWARDDIALOGS() {}
