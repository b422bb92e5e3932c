// Small scenario worlds for the scenario setup tests: objects added one after
// another, a complete embedded ship profile, and an earlier-game world saved
// during operations that resumes.
#pragma once
#include <memory>
#include <string>

#include "scenarioworld/scenarioworld.h"
#include "rules/world.h"

// A fresh, empty world on the heap (the record is large).
inline std::unique_ptr<SCENARIOWORLDSTATE> SCENARIOFIXTUREWORLD() {
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  SCENARIOWORLDINITIALIZE(*world);
  return world;
}

// Appends one object and returns its slot; teams and scan profiles as given.
inline int64_t SCENARIOFIXTUREADD(SCENARIOWORLDSTATE& w, WORLDKIND kind, const std::string& name,
                                  const std::string& code, char classChar, bool robot, int64_t team = 0,
                                  double x = 100, double y = 100) {
  const int64_t i = w.OBJECTCOUNT;
  w.WORLD.OBJECTS[i] = WORLDOBJECT{-1, kind, x + 50.0 * static_cast<double>(i), y, 0, 0};
  w.WORLD.COUNT = i + 1;
  w.OBJECTCOUNT = i + 1;
  w.NAMES[i] = name;
  w.TEMPLATECODES[i] = code;
  w.CLASSCHARS[i] = static_cast<uint8_t>(classChar);
  w.ROBOTCONTROLLED[i] = robot ? -1 : 0;
  w.TEAMS[i] = team;
  w.SCANPROFILES[i] = 3;
  return i;
}

// A profile every rule accepts: main power 20, sensors, deflectors, damage
// control, warp, impulse and photon torpedoes, each at 90 % reliability and
// undamaged, nothing allocated.
inline SCENARIOSHIPPROFILE SCENARIOFIXTUREPROFILE() {
  SCENARIOSHIPPROFILE p;
  // installed, allocated, energy, units, damage, reliability, third value
  p.DEVICES[0] = {1, 0, -2, 5, 0, 90, 0};     // warp: cost 2, speed 5
  p.DEVICES[1] = {1, 0, -1, 4, 0, 90, 0};     // impulse: cost 1, 4 moves
  p.DEVICES[2] = {1, 0, 20, 20, 0, 90, 0};    // main power 20
  p.DEVICES[4] = {1, 0, -1, 300, 0, 90, 90};  // sensors: cost 1, radius 300, rating 90
  p.DEVICES[8] = {1, 0, -5, 100, 0, 90, 90};  // deflectors: strength 5, reserve 100, absorption 90
  p.DEVICES[9] = {1, 0, -1, 6, 0, 90, 0};     // damage control: step 1, capacity 6
  p.DEVICES[10] = {1, 0, 0, 0, 0, 90, 0};     // hull
  p.DEVICES[11] = {1, 0, 0, 0, 0, 90, 0};     // internal system
  // installed, allocated, energy, first value, damage, reliability, units, spare, percent
  p.WEAPONS[1] = {1, 0, -3, 16, 0, 90, 2, 0, 90};  // photons: cost 3, damage 16, 2 rounds, accuracy 90
  return p;
}

// Two earlier-game ships (a human FFF and a robot KFF, each with the fixture
// profile) and a drone of the robot's in flight toward the human ship, saved
// at earlier-game sub-turn `saved`. Every object's saved state is complete.
inline std::unique_ptr<SCENARIOWORLDSTATE> SCENARIOFIXTURERESUMABLE(int64_t saved) {
  auto w = SCENARIOFIXTUREWORLD();
  SCENARIOFIXTUREADD(*w, WORLDKIND_SHIP, "Vigil", "FFF", 'F', false, 0);
  SCENARIOFIXTUREADD(*w, WORLDKIND_SHIP, "Raptor", "KFF", 'K', true, 1);
  SCENARIOFIXTUREADD(*w, WORLDKIND_PROJECTILE, "Drone", "", 'K', false, 1);
  for (int64_t i = 0; i < 2; ++i) {
    w->SHIPPROFILES[i] = SCENARIOFIXTUREPROFILE();
    w->HASSHIPPROFILE[i] = -1;
  }
  for (int64_t i = 0; i < 3; ++i) {
    w->ORIGINALRECORD[i] = -1;
    w->SPEEDS[i] = 0;
  }
  w->SPEEDS[2] = 4;
  // kind, damage, strength, link, target, owner, distance, range
  w->TEMPORARYRECORDS[2] = {SCENARIOTEMPORARY_DRONE, 12, 6, 0, 1, 0, 2, 200};
  w->HASSAVEDSUBTURN = -1;
  w->SAVEDSUBTURN = saved;
  return w;
}
