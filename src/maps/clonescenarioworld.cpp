// Compatibility scenario and scenario world: the import of an earlier-game
// scenario into an editable copy and the world built for play.
#include <cmath>
#include <memory>

#include "common/ascii.h"
#include "maps/clonescenario.h"
#include "rules/rules.h"

namespace {

// Half to the even neighbour; false for a value no coordinate can hold.
bool roundCoordinate(double value, int64_t& out) {
  if (!std::isfinite(value) || value < -9.0e18 || value > 9.0e18) return false;
  double whole = std::floor(value);
  const double fraction = value - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  out = static_cast<int64_t>(whole);
  return true;
}

}  // namespace

bool CLONESCENARIOIMPORTWORLD(CLONESCENARIO& scenario, const SCENARIOWORLDSTATE& world,
                              const std::string& description) {
  if (world.OBJECTCOUNT < 0 || world.OBJECTCOUNT > SCENARIOMAXOBJECTS || world.OBJECTCOUNT != world.WORLD.COUNT)
    return false;
  auto copy = std::make_unique<CLONESCENARIO>();
  CLONESCENARIOINITIALIZE(*copy);
  if (!CLONESCENARIOSETDESCRIPTION(*copy, description)) return false;
  for (int64_t i = 0; i < world.OBJECTCOUNT; ++i) {
    const WORLDOBJECT& object = world.WORLD.OBJECTS[i];
    int64_t x = 0, y = 0;
    if (!roundCoordinate(object.X, x) || !roundCoordinate(object.Y, y)) return false;
    if (CLONESCENARIOADDOBJECT(*copy, world.NAMES[i], world.TEMPLATECODES[i], object.KIND, x, y) != i) return false;
  }
  scenario = *copy;
  return true;
}

bool CLONESCENARIOBUILDWORLD(const CLONESCENARIO& scenario, SCENARIOWORLDSTATE& world) {
  if (scenario.OBJECTCOUNT < 0 || scenario.OBJECTCOUNT > CLONESCENARIOMAXOBJECTS) return false;
  auto built = std::make_unique<SCENARIOWORLDSTATE>();
  SCENARIOWORLDINITIALIZE(*built);
  for (int64_t i = 0; i < scenario.OBJECTCOUNT; ++i) {
    const CLONESCENARIOOBJECT& o = scenario.OBJECTS[i];
    if (!CLONESCENARIORUNTIMEOBJECTISVALID(o)) return false;
    WORLDOBJECT object;
    object.KIND = o.KIND;
    object.X = static_cast<double>(o.X);
    object.Y = static_cast<double>(o.Y);
    if (WORLDADDOBJECT(built->WORLD, object) != i) return false;
    built->NAMES[i] = o.NAME;
    built->TEMPLATECODES[i] = VDUPPER(o.CODE);
    // The asset code begins with the class character; without it match
    // setup would refuse every ship of the scenario as of an unknown class.
    built->CLASSCHARS[i] = static_cast<uint8_t>(built->TEMPLATECODES[i][0]);
    built->ROBOTCONTROLLED[i] = CLONESCENARIOOBJECTISROBOTCONTROLLED(scenario, i) ? -1 : 0;
    built->OBJECTCOUNT += 1;
  }
  world = *built;
  return true;
}
