/*
 * Checks the map editor's operations on an in-memory map, then its saving and loading, and last a
 * long run of random edits. An editor holds the map, the selected object, the path and a MODIFIED
 * flag that is -1 after an edit and 0 after a save or load. Ships and starbases also own a slot
 * that refers to them by stable id, so adding, removing and cycling have to keep objects and slots
 * in step. The rule running through the tests is that an operation either succeeds and raises the
 * flag or is refused and changes nothing, while selecting touches the selection alone.
 */
#include "maps/mapeditor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "common/atomicfile.h"
#include "maps/mapfixture.h"
#include "maps/maploader.h"
#include "maps/mapwriter.h"
#include "rules/rules.h"
#include "support/scratch.h"

namespace {

using EDITOR = std::unique_ptr<VARDANEMAPEDITORSTATE>;

// Starts from the initialised two-ship map, with object 0 selected, rather than from a bare state.
EDITOR newEditor() {
  auto editor = std::make_unique<VARDANEMAPEDITORSTATE>();
  VARDANEMAPEDITORINITIALIZE(*editor);
  return editor;
}

// Compares the map, the selection, the path and the flag. Something added to the editor state
// later goes unnoticed by the refusal tests until it is compared here as well.
bool editorsEqual(const VARDANEMAPEDITORSTATE& a, const VARDANEMAPEDITORSTATE& b) {
  return MAPFIXTUREEQUAL(a.MAP, b.MAP) && a.SELECTED == b.SELECTED && a.PATH == b.PATH && a.MODIFIED == b.MODIFIED;
}

// Runs a refused operation and checks that nothing of the editor changed.
template <class Operation>
void expectRefused(VARDANEMAPEDITORSTATE& editor, Operation operation) {
  // The snapshot has to be taken before the call. The operation must return something that is
  // false on refusal, so callers wrap functions that return an index as "index >= 0".
  auto before = std::make_unique<VARDANEMAPEDITORSTATE>(editor);
  EXPECT_FALSE(operation(editor));
  EXPECT_TRUE(editorsEqual(editor, *before)) << "a refused operation changed the editor";
}

// One expected ship. Tags and scan profile have no column because expectShip wants 1 for both in
// every row.
struct SHIPROW {
  const char* name;
  const char* code;
  uint8_t classCode;
  WORLDKIND kind;
  int64_t team, x, y, id;
};

void expectShip(const VARDANEMAPOBJECT& o, const SHIPROW& row) {
  EXPECT_EQ(o.NAME, row.name);
  EXPECT_EQ(o.TEMPLATECODE, row.code);
  EXPECT_EQ(o.CLASSCODE, row.classCode);
  EXPECT_EQ(o.KIND, row.kind);
  EXPECT_EQ(o.TEAM, row.team);
  EXPECT_EQ(o.X, row.x);
  EXPECT_EQ(o.Y, row.y);
  EXPECT_EQ(o.STABLEID, row.id);
  // New ships carry tag 1 and scan profile 1, whereas new terrain gets 2 for both.
  EXPECT_EQ(o.TAGS, 1u);
  EXPECT_EQ(o.SCANPROFILE, 1);
}

}  // namespace

TEST(MapEditor, NewMapHoldsTwoCommandShips) {
  auto editor = newEditor();
  const VARDANEMAPSTATE& map = editor->MAP;
  EXPECT_EQ(map.VERSION, 1);
  EXPECT_EQ(map.NAME, "NEW VARDANE");
  EXPECT_EQ(map.DESCRIPTION, "Two-command authored skirmish");
  ASSERT_EQ(map.OBJECTCOUNT, 2);
  expectShip(map.OBJECTS[0], {"Command Ship 1", "SVC-CUTTER", 70, WORLDKIND_SHIP, 1, 120, 120, 1});
  expectShip(map.OBJECTS[1], {"Command Ship 2", "BST-TENDER", 66, WORLDKIND_SHIP, 2, 200, 220, 2});
  ASSERT_EQ(map.SLOTCOUNT, 2);
  EXPECT_EQ(map.SLOTTEAM[0], 1);
  EXPECT_EQ(map.SLOTCONTROLLER[0], VARDANEMAPCONTROLLER_HUMAN);
  EXPECT_EQ(map.SLOTSTABLEID[0], 1);
  EXPECT_EQ(map.SLOTTEAM[1], 2);
  EXPECT_EQ(map.SLOTCONTROLLER[1], VARDANEMAPCONTROLLER_ROBOT);
  EXPECT_EQ(map.SLOTSTABLEID[1], 2);
  // A slot that is not in use has team -1. Zero would not do as a marker, since 0 is a team the
  // editor can assign.
  for (int s = 2; s < VARDANEMAPMAXSLOTS; ++s) EXPECT_EQ(map.SLOTTEAM[s], -1) << "slot " << s;
  EXPECT_EQ(editor->SELECTED, 0);
  // A new map counts as changed from the start, because nothing of it is on disk.
  EXPECT_EQ(editor->MODIFIED, -1);
  EXPECT_EQ(editor->PATH, "");
  EXPECT_TRUE(VARDANEMAPVALIDATEFORSAVE(map));
}

// Ships take the next slot and the template of the slot count mod 4, their
// places and teams from the slot number; the ninth ship finds no slot.
TEST(MapEditor, ShipsFillTheEightSlots) {
  auto editor = newEditor();
  // With slot numbers from 0, the expected x is 120 + 80 * slot and y is 120 + 100 * (slot mod 3).
  // Slot 4 gives 440 and 220, and slot 6 gives 600 and 120. Even slots go to team 1 and odd ones
  // to team 2.
  const SHIPROW rows[] = {
      {"Command Ship 3", "KST-GUARD", 75, WORLDKIND_SHIP, 1, 280, 320, 3},
      {"Command Ship 4", "RIM-RELAY", 82, WORLDKIND_STARBASE, 2, 360, 120, 4},
      {"Command Ship 5", "SVC-CUTTER", 70, WORLDKIND_SHIP, 1, 440, 220, 5},
      {"Command Ship 6", "BST-TENDER", 66, WORLDKIND_SHIP, 2, 520, 320, 6},
      {"Command Ship 7", "KST-GUARD", 75, WORLDKIND_SHIP, 1, 600, 120, 7},
      {"Command Ship 8", "RIM-RELAY", 82, WORLDKIND_STARBASE, 2, 680, 220, 8},
  };
  for (const SHIPROW& row : rows) {
    SCOPED_TRACE(row.name);
    // Cleared each time so that the -1 checked below comes from this very add.
    editor->MODIFIED = 0;
    const int64_t i = VARDANEMAPEDITORADDSHIP(*editor);
    // Nothing has been removed yet, so each id is still the object's index plus one.
    ASSERT_EQ(i, row.id - 1);
    expectShip(editor->MAP.OBJECTS[i], row);
    EXPECT_EQ(editor->SELECTED, i);
    EXPECT_EQ(editor->MODIFIED, -1);
    EXPECT_EQ(editor->MAP.SLOTSTABLEID[i], row.id);
    EXPECT_EQ(editor->MAP.SLOTTEAM[i], row.team);
    // Every ship added later is given to the robot. In a new map slot 0 alone is human.
    EXPECT_EQ(editor->MAP.SLOTCONTROLLER[i], VARDANEMAPCONTROLLER_ROBOT);
  }
  EXPECT_TRUE(VARDANEMAPVALIDATEFORSAVE(editor->MAP));
  for (int64_t index = 0; index < VARDANEMAPEDITORTEMPLATECOUNT; ++index) {
    SCOPED_TRACE(index);
    // The palette entries below the template count are the ships, so each of them must fail for
    // lack of a slot.
    expectRefused(*editor, [&](VARDANEMAPEDITORSTATE& e) { return VARDANEMAPEDITORADDPALETTEOBJECT(e, index) >= 0; });
  }
  expectRefused(*editor, [](VARDANEMAPEDITORSTATE& e) { return VARDANEMAPEDITORADDSHIP(e) >= 0; });
  // This is the ninth object, well below the limit of 24, which shows that the refusals above came
  // from the slots and not from the object count.
  EXPECT_GE(VARDANEMAPEDITORADDTERRAIN(*editor, WORLDKIND_ASTEROIDS), 0) << "terrain needs no slot";
}

TEST(MapEditor, TerrainNamesAndPlaces) {
  struct Case {
    const char* what;
    int64_t before;  // debris fields added first
    WORLDKIND kind;
    const char* name;
    int64_t x;
  };
  // Counting from the third object, the expected x starts at 300 and grows by 30 per object: the
  // fourth stands at 330 and the sixth at 390. A number in a name is the object's index plus one.
  // Nebulae, the black hole and the singularity carry none.
  const Case cases[] = {
      {"debris as the third object", 0, WORLDKIND_ASTEROIDS, "Debris Field 3", 300},
      {"survey world as the sixth object", 3, WORLDKIND_PLANET, "Survey World 6", 390},
      {"stellar hazard", 1, WORLDKIND_NEUTRONSTAR, "Stellar Hazard 4", 330},
      {"corrosive nebula without a number", 0, WORLDKIND_CORROSIVENEBULA, "Corrosive Nebula", 300},
      {"dampening nebula", 0, WORLDKIND_DAMPENINGNEBULA, "Dampening Nebula", 300},
      {"ion nebula", 0, WORLDKIND_IONNEBULA, "Ion Nebula", 300},
      {"black hole without a number", 2, WORLDKIND_BLACKHOLE, "Black Hole", 360},
      {"quantum singularity", 0, WORLDKIND_QUANTUMSINGULARITY, "Quantum Singularity", 300},
      {"caustic nebula", 0, WORLDKIND_CAUSTICNEBULA, "Caustic Nebula", 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto editor = newEditor();
    for (int64_t n = 0; n < c.before; ++n) ASSERT_GE(VARDANEMAPEDITORADDTERRAIN(*editor, WORLDKIND_ASTEROIDS), 0);
    const int64_t i = VARDANEMAPEDITORADDTERRAIN(*editor, c.kind);
    // The two command ships hold indices 0 and 1, so the new terrain follows them and the debris
    // added first.
    ASSERT_EQ(i, 2 + c.before);
    const VARDANEMAPOBJECT& o = editor->MAP.OBJECTS[i];
    EXPECT_EQ(o.NAME, c.name);
    EXPECT_EQ(o.X, c.x);
    EXPECT_EQ(o.Y, 360);
    EXPECT_EQ(o.KIND, c.kind);
    EXPECT_EQ(o.STABLEID, i + 1);
    EXPECT_EQ(o.TEAM, 0);
    EXPECT_EQ(o.TAGS, 2u);
    EXPECT_EQ(o.SCANPROFILE, 2);
    // Terrain has no template, which shows as class code 0 and an empty template code.
    EXPECT_EQ(o.CLASSCODE, 0);
    EXPECT_EQ(o.TEMPLATECODE, "");
    EXPECT_EQ(editor->SELECTED, i);
    EXPECT_EQ(editor->MAP.SLOTCOUNT, 2) << "terrain takes no slot";
    EXPECT_TRUE(VARDANEMAPVALIDATEFORSAVE(editor->MAP));
  }
  auto editor = newEditor();
  // A number that is no kind at all never reaches the editor (WORLDKINDFROMNUMBER refuses it).
  for (const WORLDKIND kind : {WORLDKIND_SHIP, WORLDKIND_PROJECTILE, WORLDKIND_STARBASE}) {
    SCOPED_TRACE(WORLDKINDNUMBER(kind));
    expectRefused(*editor, [&](VARDANEMAPEDITORSTATE& e) { return VARDANEMAPEDITORADDTERRAIN(e, kind) >= 0; });
  }
}

TEST(MapEditor, TheTwentyFifthObjectIsRefused) {
  auto editor = newEditor();
  // Planets fill indices 2 to 23, which brings the map to exactly 24 objects, and that many can
  // still be saved.
  for (int64_t n = 2; n < 24; ++n) ASSERT_EQ(VARDANEMAPEDITORADDTERRAIN(*editor, WORLDKIND_PLANET), n);
  EXPECT_TRUE(VARDANEMAPVALIDATEFORSAVE(editor->MAP));
  // Terrain fails here as well as ships. Six slots are still free, so it is the object limit that
  // refuses them.
  for (int64_t index = 0; index < VARDANEMAPEDITORPALETTECOUNT; ++index) {
    SCOPED_TRACE(index);
    expectRefused(*editor, [&](VARDANEMAPEDITORSTATE& e) { return VARDANEMAPEDITORADDPALETTEOBJECT(e, index) >= 0; });
  }
}

TEST(MapEditor, PaletteCaptionsAndWhatTheyAdd) {
  struct Case {
    // Rows 0 to 3 are the ship templates and 4 to 12 the terrain. -1 and 13 lie just outside the
    // palette.
    int64_t index;
    const char* caption;
    WORLDKIND kind;      // of the object added (a ship when nothing is)
    const char* code;    // its template code
  };
  const Case cases[] = {
      {0, "SVC-CUTTER  Service cutter", WORLDKIND_SHIP, "SVC-CUTTER"},
      {1, "BST-TENDER  Bastion tender", WORLDKIND_SHIP, "BST-TENDER"},
      {2, "KST-GUARD  Kestrel guard", WORLDKIND_SHIP, "KST-GUARD"},
      {3, "RIM-RELAY  Rime relay", WORLDKIND_STARBASE, "RIM-RELAY"},
      {4, "DEBRIS  Debris field", WORLDKIND_ASTEROIDS, ""},
      {5, "SURVEY-WORLD  Survey world", WORLDKIND_PLANET, ""},
      {6, "STELLAR-HAZARD  Stellar hazard", WORLDKIND_NEUTRONSTAR, ""},
      {7, "Corrosive Nebula", WORLDKIND_CORROSIVENEBULA, ""},
      {8, "Dampening Nebula", WORLDKIND_DAMPENINGNEBULA, ""},
      {9, "Ion Nebula", WORLDKIND_IONNEBULA, ""},
      {10, "Black Hole", WORLDKIND_BLACKHOLE, ""},
      {11, "Quantum Singularity", WORLDKIND_QUANTUMSINGULARITY, ""},
      {12, "Caustic Nebula", WORLDKIND_CAUSTICNEBULA, ""},
      {-1, "", WORLDKIND_SHIP, ""},
      {13, "", WORLDKIND_SHIP, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(VARDANEMAPEDITORPALETTECAPTION(c.index), c.caption);
    auto editor = newEditor();
    // An index outside the palette has an empty caption, and adding it is refused without touching
    // the map.
    if (c.index < 0 || c.index >= VARDANEMAPEDITORPALETTECOUNT) {
      expectRefused(*editor, [&](VARDANEMAPEDITORSTATE& e) { return VARDANEMAPEDITORADDPALETTEOBJECT(e, c.index) >= 0; });
      continue;
    }
    ASSERT_EQ(VARDANEMAPEDITORADDPALETTEOBJECT(*editor, c.index), 2);
    EXPECT_EQ(editor->MAP.OBJECTS[2].KIND, c.kind);
    EXPECT_EQ(editor->MAP.OBJECTS[2].TEMPLATECODE, c.code);
    // The four ship entries raise the slot count from 2 to 3, while terrain leaves it at 2.
    EXPECT_EQ(editor->MAP.SLOTCOUNT, c.index < 4 ? 3 : 2);
  }
}

TEST(MapEditor, RemovingAShipMovesTheLaterSlotsAndObjectsUp) {
  auto editor = newEditor();
  editor->MODIFIED = 0;
  // Object 0 is selected in a new editor, so this removes Command Ship 1 together with its slot.
  ASSERT_TRUE(VARDANEMAPEDITORREMOVESELECTED(*editor));
  const VARDANEMAPSTATE& map = editor->MAP;
  ASSERT_EQ(map.OBJECTCOUNT, 1);
  EXPECT_EQ(map.OBJECTS[0].NAME, "Command Ship 2");
  EXPECT_EQ(map.OBJECTS[0].STABLEID, 2);
  EXPECT_EQ(map.OBJECTS[1].STABLEID, 0) << "the former last object is cleared";
  EXPECT_EQ(map.OBJECTS[1].NAME, "");
  EXPECT_EQ(editor->SELECTED, 0);
  EXPECT_EQ(editor->MODIFIED, -1);
  ASSERT_EQ(map.SLOTCOUNT, 1);
  // The slot of the second ship moves down with its team and controller. Slots find their ship by
  // stable id, so the shift of object indices needs no repair in them.
  EXPECT_EQ(map.SLOTSTABLEID[0], 2);
  EXPECT_EQ(map.SLOTTEAM[0], 2);
  EXPECT_EQ(map.SLOTCONTROLLER[0], VARDANEMAPCONTROLLER_ROBOT);
  // The slot left over at the end goes back to its unused form: team -1, controller 0, id 0.
  EXPECT_EQ(map.SLOTTEAM[1], -1);
  EXPECT_EQ(map.SLOTCONTROLLER[1], 0);
  EXPECT_EQ(map.SLOTSTABLEID[1], 0);

  ASSERT_EQ(VARDANEMAPEDITORADDSHIP(*editor), 1);
  // Id 1 is free again, but the new ship gets one more than the largest id in use, 2 + 1.
  EXPECT_EQ(map.OBJECTS[1].STABLEID, 3) << "ids are never reused while a larger one is free";
  // One slot was in use, so the new ship takes slot 1 and with it template 1 and team 2, just as
  // the removed ship's neighbour once did.
  EXPECT_EQ(map.OBJECTS[1].TEMPLATECODE, "BST-TENDER");
  EXPECT_EQ(map.OBJECTS[1].TEAM, 2);
  EXPECT_EQ(map.SLOTSTABLEID[1], 3);
  EXPECT_EQ(map.SLOTTEAM[1], 2);
  EXPECT_EQ(map.SLOTCONTROLLER[1], VARDANEMAPCONTROLLER_ROBOT);

  // Removing terrain between ships keeps the slots; the last object is selected.
  ASSERT_EQ(VARDANEMAPEDITORADDTERRAIN(*editor, WORLDKIND_PLANET), 2);
  ASSERT_EQ(VARDANEMAPEDITORADDSHIP(*editor), 3);
  // Object 2 is the planet with id 4. Behind it stands the ship just added, with id 5.
  editor->SELECTED = 2;
  ASSERT_TRUE(VARDANEMAPEDITORREMOVESELECTED(*editor));
  // Index 2 stays valid because the ship moved down into it, and it is now the last object.
  EXPECT_EQ(editor->SELECTED, 2);
  EXPECT_EQ(map.OBJECTS[2].STABLEID, 5);
  // The slots belong to the ships with ids 2, 3 and 5, and removing the planet took none of them
  // away.
  EXPECT_EQ(map.SLOTCOUNT, 3);
  EXPECT_TRUE(VARDANEMAPVALIDATEFORSAVE(map));

  // Down to no object: nothing selected, and nothing left to remove.
  while (map.OBJECTCOUNT > 0) ASSERT_TRUE(VARDANEMAPEDITORREMOVESELECTED(*editor));
  EXPECT_EQ(editor->SELECTED, -1);
  EXPECT_EQ(map.SLOTCOUNT, 0);
  // The function returns a bool already, so it is passed as it is, without a wrapper.
  expectRefused(*editor, VARDANEMAPEDITORREMOVESELECTED);
}

// With the largest id taken the next one is the lowest free id.
TEST(MapEditor, StableIdsAfterTheLargest) {
  auto editor = newEditor();
  // The id is changed in the object and in its slot together. Changing just one would leave the
  // slot pointing at no ship.
  editor->MAP.OBJECTS[1].STABLEID = 65535;
  editor->MAP.SLOTSTABLEID[1] = 65535;
  ASSERT_EQ(VARDANEMAPEDITORADDTERRAIN(*editor, WORLDKIND_ASTEROIDS), 2);
  // One more than 65535 is not available, so the search goes back to the lowest free id. 1 is
  // taken, which gives 2 here and 3 for the ship below.
  EXPECT_EQ(editor->MAP.OBJECTS[2].STABLEID, 2);
  ASSERT_EQ(VARDANEMAPEDITORADDSHIP(*editor), 3);
  EXPECT_EQ(editor->MAP.OBJECTS[3].STABLEID, 3);
  EXPECT_TRUE(VARDANEMAPVALIDATEFORSAVE(editor->MAP));
}

TEST(MapEditor, CyclingTags) {
  struct Case { uint32_t before, after; };
  // The cycle runs 0, 1, 2, 4, 8 and back to 0. A value outside it, such as the combination 3 or
  // the single bit 16, goes to 0, and the top bit must not overflow into something else.
  const Case cases[] = {{0, 1}, {1, 2}, {2, 4}, {4, 8}, {8, 0}, {3, 0}, {16, 0}, {0x80000000u, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    auto editor = newEditor();
    editor->MAP.OBJECTS[0].TAGS = c.before;
    editor->MODIFIED = 0;
    ASSERT_TRUE(VARDANEMAPEDITORCYCLESELECTEDTAGS(*editor));
    EXPECT_EQ(editor->MAP.OBJECTS[0].TAGS, c.after);
    EXPECT_EQ(editor->MODIFIED, -1);
  }
}

TEST(MapEditor, CyclingTheTemplateOfCommandShipTwo) {
  struct Step { const char* code; uint8_t classCode; WORLDKIND kind; };
  // Command Ship 2 starts as BST-TENDER, so the first step gives the template after it and the
  // fourth comes back to it.
  const Step steps[] = {
      {"KST-GUARD", 75, WORLDKIND_SHIP},
      {"RIM-RELAY", 82, WORLDKIND_STARBASE},
      {"SVC-CUTTER", 70, WORLDKIND_SHIP},
      {"BST-TENDER", 66, WORLDKIND_SHIP},
  };
  auto editor = newEditor();
  editor->SELECTED = 1;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.code);
    ASSERT_TRUE(VARDANEMAPEDITORCYCLESELECTEDTEMPLATE(*editor));
    EXPECT_EQ(editor->MAP.OBJECTS[1].TEMPLATECODE, s.code);
    EXPECT_EQ(editor->MAP.OBJECTS[1].CLASSCODE, s.classCode);
    // The kind follows the template: the ship becomes a starbase with RIM-RELAY and a ship again
    // one step later. Each step must leave a map that can be saved.
    EXPECT_EQ(editor->MAP.OBJECTS[1].KIND, s.kind);
    EXPECT_TRUE(VARDANEMAPVALIDATEFORSAVE(editor->MAP));
  }
  // The code is compared in upper case.
  editor->MAP.OBJECTS[1].TEMPLATECODE = "svc-cutter";
  // Matched as SVC-CUTTER despite its lower case, the code moves on to the next template.
  ASSERT_TRUE(VARDANEMAPEDITORCYCLESELECTEDTEMPLATE(*editor));
  EXPECT_EQ(editor->MAP.OBJECTS[1].TEMPLATECODE, "BST-TENDER");
}

TEST(MapEditor, CyclesThatNeedASelectionOrASlot) {
  struct Case {
    const char* what;
    int64_t selected;   // after a debris field is added as object 2
    bool templ, controller, team, tags, scan;
  };
  // After the debris field is added the objects are 0 to 2, so a selection of 3 is past the end.
  // Template and controller need a ship with a slot. Team, tags and scan profile work on any
  // object.
  const Case cases[] = {
      {"no selection", -1, false, false, false, false, false},
      {"selection past the objects", 3, false, false, false, false, false},
      {"terrain has no slot", 2, false, false, true, true, true},
      {"a ship with a slot", 0, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto editor = newEditor();
    // Adding selects the new object, so the selection of each case has to be set after this.
    ASSERT_EQ(VARDANEMAPEDITORADDTERRAIN(*editor, WORLDKIND_ASTEROIDS), 2);
    editor->SELECTED = c.selected;
    editor->MODIFIED = 0;
    using OP = bool (*)(VARDANEMAPEDITORSTATE&);
    const struct { OP op; bool ok; } ops[] = {
        {VARDANEMAPEDITORCYCLESELECTEDTEMPLATE, c.templ}, {VARDANEMAPEDITORCYCLESELECTEDCONTROLLER, c.controller},
        {VARDANEMAPEDITORCYCLESELECTEDTEAM, c.team},      {VARDANEMAPEDITORCYCLESELECTEDTAGS, c.tags},
        {VARDANEMAPEDITORCYCLESELECTEDSCANPROFILE, c.scan},
    };
    for (size_t k = 0; k < std::size(ops); ++k) {
      SCOPED_TRACE(k);
      if (!ops[k].ok) {
        expectRefused(*editor, ops[k].op);
        continue;
      }
      // Each accepted operation works on its own copy, so none of them builds on the one before
      // it.
      auto fresh = std::make_unique<VARDANEMAPEDITORSTATE>(*editor);
      ASSERT_TRUE(ops[k].op(*fresh));
      EXPECT_EQ(fresh->MODIFIED, -1);
      EXPECT_FALSE(editorsEqual(*fresh, *editor));
    }
  }
  // A ship whose template is no editor template keeps it.
  auto editor = newEditor();
  editor->MAP.OBJECTS[0].TEMPLATECODE = "FBB";
  // "FBB" is none of the four editor templates, so there is no next one to step to, and the ship
  // keeps its code.
  expectRefused(*editor, VARDANEMAPEDITORCYCLESELECTEDTEMPLATE);
}

TEST(MapEditor, ControllerTeamAndScanProfileSteps) {
  auto editor = newEditor();
  VARDANEMAPSTATE& map = editor->MAP;
  // Slot 0 starts as human, so the first step gives it to the robot and the second gives it back.
  ASSERT_TRUE(VARDANEMAPEDITORCYCLESELECTEDCONTROLLER(*editor));
  EXPECT_EQ(map.SLOTCONTROLLER[0], VARDANEMAPCONTROLLER_ROBOT);
  ASSERT_TRUE(VARDANEMAPEDITORCYCLESELECTEDCONTROLLER(*editor));
  EXPECT_EQ(map.SLOTCONTROLLER[0], VARDANEMAPCONTROLLER_HUMAN);
  map.SLOTCONTROLLER[0] = VARDANEMAPCONTROLLER_NONE;
  ASSERT_TRUE(VARDANEMAPEDITORCYCLESELECTEDCONTROLLER(*editor));
  EXPECT_EQ(map.SLOTCONTROLLER[0], VARDANEMAPCONTROLLER_HUMAN) << "anything but human becomes human";

  // Only the object is set to 6, while its slot still says 1. Both read 7 after the step, so the
  // slot takes the object's new team and does not count up on its own.
  map.OBJECTS[0].TEAM = 6;
  ASSERT_TRUE(VARDANEMAPEDITORCYCLESELECTEDTEAM(*editor));
  EXPECT_EQ(map.OBJECTS[0].TEAM, 7);
  EXPECT_EQ(map.SLOTTEAM[0], 7);
  ASSERT_TRUE(VARDANEMAPEDITORCYCLESELECTEDTEAM(*editor));
  // Teams run from 0 to 7, and the step after 7 starts again at 0.
  EXPECT_EQ(map.OBJECTS[0].TEAM, 0);
  EXPECT_EQ(map.SLOTTEAM[0], 0);
  EXPECT_EQ(map.SLOTTEAM[1], 2) << "the other slot keeps its team";

  // Scan profiles run from 0 to 3, so 3 wraps to 0.
  map.OBJECTS[0].SCANPROFILE = 3;
  ASSERT_TRUE(VARDANEMAPEDITORCYCLESELECTEDSCANPROFILE(*editor));
  EXPECT_EQ(map.OBJECTS[0].SCANPROFILE, 0);
  EXPECT_TRUE(VARDANEMAPVALIDATEFORSAVE(map));

  // The numbers are a new position, not a distance: the ship stood at 120,120 and now stands at
  // exactly -40,7. Negative positions are accepted.
  ASSERT_TRUE(VARDANEMAPEDITORMOVESELECTED(*editor, -40, 7));
  EXPECT_EQ(map.OBJECTS[0].X, -40);
  EXPECT_EQ(map.OBJECTS[0].Y, 7);
  editor->SELECTED = -1;
  expectRefused(*editor, [](VARDANEMAPEDITORSTATE& e) { return VARDANEMAPEDITORMOVESELECTED(e, 1, 1); });
}

// The edge of the radius counts as inside. From 120,125 object 0 is 5 away and is found with
// radius 5, while from 120,126 it is 6 away and is missed. In the tie both objects are 20 and 25
// off, so both squared distances are 1025. From 190,210 objects 1 and 2 are both within 50, and
// the nearer one wins.
TEST(MapEditor, SelectNearest) {
  struct Case {
    const char* what;
    int64_t x, y;
    double radius;
    int64_t selected;
  };
  // Objects: 0 at 120,120; 1 at 200,220; 2 at 160,170 (terrain moved there,
  // equally far from 140,145 as object 0 is).
  const Case cases[] = {
      {"radius 0 exactly on an object", 200, 220, 0, 1},
      {"radius 0 one unit off", 201, 220, 0, -1},
      {"the closest within the radius", 190, 210, 50, 1},
      {"a tie goes to the lower index", 140, 145, 100, 0},
      {"on the edge of the radius", 120, 125, 5, 0},
      {"just beyond the radius", 120, 126, 5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto editor = newEditor();
    ASSERT_EQ(VARDANEMAPEDITORADDTERRAIN(*editor, WORLDKIND_ASTEROIDS), 2);
    // The terrain just added is selected, so the move applies to it.
    ASSERT_TRUE(VARDANEMAPEDITORMOVESELECTED(*editor, 160, 170));
    editor->MODIFIED = 0;
    EXPECT_EQ(VARDANEMAPEDITORSELECTNEAREST(*editor, c.x, c.y, c.radius), c.selected);
    // A search that finds nothing also clears the selection: missed cases leave -1 behind.
    EXPECT_EQ(editor->SELECTED, c.selected);
    EXPECT_EQ(editor->MODIFIED, 0);
  }
  auto editor = newEditor();
  editor->SELECTED = 1;
  auto before = std::make_unique<VARDANEMAPEDITORSTATE>(*editor);
  // The result is the same -1 as for a miss, but here the editor keeps object 1 selected. The
  // return value alone doesn't tell a caller which of the two happened.
  EXPECT_EQ(VARDANEMAPEDITORSELECTNEAREST(*editor, 120, 120, -1), -1);
  EXPECT_TRUE(editorsEqual(*editor, *before)) << "a negative radius keeps the selection";
}

TEST(MapEditor, SavePathFromTheMapName) {
  struct Case { const char* name; const char* path; };
  // Spaces and underscores at the ends are dropped, and a run of them inside becomes one
  // underscore, so "  Ridge  7__" gives RIDGE_7. Letters go to upper case and a hyphen stays. At
  // most 27 characters are accepted, and another character such as "." or a tab refuses the name.
  const Case cases[] = {
      {"NEW VARDANE", "OpenData/maps/NEW_VARDANE.VDM"},
      {"  Ridge  7__", "OpenData/maps/RIDGE_7.VDM"},
      {"__ridge-7", "OpenData/maps/RIDGE-7.VDM"},
      {"abcdefghijklmnopqrstuvwxyza", "OpenData/maps/ABCDEFGHIJKLMNOPQRSTUVWXYZA.VDM"},
      {"abcdefghijklmnopqrstuvwxyzab", ""},  // 28 letters
      {"Ridge.7", ""},
      {"Ridge#7", ""},
      {" _ _ ", ""},
      {"", ""},
      {"abcdefghijklmnopqrstuvwxyzabcdefg", ""},  // 33 characters
      {"Ridge\t7", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto editor = newEditor();
    editor->MAP.NAME = c.name;
    std::string path = "stale";
    // An empty expected path stands for a refusal, and in that case the old "stale" text has to be
    // cleared too.
    EXPECT_EQ(VARDANEMAPEDITORRESOLVESAVEPATH(*editor, path), c.path[0] != 0);
    EXPECT_EQ(path, c.path);
    // The loader finds every path the editor saves to by the map's file name.
    if (!path.empty()) {
      std::string byName;
      // Only the folder is cut off, so the loader gets the bare file name, extension included, and
      // must arrive at the same path.
      ASSERT_TRUE(VARDANEMAPRESOLVEPATH(path.substr(std::string("OpenData/maps/").size()), byName));
      EXPECT_EQ(byName, path);
    }
  }
}

TEST(MapEditor, MetadataAndObjectNames) {
  struct Case {
    const char* what;
    std::string name, description;
    // The two flags differ because a map name has to serve as a file name too, which an object
    // name does not. "Ridge.7" breaks only the stricter rule.
    bool ok;         // both texts
    bool nameValid;  // as an object name too
  };
  // 27 is the longest map name and 32 the longest description or object name. One more "x" takes
  // each just over its limit.
  const std::string n27(27, 'n'), n32(32, 'n');
  const Case cases[] = {
      {"trimmed, case kept", "  Ridge Duel ", " A duel ", true, true},
      {"a 27-character name and a 32-character description", n27, n32, true, true},
      {"a 28-character map name is no file name", n27 + "x", "d", false, true},
      {"a map name with a full stop is no file name", "Ridge.7", "d", false, true},
      {"a map name of spaces and underscores is no file name", " _ _ ", "d", false, true},
      {"a 33-character name", n32 + "x", "d", false, false},
      {"a 33-character description", "n", n32 + "x", false, true},
      {"an empty name", "   ", "d", false, false},
      {"an empty description", "n", "", false, true},
      {"a byte outside 32..126", "Ridge\x7f", "d", false, false},
      {"a tab inside", "n", "a\tb", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto editor = newEditor();
    editor->MODIFIED = 0;
    if (!c.nameValid)
      expectRefused(*editor, [&](VARDANEMAPEDITORSTATE& e) { return VARDANEMAPEDITORSETSELECTEDNAME(e, c.name); });
    if (!c.ok) {
      expectRefused(*editor, [&](VARDANEMAPEDITORSTATE& e) { return VARDANEMAPEDITORSETMETADATA(e, c.name, c.description); });
      // A refused row ends here, so the checks below may count on both texts being valid.
      continue;
    }
    ASSERT_TRUE(VARDANEMAPEDITORSETMETADATA(*editor, c.name, c.description));
    // The stored text loses its outer spaces but keeps its case: "  Ridge Duel " becomes "Ridge
    // Duel". Upper case belongs to the file path alone.
    EXPECT_EQ(editor->MAP.NAME, VARDANEMAPTRIMSPACES(c.name));
    EXPECT_EQ(editor->MAP.DESCRIPTION, VARDANEMAPTRIMSPACES(c.description));
    EXPECT_EQ(editor->MODIFIED, -1);
    // The flag is cleared again so that the rename below has to raise it by itself.
    editor->MODIFIED = 0;
    ASSERT_TRUE(VARDANEMAPEDITORSETSELECTEDNAME(*editor, c.name));
    EXPECT_EQ(editor->MAP.OBJECTS[0].NAME, VARDANEMAPTRIMSPACES(c.name));
    EXPECT_EQ(editor->MODIFIED, -1);
  }
  auto editor = newEditor();
  // With nothing selected even a valid name is refused.
  editor->SELECTED = -1;
  expectRefused(*editor, [](VARDANEMAPEDITORSTATE& e) { return VARDANEMAPEDITORSETSELECTEDNAME(e, "Vigil"); });
}

// A refused save names the first rule the map breaks; a map that breaks
// none is ready, and the field's limit is the save's.
TEST(MapEditor, SaveRefusalNamesTheRuleBroken) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table can't capture anything. They return
    // nothing, which gtest requires of a function that uses ASSERT.
    void (*change)(VARDANEMAPEDITORSTATE&);
    int64_t refusal;
  };
  // Rows that break two rules show the order of the checks. With spaces around it the 27-character
  // name is 2 + 27 + 2 = 31 long, as long as the name refused above it, yet it is ready, because
  // the spaces are trimmed before the length is taken.
  const Case cases[] = {
      {"a new map", [](VARDANEMAPEDITORSTATE&) {}, VARDANEMAPEDITORSAVE_READY},
      {"a 27-character name", [](VARDANEMAPEDITORSTATE& e) { e.MAP.NAME = std::string(27, 'W'); },
       VARDANEMAPEDITORSAVE_READY},
      {"a 31-character name", [](VARDANEMAPEDITORSTATE& e) { e.MAP.NAME = std::string(31, 'W'); },
       VARDANEMAPEDITORSAVE_NAMETOOLONG},
      {"27 characters inside spaces", [](VARDANEMAPEDITORSTATE& e) { e.MAP.NAME = "  " + std::string(27, 'W') + "  "; },
       VARDANEMAPEDITORSAVE_READY},
      {"a full stop", [](VARDANEMAPEDITORSTATE& e) { e.MAP.NAME = "Ridge.7"; }, VARDANEMAPEDITORSAVE_NAMECHARACTER},
      {"an apostrophe", [](VARDANEMAPEDITORSTATE& e) { e.MAP.NAME = "Juno's Rest"; }, VARDANEMAPEDITORSAVE_NAMECHARACTER},
      {"only underscores", [](VARDANEMAPEDITORSTATE& e) { e.MAP.NAME = " _ _ "; }, VARDANEMAPEDITORSAVE_NAMEEMPTY},
      {"no name", [](VARDANEMAPEDITORSTATE& e) { e.MAP.NAME.clear(); }, VARDANEMAPEDITORSAVE_NAMEEMPTY},
      {"the name before the ships",
       [](VARDANEMAPEDITORSTATE& e) {
         // Both the name and the ships are wrong now, and the name is the one reported.
         e.MAP.NAME = "Ridge.7";
         e.MAP.SLOTCOUNT = 0;
       },
       VARDANEMAPEDITORSAVE_NAMECHARACTER},
      {"one ship left", [](VARDANEMAPEDITORSTATE& e) { ASSERT_TRUE(VARDANEMAPEDITORREMOVESELECTED(e)); },
       VARDANEMAPEDITORSAVE_READY},
      {"no ship left",
       [](VARDANEMAPEDITORSTATE& e) {
         ASSERT_TRUE(VARDANEMAPEDITORREMOVESELECTED(e));
         ASSERT_TRUE(VARDANEMAPEDITORREMOVESELECTED(e));
         // The planet lands at index 0 of the emptied map. With an object present, the refusal
         // must come from the missing ship.
         ASSERT_EQ(VARDANEMAPEDITORADDTERRAIN(e, WORLDKIND_PLANET), 0);
       },
       VARDANEMAPEDITORSAVE_NOSHIP},
      {"an empty description", [](VARDANEMAPEDITORSTATE& e) { e.MAP.DESCRIPTION.clear(); }, VARDANEMAPEDITORSAVE_TEXT},
      {"an object's name of 33", [](VARDANEMAPEDITORSTATE& e) { e.MAP.OBJECTS[1].NAME = std::string(33, 'n'); },
       VARDANEMAPEDITORSAVE_TEXT},
      {"a slot on another team than its ship", [](VARDANEMAPEDITORSTATE& e) { e.MAP.SLOTTEAM[1] = 5; },
       VARDANEMAPEDITORSAVE_RULES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto editor = newEditor();
    c.change(*editor);
    EXPECT_EQ(VARDANEMAPEDITORSAVEREFUSAL(*editor), c.refusal);
    // The name's rules are those the path and the text fields are held to.
    const int64_t name = VARDANEMAPEDITORNAMEREFUSAL(editor->MAP.NAME);
    std::string path;
    // The path depends on the name alone, so it resolves even when ships, texts or slots would
    // stop the save.
    EXPECT_EQ(VARDANEMAPEDITORRESOLVESAVEPATH(*editor, path), name == VARDANEMAPEDITORSAVE_READY);
    // Setting the metadata changes an editor when it succeeds, so it is tried on a copy, and the
    // check after it still sees the map of the case.
    auto copy = std::make_unique<VARDANEMAPEDITORSTATE>(*editor);
    EXPECT_EQ(VARDANEMAPEDITORSETMETADATA(*copy, editor->MAP.NAME, "d"), name == VARDANEMAPEDITORSAVE_READY);
    // Ready has to mean exactly that the name is usable and the map passes the save rules. A rule
    // added to one side alone would break this equality.
    EXPECT_EQ(VARDANEMAPEDITORSAVEREFUSAL(*editor) == VARDANEMAPEDITORSAVE_READY,
              name == VARDANEMAPEDITORSAVE_READY && VARDANEMAPVALIDATEFORSAVE(editor->MAP));
  }
}

// Saves go to OpenData/maps, so the folder has to exist before a test runs.
class MapEditorFiles : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    std::filesystem::create_directories("OpenData/maps");
  }
};

TEST_F(MapEditorFiles, SaveGoesToTheNamesPathAndLoadsBack) {
  auto editor = newEditor();
  ASSERT_EQ(VARDANEMAPEDITORADDTERRAIN(*editor, WORLDKIND_BLACKHOLE), 2);
  // The save works out its path from the map's name and then overwrites PATH, so what stood there
  // before must not be written to.
  editor->PATH = "OpenData/maps/ELSEWHERE.VDM";
  ASSERT_TRUE(VARDANEMAPEDITORSAVE(*editor));
  EXPECT_EQ(editor->PATH, "OpenData/maps/NEW_VARDANE.VDM");
  EXPECT_EQ(editor->MODIFIED, 0);
  EXPECT_FALSE(std::filesystem::exists("OpenData/maps/ELSEWHERE.VDM"));
  auto loaded = std::make_unique<VARDANEMAPEDITORSTATE>();
  // Load has to reset both the selection and the flag, so they start out different from what is
  // expected.
  loaded->SELECTED = 2;
  loaded->MODIFIED = -1;
  ASSERT_TRUE(VARDANEMAPEDITORLOAD(*loaded, "OpenData/maps/NEW_VARDANE.VDM"));
  EXPECT_TRUE(MAPFIXTUREEQUAL(loaded->MAP, editor->MAP));
  EXPECT_EQ(loaded->SELECTED, 0);
  EXPECT_EQ(loaded->MODIFIED, 0);
  EXPECT_EQ(loaded->PATH, "OpenData/maps/NEW_VARDANE.VDM");

  // A name without a path, or a map the save rules refuse, saves nothing and
  // gives no file system reason.
  static std::string reason;
  // reason is static, so the lambda can reach it without a capture. The test reads it after each
  // refused call.
  const auto save = [](VARDANEMAPEDITORSTATE& e) { return VARDANEMAPEDITORSAVE(e, &reason); };
  auto unnamed = newEditor();
  unnamed->MAP.NAME = "Ridge.7";
  // The old text shows that these refusals empty the reason rather than leave it as it was.
  reason = "left over";
  expectRefused(*unnamed, save);
  EXPECT_EQ(reason, "");
  auto shipless = newEditor();
  ASSERT_TRUE(VARDANEMAPEDITORREMOVESELECTED(*shipless));
  ASSERT_TRUE(VARDANEMAPEDITORREMOVESELECTED(*shipless));
  ASSERT_EQ(VARDANEMAPEDITORADDTERRAIN(*shipless, WORLDKIND_PLANET), 0);
  // A usable name and description leave the missing ship as the one thing to refuse. The name
  // would give SHIPLESS.VDM, the file whose absence is checked below.
  ASSERT_TRUE(VARDANEMAPEDITORSETMETADATA(*shipless, "Shipless", "No slot"));
  reason = "left over";
  expectRefused(*shipless, save);
  EXPECT_EQ(reason, "");
  EXPECT_FALSE(std::filesystem::exists("OpenData/maps/SHIPLESS.VDM"));
  // A full disk is said as it is, and the editor stays as it was.
  ATOMICFILESETFAULTHOOK([](ATOMICFILESTEP step) { return step == ATOMICFILESTEP::WRITE ? ENOSPC : 0; });
  // The hook fails the write step with ENOSPC, so the save has passed its rules and breaks off in
  // the file system. Path and flag must still stay as they were.
  expectRefused(*editor, save);
  // The hook is removed at once, since it would make later atomic writes fail as well.
  ATOMICFILESETFAULTHOOK(nullptr);
  // The message names the target path and the system's own text for the error code, so a user can
  // tell a full disk from a broken rule.
  EXPECT_EQ(reason, "Could not write OpenData/maps/NEW_VARDANE.VDM: No space left on device.");
}

TEST_F(MapEditorFiles, LoadRefusesWhatItCannotEdit) {
  auto valid = MAPFIXTURE();
  writeBytes("RIDGE.VDM", MAPFIXTUREBYTES(*valid));
  auto mission = MAPFIXTURE();
  // The editor works on version 1 maps. This one is version 2 and carries trailing text, and it
  // must be refused even though the file itself is well formed.
  mission->VERSION = 2;
  mission->TRAILINGTEXT = "mission";
  writeBytes("MISSION.VDM", MAPFIXTUREBYTES(*mission));
  // 25 objects read, but cannot be saved.
  auto crowded = MAPFIXTURE();
  for (int64_t i = 4; i < 25; ++i)
    MAPFIXTURESETOBJECT(crowded->OBJECTS[i], 100 + i, WORLDKIND_ASTEROIDS, 0, 0, "Rock", "", i, i);
  crowded->OBJECTCOUNT = 25;
  std::vector<uint8_t> crowdedBytes;
  // Writing the bytes succeeds with 25 objects. The limit of 24 belongs to the save rules, which
  // the load applies too, so the editor never opens a map it couldn't save.
  ASSERT_TRUE(VARDANEMAPWRITERSERIALIZE(*crowded, crowdedBytes));
  writeBytes("CROWDED.VDM", crowdedBytes);
  // A ship whose template no definition knows reads, but breaks a save rule.
  auto unknown = MAPFIXTURE();
  unknown->OBJECTS[0].TEMPLATECODE = "NO-SUCH-SHIP";
  writeBytes("UNKNOWN.VDM", MAPFIXTUREBYTES(*unknown));

  // The last two paths are a file that doesn't exist and an empty path.
  for (const char* path : {"MISSION.VDM", "CROWDED.VDM", "UNKNOWN.VDM", "MISSING.VDM", ""}) {
    SCOPED_TRACE(path);
    auto editor = newEditor();
    // A failed load must leave the map that was being edited in place, so reading into the editor
    // directly is ruled out.
    expectRefused(*editor, [&](VARDANEMAPEDITORSTATE& e) { return VARDANEMAPEDITORLOAD(e, path); });
  }
  auto editor = newEditor();
  ASSERT_TRUE(VARDANEMAPEDITORLOAD(*editor, "RIDGE.VDM"));
  auto expected = MAPFIXTURE();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(VARDANEMAPWRITERSERIALIZE(*expected, bytes));  // the hash the file carries
  EXPECT_TRUE(MAPFIXTUREEQUAL(editor->MAP, *expected));
}

// Random edits of a new map: each either succeeds and leaves a map the save
// rules accept (a map whose last ship was removed waits for a new one), or
// fails and leaves the editor exactly as it was.
TEST(MapEditorProperty, EveryEditKeepsTheMapSavableOrChangesNothing) {
  // The fixed seed makes every run take the same steps, so a failure can be found again from the
  // run and step numbers in the trace.
  std::mt19937_64 random(20261216);
  auto pick = [&](int64_t low, int64_t high) {
    // Both ends are included: pick(-1, 13) has 15 possible results. The span is counted in 64
    // bits, so the full 32-bit range used for moves fits too.
    return low + static_cast<int64_t>(random() % static_cast<uint64_t>(high - low + 1));
  };
  const char* const names[] = {"Vigil", "  Ridge  7 ", "", "   ", "A name that is far too long to fit", "Tab\there",
                               "Ridge.7"};
  for (int run = 0; run < 60; ++run) {
    auto editor = newEditor();
    for (int step = 0; step < 80; ++step) {
      // Taken before every step, since a refusal is judged by comparing with it afterwards.
      auto before = std::make_unique<VARDANEMAPEDITORSTATE>(*editor);
      const int64_t op = pick(0, 12);
      SCOPED_TRACE(testing::Message() << "run " << run << " step " << step << " operation " << op);
      bool ok = false;
      switch (op) {
        // The palette runs from 0 to 12, so this also tries one index before it and one after it.
        case 0: ok = VARDANEMAPEDITORADDPALETTEOBJECT(*editor, pick(-1, 13)) >= 0; break;
        case 1: ok = VARDANEMAPEDITORADDSHIP(*editor) >= 0; break;
        case 2: {
          WORLDKIND kind = WORLDKIND_SHIP;
          // For a number that is no kind the && skips the add. ok stays false, and the step is
          // then held to the rule for refusals.
          ok = WORLDKINDFROMNUMBER(pick(-1, 12), kind) && VARDANEMAPEDITORADDTERRAIN(*editor, kind) >= 0;
          break;
        }
        case 3: ok = VARDANEMAPEDITORREMOVESELECTED(*editor); break;
        // The first coordinate covers the whole 32-bit range, so a move to either extreme must
        // still leave a map that can be saved.
        case 4: ok = VARDANEMAPEDITORMOVESELECTED(*editor, pick(INT32_MIN, INT32_MAX), pick(-5000, 5000)); break;
        case 5: ok = VARDANEMAPEDITORCYCLESELECTEDTEMPLATE(*editor); break;
        case 6: ok = VARDANEMAPEDITORCYCLESELECTEDCONTROLLER(*editor); break;
        case 7: ok = VARDANEMAPEDITORCYCLESELECTEDTEAM(*editor); break;
        case 8: ok = VARDANEMAPEDITORCYCLESELECTEDTAGS(*editor); break;
        case 9: ok = VARDANEMAPEDITORCYCLESELECTEDSCANPROFILE(*editor); break;
        case 10: ok = VARDANEMAPEDITORSETSELECTEDNAME(*editor, names[pick(0, 6)]); break;
        // Name and description are drawn separately, so a good text often meets a bad one. The
        // pair must then be refused as a whole.
        case 11: ok = VARDANEMAPEDITORSETMETADATA(*editor, names[pick(0, 6)], names[pick(0, 6)]); break;
        default: {
          // Selecting is no edit: the map and the flag stay, the selection
          // is an object or none.
          const int64_t s = VARDANEMAPEDITORSELECTNEAREST(*editor, pick(0, 800), pick(0, 500), double(pick(-1, 300)));
          EXPECT_GE(s, -1);
          // This holds for an empty map as well, where -1 is the one result allowed.
          EXPECT_LT(s, editor->MAP.OBJECTCOUNT);
          EXPECT_TRUE(MAPFIXTUREEQUAL(editor->MAP, before->MAP));
          EXPECT_EQ(editor->MODIFIED, before->MODIFIED);
          // Goes on to the next step of the loop and skips the checks below, which would expect a
          // raised flag or an unchanged selection.
          continue;
        }
      }
      if (!ok) {
        ASSERT_TRUE(editorsEqual(*editor, *before)) << "a refused edit changed the editor";
        continue;
      }
      EXPECT_EQ(editor->MODIFIED, -1);
      // Removing the last ship is a legal edit, although the map can't be saved until it has one
      // again.
      if (editor->MAP.SLOTCOUNT == 0) {
        // Nothing but the missing ship may stand in the way of a save.
        auto probe = std::make_unique<VARDANEMAPEDITORSTATE>(*editor);
        // A ship fits only below the object limit, so a map full of terrain is not probed. The
        // ship goes into the copy, and the run carries on with the shipless map.
        if (probe->MAP.OBJECTCOUNT < VARDANEMAPSAVEMAXOBJECTS) {
          ASSERT_GE(VARDANEMAPEDITORADDSHIP(*probe), 0);
          ASSERT_TRUE(VARDANEMAPVALIDATEFORSAVE(probe->MAP));
        }
        continue;
      }
      ASSERT_TRUE(VARDANEMAPVALIDATEFORSAVE(editor->MAP)) << "an edit left a map the save refuses";
    }
  }
}
