// Passive contacts of the tactical map (every world object that is not a
// ship of the match) and the placement of map tags: where a contact is
// plotted, what it is called, how it is drawn, which object lies nearest to a
// map point, and a free place for each tag so that no tag covers a symbol,
// another tag or a label. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/rules.h"

constexpr int64_t OPERATIONSMAXRESERVEDRECTANGLES = 90;

// Entry i is [LEFT, RIGHT) x [TOP, BOTTOM) in logical pixels; the caller
// empties the table by setting COUNT to 0.
struct OPERATIONSRESERVEDRECTANGLETABLE {
  int64_t COUNT = 0;
  int64_t LEFT[OPERATIONSMAXRESERVEDRECTANGLES] = {};
  int64_t TOP[OPERATIONSMAXRESERVEDRECTANGLES] = {};
  int64_t RIGHT[OPERATIONSMAXRESERVEDRECTANGLES] = {};
  int64_t BOTTOM[OPERATIONSMAXRESERVEDRECTANGLES] = {};
};

// The world y a contact is plotted at: its own, except in a campaign the two
// objects right after the ships that lie above the map, which are pinned 12
// pixels below the top of the fitted operations map.
double CLIENTCONTACTPLOTY(const GAMESTATE& game, int64_t object);
[[nodiscard]] bool CLIENTWORLDOBJECTHASPARTICIPANT(const GAMESTATE& game, int64_t object);
std::string CLIENTPASSIVECONTACTKINDCAPTION(WORLDKIND kind);
std::string CLIENTTRANSIENTCONTACTNAME(const GAMESTATE& game, int64_t object);
std::string CLIENTTRANSIENTCONTACTCONFIGURATION(const GAMESTATE& game, int64_t object);
void CLIENTDRAWPASSIVECONTACT(const GAMESTATE& game, int64_t object, int64_t x, int64_t y);
// The nearest active object within the radius (world units) of the point,
// never the acting ship's own object nor a static hazard; the highest index
// wins a tie; -1 when none.
int64_t CAMPAIGNFINDNEARESTTARGETSHIP(const GAMESTATE& game, double worldX, double worldY, double radius);

// Appends a non-empty rectangle while the table has room.
void OPERATIONSRESERVELAYOUTRECTANGLE(OPERATIONSRESERVEDRECTANGLETABLE& table, int64_t left, int64_t top,
                                      int64_t right, int64_t bottom);
// A free place for a tag near the anchor inside the area, its box reserved;
// a text wider than the area is first cut to it with "...", the text becomes
// the tag number when it finds no place (or not even a letter of it fits),
// and "" (tag at 0, 0) when nothing fits. An empty text stays empty and
// writes nothing.
void CLIENTPLACEMAPTAG(int64_t index, int64_t anchorX, int64_t anchorY, std::string& text,
                       OPERATIONSRESERVEDRECTANGLETABLE& table, int64_t& tagX, int64_t& tagY, int64_t areaLeft,
                       int64_t areaTop, int64_t areaWidth, int64_t areaHeight);
// The point `offset` pixels from the from point towards the to point; the
// from point for an offset below 1, the to point when that is no farther.
void CLIENTMAPTAGLEADERSTART(int64_t fromX, int64_t fromY, int64_t toX, int64_t toY, int64_t offset, int64_t& x,
                             int64_t& y);
