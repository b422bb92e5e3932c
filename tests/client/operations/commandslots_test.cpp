// The ship the host gives each lobby slot, as a joined player's program
// rebuilds it: ship 0 to the host's slot, then one ship to each CPU or
// connected slot in slot order, none to a slot past the lobby's count.
#include "client/operations/commandslots.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandSlots, EachSeatedSlotTakesTheNextShip) {
  MULTIPLAYERLOBBYSTATE lobby;
  MULTIPLAYERLOBBYINITIALIZE(lobby);
  lobby.SLOTCOUNT = 5;
  // Slot 1 a CPU, slot 2 a human not joined, slot 3 a joined human, slot 4
  // a joined human whose slot is closed; slot 5, past the count, as a CPU.
  const int64_t active[6] = {-1, -1, -1, -1, 0, -1};
  const MULTIPLAYERLOBBYCONTROLLER controller[6] = {MULTIPLAYERLOBBYHUMAN, MULTIPLAYERLOBBYCPU,   MULTIPLAYERLOBBYHUMAN,
                                                    MULTIPLAYERLOBBYHUMAN, MULTIPLAYERLOBBYHUMAN, MULTIPLAYERLOBBYCPU};
  const int64_t connected[6] = {-1, 0, 0, -1, -1, 0};
  for (int64_t i = 0; i < 6; ++i) {
    lobby.SLOTACTIVE[i] = active[i];
    lobby.SLOTCONTROLLER[i] = controller[i];
    lobby.SLOTCONNECTED[i] = connected[i];
  }
  struct Case {
    int64_t slot, ship;
  };
  const Case cases[] = {{-1, -1}, {0, 0}, {1, 1}, {2, -1}, {3, 2}, {4, -1}, {5, -1}};
  for (const Case& c : cases) EXPECT_EQ(CLIENTLOBBYSLOTSHIP(lobby, c.slot), c.ship) << "slot " << c.slot;
  // The last slot of a full lobby is counted; one past it is none.
  lobby.SLOTCOUNT = MULTIPLAYERSEATS;
  for (int64_t i = 4; i < MULTIPLAYERSEATS; ++i) {
    lobby.SLOTACTIVE[i] = -1;
    lobby.SLOTCONTROLLER[i] = MULTIPLAYERLOBBYCPU;
  }
  EXPECT_EQ(CLIENTLOBBYSLOTSHIP(lobby, MULTIPLAYERSEATS - 1), MULTIPLAYERSEATS - 2);
  EXPECT_EQ(CLIENTLOBBYSLOTSHIP(lobby, MULTIPLAYERSEATS), -1);
}

}  // namespace
