/*
 * Finds, names, draws and labels the objects of the operations map. World objects are looked up by
 * one index shared by the world, drone, plasma, hazard and terrain tables, and that index is
 * checked before an object's records are read. Picking measures against the same adjusted Y that
 * CLIENTCONTACTPLOTY gives, not the raw world Y. Tags are laid out one after another against a
 * caller's table of reserved rectangles: each placed tag adds its own, so the order of calls
 * decides which tag gets the better place.
 */
#include "client/operations/contacts.h"

#include <cmath>

#include "client/clientshared.h"
#include "client/operations/commandbar.h"
#include "client/operations/mapcamera.h"
#include "client/operations/operationsstate.h"
#include "client/operations/shipsymbol.h"
#include "client/operations/terrain.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/fittext.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "rules/rules.h"

namespace {

// An index must pass both the world's live count and the fixed array size, so a count beyond the
// arrays can't lead to a read past their end.
bool isObject(const GAMESTATE& game, int64_t object) {
  return object >= 0 && object < game.WORLD.COUNT && object < GAMEMAXOBJECTS;
}

// The transient record an object carries: 1 drone, 2 plasma, 3 mine, 4 pod,
// 0 none.
// What moves through a world object's slot besides the object itself.
enum : int { TRANSIENTNONE = 0, TRANSIENTDRONE = 1, TRANSIENTPLASMA = 2, TRANSIENTMINE = 3, TRANSIENTPOD = 4 };

// The drone, plasma and hazard tables are indexed by the world object itself. The first active
// record wins, so a drone is reported before a plasma or hazard in the same slot.
int transientKind(const GAMESTATE& game, int64_t object) {
  if (!isObject(game, object)) return TRANSIENTNONE;
  if (game.DRONES[object].ACTIVE != 0) return TRANSIENTDRONE;
  if (game.PLASMAS[object].ACTIVE != 0) return TRANSIENTPLASMA;
  if (game.HAZARDS[object].ACTIVE != 0 && game.HAZARDS[object].KIND == HAZARDKINDMINE) return TRANSIENTMINE;
  if (game.HAZARDS[object].ACTIVE != 0 && game.HAZARDS[object].KIND == HAZARDKINDPOD) return TRANSIENTPOD;
  return TRANSIENTNONE;
}

}  // namespace

// The world Y at which an object is to be plotted, normally its own; 0 for an index outside the
// world.
double CLIENTCONTACTPLOTY(const GAMESTATE& game, int64_t object) {
  if (!isObject(game, object)) return 0.0;
  const WORLDOBJECT& o = game.WORLD.OBJECTS[object];
  // In a campaign the two objects right after the ships are pulled into view when they lie above
  // world Y 0 and the camera is at fit. Dividing 12 by the Y scale gives the world Y that scales
  // back to 12: at a scale of 0.5 it is 24. The test for a positive scale also prevents a division
  // by zero.
  if (PRESENTATION.CAMPAIGNACTIVE != 0 && (object == game.SHIPCOUNT || object == game.SHIPCOUNT + 1) &&
      o.KIND != WORLDKIND_PROJECTILE && o.Y < 0 && CLIENTMAPATFIT(OPERATIONSSTATE.BRIDGECAMERA) != 0 &&
      OPERATIONSSTATE.OPERATIONSMAPYSCALE > 0)
    return 12.0 / OPERATIONSSTATE.OPERATIONSMAPYSCALE;
  return o.Y;
}

// True when one of the match's ships is tied to this world object, found by a scan of the ships
// because the link runs from ship to object.
bool CLIENTWORLDOBJECTHASPARTICIPANT(const GAMESTATE& game, int64_t object) {
  if (!isObject(game, object)) return false;
  const int64_t ships = game.SHIPCOUNT < GAMEMAXSHIPS ? game.SHIPCOUNT : GAMEMAXSHIPS;
  for (int64_t i = 0; i < ships; ++i)
    if (game.SHIPS[i].WORLDOBJECT == object) return true;
  return false;
}

std::string CLIENTPASSIVECONTACTKINDCAPTION(WORLDKIND kind) {
  switch (kind) {
    case WORLDKIND_SHIP: return "Vessel";
    case WORLDKIND_ASTEROIDS: return "Debris";
    case WORLDKIND_PLANET: return "World";
    case WORLDKIND_STARBASE: return "Station";
    case WORLDKIND_NEUTRONSTAR: return "Stellar Hazard";
    default:
      // This range test relies on the nebula kinds staying contiguous in the enum, from corrosive
      // to caustic; a kind added between them is captioned as a static hazard too.
      if (kind >= WORLDKIND_CORROSIVENEBULA && kind <= WORLDKIND_CAUSTICNEBULA) return std::string(WORLDSTATICHAZARDCAPTION(kind));
      return "Contact";
  }
}

std::string CLIENTTRANSIENTCONTACTNAME(const GAMESTATE& game, int64_t object) {
  switch (transientKind(game, object)) {
    case TRANSIENTDRONE: return CLIENTPRESENTATIONTERM("Seeker Drone", "Drone");
    case TRANSIENTPLASMA: return CLIENTPRESENTATIONTERM("Plasma Charge", "Plasma Torpedo");
    case TRANSIENTMINE: return CLIENTPRESENTATIONTERM("Proximity Mine", "Mine");
    case TRANSIENTPOD: return CLIENTPRESENTATIONTERM("Countermeasure Pod", "EW Pod");
    default: return "Contact";
  }
}

std::string CLIENTTRANSIENTCONTACTCONFIGURATION(const GAMESTATE& game, int64_t object) {
  switch (transientKind(game, object)) {
    case TRANSIENTDRONE: return CLIENTPRESENTATIONTERM("SD", "dr");
    case TRANSIENTPLASMA: return CLIENTPRESENTATIONTERM("PC", "pl");
    case TRANSIENTMINE: return CLIENTPRESENTATIONTERM("PM", "mn");
    case TRANSIENTPOD: return CLIENTPRESENTATIONTERM("CM", "ew");
    default: return "Contact";
  }
}

// Draws the object centred on screen position x, y; the caller has already projected it. An index
// outside the world draws nothing, and a kind without a symbol of its own gets a plain circle.
void CLIENTDRAWPASSIVECONTACT(const GAMESTATE& game, int64_t object, int64_t x, int64_t y) {
  if (!isObject(game, object)) return;
  const WORLDKIND kind = game.WORLD.OBJECTS[object].KIND;
  const int64_t classChar = game.CLASSCHAR[object];
  switch (kind) {
    case WORLDKIND_SHIP:
    case WORLDKIND_STARBASE:
      SHIPVISUALDRAW(x, y, 12, "", classChar, object, kind == WORLDKIND_STARBASE, 0, false, false);
      return;
    case WORLDKIND_ASTEROIDS:
    case WORLDKIND_PLANET:
      CLIENTDRAWTERRAINCELLIMAGE(game.TERRAIN[object].CELLS, x, y, 1, CLIENTTERRAINCELLCOLOR(classChar, kind));
      return;
    case WORLDKIND_NEUTRONSTAR:
      BACKEND_CIRCLE(x, y, 7, 0xFFFF9650, false);
      BACKEND_LINE(x - 10, y, x + 10, y, 0xFFFFBE5F);
      BACKEND_LINE(x, y - 10, x, y + 10, 0xFFFFBE5F);
      return;
    default:
      if (kind >= WORLDKIND_CORROSIVENEBULA && kind <= WORLDKIND_CAUSTICNEBULA) {
        CLIENTDRAWSTATICHAZARDMARKER(kind, x, y, 7);
        return;
      }
      BACKEND_CIRCLE(x, y, 7, 0xFFAABED7, false);
      return;
  }
}

// Index of the active object nearest the world point within the radius, or -1. The acting ship's
// own object and kinds with a static hazard radius are passed over.
int64_t CAMPAIGNFINDNEARESTTARGETSHIP(const GAMESTATE& game, double worldX, double worldY, double radius) {
  // Written as a negation so that a NaN radius is refused along with a negative one.
  if (!(radius >= 0)) return -1;
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  const int64_t own = ship >= 0 && ship < game.SHIPCOUNT && ship < GAMEMAXSHIPS ? game.SHIPS[ship].WORLDOBJECT : -1;
  int64_t best = -1;
  double limit = radius * radius;
  const int64_t count = game.WORLD.COUNT < GAMEMAXOBJECTS ? game.WORLD.COUNT : GAMEMAXOBJECTS;
  for (int64_t i = 0; i < count; ++i) {
    const WORLDOBJECT& o = game.WORLD.OBJECTS[i];
    if (o.ACTIVE == 0 || i == own || WORLDSTATICHAZARDRADIUS(o.KIND) != 0) continue;
    const double dx = o.X - worldX, dy = CLIENTCONTACTPLOTY(game, i) - worldY;
    const double d2 = dx * dx + dy * dy;
    // The limit shrinks to each hit's squared distance, which spares a square root. The comparison
    // includes equality, so an object exactly at the radius counts and the later of two equally
    // near objects wins.
    if (d2 <= limit) {
      best = i;
      limit = d2;
    }
  }
  return best;
}

// Appends one rectangle to the table; an empty or inverted one is ignored, and so is one that
// arrives when the table is full.
void OPERATIONSRESERVELAYOUTRECTANGLE(OPERATIONSRESERVEDRECTANGLETABLE& table, int64_t left, int64_t top,
                                      int64_t right, int64_t bottom) {
  if (left >= right || top >= bottom) return;
  if (table.COUNT < 0 || table.COUNT >= OPERATIONSMAXRESERVEDRECTANGLES) return;
  table.LEFT[table.COUNT] = left;
  table.TOP[table.COUNT] = top;
  table.RIGHT[table.COUNT] = right;
  table.BOTTOM[table.COUNT] = bottom;
  ++table.COUNT;
}

// Finds a free place for a tag near its anchor and reserves it. The text is changed in place: it
// may come back shortened, replaced by the number index + 1, or empty when no place was found, in
// which case the position is 0, 0.
void CLIENTPLACEMAPTAG(int64_t index, int64_t anchorX, int64_t anchorY, std::string& text,
                       OPERATIONSRESERVEDRECTANGLETABLE& table, int64_t& tagX, int64_t& tagY, int64_t areaLeft,
                       int64_t areaTop, int64_t areaWidth, int64_t areaHeight) {
  if (text.empty()) return;
  // A name wider than the area ends at its edge with "...", so that it stays
  // a name; only where not even a letter is left does the number stand in.
  if (const int64_t room = areaWidth - 10; BACKEND_GETTEXTWIDTH(text) > room) {
    std::string cut = GUI_FITTEXT(text, room);
    if (cut.size() > 3 && cut.compare(cut.size() - 3, 3, "...") == 0) text = std::move(cut);
  }
  const int64_t h = BACKEND_GETTEXTHEIGHT();
  const int64_t reserved = table.COUNT < 0 ? 0 : (table.COUNT > OPERATIONSMAXRESERVEDRECTANGLES ? OPERATIONSMAXRESERVEDRECTANGLES : table.COUNT);
  // Each text is tried first where it stays beside its anchor, then where
  // the area's edge pushes it over the anchor: a name near the chart's right
  // edge goes to the left of its ship rather than across it, its leader then
  // running from its end beyond the edge.
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (attempt == 2) text = std::to_string(index + 1);
    const bool overAnchor = attempt % 2 == 1;
    const int64_t w = BACKEND_GETTEXTWIDTH(text);
    const int64_t minX = areaLeft + 5, maxX = areaLeft + areaWidth - w - 5;
    const int64_t minY = areaTop + 4, maxY = areaTop + areaHeight - h - 4;
    // A text too wide or too high for the area is skipped here. This is how an uncut overlong name
    // falls through to the number.
    if (maxX < minX || maxY < minY) continue;
    for (int64_t j = 0; j < 54; ++j) {
      // The 54 tries are three rings of 18: nine heights, each first right and then left of the
      // anchor. Steps 0 to 4 give offsets of 0, -16, 16, -32 and 32, so the search spreads out
      // from the anchor's height. For a text 40 wide the gaps of the rings are 12, 70 and 128.
      const int64_t ring = j / 18, k = j % 18, side = k % 2, step = k / 2;
      const int64_t dy = step == 0 ? 0 : ((step + 1) / 2) * 16 * (step % 2 == 1 ? -1 : 1);
      const int64_t gap = (w + 18) * ring + 12;
      int64_t x = side == 0 ? anchorX + gap : anchorX - w - gap;
      int64_t y = anchorY + dy - h / 2;
      if (x < minX) x = minX;
      if (x > maxX) x = maxX;
      if (y < minY) y = minY;
      if (y > maxY) y = maxY;
      // Clamping to the area can push the tag across the anchor. The test looks at x alone, so a
      // tag above or below the anchor that spans its column also waits for the second pass.
      if (!overAnchor && x <= anchorX && x + w >= anchorX) continue;
      // The tested and reserved box is the text with a margin of 3 at the sides and 2 above and
      // below; a further 4 must separate it from every reserved rectangle.
      const int64_t left = x - 3, top = y - 2, right = x + w + 3, bottom = y + h + 2;
      bool collides = false;
      for (int64_t i = 0; i < reserved && !collides; ++i)
        collides = left < table.RIGHT[i] + 4 && table.LEFT[i] < right + 4 && top < table.BOTTOM[i] + 4 &&
                   table.TOP[i] < bottom + 4;
      if (collides) continue;
      tagX = x;
      tagY = y;
      OPERATIONSRESERVELAYOUTRECTANGLE(table, left, top, right, bottom);
      return;
    }
  }
  text.clear();
  tagX = 0;
  tagY = 0;
}

// The point on the line between the two ends that lies the offset away from the start, so a leader
// can begin clear of the symbol there. From 0, 0 to 30, 40 with an offset of 10 the distance is 50
// and the result is 6, 8.
void CLIENTMAPTAGLEADERSTART(int64_t fromX, int64_t fromY, int64_t toX, int64_t toY, int64_t offset, int64_t& x,
                             int64_t& y) {
  if (offset < 1) {
    x = fromX;
    y = fromY;
    return;
  }
  const double dx = static_cast<double>(toX - fromX), dy = static_cast<double>(toY - fromY);
  const double distance = std::sqrt(dx * dx + dy * dy);
  // Ends closer than the offset give the far end, so the start never overshoots it. As the offset
  // is at least 1 here, this also catches a distance of 0 before the division below.
  if (distance <= static_cast<double>(offset)) {
    x = toX;
    y = toY;
    return;
  }
  x = fromX + static_cast<int64_t>(std::nearbyint(dx / distance * static_cast<double>(offset)));
  y = fromY + static_cast<int64_t>(std::nearbyint(dy / distance * static_cast<double>(offset)));
}
