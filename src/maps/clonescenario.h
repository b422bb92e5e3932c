// Compatibility scenario: what the editor edits while the earlier game's
// content is selected, a description and up to thirty objects (name, asset
// code, world kind, position), with its editing operations, its validity
// rules, the reader and writer of its own file format, and the conversions to
// and from a scenario world. The earlier game's files are never written.
//
// The file (offsets from 0, little-endian): the magic "MVC1", the version 1,
// the description length (0 to 45) and the description, the object count
// (0 to 30), then per object the kind (1 byte, 0 to 5), x and y (2 bytes
// each, unsigned), the code length (1 to 3) and the code, the name length
// (1 to 20) and the name. Bytes after the last record are ignored.
//
// A save goes through the shared save helper: a temporary file of its own,
// read back before it replaces anything, the previous file kept as ".bak",
// and a "build" folder created when the path lies in one that is missing.
// A full disk or an I/O error answers false with the previous file in place.
// The load reads through the byte source (earlierfile.h) and checks that
// every byte it reads lies in the file.
//
// Every operation answers false (or -1) and leaves the scenario unchanged,
// except a failed load, which leaves it empty. Nothing is reported in words:
// the client words its own messages. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "maps/earlierfile.h"
#include "scenarioworld/scenarioworld.h"

constexpr int64_t CLONESCENARIOMAXOBJECTS = 30;
constexpr int64_t CLONESCENARIOMAXDESCRIPTION = 45;
constexpr int64_t CLONESCENARIOMAXNAME = 20;
constexpr int64_t CLONESCENARIOMAXCODE = 3;
constexpr int64_t CLONESCENARIOMAXCOORDINATE = 65535;  // the most a file holds

struct CLONESCENARIOOBJECT {
  std::string NAME;  // 1 to 20 characters; a robot ship's begins with "Robot "
  std::string CODE;  // 1 to 3 characters, upper case
  WORLDKIND KIND = WORLDKIND_SHIP;  // world kind 0 to 5
  int64_t X = 0;     // not negative
  int64_t Y = 0;
};

struct CLONESCENARIO {
  std::string DESCRIPTION;  // at most 45 characters
  int64_t OBJECTCOUNT = 0;
  CLONESCENARIOOBJECT OBJECTS[CLONESCENARIOMAXOBJECTS];
};

// Editing; indexes are 0-based.
void CLONESCENARIOINITIALIZE(CLONESCENARIO& scenario);
[[nodiscard]] bool CLONESCENARIOSETDESCRIPTION(CLONESCENARIO& scenario, const std::string& text);
[[nodiscard]] bool CLONESCENARIOSETOBJECTNAME(CLONESCENARIO& scenario, int64_t i, const std::string& name);
// The new object's index, or -1 when 30 are in use or the data are invalid;
// the code is stored in upper case.
[[nodiscard]] int64_t CLONESCENARIOADDOBJECT(CLONESCENARIO& scenario, const std::string& name, const std::string& code,
                                             WORLDKIND kind, int64_t x, int64_t y);
[[nodiscard]] bool CLONESCENARIOMOVEOBJECT(CLONESCENARIO& scenario, int64_t i, int64_t x, int64_t y);
// Moves the later objects down by one and empties the slot that fell free.
[[nodiscard]] bool CLONESCENARIOREMOVEOBJECT(CLONESCENARIO& scenario, int64_t i);
// The nearest object within the radius (its rim included), the lower index
// on equal distance; -1 for none or a negative radius.
int64_t CLONESCENARIOFINDNEARESTOBJECT(const CLONESCENARIO& scenario, int64_t x, int64_t y, int64_t radius);
[[nodiscard]] bool CLONESCENARIOOBJECTISROBOTCONTROLLED(const CLONESCENARIO& scenario, int64_t i);
// Adds or removes the "Robot " prefix of the name.
[[nodiscard]] bool CLONESCENARIOSETOBJECTROBOTCONTROLLED(CLONESCENARIO& scenario, int64_t i, bool robot);

// Validity.
[[nodiscard]] bool CLONESCENARIOKINDISVALID(WORLDKIND kind);
[[nodiscard]] bool CLONESCENARIOOBJECTDATAISVALID(const std::string& name, const std::string& code, WORLDKIND kind, int64_t x,
                                    int64_t y);
[[nodiscard]] bool CLONESCENARIORUNTIMEOBJECTISVALID(const CLONESCENARIOOBJECT& object);
[[nodiscard]] bool CLONESCENARIOFILESCENARIOISWRITABLE(const CLONESCENARIO& scenario);

// The file. A save the file system refused leaves its reason, a full sentence
// naming the path, in `message` (when given); an unwritable scenario or an
// empty path leaves it empty.
[[nodiscard]] bool CLONESCENARIOSAVE(const CLONESCENARIO& scenario, const std::string& path,
                                     std::string* message = nullptr);
[[nodiscard]] bool CLONESCENARIOLOAD(CLONESCENARIO& scenario, const std::string& path);
// The bytes `position` (1-based) to position + length - 1 lie in a file of
// `size` bytes.
[[nodiscard]] bool CLONESCENARIOFILECANREAD(int64_t position, int64_t length, int64_t size);
// One object record at the 1-based position, which moves past it.
[[nodiscard]] bool CLONESCENARIOFILEREADOBJECT(const EARLIERFILE& file, int64_t size, int64_t& position, WORLDKIND& kind,
                                               int64_t& x, int64_t& y, std::string& code, std::string& name);
[[nodiscard]] bool CLONESCENARIOFILEKINDISVALID(int64_t byte);

// The conversions. Both build their result aside and replace the caller's
// record only when every step succeeded.
// The world's objects (name, template code, kind, position rounded half to
// even) and the description into `scenario`.
[[nodiscard]] bool CLONESCENARIOIMPORTWORLD(CLONESCENARIO& scenario, const SCENARIOWORLDSTATE& world,
                                            const std::string& description);
// The scenario's objects into `world` for match setup: names, codes in upper
// case, their first character as the class character, kinds, positions and
// the robot flag of the "Robot " prefix.
[[nodiscard]] bool CLONESCENARIOBUILDWORLD(const CLONESCENARIO& scenario, SCENARIOWORLDSTATE& world);
