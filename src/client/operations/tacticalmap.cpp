/*
 * Draws one frame of the operations map and chooses the wording of the heading above it.
 * OPERATIONSMAPDRAWTACTICALMAP runs the pass: it clears the plots, reserves room for what will lie
 * over the map, then paints background, grid, rings, contacts, ships and effects, and last the
 * tags and the close-up. Drawing ships, projectiles and passive contacts also records their pixel
 * positions and reserves their rectangles in OPERATIONSSTATE. The tag steps work from those
 * records alone, so they must follow the symbols. World positions become pixels through the origin
 * and scales held in the same state.
 */
#include "client/operations/tacticalmap.h"

#include <cmath>

#include "client/operations/availability.h"
#include "client/clientshared.h"
#include "client/operations/commandbar.h"
#include "client/operations/commandslots.h"
#include "client/operations/effectqueue.h"
#include "client/operations/mapbar.h"
#include "client/operations/mapcamera.h"
#include "client/operations/movementtargeting.h"
#include "client/operations/operationsstate.h"
#include "client/operations/shipsymbol.h"
#include "client/operations/tacticaleffects.h"
#include "client/operations/terrain.h"
#include "client/operations/noticequeue.h"
#include "client/operations/orderpath.h"
#include "client/operations/prompts.h"
#include "campaign/missionruntime.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/shiplook.h"
#include "client/presentation/textfit.h"
#include "client/presentation/vocabulary.h"
#include "client/operations/display.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "rules/rules.h"

namespace {

// Fits one tag near its symbol and stores the result in the plot. The text is tested again after
// CLIENTPLACEMAPTAG because that call may change it; if nothing is left, TAGPLACED stays as the
// clearing set it and neither leader nor box is drawn.
void placeOne(OPERATIONSMAPPLOT& plot, int64_t index, std::string text) {
  if (text.empty()) return;
  int64_t x = 0, y = 0;
  CLIENTPLACEMAPTAG(index, plot.X, plot.Y, text, OPERATIONSSTATE.MAPRESERVEDRECTANGLES, x, y, 0,
                    OPERATIONSSTATE.OPERATIONSMAPTOP, OPERATIONSSTATE.OPERATIONSMAPWIDTH,
                    OPERATIONSSTATE.OPERATIONSMAPHEIGHT);
  if (text.empty()) return;
  // The plot flags use -1 for true, so readers compare with 0 and not with 1.
  plot.TAGPLACED = -1;
  plot.TAGX = x;
  plot.TAGY = y;
  plot.TAGTEXT = std::move(text);
}

// Joins the symbol to the side of the tag that faces it, at half the text height. With a text 30
// wide, a symbol at x 100 and a tag at 130 the line ends at 127; with the tag at 40 it ends at 73.
// The offset goes to CLIENTMAPTAGLEADERSTART, which sets the start point.
void leader(const OPERATIONSMAPPLOT& plot, int64_t offset, int64_t th, uint32_t colour) {
  const int64_t tw = BACKEND_GETTEXTWIDTH(plot.TAGTEXT);
  const int64_t ex = plot.X < plot.TAGX ? plot.TAGX - 3 : plot.TAGX + tw + 3, ey = plot.TAGY + th / 2;
  int64_t sx = 0, sy = 0;
  CLIENTMAPTAGLEADERSTART(plot.X, plot.Y, ex, ey, offset, sx, sy);
  BACKEND_LINE(sx, sy, ex, ey, colour);
}

// The filled box reaches 3 pixels past the text at the sides and 2 above and below, so a text of
// 30 by 16 at (130, 50) gets a box of 36 by 20 from (127, 48). The leader ends at the same 3 pixel
// margin; change both together.
void box(const OPERATIONSMAPPLOT& plot, int64_t th, uint32_t fill, uint32_t text) {
  const int64_t tw = BACKEND_GETTEXTWIDTH(plot.TAGTEXT);
  BACKEND_RECT(plot.TAGX - 3, plot.TAGY - 2, tw + 6, th + 4, fill, true);
  BACKEND_PRINT(plot.TAGX, plot.TAGY, text, plot.TAGTEXT);
}

}  // namespace

// Resets every plot slot, not just those in use, so a ship or contact that is not drawn this frame
// keeps no old DRAWN or TAGPLACED flag. Setting COUNT to 0 drops the reserved rectangles, so this
// must run before anything is reserved for the frame.
void OPERATIONSMAPCLEARPLOTS() {
  for (OPERATIONSMAPPLOT& p : OPERATIONSSTATE.MAPSHIPPLOTS) p = OPERATIONSMAPPLOT{};
  for (OPERATIONSMAPPLOT& p : OPERATIONSSTATE.MAPOBJECTPLOTS) p = OPERATIONSMAPPLOT{};
  OPERATIONSSTATE.MAPRESERVEDRECTANGLES.COUNT = 0;
}

// Draws the grid lines in step with the map's origin, so the grid moves with the contacts when the
// map is panned.
void OPERATIONSMAPDRAWGRID(const INTERFACETHEMEPROFILE& shell) {
  if (OPERATIONSSTATE.OPERATIONSDISPLAY.GRID == 0) return;
  const uint32_t colour = shell.MAPGRID;
  const int64_t top = OPERATIONSSTATE.OPERATIONSMAPTOP, width = OPERATIONSSTATE.OPERATIONSMAPWIDTH,
                height = OPERATIONSSTATE.OPERATIONSMAPHEIGHT;
  const int64_t sx = OPERATIONSDISPLAYGRIDSPACING(40, OPERATIONSSTATE.OPERATIONSMAPXSCALE);
  // A spacing of 0 would divide by zero in the remainder below, and a negative one would never
  // move the loop towards its end.
  if (sx <= 0) return;
  // The remainder is taken twice because C++ keeps the sign of a negative origin. With origin -30
  // and spacing 40 the first remainder is -30, adding 40 gives 10, and the first line stands at x
  // 10.
  for (int64_t x = ((OPERATIONSSTATE.OPERATIONSORIGINX % sx) + sx) % sx; x <= width - 1; x += sx)
    BACKEND_LINE(x, top, x, top + height - 1, colour);
  int64_t sy = OPERATIONSDISPLAYGRIDSPACING(40, OPERATIONSSTATE.OPERATIONSMAPYSCALE);
  // The vertical spacing is raised to 1 instead of ending the method, which keeps the remainder
  // and the loop step valid.
  if (sy < 1) sy = 1;
  // The phase is measured from the map's top edge, not the window's. With top 50, origin 30 and
  // spacing 40, (30 - 50) gives 20 and the first line is at y 70, one spacing below the origin.
  for (int64_t y = top + (((OPERATIONSSTATE.OPERATIONSORIGINY - top) % sy) + sy) % sy; y <= top + height - 1; y += sy)
    BACKEND_LINE(0, y, width - 1, y, colour);
}

namespace {

// The number a ship's tag shows: its world object's, so that ships and the
// other contacts share the world's one numbering and no site repeats the
// number of a ship (a campaign's opponents come after its sites).
int64_t shipTagIndex(const GAMESTATE& game, int64_t s, int64_t ships) {
  // Slots past the ship count have no ship to read, so they keep their own index.
  if (s >= ships) return s;
  const int64_t w = game.SHIPS[s].WORLDOBJECT;
  return w >= 0 && w < GAMEMAXOBJECTS ? w : s;
}

}  // namespace

// Turns the plots recorded this frame into placed tags, ships first and then the other world
// objects. It needs the symbols drawn and their rectangles reserved beforehand, and it draws
// nothing itself.
void OPERATIONSMAPPLACETAGS(const GAMESTATE& game) {
  const int64_t mode = OPERATIONSSTATE.OPERATIONSDISPLAY.TAGMODE;
  if (mode == OPERATIONSTAGOFF) return;
  const int64_t ships = game.SHIPCOUNT < GAMEMAXSHIPS ? game.SHIPCOUNT : GAMEMAXSHIPS;
  for (int64_t s = 0; s < GAMEMAXSHIPS; ++s) {
    OPERATIONSMAPPLOT& plot = OPERATIONSSTATE.MAPSHIPPLOTS[s];
    if (plot.DRAWN == 0) continue;
    std::string text;
    // The number shown is the world object's index plus 1, the same count the contact loop below
    // uses: a ship at world object 4 shows 5, and no contact shows 5 as well.
    const int64_t number = shipTagIndex(game, s, ships);
    // The text stays empty when no case fits, such as a slot past the ship count in name mode, and
    // placeOne then leaves the plot without a tag.
    if (mode == OPERATIONSTAGNUMBER) text = std::to_string(number + 1);
    else if (s < ships && mode == OPERATIONSTAGNAME) text = game.SHIPS[s].NAME.STR();
    else if (s < ships && mode == OPERATIONSTAGCONFIGURATION) text = game.SHIPS[s].CLASSCODE.STR();
    placeOne(plot, number, std::move(text));
  }
  const int64_t count = game.WORLD.COUNT < GAMEMAXOBJECTS ? game.WORLD.COUNT : GAMEMAXOBJECTS;
  for (int64_t i = 0; i < count; ++i) {
    OPERATIONSMAPPLOT& plot = OPERATIONSSTATE.MAPOBJECTPLOTS[i];
    if (plot.DRAWN == 0) continue;
    const bool projectile = game.WORLD.OBJECTS[i].KIND == WORLDKIND_PROJECTILE;
    std::string text;
    if (mode == OPERATIONSTAGNUMBER)
      text = std::to_string(i + 1);
    else if (mode == OPERATIONSTAGNAME)
      // The name whole, as the chart shows it (a contact named after the
      // mission keeps its role): the placement fits it to the map's room.
      text = projectile ? CLIENTTRANSIENTCONTACTNAME(game, i) : game.OBJECTNAME[i].STR();
    else
      text = projectile ? CLIENTTRANSIENTCONTACTCONFIGURATION(game, i)
                        : CLIENTPASSIVECONTACTKINDCAPTION(game.WORLD.OBJECTS[i].KIND);
    // Passive contacts that would show the same name or kind share one tag, held by the first of
    // them. Numbers differ by object and projectiles are tagged one by one, so both skip this
    // test.
    if (!projectile && mode != OPERATIONSTAGNUMBER) {
      bool shown = false;
      // Only tags really placed count here, so when the first contact of a name found no room the
      // next one still gets its try. The comparison is with the text as it was placed.
      for (int64_t j = 0; j < i && !shown; ++j)
        shown = OPERATIONSSTATE.MAPOBJECTPLOTS[j].TAGPLACED != 0 && OPERATIONSSTATE.MAPOBJECTPLOTS[j].TAGTEXT == text;
      if (shown) continue;
    }
    placeOne(plot, i, std::move(text));
  }
}

// All leaders are drawn before the first box, so a leader that passes under another tag cannot
// strike through its text. Ships and contacts differ in the leader's start offset, 17 against 12.
void OPERATIONSMAPDRAWTAGS(const INTERFACETHEMEPROFILE& shell) {
  const int64_t th = BACKEND_GETTEXTHEIGHT();
  for (const OPERATIONSMAPPLOT& p : OPERATIONSSTATE.MAPSHIPPLOTS)
    if (p.TAGPLACED != 0) leader(p, 17, th, shell.SECONDARYTEXT);
  for (const OPERATIONSMAPPLOT& p : OPERATIONSSTATE.MAPOBJECTPLOTS)
    if (p.TAGPLACED != 0) leader(p, 12, th, shell.SECONDARYTEXT);
  for (const OPERATIONSMAPPLOT& p : OPERATIONSSTATE.MAPSHIPPLOTS)
    if (p.TAGPLACED != 0) box(p, th, shell.THEME.SHADOW, shell.BODYTEXT);
  for (const OPERATIONSMAPPLOT& p : OPERATIONSSTATE.MAPOBJECTPLOTS)
    if (p.TAGPLACED != 0) box(p, th, shell.THEME.SHADOW, shell.BODYTEXT);
}

// Picks the one line that tells the player what the map expects now. The order of the tests is the
// priority: the first state that applies returns, so moving a test changes which prompt wins. The
// caller sets colour beforehand; it is changed in one branch alone, the pending status of the
// compact layout. An empty string means there is nothing to say.
std::string OPERATIONSMAPINSTRUCTIONTEXT(bool closeUpPlaced, bool statusCompact, bool statusPending,
                                         int64_t impulseRange, int64_t moveRange, uint32_t& colour) {
  if (OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT > 0) return "Tactical effect resolving.";
  if (OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT > 0) return "Critical damage alert resolving.";
  if (OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS != 0) return "Choose a mission action.";
  if (OPERATIONSSTATE.CAMPAIGNACTIONMODE != CAMPAIGNACTIONNONE) return OPERATIONSSTATE.OPERATIONSSTATUSTEXT;
  if (OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE != OPERATIONSMOVEMENTTARGETINGNONE) {
    // The wording is replaced just for this exact status text, as the close-up offers a second way
    // to aim. The comparison is literal, so a change to the sentence where it is set must be made
    // here too; other status texts of the targeting mode pass unchanged.
    if (closeUpPlaced && OPERATIONSSTATE.OPERATIONSSTATUSTEXT == "Select a destination within movement range.")
      return "Choose a point on the map or use the close-up for finer aim.";
    return OPERATIONSSTATE.OPERATIONSSTATUSTEXT;
  }
  // From here on the prompts that name equipment come as a pair for CLIENTPRESENTATIONTERM. Both
  // wordings describe the same action and have to be kept in step.
  if (OPERATIONSSTATE.OPERATIONSTRACTORMODE == OPERATIONSTRACTORCHOOSECONTACT)
    return CLIENTPRESENTATIONTERM("Tow field: select a movable contact inside the displayed range.",
                                  "Tractor beam: select a movable contact inside the displayed range.");
  if (OPERATIONSSTATE.OPERATIONSTRACTORMODE == OPERATIONSTRACTORCHOOSEDESTINATION)
    return "Tractor destination: select a point inside the target-centred ring.";
  if (OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE != OPERATIONSTEAMNONE) return "Select a visible ship within transport range.";
  if (OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE != OPERATIONSDEPLOYMENTNONE) return "Choose a deployment point inside the ring.";
  if (OPERATIONSSTATE.SCANTARGETING != 0)
    return CLIENTPRESENTATIONTERM("Select a target within survey array range.", "Select a target within sensor range.");
  // With no weapon under control the switch falls through to the general prompts below. A
  // controlled weapon therefore hides a pending status and the waiting text.
  switch (OPERATIONSSTATE.WEAPONCONTROLMODE) {
    case WEAPONCONTROL_PHOTON:
      return CLIENTPRESENTATIONTERM(
          "Burst missile control: left-click targets to allocate, right-click to deallocate, then commit.",
          "Photon control: left-click targets to allocate, right-click to deallocate, then commit.");
    case WEAPONCONTROL_PULSER:
      return CLIENTPRESENTATIONTERM(
          "Pulse cannon control: left-click direct-fire targets, right-click to deallocate, then commit.",
          "Pulser control: left-click direct-fire targets, right-click to deallocate, then commit.");
    case WEAPONCONTROL_DISRUPTOR:
      return CLIENTPRESENTATIONTERM(
          "Arc cannon control: left-click direct-fire targets, right-click to deallocate, then commit.",
          "Disruptor control: left-click direct-fire targets, right-click to deallocate, then commit.");
    case WEAPONCONTROL_PLASMA:
      return CLIENTPRESENTATIONTERM(
          "Plasma launcher control: left-click targets, right-click to deallocate, then commit.",
          "Plasma control: left-click targets, right-click to deallocate, then commit.");
    case WEAPONCONTROL_DRONE:
      return CLIENTPRESENTATIONTERM("Seeker drone control: left-click targets, right-click to deallocate, then commit.",
                                    "Drone control: left-click targets, right-click to deallocate, then commit.");
    default:
      break;
  }
  if (statusCompact && statusPending) {
    colour = 0xFFB4DCB4;
    return OPERATIONSSTATE.OPERATIONSSTATUSTEXT;
  }
  // Another player's ship is on turn: whose turn it is, not orders this
  // player cannot give.
  const GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t acting = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  // The range test comes first because the participant's index is used to look up a ship; an index
  // outside the ships falls through to the general prompts.
  if (acting >= 0 && acting < g.SHIPCOUNT && !CLIENTLOCALCOMMANDSSHIP(g, acting))
    return CLIENTNETWORKWAITINGTEXT(g, acting);
  // Movement left in either range is enough for the Move prompt. With both at 0 the text depends
  // on whether operations are halted.
  if (impulseRange > 0 || moveRange > 0) return "Use Move to select a destination. Relinquish when finished.";
  if (OPERATIONSSTATE.OPERATIONSHALTED == 0) return "Select an available command or Relinquish.";
  return "";
}

// The colour of the round counts printed beside targets. Photon and pulser share one colour; a
// mode without a case gives 0.
uint32_t OPERATIONSMAPALLOCATIONCOLOR(WEAPONCONTROL weaponMode) {
  switch (weaponMode) {
    case WEAPONCONTROL_PHOTON:
    case WEAPONCONTROL_PULSER:
      return 0xFF64FF64;
    case WEAPONCONTROL_PLASMA:
      return 0xFFFFAA46;
    case WEAPONCONTROL_DISRUPTOR:
      return 0xFFFF5050;
    case WEAPONCONTROL_DRONE:
      return 0xFF64E6FF;
    default:
      return 0;
  }
}

namespace {

// The scaled offset is rounded before the origin is added, so panning moves all symbols by the
// same whole pixels. In the default rounding mode halves go to the even number: at origin 100 and
// scale 0.5, x 5 gives 2.5 and lands on 102, while x 7 gives 3.5 and lands on 104.
int64_t mapX(double x) {
  return OPERATIONSSTATE.OPERATIONSORIGINX +
         static_cast<int64_t>(std::nearbyint(x * OPERATIONSSTATE.OPERATIONSMAPXSCALE));
}
int64_t mapY(double y) {
  return OPERATIONSSTATE.OPERATIONSORIGINY +
         static_cast<int64_t>(std::nearbyint(y * OPERATIONSSTATE.OPERATIONSMAPYSCALE));
}

bool onMap(int64_t x, int64_t y) { return CLIENTONBRIDGEPLOT(x, y) != 0; }

// True means that both SHIPS[ship] and the world object it points to can be indexed. The ship's
// own bounds are tested before WORLDOBJECT is read. It does not say that the ship is still active.
bool validShip(const GAMESTATE& game, int64_t ship) {
  if (ship < 0 || ship >= game.SHIPCOUNT || ship >= GAMEMAXSHIPS) return false;
  const int64_t w = game.SHIPS[ship].WORLDOBJECT;
  return w >= 0 && w < game.WORLD.COUNT && w < GAMEMAXOBJECTS;
}

// The rounds the active ship's plan of the controlled weapon holds against
// the object; 0 without a weapon under control.
int64_t allocated(const GAMESTATE& game, int64_t activeShip, int64_t object) {
  // The starting kind is a placeholder: when WEAPONKINDOFCONTROL returns false the method gives 0
  // before the kind is used as an index.
  WEAPONKIND kind = WEAPON_PULSER;
  if (!validShip(game, activeShip) || !WEAPONKINDOFCONTROL(OPERATIONSSTATE.WEAPONCONTROLMODE, kind) || object < 0 ||
      object >= GAMEMAXOBJECTS)
    return 0;
  return game.SHIPS[activeShip].FIRECONTROL[WEAPONFIRECONTROLPLAN(kind)].ROUNDS[object];
}

// Puts the count up and to the left of the symbol. For a symbol at (200, 100) it starts at (188,
// 78), inside the strip OPERATIONSMAPDRAWSHIPS reserves for it; move the two together.
void printCount(int64_t count, int64_t x, int64_t y) {
  BACKEND_PRINT(x - 12, y - 22, OPERATIONSMAPALLOCATIONCOLOR(OPERATIONSSTATE.WEAPONCONTROLMODE), std::to_string(count));
}

}  // namespace

// Draws the ships the active ship's sensors allow to be shown, and leaves a plot for each one that
// lands on the map. A ship skipped on the way has no plot and therefore gets no tag.
void OPERATIONSMAPDRAWSHIPS(const GAMESTATE& game, int64_t activeShip) {
  const bool haveActive = validShip(game, activeShip);
  const int64_t ships = game.SHIPCOUNT < GAMEMAXSHIPS ? game.SHIPCOUNT : GAMEMAXSHIPS;
  for (int64_t s = 0; s < ships; ++s) {
    if (!GAMEISSHIPACTIVE(game, s)) continue;
    const CLONESHIP& ship = game.SHIPS[s];
    const int64_t w = ship.WORLDOBJECT;
    const WORLDOBJECT& o = game.WORLD.OBJECTS[w];
    // This value stands for the active ship itself, and for all ships when there is no valid
    // active ship: no distance or concealment is weighed then.
    int64_t contact = 2;
    if (haveActive && s != activeShip) {
      const WORLDOBJECT& a = game.WORLD.OBJECTS[game.SHIPS[activeShip].WORLDOBJECT];
      contact = SENSOREVALUATECONTACT(WORLDDISTANCE(a, o), GAMEGETACTIVESENSORRADIUS(game),
                                      GAMESHIPCONCEALSMAPICON(game, s) ? 1 : 0);
    }
    if (!SENSORSHOWSMAPICON(contact)) continue;
    const int64_t x = mapX(o.X), y = mapY(o.Y);
    // Reported after the sensor test but before the map test, so a ship outside the present view
    // is still included while one the sensors do not show is not.
    CLIENTINCLUDEBRIDGECONTACT(o.X, o.Y);
    if (!onMap(x, y)) continue;
    int64_t shield = DEFLECTORGETDISPLAYSTATE(ship.DEFLECTOR, ship.DEFLECTORRESERVE, ship.DEFLECTORRESERVESTART);
    // Suppressed shields override the state worked out from the ship's own deflector values.
    if (WORLDOBJECTSHIELDSSUPPRESSED(game.WORLD, w)) shield = DEFLECTORDISPLAY_DOWN;
    // A contact in this state is drawn with an empty class code and zeros for look and shield, so
    // the symbol does not give away what the sensors cannot tell. The starbase flag is still
    // passed.
    if (contact == CONTACT_BEYOND)
      SHIPVISUALDRAW(x, y, 15, "", 0, 0, ship.STARBASE != 0, 0, CLIENTUSESORIGINALDATA(), s == activeShip);
    else
      SHIPVISUALDRAW(x, y, 15, ship.CLASSCODE.VIEW(), CLIENTSHIPLOOKCLASS(game, s), s, ship.STARBASE != 0, shield,
                     CLIENTUSESORIGINALDATA(), s == activeShip);
    if (haveActive) {
      // Rounds are kept by world object, so the ship's object index is used here and not its ship
      // index.
      const int64_t count = allocated(game, activeShip, w);
      if (count > 0) printCount(count, x, y);
    }
    OPERATIONSMAPPLOT& plot = OPERATIONSSTATE.MAPSHIPPLOTS[s];
    plot.DRAWN = -1;
    plot.X = x;
    plot.Y = y;
    // Keeps tags off the symbol: a ship at (200, 100) reserves 179 to 221 across and 79 to 121
    // down.
    OPERATIONSRESERVELAYOUTRECTANGLE(OPERATIONSSTATE.MAPRESERVEDRECTANGLES, x - 21, y - 21, x + 21, y + 21);
    // Room for the round count is reserved for any controlled weapon, also when this ship has no
    // rounds yet. Most of the rectangle lies within the symbol's own; what it adds is the strip
    // from y - 24 to y - 21.
    if (OPERATIONSSTATE.WEAPONCONTROLMODE != WEAPONCONTROL_NONE)
      OPERATIONSRESERVELAYOUTRECTANGLE(OPERATIONSSTATE.MAPRESERVEDRECTANGLES, x - 14, y - 24, x - 2, y - 8);
  }
}

// Prints the round counts of targets that are neither ships nor starbases; OPERATIONSMAPDRAWSHIPS
// prints the ships' counts along with their symbols.
void OPERATIONSMAPDRAWOBJECTALLOCATIONS(const GAMESTATE& game, int64_t activeShip) {
  if (!validShip(game, activeShip) || OPERATIONSSTATE.WEAPONCONTROLMODE == WEAPONCONTROL_NONE) return;
  const int64_t count = game.WORLD.COUNT < GAMEMAXOBJECTS ? game.WORLD.COUNT : GAMEMAXOBJECTS;
  for (int64_t i = 0; i < count; ++i) {
    const WORLDOBJECT& o = game.WORLD.OBJECTS[i];
    if (o.ACTIVE == 0 || o.KIND == WORLDKIND_SHIP || o.KIND == WORLDKIND_STARBASE) continue;
    const int64_t rounds = allocated(game, activeShip, i);
    if (rounds > 0) printCount(rounds, mapX(o.X), mapY(o.Y));
  }
}

namespace {

// Leaves the same record for a contact as a ship gets, but under its world object index. A contact
// drawn without this call would have no tag, and other tags could cover it.
void recordObject(int64_t i, int64_t x, int64_t y) {
  OPERATIONSMAPPLOT& plot = OPERATIONSSTATE.MAPOBJECTPLOTS[i];
  plot.DRAWN = -1;
  plot.X = x;
  plot.Y = y;
  OPERATIONSRESERVELAYOUTRECTANGLE(OPERATIONSSTATE.MAPRESERVEDRECTANGLES, x - 21, y - 21, x + 21, y + 21);
}

}  // namespace

void OPERATIONSMAPDRAWPROJECTILES(const GAMESTATE& game, const INTERFACETHEMEPROFILE& shell) {
  const int64_t count = game.WORLD.COUNT < GAMEMAXOBJECTS ? game.WORLD.COUNT : GAMEMAXOBJECTS;
  for (int64_t i = 0; i < count; ++i) {
    const WORLDOBJECT& o = game.WORLD.OBJECTS[i];
    if (o.ACTIVE == 0 || o.KIND != WORLDKIND_PROJECTILE) continue;
    const int64_t x = mapX(o.X), y = mapY(o.Y);
    // The drone, plasma and hazard tables share the world object's index, and the first active
    // entry decides the marker. A projectile active in none of them is neither drawn nor recorded,
    // hence not tagged.
    if (game.DRONES[i].ACTIVE != 0)
      BACKEND_CIRCLE(x, y, 4, 0xFF5AE6FF, true);
    else if (game.PLASMAS[i].ACTIVE != 0)
      BACKEND_CIRCLE(x, y, 4, 0xFFFF9628, true);
    else if (game.HAZARDS[i].ACTIVE != 0)
      CLIENTDRAWENVIRONMENTALHAZARDMARKER(game, i, x, y, shell);
    else
      continue;
    recordObject(i, x, y);
  }
}

void OPERATIONSMAPDRAWPASSIVECONTACTS(const GAMESTATE& game) {
  const int64_t count = game.WORLD.COUNT < GAMEMAXOBJECTS ? game.WORLD.COUNT : GAMEMAXOBJECTS;
  for (int64_t i = 0; i < count; ++i) {
    const WORLDOBJECT& o = game.WORLD.OBJECTS[i];
    // Projectiles and objects that belong to a participant are left out here, since other steps of
    // the pass draw them and they would otherwise appear twice.
    if (o.ACTIVE == 0 || o.KIND == WORLDKIND_PROJECTILE || CLIENTWORLDOBJECTHASPARTICIPANT(game, i)) continue;
    // The height comes from CLIENTCONTACTPLOTY, and the plot records that drawn position so that
    // tag and leader meet the symbol. The call below still passes the contact's own world
    // position.
    const int64_t x = mapX(o.X), y = mapY(CLIENTCONTACTPLOTY(game, i));
    CLIENTINCLUDEBRIDGECONTACT(o.X, o.Y);
    if (!onMap(x, y)) continue;
    CLIENTDRAWPASSIVECONTACT(game, i, x, y);
    recordObject(i, x, y);
  }
}

namespace {

void mapClip() {
  BACKEND_SETCLIP(0, OPERATIONSSTATE.OPERATIONSMAPTOP, OPERATIONSSTATE.OPERATIONSMAPWIDTH,
                  OPERATIONSSTATE.OPERATIONSMAPHEIGHT);
}

// Radii use the horizontal scale alone, so a range is one pixel length and is drawn as a circle.
// At scale 0.25 a range of 40 becomes 10 pixels.
int64_t mapLength(double r) { return static_cast<int64_t>(std::nearbyint(r * OPERATIONSSTATE.OPERATIONSMAPXSCALE)); }

}  // namespace

// Shows the reach of the command being aimed, one mode at a time in the order of the tests. The
// rings are centred on the active ship, except for a tractor destination, which is centred on the
// held target.
void OPERATIONSMAPDRAWRANGES(const GAMESTATE& game, int64_t activeShip, int64_t impulseRange, int64_t moveRange) {
  if (!validShip(game, activeShip)) return;
  const WORLDOBJECT& o = game.WORLD.OBJECTS[game.SHIPS[activeShip].WORLDOBJECT];
  const int64_t px = mapX(o.X), py = mapY(o.Y);
  int64_t range = 0;
  mapClip();
  if (OPERATIONSSTATE.OPERATIONSTRACTORMODE == OPERATIONSTRACTORCHOOSECONTACT) {
    // The range is an output of the call and is read only after it returns true; the same pattern
    // serves the transporter ranges below.
    if (GAMEGETACTIVETRACTORRANGE(game, range) && mapLength(static_cast<double>(range)) >= 0)
      BACKEND_CIRCLE(px, py, mapLength(static_cast<double>(range)), 0xFF6EDCEB, false);
  } else if (OPERATIONSSTATE.OPERATIONSTRACTORMODE == OPERATIONSTRACTORCHOOSEDESTINATION &&
             OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX >= 0 &&
             OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX < game.WORLD.COUNT &&
             OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX < GAMEMAXOBJECTS &&
             game.WORLD.OBJECTS[OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX].ACTIVE != 0) {
    const WORLDOBJECT& t = game.WORLD.OBJECTS[OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX];
    // The ring around the target has a fixed radius of 40 world units, so at scale 0.5 it is 20
    // pixels.
    BACKEND_CIRCLE(mapX(t.X), mapY(t.Y), mapLength(40), 0xFF6EDCEB, false);
  } else if (OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE != OPERATIONSTEAMNONE) {
    if (GAMEGETACTIVETRANSPORTERRANGE(game, range) && mapLength(static_cast<double>(range)) > 0)
      BACKEND_CIRCLE(px, py, mapLength(static_cast<double>(range)), 0xFF5ADCBE, false);
  } else if (OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE != OPERATIONSDEPLOYMENTNONE) {
    if (GAMEGETACTIVETRANSPORTERDEPLOYMENTRANGE(game, range) && mapLength(static_cast<double>(range)) > 0)
      BACKEND_CIRCLE(px, py, mapLength(static_cast<double>(range)),
                     OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE == OPERATIONSDEPLOYMENTMINE ? 0xFFFFBE46 : 0xFFBE78FF,
                     false);
  } else if (OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE != OPERATIONSMOVEMENTTARGETINGNONE) {
    CLIENTDRAWMOVEMENTRINGS(o.X, o.Y, impulseRange, moveRange);
  }
  BACKEND_RESETCLIP();
}

void OPERATIONSMAPDRAWHAZARDRINGS(const GAMESTATE& game) {
  mapClip();
  const int64_t count = game.WORLD.COUNT < GAMEMAXOBJECTS ? game.WORLD.COUNT : GAMEMAXOBJECTS;
  for (int64_t i = 0; i < count; ++i) {
    const WORLDOBJECT& o = game.WORLD.OBJECTS[i];
    // Kinds with a nebula radius are skipped because the background step already draws the nebula
    // fields, and kinds without a hazard radius have no ring to show.
    if (o.ACTIVE == 0 || WORLDNEBULARADIUS(o.KIND) != 0 || !(WORLDSTATICHAZARDRADIUS(o.KIND) > 0)) continue;
    CLIENTDRAWMOVEMENTRING(o.X, o.Y, WORLDSTATICHAZARDRADIUS(o.KIND), CLIENTSTATICHAZARDCOLOR(o.KIND));
  }
  BACKEND_RESETCLIP();
}

void OPERATIONSMAPDRAWCAMPAIGNSITES(const GAMESTATE& game, const CLIENTMAPVIEW& view) {
  if (PRESENTATION.CAMPAIGNACTIVE == 0) return;
  const int64_t count = game.WORLD.COUNT < GAMEMAXOBJECTS ? game.WORLD.COUNT : GAMEMAXOBJECTS;
  // The mission calls can name an object that is negative, past the count or no longer active, so
  // each result passes this test before it is used as an index.
  const auto site = [&](int64_t i) { return i >= 0 && i < count && game.WORLD.OBJECTS[i].ACTIVE != 0; };
  const int64_t hazard = CAMPAIGNMISSIONACTIVEHAZARDSITE(PRESENTATION.MISSIONRUNTIME, PRESENTATION.PLAYERCAMPAIGN);
  if (site(hazard))
    CLIENTDRAWCAMPAIGNHAZARDRANGE(game.WORLD.OBJECTS[hazard].X, game.WORLD.OBJECTS[hazard].Y, view, 300, false);
  // A mission may have up to two work sites. Each query fills in its own radius, unlike the hazard
  // site above with its fixed 300.
  for (int64_t k = 0; k < 2; ++k) {
    int64_t radius = 0;
    const int64_t work = CAMPAIGNMISSIONWORKSITE(PRESENTATION.MISSIONRUNTIME, PRESENTATION.PLAYERCAMPAIGN, radius, k);
    if (site(work))
      CLIENTDRAWCAMPAIGNHAZARDRANGE(game.WORLD.OBJECTS[work].X, game.WORLD.OBJECTS[work].Y, view, radius, true);
  }
}

// Paints the lowest layer: fill, border, then nebula fields and campaign sites clipped to the map.
// The view carries the same origin and scales that mapX and mapY use, so these areas line up with
// the symbols drawn later.
void OPERATIONSMAPDRAWBACKGROUND(const GAMESTATE& game, const INTERFACETHEMEPROFILE& shell) {
  BACKEND_RECT(0, OPERATIONSSTATE.OPERATIONSMAPTOP, OPERATIONSSTATE.OPERATIONSMAPWIDTH,
               OPERATIONSSTATE.OPERATIONSMAPHEIGHT, shell.MAPFILL, true);
  BACKEND_RECT(0, OPERATIONSSTATE.OPERATIONSMAPTOP, OPERATIONSSTATE.OPERATIONSMAPWIDTH,
               OPERATIONSSTATE.OPERATIONSMAPHEIGHT, shell.THEME.BORDER, false);
  mapClip();
  const CLIENTMAPVIEW view{static_cast<double>(OPERATIONSSTATE.OPERATIONSORIGINX),
                           static_cast<double>(OPERATIONSSTATE.OPERATIONSORIGINY), OPERATIONSSTATE.OPERATIONSMAPXSCALE,
                           OPERATIONSSTATE.OPERATIONSMAPYSCALE};
  CLIENTDRAWNEBULAFIELDS(game.WORLD, view);
  OPERATIONSMAPDRAWCAMPAIGNSITES(game, view);
  BACKEND_RESETCLIP();
}

namespace {

// Whether "Fit map" stands in the map's top right corner at the end of this
// frame: the map bar lays it out after the map (not while the phone's
// campaign action panel covers the map) when the camera is away from its
// fit, and a fit still pending takes the camera away from it then.
bool fitButtonShows() {
  if (OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS) return false;
  return !CLIENTMAPATFIT(OPERATIONSSTATE.BRIDGECAMERA) || OPERATIONSSTATE.BRIDGECAMERA.FITPENDING != 0;
}

}  // namespace

// Decides whether the movement close-up appears this frame and where. The record is cleared first,
// so each refusal leaves an empty one for the drawing call at the end of the pass. Halted
// operations, running effects, a confirmation or feedback all hold it back.
bool OPERATIONSMAPPLACECLOSEUP(const GAMESTATE& game, int64_t activeShip, int64_t impulseRange, int64_t moveRange) {
  OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP = OPERATIONSMOVEMENTCLOSEUPRECORD{};
  if (OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE == OPERATIONSMOVEMENTTARGETINGNONE || !validShip(game, activeShip) ||
      OPERATIONSSTATE.OPERATIONSHALTED != 0 || OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT > 0 ||
      OPERATIONSCONFIRMATIONISACTIVE(OPERATIONSSTATE.OPERATIONSCONFIRMATION) ||
      OPERATIONSFEEDBACKISACTIVE(OPERATIONSSTATE.OPERATIONSFEEDBACK))
    return false;
  // The last argument is the lower edge of the fit button, measured from the map's top, or 0 when
  // the button does not show.
  CLIENTPLACEMOVEMENTCLOSEUP(OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP,
                             game.WORLD.OBJECTS[game.SHIPS[activeShip].WORLDOBJECT].X, impulseRange, moveRange,
                             fitButtonShows() ? MAPFITBUTTONTOP + MAPFITBUTTONHEIGHT : 0);
  // A scale above 0 is the sign that the placement succeeded; the caller then reserves the
  // rectangle against tags.
  return OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP.SCALE > 0;
}

void OPERATIONSMAPDRAWTACTICALMAP(const GAMESTATE& game, const INTERFACETHEMEPROFILE& shell, int64_t activeShip,
                                  int64_t impulseRange, int64_t moveRange, bool statusCompact, bool statusPending) {
  // Has to come first, because the reservations below add to the list that this call empties.
  OPERATIONSMAPCLEARPLOTS();
  // No tag is placed under "Fit map" while it shows over the map's corner.
  if (fitButtonShows()) {
    const int64_t fx = OPERATIONSSTATE.OPERATIONSMAPWIDTH - MAPFITBUTTONINSET;
    const int64_t fy = OPERATIONSSTATE.OPERATIONSMAPTOP + MAPFITBUTTONTOP;
    OPERATIONSRESERVELAYOUTRECTANGLE(OPERATIONSSTATE.MAPRESERVEDRECTANGLES, fx, fy, fx + 62, fy + MAPFITBUTTONHEIGHT);
  }
  OPERATIONSMAPDRAWBACKGROUND(game, shell);
  OPERATIONSMAPDRAWGRID(shell);
  // An unusable ship becomes -1, which the later steps reject through validShip, so the map is
  // still drawn without ranges or round counts.
  const int64_t active = validShip(game, activeShip) ? activeShip : -1;
  // Placed now although it is drawn last: both the instruction text and the reserved rectangles
  // depend on whether it appears.
  const bool closeUp = OPERATIONSMAPPLACECLOSEUP(game, active, impulseRange, moveRange);
  // Nor under the close-up, which is drawn over the map: a tag there (the
  // mission target's number) would be hidden.
  if (closeUp) {
    const OPERATIONSMOVEMENTCLOSEUPRECORD& c = OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP;
    OPERATIONSRESERVELAYOUTRECTANGLE(OPERATIONSSTATE.MAPRESERVEDRECTANGLES, c.X, c.Y, c.X + c.WIDTH, c.Y + c.HEIGHT);
  }
  uint32_t colour = shell.SECONDARYTEXT;  // the text may change it: chosen first
  const std::string instruction =
      OPERATIONSMAPINSTRUCTIONTEXT(closeUp, statusCompact, statusPending, impulseRange, moveRange, colour);
  OPERATIONSMAPDRAWINSTRUCTION(instruction, colour, shell);
  mapClip();
  OPERATIONSMAPDRAWRANGES(game, active, impulseRange, moveRange);
  OPERATIONSMAPDRAWHAZARDRINGS(game);
  OPERATIONSMAPDRAWPROJECTILES(game, shell);
  OPERATIONSMAPDRAWPASSIVECONTACTS(game);
  OPERATIONSMAPDRAWSHIPS(game, active);
  CLIENTDRAWTACTICALEFFECTS(game, OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS, shell);
  // Tags are left out once a match result is shown or the turn is complete; the symbols stay.
  if (OPERATIONSSTATE.MATCHRESULTSHOWN == MATCHOUTCOME_UNDECIDED && game.TURNCOMPLETE == 0) {
    OPERATIONSMAPPLACETAGS(game);
    OPERATIONSMAPDRAWTAGS(shell);
  }
  // Runs after the tags, so a round count lies on top of a tag it meets.
  OPERATIONSMAPDRAWOBJECTALLOCATIONS(game, active);
  BACKEND_RESETCLIP();
  CLIENTDRAWMOVEMENTCLOSEUP(OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP, impulseRange, moveRange, shell);
}

// Shows the instruction in one of two forms: a single line at the window's top left in the
// map-only view, or the operations heading with the match title. The text is taken by value
// because the map-only view may replace it.
void OPERATIONSMAPDRAWINSTRUCTION(std::string text, uint32_t colour, const INTERFACETHEMEPROFILE& shell) {
  int64_t width = 0, height = 0;
  BACKEND_GETSIZE(&width, &height);
  if (OPERATIONSSTATE.FRAME.MAPONLYVIEW != 0) {
    // The map-only view swaps this exact text for a hint about the gestures; the match is literal,
    // as with the movement prompt.
    if (text == "Mission power is ready.") text = "Drag to pan. Pinch to zoom.";
    // One line across the window, fitted by the client's one rule: a cause
    // kept whole, anything else ended with "..." inside the window.
    std::string line[1];
    (void)CLIENTFITCAUSELINES(text, width - 12, 0, line, 1);
    // Starting at x 6 with a width of 12 less than the window leaves 6 pixels free on both sides:
    // in a window of 400 the line runs from 6 to at most 394.
    BACKEND_PRINT(6, 5, colour, line[0]);
    return;
  }
  // The heading keeps clear of "Map view" while the button is offered, and
  // in every frame the map bar shows it at the top right, also while a
  // question over the map holds it: the bar does so after the map is drawn
  // whenever the phone's action panel does not cover the map, so the heading
  // asks that, not whether the button shows yet.
  const int64_t headingWidth =
      OPERATIONSSTATE.FRAME.MAPVIEWTOGGLEAVAILABLE != 0 || OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS == 0
          ? width - 100
          : width;
  CLIENTDRAWOPERATIONSHEADING(CLIENTOPERATIONSTITLE(OPERATIONSSTATE.MATCHTITLE), text, headingWidth,
                              OPERATIONSSTATE.FRAME.OPERATIONSPHONELAYOUT != 0, shell.HEADINGTEXT, colour);
}
