// The program each floor's objects are linked into on their own (see
// vardane_floor_link in CMakeLists.txt): it is never run, and is there only
// so that the link asks every name the floor calls of the floors below it.
int main() { return 0; }
