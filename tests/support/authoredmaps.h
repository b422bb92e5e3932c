// The authored maps of OpenData/maps, as tables: each map's name, description
// and objects, with the player slots given by the ships that carry a
// controller, in object order. tools/authored_maps.cpp writes them through the
// map writer's own save, so the committed files' layout and hash are the
// writer's; the map tests build them again and compare byte for byte.
//
// Every map keeps the save rules and the editor's: version 1, at most 24
// objects, ships and starbases of the four editor templates with their class
// codes, each slot's team the team of its ship, stable ids 1 upwards, printable
// texts of at most 32 characters. A slot's ship is the next participating ship
// in object order (a ship or starbase without tag bit 31), so the lobby's
// active slots, handed out in object order on a network match, fall on the
// same ships as the map's own slot table.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "maps/mapfile.h"
#include "maps/mapwriter.h"

struct AUTHOREDMAPOBJECT {
  const char* NAME;
  WORLDKIND KIND;
  const char* TEMPLATECODE;  // "" for terrain
  char CLASSCODE;            // 0 for terrain
  uint8_t TEAM;
  uint32_t TAGS;
  uint8_t SCANPROFILE;
  int64_t X, Y;
  int64_t CONTROLLER;  // VARDANEMAPCONTROLLER_HUMAN or _ROBOT gives the ship the next slot
};

struct AUTHOREDMAP {
  const char* FILENAME;  // the editor's save path rule of NAME
  const char* NAME;
  const char* DESCRIPTION;
  std::vector<AUTHOREDMAPOBJECT> OBJECTS;
};

constexpr uint32_t AUTHOREDDERELICT = VARDANEMAPNONPARTICIPANTTAG;

inline const std::vector<AUTHOREDMAP>& AUTHOREDMAPS() {
  constexpr int64_t HUMAN = VARDANEMAPCONTROLLER_HUMAN;
  constexpr int64_t ROBOT = VARDANEMAPCONTROLLER_ROBOT;
  static const std::vector<AUTHOREDMAP> maps = {
      {"RIDGE_DUEL.VDM",
       "Ridge Duel",
       "A duel across a debris ridge",
       {
           {"Vigil", WORLDKIND_SHIP, "SVC-CUTTER", 'F', 1, 1, 1, 120, 150, HUMAN},
           {"Warden", WORLDKIND_SHIP, "BST-TENDER", 'B', 2, 1, 1, 380, 170, ROBOT},
           {"Debris Ridge", WORLDKIND_ASTEROIDS, "", 0, 0, 2, 2, 250, 90, 0},
           {"Survey World Hale", WORLDKIND_PLANET, "", 0, 0, 2, 2, 250, 260, 0},
           {"Stellar Hazard Ember", WORLDKIND_NEUTRONSTAR, "", 0, 0, 2, 2, 520, 300, 0},
       }},
      {"TWIN_FLEETS.VDM",
       "Twin Fleets",
       "Two against two by the nebulae",
       {
           {"Lance", WORLDKIND_SHIP, "SVC-CUTTER", 'F', 1, 1, 1, 100, 120, HUMAN},
           {"Bulwark", WORLDKIND_SHIP, "BST-TENDER", 'B', 1, 1, 1, 100, 240, ROBOT},
           {"Kestrel", WORLDKIND_SHIP, "KST-GUARD", 'K', 2, 1, 1, 400, 120, ROBOT},
           {"Shade", WORLDKIND_SHIP, "KST-GUARD", 'K', 2, 1, 1, 400, 240, ROBOT},
           {"Corrosive Nebula", WORLDKIND_CORROSIVENEBULA, "", 0, 0, 2, 2, 250, 60, 0},
           {"Dampening Nebula", WORLDKIND_DAMPENINGNEBULA, "", 0, 0, 2, 2, 250, 300, 0},
       }},
      {"EIGHT_BANNERS.VDM",
       "Eight Banners",
       "Four against four by the vortex",
       {
           {"Banner One", WORLDKIND_SHIP, "SVC-CUTTER", 'F', 1, 1, 1, 100, 100, HUMAN},
           {"Banner Two", WORLDKIND_SHIP, "KST-GUARD", 'K', 2, 1, 1, 420, 100, ROBOT},
           {"Banner Three", WORLDKIND_SHIP, "BST-TENDER", 'B', 1, 1, 1, 100, 180, ROBOT},
           {"Banner Four", WORLDKIND_SHIP, "KST-GUARD", 'K', 2, 1, 1, 420, 180, HUMAN},
           {"Banner Five", WORLDKIND_SHIP, "SVC-CUTTER", 'F', 1, 1, 1, 100, 260, ROBOT},
           {"Banner Six", WORLDKIND_SHIP, "KST-GUARD", 'K', 2, 1, 1, 420, 260, ROBOT},
           {"Banner Seven", WORLDKIND_SHIP, "BST-TENDER", 'B', 1, 1, 1, 100, 340, ROBOT},
           {"Banner Eight", WORLDKIND_SHIP, "KST-GUARD", 'K', 2, 1, 1, 420, 340, ROBOT},
           {"Ion Nebula", WORLDKIND_IONNEBULA, "", 0, 0, 2, 2, 260, 220, 0},
           {"Black Hole", WORLDKIND_BLACKHOLE, "", 0, 0, 2, 2, 600, 40, 0},
           {"Quantum Singularity", WORLDKIND_QUANTUMSINGULARITY, "", 0, 0, 2, 2, 600, 400, 0},
           {"Caustic Nebula", WORLDKIND_CAUSTICNEBULA, "", 0, 0, 2, 2, -100, 220, 0},
       }},
      {"RELAY_STATION.VDM",
       "Relay Station",
       "Hold the relay against raiders",
       {
           {"Rime Relay", WORLDKIND_STARBASE, "RIM-RELAY", 'R', 1, 1, 3, 160, 200, HUMAN},
           {"Picket", WORLDKIND_SHIP, "KST-GUARD", 'K', 1, 1, 1, 220, 140, ROBOT},
           {"Raider Prime", WORLDKIND_SHIP, "SVC-CUTTER", 'F', 2, 1, 1, 460, 160, ROBOT},
           {"Raider Second", WORLDKIND_SHIP, "BST-TENDER", 'B', 2, 1, 1, 460, 260, ROBOT},
           {"Derelict Hulk", WORLDKIND_SHIP, "BST-TENDER", 'B', 0, AUTHOREDDERELICT | 1, 0, 320, 330, 0},
           {"Drifting Wreck", WORLDKIND_ASTEROIDS, "", 0, 0, AUTHOREDDERELICT | 2, 0, 320, 60, 0},
           {"Debris Field", WORLDKIND_ASTEROIDS, "", 0, 0, 2, 2, 360, 210, 0},
       }},
      {"SURVEY_RUN.VDM",
       "Survey Run",
       "A race for the survey worlds",
       {
           {"Pathfinder", WORLDKIND_SHIP, "SVC-CUTTER", 'F', 1, 1, 2, 100, 200, ROBOT},
           {"Outrider", WORLDKIND_SHIP, "KST-GUARD", 'K', 2, 1, 2, 440, 200, ROBOT},
           {"Survey World Aster", WORLDKIND_PLANET, "", 0, 0, 2, 2, 270, 100, 0},
           {"Survey World Brann", WORLDKIND_PLANET, "", 0, 0, 2, 2, 270, 300, 0},
           {"Debris Belt", WORLDKIND_ASTEROIDS, "", 0, 0, 2, 2, 200, 200, 0},
           {"Stellar Hazard Glow", WORLDKIND_NEUTRONSTAR, "", 0, 0, 2, 2, 340, 200, 0},
       }},
  };
  return maps;
}

// The map state of one table entry: stable ids 1 upwards in object order, a
// slot for every ship that carries a controller, in object order.
inline std::unique_ptr<VARDANEMAPSTATE> AUTHOREDMAPSTATE(const AUTHOREDMAP& authored) {
  auto map = std::make_unique<VARDANEMAPSTATE>();
  VARDANEMAPINITIALIZE(*map);
  map->VERSION = 1;
  map->NAME = authored.NAME;
  map->DESCRIPTION = authored.DESCRIPTION;
  for (const AUTHOREDMAPOBJECT& row : authored.OBJECTS) {
    if (map->OBJECTCOUNT >= VARDANEMAPMAXOBJECTS) return nullptr;
    VARDANEMAPOBJECT& o = map->OBJECTS[map->OBJECTCOUNT];
    o.STABLEID = map->OBJECTCOUNT + 1;
    o.KIND = row.KIND;
    o.CLASSCODE = static_cast<uint8_t>(row.CLASSCODE);
    o.TEAM = row.TEAM;
    o.TAGS = row.TAGS;
    o.SCANPROFILE = row.SCANPROFILE;
    o.X = row.X;
    o.Y = row.Y;
    o.NAME = row.NAME;
    o.TEMPLATECODE = row.TEMPLATECODE;
    map->OBJECTCOUNT += 1;
    if (row.CONTROLLER == 0) continue;
    if (map->SLOTCOUNT >= VARDANEMAPMAXSLOTS) return nullptr;
    const int64_t s = map->SLOTCOUNT++;
    map->SLOTTEAM[s] = row.TEAM;
    map->SLOTCONTROLLER[s] = row.CONTROLLER;
    map->SLOTSTABLEID[s] = o.STABLEID;
  }
  return map;
}

// Writes every authored map into `folder` through VARDANEMAPSAVE; the backup
// a save over an older file keeps is removed, the committed history being the
// backup. `error` names the first map that could not be written.
inline bool AUTHOREDMAPSWRITE(const std::string& folder, std::string& error) {
  for (const AUTHOREDMAP& authored : AUTHOREDMAPS()) {
    auto map = AUTHOREDMAPSTATE(authored);
    const std::string path = folder + "/" + authored.FILENAME;
    if (map == nullptr || !VARDANEMAPSAVE(*map, path) || !VARDANEMAPWRITERREMOVEOWNEDFILE(path + ".bak")) {
      error = std::string("cannot write ") + path;
      return false;
    }
  }
  return true;
}
