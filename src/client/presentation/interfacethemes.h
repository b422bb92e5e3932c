// The faction themes in force: once a frame the client chooses the shell
// faction (the screen background, the shell screens, the shared panels) and
// the ship faction (the energy screen and the ship panels of the operations
// screen, after the ship allocating or acting), builds the two profiles,
// installs the shell profile's theme as the current theme and gives the
// themed widgets their copies and colours. With the earlier game's data both
// profiles are the fixed compatibility look, except on the options screen.
// Under campaign pacing an unchanged frame rebuilds nothing. Main thread.
#pragma once
#include <cstdint>

#include "client/clientshared.h"
#include "scenarioworld/scenarioworld.h"
#include "rules/rules.h"
#include "ships/interfacetheme.h"

// Campaign factions 0..8 give interface factions 3, 1, 2, 4, 5, 6, 7, 8, 9;
// anything else 3.
int64_t CLIENTCAMPAIGNINTERFACEFACTION(int64_t faction);
// The team of the first human ship whose world object is in the world; 0.
int64_t CLIENTSINGLEPLAYERTEAM(const GAMESTATE& match);
// The local side's faction in a network match.
int64_t CLIENTMULTIPLAYERINTERFACEFACTION(const GAMESTATE& match);
int64_t CLIENTSHELLINTERFACEFACTION(CLIENTSCREEN screen, const GAMESTATE& match, const SCENARIOWORLDSTATE& world,
                                    int64_t menufaction);
void CLIENTREFRESHINTERFACETHEMES(CLIENTSCREEN screen, const GAMESTATE& match, const SCENARIOWORLDSTATE& world,
                                  int64_t menufaction, INTERFACETHEMEPROFILE& shell, INTERFACETHEMEPROFILE& ship);
// Forgets the remembered selection (the tests start from a fresh program).
void CLIENTINTERFACETHEMESFORGET();

// The shell theme's three applications, in this order after the ship theme.
void CLIENTAPPLYOPERATIONSROSTERTHEME(const INTERFACETHEMEPROFILE& profile);
void CLIENTAPPLYSHELLLABELTHEME(const INTERFACETHEMEPROFILE& profile);
void CLIENTAPPLYSCENARIOMAPINSPECTIONTHEME(const INTERFACETHEMEPROFILE& profile);
