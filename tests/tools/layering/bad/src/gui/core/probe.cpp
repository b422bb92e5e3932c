// The GUI declares a record of the rules by hand.
struct FLEETRECORD;
