// Compatibility palette: built from the earlier game's ship files.
#include "maps/clonepalette.h"

#include <memory>
#include <vector>

#include "campaign/contentlibrary.h"
#include "common/ascii.h"
#include "maps/earlierfile.h"
#include "maps/earliership.h"
#include "ships/definitions.h"

namespace {

void emptyEntry(CLONESCENARIOPALETTEENTRY& entry) {
  entry.CODE.clear();
  entry.KIND = WORLDKIND_SHIP;
  entry.DEFAULTNAME.clear();
  entry.NEEDSNAME = 0;
}

// Decides two things in appendShipFile: whether the player names the object, and whether its class
// must have a built-in definition.
bool needsName(WORLDKIND kind) { return kind == WORLDKIND_SHIP || kind == WORLDKIND_STARBASE; }

// Byte by byte in upper case, as unsigned values, a prefix first: "_" sorts
// after the letters here, before them in the scenario list's lower case.
bool upperAfter(const std::string& a, const std::string& b) {
  const std::string x = VDUPPER(a), y = VDUPPER(b);
  const size_t n = x.size() < y.size() ? x.size() : y.size();
  for (size_t k = 0; k < n; ++k) {
    const auto p = static_cast<unsigned char>(x[k]), q = static_cast<unsigned char>(y[k]);
    if (p != q) return p > q;
  }
  // With one text a prefix of the other, the longer is after. Equal texts give false, which is
  // what keeps the sort below stable.
  return x.size() > y.size();
}

// Fills the next entry only after each check has passed. It does not test for room: the caller
// must have limited the names to the capacity.
bool appendShipFile(CLONESCENARIOPALETTE& local, const std::string& name) {
  std::string path;
  SHIPASSETMETADATA metadata;
  if (!SHIPASSETRESOLVEPATH(name, path) || !SHIPASSETREADMETADATA(path, metadata)) return false;
  // A second file with the same class code fails the whole build, since a lookup by code could
  // only ever find the first.
  if (CLONESCENARIOPALETTEHASASSET(local, metadata.CLASSCODE)) return false;
  const WORLDKIND kind = CLONESCENARIOPALETTEKINDFORASSET(metadata.CLASSCODE);
  SHIPDEFINITION definition;
  // The definition is looked up only for ships and starbases; planets, asteroid fields and neutron
  // stars pass without one.
  if (needsName(kind) && SHIPDEFINITIONFIND(metadata.CLASSCODE, definition) == 0) return false;
  CLONESCENARIOPALETTEENTRY& entry = local.ENTRIES[local.COUNT];
  entry.CODE = metadata.CLASSCODE;
  entry.KIND = kind;
  entry.DEFAULTNAME = CLONESCENARIOPALETTEDEFAULTNAME(kind);
  entry.NEEDSNAME = needsName(kind) ? -1 : 0;
  local.COUNT += 1;
  return true;
}

}  // namespace

// Resets the unused entries too, so no old code or name stays behind COUNT.
void CLONESCENARIOPALETTEINITIALIZE(CLONESCENARIOPALETTE& palette) {
  palette.COUNT = 0;
  for (CLONESCENARIOPALETTEENTRY& entry : palette.ENTRIES) emptyEntry(entry);
}

// Clears the palette first and copies the finished one in last, so each failure in between leaves
// it empty rather than half built.
bool CLONESCENARIOPALETTELOADORIGINAL(CLONESCENARIOPALETTE& palette) {
  CLONESCENARIOPALETTEINITIALIZE(palette);
  std::vector<std::string> names;
  const std::string pattern = CONTENTLIBRARYJOINPATH(CONTENTLIBRARYROOT(0), "*.SHP");
  // The limit passed is 33, one above the capacity, so that a 33rd ship file can show up and be
  // refused below instead of being left out unnoticed.
  if (!EARLIERFILESERVICE.LIST(pattern, CLONESCENARIOPALETTECAPACITY + 1, names)) return false;
  if (names.empty() || static_cast<int64_t>(names.size()) > CLONESCENARIOPALETTECAPACITY) return false;
  // Insertion sort: names equal in upper case keep their listing order.
  for (size_t k = 1; k < names.size(); ++k)
    for (size_t j = k; j > 0 && upperAfter(names[j - 1], names[j]); --j) std::swap(names[j - 1], names[j]);
  // Entries are collected apart from the caller's palette, because a later file can still fail the
  // build.
  auto local = std::make_unique<CLONESCENARIOPALETTE>();
  CLONESCENARIOPALETTEINITIALIZE(*local);
  for (const std::string& name : names)
    if (!appendShipFile(*local, name)) return false;
  palette = *local;
  return true;
}

// Both sides are put in upper case, so "fsb" finds "FSB". The second bound keeps the loop inside
// the array even if COUNT is too large.
int64_t CLONESCENARIOPALETTEFINDASSET(const CLONESCENARIOPALETTE& palette, const std::string& code) {
  const std::string wanted = VDUPPER(code);
  for (int64_t i = 0; i < palette.COUNT && i < CLONESCENARIOPALETTECAPACITY; ++i)
    if (VDUPPER(palette.ENTRIES[i].CODE) == wanted) return i;
  return -1;
}

// Also the duplicate test while the palette is being built, when COUNT covers just the entries
// added so far.
bool CLONESCENARIOPALETTEHASASSET(const CLONESCENARIOPALETTE& palette, const std::string& code) {
  return CLONESCENARIOPALETTEFINDASSET(palette, code) >= 0;
}

// Compares the whole code, not a prefix: "xa" is an asteroid field but "XAB" is a ship. A code
// added here as a starbase or ship also comes under the definition check of appendShipFile.
WORLDKIND CLONESCENARIOPALETTEKINDFORASSET(const std::string& code) {
  const std::string c = VDUPPER(code);
  if (c == "XA") return WORLDKIND_ASTEROIDS;
  if (c == "FP" || c == "XP" || c == "KP") return WORLDKIND_PLANET;
  if (c == "XN") return WORLDKIND_NEUTRONSTAR;
  if (c == "FSB" || c == "KSB" || c == "RSB") return WORLDKIND_STARBASE;
  return WORLDKIND_SHIP;
}

// Ships and starbases get an empty name because theirs comes from the player.
std::string CLONESCENARIOPALETTEDEFAULTNAME(WORLDKIND kind) {
  switch (kind) {
    case WORLDKIND_ASTEROIDS: return "Asteroid Field";
    case WORLDKIND_PLANET: return "Planet";
    case WORLDKIND_NEUTRONSTAR: return "Neutron Star";
    default: return "";
  }
}

// An entry with code "FSB" reads "FSB  Starbase"; a kind without a word of its own falls back to
// "Ship".
std::string CLONESCENARIOPALETTEENTRYCAPTION(const CLONESCENARIOPALETTE& palette, int64_t i) {
  if (i < 0 || i >= palette.COUNT || i >= CLONESCENARIOPALETTECAPACITY) return "";
  const CLONESCENARIOPALETTEENTRY& entry = palette.ENTRIES[i];
  const char* word = "Ship";
  switch (entry.KIND) {
    case WORLDKIND_ASTEROIDS: word = "Asteroid field"; break;
    case WORLDKIND_PLANET: word = "Planet"; break;
    case WORLDKIND_NEUTRONSTAR: word = "Neutron star"; break;
    case WORLDKIND_STARBASE: word = "Starbase"; break;
    default: break;
  }
  return entry.CODE + "  " + word;
}

int64_t CLONESCENARIOPALETTEADDOBJECT(const CLONESCENARIOPALETTE& palette, int64_t i, CLONESCENARIO& scenario,
                                      const std::string& name, int64_t x, int64_t y) {
  if (i < 0 || i >= palette.COUNT || i >= CLONESCENARIOPALETTECAPACITY) return -1;
  const CLONESCENARIOPALETTEENTRY& entry = palette.ENTRIES[i];
  // A name that is empty after trimming is not replaced by a default; CLONESCENARIOADDOBJECT
  // refuses it and the result is -1. For kinds with a default name, `name` is ignored.
  const std::string placed = entry.NEEDSNAME != 0 ? std::string(VDTRIM(name)) : entry.DEFAULTNAME;
  return CLONESCENARIOADDOBJECT(scenario, placed, entry.CODE, entry.KIND, x, y);
}
