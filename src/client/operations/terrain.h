// The tactical map's terrain, nebulae and hazards, and the lookups every map
// drawing shares: the earlier game's 16-colour palette and the ship that owns
// a world object.
#pragma once
#include <cstdint>

#include "rules/rules.h"

// The 16 colours of the earlier game's text-mode palette; 15 and any other
// index are white.
uint32_t CLIENTVGAPALETTECOLOR(int64_t index);
// The lowest ship whose world object is `object`; -1 when none, or the
// index lies outside the match's world objects.
int64_t CLIENTFINDSHIPFORWORLDOBJECT(const GAMESTATE& game, int64_t object);

// The colour of an asteroid's or a planet's cells: the class character's
// faction colours with own content, the earlier game's fixed ones otherwise.
uint32_t CLIENTTERRAINCELLCOLOR(int64_t classChar, WORLDKIND kind);
// A 15 x 15 cell image centred on (x, y); nothing for a scale outside 1..4.
void CLIENTDRAWTERRAINCELLIMAGE(const uint8_t* image, int64_t x, int64_t y, int64_t scale, uint32_t colour);
uint32_t CLIENTSTATICHAZARDCOLOR(WORLDKIND kind);
uint32_t CLIENTNEBULASHADOWCOLOR(WORLDKIND kind);
// Nebulae: three small circles; black holes and singularities: two rings
// (a singularity also a dot); any other kind nothing.
void CLIENTDRAWSTATICHAZARDMARKER(WORLDKIND kind, int64_t x, int64_t y, int64_t size);

struct SCENARIOWORLDSTATE;
struct INTERFACETHEMEPROFILE;
struct BACKENDIMAGE;

// How a map view looks at the world: a world point (wx, wy) is drawn at
// (ORIGINX + SCALEX * wx, ORIGINY + SCALEY * wy).
struct CLIENTMAPVIEW {
  double ORIGINX = 0, ORIGINY = 0, SCALEX = 0, SCALEY = 0;
};

// The palette colour of an earlier-game record's class character.
uint32_t CLIENTORIGINALRECORDCLASSCOLOR(int64_t classChar);
// An object's stored cell image, or one built from its kind and stable id.
void CLIENTDRAWSCENARIOTERRAIN(const SCENARIOWORLDSTATE& world, int64_t object, int64_t x, int64_t y,
                               int64_t scale);
// The outline and fill of a mine or pod: its owner's faction's, else the
// profile's.
void CLIENTHAZARDOPENDATACOLORS(const GAMESTATE& game, int64_t object, const INTERFACETHEMEPROFILE& profile,
                                uint32_t& outline, uint32_t& fill);
void CLIENTDRAWENVIRONMENTALHAZARDMARKER(const GAMESTATE& game, int64_t object, int64_t x, int64_t y,
                                         const INTERFACETHEMEPROFILE& profile);
// A dashed ring of 48 dashes round the world position; radius in world units.
void CLIENTDRAWCAMPAIGNHAZARDRANGE(double worldX, double worldY, const CLIENTMAPVIEW& view, int64_t radius,
                                   bool workSite);

// The nebulae's soft clouds and outlines. Value noise at a lattice corner
// (0..1), smooth noise between corners, and the dust of a world point (0..1).
double CLIENTNEBULANOISECORNER(int32_t ix, int32_t iy);
double CLIENTNEBULANOISE(double x, double y);
double CLIENTNEBULADUST(double x, double y);

constexpr int64_t CLIENTNEBULAMAXFIELDS = 30;

struct CLIENTNEBULAFIELD {
  double CENTERX = 0, CENTERY = 0;
  int64_t RADIUS = 0;
  uint32_t HAZARDCOLOR = 0, SHADOWCOLOR = 0;
};

// What the cached texture was built for: the view, its screen rectangle and
// the visible nebulae.
struct CLIENTNEBULATEXTUREKEYRECORD {
  double ORIGINX = 0, ORIGINY = 0, SCALEX = 0, SCALEY = 0;
  int64_t LEFT = 0, TOP = 0, WIDTH = 0, HEIGHT = 0;
  int64_t FIELDCOUNT = 0;
  CLIENTNEBULAFIELD FIELDS[CLIENTNEBULAMAXFIELDS];
};

// The texture's ARGB word at a world point; 0 outside every field.
uint32_t CLIENTNEBULAPIXEL(const CLIENTNEBULATEXTUREKEYRECORD& key, double wx, double wy);
[[nodiscard]] bool CLIENTNEBULATEXTUREMATCHES(const CLIENTNEBULATEXTUREKEYRECORD& a, const CLIENTNEBULATEXTUREKEYRECORD& b);
// Builds OPERATIONSSTATE.CLIENTNEBULATEXTURE for the key (none above 1920 x 1080 pixels or
// when the image cannot be made as expected). The old texture must be
// released first.
void CLIENTBUILDNEBULATEXTURE(const CLIENTNEBULATEXTUREKEYRECORD& key);
// The cached texture, blended at its place. It is rebuilt when the key
// changes, except by a pan that moves the nebulae's rectangle with the view
// (every visible nebula inside the clip before and after): that image is
// the same pixel for pixel and is kept.
void CLIENTDRAWNEBULATEXTURE(const WORLD& world, const CLIENTMAPVIEW& view);
// The texture, then the outlines (one merged outline for overlapping
// nebulae of one kind).
void CLIENTDRAWNEBULAFIELDS(const WORLD& world, const CLIENTMAPVIEW& view);
void CLIENTRELEASENEBULATEXTURE();
