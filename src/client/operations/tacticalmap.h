// The operations screen's tactical map, drawn once a frame: the per-frame
// records of where every ship and object was drawn and where its tag went,
// the square grid over the map and the map tags with their leader lines.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "client/operations/contacts.h"
#include "client/operations/terrain.h"
#include "rules/rules.h"
#include "ships/interfacetheme.h"

struct OPERATIONSMAPPLOT {
  int64_t DRAWN = 0;  // -1 when drawn this frame
  int64_t X = 0, Y = 0;
  int64_t TAGPLACED = 0;  // -1 when its tag was placed
  int64_t TAGX = 0, TAGY = 0;
  std::string TAGTEXT;
};

// Every plot row undrawn and the reserved table empty.
void OPERATIONSMAPCLEARPLOTS();
// The grid over the map rectangle, 40 world units a cell, lined up with the
// projection's origin, in the shell's grid colour; nothing while it is off.
void OPERATIONSMAPDRAWGRID(const INTERFACETHEMEPROFILE& shell);
// Places the tags of the drawn ships, then of the drawn objects, in the
// display's tag mode (an object that is no projectile gets no tag when an
// object of lower index already shows the same text).
void OPERATIONSMAPPLACETAGS(const GAMESTATE& game);
// Leader lines of every placed tag, then the tag boxes and texts.
void OPERATIONSMAPDRAWTAGS(const INTERFACETHEMEPROFILE& shell);

// What the operations map's instruction line says and in which colour
// (`colour` keeps its value unless the status line's pending text shows).
// The close-up flag, the compact-status flags and the two movement ranges
// are the frame's.
std::string OPERATIONSMAPINSTRUCTIONTEXT(bool closeUpPlaced, bool statusCompact, bool statusPending,
                                         int64_t impulseRange, int64_t moveRange, uint32_t& colour);
// The colour of an allocation count of the weapon control mode (1 to 5).
uint32_t OPERATIONSMAPALLOCATIONCOLOR(WEAPONCONTROL weaponMode);

// The ships as the active ship's sensors show them (step "ships" of the map):
// beyond sensor range an anonymous symbol without shield, concealed ships
// neither drawn, recorded nor collected for the fit; with a weapon under
// control the active ship's allocation against each ship, then against
// every other object that is no ship or starbase. `activeShip` -1: none.
void OPERATIONSMAPDRAWSHIPS(const GAMESTATE& game, int64_t activeShip);
void OPERATIONSMAPDRAWOBJECTALLOCATIONS(const GAMESTATE& game, int64_t activeShip);

// Drones and plasma charges as dots, mines and pods as their markers, at
// their points without an on-map test and not collected for the fit.
void OPERATIONSMAPDRAWPROJECTILES(const GAMESTATE& game, const INTERFACETHEMEPROFILE& shell);
// Every active object that is no projectile and no ship's own, collected
// for the fit and drawn when its plotted point lies on the map.
void OPERATIONSMAPDRAWPASSIVECONTACTS(const GAMESTATE& game);

// The acting ship's one range mark of the active sub-mode: the tow field's
// circle (or the ring about the chosen contact), the transporter's or the
// deployment's circle, or the movement rings. Clipped to the map.
void OPERATIONSMAPDRAWRANGES(const GAMESTATE& game, int64_t activeShip, int64_t impulseRange, int64_t moveRange);
// The rings of the static hazards that are no nebulae, clipped to the map.
void OPERATIONSMAPDRAWHAZARDRINGS(const GAMESTATE& game);

// The map's background in the shell's map colours, then its nebulae and, in
// a campaign, the mission's site rings.
void OPERATIONSMAPDRAWBACKGROUND(const GAMESTATE& game, const INTERFACETHEMEPROFILE& shell);
// In a campaign, the dashed ring round the active hazard objective's site
// (300 units) and round each of up to two work sites (the mission's radius),
// for sites that are active objects of the match; nothing outside campaigns.
void OPERATIONSMAPDRAWCAMPAIGNSITES(const GAMESTATE& game, const CLIENTMAPVIEW& view);
// The movement close-up of the frame: cleared, then placed while a
// destination is chosen for the acting ship and no halt, pending effect,
// confirmation or feedback holds the map. True when it was placed.
[[nodiscard]] bool OPERATIONSMAPPLACECLOSEUP(const GAMESTATE& game, int64_t activeShip, int64_t impulseRange, int64_t moveRange);
// The map of one frame, in order: background, nebulae and campaign sites,
// grid, the close-up's placement, the heading with its instruction line,
// range marks, hazard rings, projectiles, passive contacts, ships, tactical
// effects, tags (none once the match result shows or the turn is complete),
// the counts on other objects and last the close-up. The plots are cleared
// first. `statusCompact` and `statusPending` are the frame's: the status text
// is waiting to be shown and goes into the heading rather than the status
// lines.
void OPERATIONSMAPDRAWTACTICALMAP(const GAMESTATE& game, const INTERFACETHEMEPROFILE& shell, int64_t activeShip,
                                  int64_t impulseRange, int64_t moveRange, bool statusCompact, bool statusPending);

// The instruction line: in the map-only view alone at the top left ("Mission
// power is ready." reads "Drag to pan. Pinch to zoom." there), otherwise
// under the operations heading.
void OPERATIONSMAPDRAWINSTRUCTION(std::string text, uint32_t colour, const INTERFACETHEMEPROFILE& shell);
