/* Holds a ship count that starts at zero in a default-made record. */
struct FLEETRECORD {
  long SHIPS = 0;
};
