/*
 * Checks how the operations map draws its terrain: the nebulae's noise, texture and outlines, the
 * hazard markers, the palette and a campaign hazard's range. Two methods of checking are used.
 * Pixels are read back from the kept nebula texture or from the work page, while shapes are
 * checked through the list of recorded draw calls and their arguments. The texture and its key
 * live in the global OPERATIONSSTATE, and some colours depend on the global
 * PRESENTATION.CONTENTSELECTION, so the fixture resets these before and after each test. A texture
 * test fills the world and the view, draws once so that the texture exists, and only then compares
 * keys or pixels.
 */
#include "client/operations/terrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/clientstate.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "platform/display.h"
#include "platform/displaypage.h"
#include "platform/draw.h"
#include "platform/drawrecord.h"
#include "platform/image.h"
#include "ships/interfacetheme.h"
#include "support/drawlog.h"
#include "support/goldenpage.h"
#include "support/headlessdisplay.h"

namespace {

class Terrain : public HeadlessDisplay {
 protected:
  std::unique_ptr<GAMESTATE> game = std::make_unique<GAMESTATE>();
  WORLD world;
  // Origin 0 and scale 1 make world coordinates equal screen pixels, so the numbers expected below
  // can be read straight from the object positions. Tests that pan or zoom change this view.
  CLIENTMAPVIEW view{0, 0, 1, 1};

  void SetUp() override {
    HeadlessDisplay::SetUp();
    OPENVIEW(640, 400, 640, 400);
    PRESENTATION.CONTENTSELECTION = 1;
    // The texture and its key are cleared together. A key left over from an earlier test could
    // match the next view and describe an image that is gone.
    CLIENTRELEASENEBULATEXTURE();
    OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY = CLIENTNEBULATEXTUREKEYRECORD{};
  }
  void TearDown() override {
    DRAWRECORD_STOP();
    CLIENTRELEASENEBULATEXTURE();
    OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY = CLIENTNEBULATEXTUREKEYRECORD{};
    // Some tests switch this to 0 halfway through and never switch it back themselves.
    PRESENTATION.CONTENTSELECTION = 1;
    HeadlessDisplay::TearDown();
  }
  // Writes the slot directly and raises COUNT just far enough to include it. Writing an existing
  // slot again leaves COUNT as it is, and slots skipped below a new one would count as objects
  // too.
  void put(int64_t slot, WORLDKIND kind, double x, double y) {
    world.OBJECTS[slot] = WORLDOBJECT{-1, kind, x, y, 0, 0};
    if (world.COUNT <= slot) world.COUNT = slot + 1;
  }
  // Returns the draw calls made by the given function alone, in the order they were drawn. The log
  // is returned by value, so two recordings can be compared with each other.
  std::vector<DRAWRECORDENTRY> record(const std::function<void()>& draw) {
    DRAWRECORD_START();
    draw();
    DRAWRECORD_STOP();
    return DRAWRECORD_LOG();
  }
};

TEST_F(Terrain, NoiseCornersAndLattice) {
  // The hash of (0, 0) is zero, as there is nothing to mix, so this corner is exactly 0 and not
  // merely small.
  EXPECT_EQ(CLIENTNEBULANOISECORNER(0, 0), 0.0);
  // The hash wraps in unsigned 32-bit arithmetic at the lattice's extremes.
  for (const auto& [ix, iy] : std::vector<std::pair<int32_t, int32_t>>{
           {1, 0}, {0, 1}, {-7, 13}, {2147483647, -2147483647 - 1}, {-1, -1}}) {
    const double v = CLIENTNEBULANOISECORNER(ix, iy);
    EXPECT_GE(v, 0.0);
    EXPECT_LE(v, 1.0);
  }
  // On whole coordinates the interpolation has to give back the corner's own value, also for
  // negative ones.
  for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {3, 5}, {-4, 9}, {100, -100}})
    EXPECT_DOUBLE_EQ(CLIENTNEBULANOISE(x, y), CLIENTNEBULANOISECORNER(x, y));
  // Corner (1, 0) by hand: h = 73856093; h = ((h >> 13) ^ h) * 1274126177.
  uint32_t h = 73856093u;
  h = ((h >> 13) ^ h) * 1274126177u;
  EXPECT_DOUBLE_EQ(CLIENTNEBULANOISECORNER(1, 0), static_cast<double>(h & 0xFFFFu) / 65535.0);
  // Halfway between two corners both weigh the same, and y = 0 gives the row below no weight, so
  // the result is their plain mean.
  const double mid = CLIENTNEBULANOISE(0.5, 0.0);
  EXPECT_DOUBLE_EQ(mid, (CLIENTNEBULANOISECORNER(0, 0) + CLIENTNEBULANOISECORNER(1, 0)) / 2);
}

TEST_F(Terrain, NebulaPixelAtTheCentreAndTheRim) {
  CLIENTNEBULATEXTUREKEYRECORD key;
  key.FIELDCOUNT = 1;
  // Centre (300, 200) and radius 125 in pixels, then the two colours that the dust mixes: no dust
  // gives the second, full dust the first.
  key.FIELDS[0] = CLIENTNEBULAFIELD{300, 200, 125, 0xFFC67CEB, 0xFF6133AE};
  const double dust = CLIENTNEBULADUST(300, 200);
  const uint32_t centre = CLIENTNEBULAPIXEL(key, 300, 200);
  // Opacity grows with the square of the dust, from 50 to 221. With dust 0.5 it would be 50 +
  // 42.75 = 92.75, rounded to 93.
  EXPECT_EQ(centre >> 24, static_cast<uint32_t>(std::nearbyint(50 + 171 * dust * dust)));
  const double gain = 0.56 + 0.44 * dust;
  // The red channel is mixed between 0x61 and 0xC6, then darkened by the gain. With dust 0.5 that
  // is 147.5 * 0.78 = 115.05, so 115.
  EXPECT_EQ((centre >> 16) & 0xFF, static_cast<uint32_t>(std::nearbyint((0x61 + (0xC6 - 0x61) * dust) * gain)));
  // 425 is 300 + 125, exactly on the rim, which already counts as outside; 75 in the next line is
  // 200 - 125, the rim at the top.
  EXPECT_EQ(CLIENTNEBULAPIXEL(key, 425, 200), 0u);
  EXPECT_EQ(CLIENTNEBULAPIXEL(key, 300, 75), 0u);
  EXPECT_EQ(CLIENTNEBULAPIXEL(key, 500, 500), 0u);
  // The field's data stays in place, so this shows that FIELDCOUNT decides what is read.
  key.FIELDCOUNT = 0;
  EXPECT_EQ(CLIENTNEBULAPIXEL(key, 300, 200), 0u);
}

TEST_F(Terrain, TextureClampedToTheClipAndRebuiltOnAPan) {
  ASSERT_EQ(BACKEND_GETCOLORDEPTH(), 32);
  put(0, WORLDKIND_IONNEBULA, 50, 100);  // Ion Nebula, radius 125: from x -75 to 175
  BACKEND_SETCLIP(0, 20, 300, 200);
  CLIENTDRAWNEBULATEXTURE(world, view);
  ASSERT_NE(OPERATIONSSTATE.CLIENTNEBULATEXTURE, nullptr);
  // The nebula's box is x -75 to 175, y -25 to 225, and the clip covers x 0 to 300, y 20 to 220.
  // Their overlap starts at (0, 20) and measures 175 by 200.
  EXPECT_EQ(OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY.LEFT, 0);
  EXPECT_EQ(OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY.TOP, 20);
  EXPECT_EQ(OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY.WIDTH, 175);
  EXPECT_EQ(OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY.HEIGHT, 200);
  BACKENDIMAGE* first = OPERATIONSSTATE.CLIENTNEBULATEXTURE;
  BACKENDIMAGEINFO info{};
  ASSERT_EQ(IMAGE_QUERY(first, &info), 0);
  EXPECT_EQ(info.WIDTH, 175);
  // The nebula's centre (50, 100) is column 50, row 80 of the texture.
  uint32_t centre = 0, corner = 0;
  // Rows are PITCH bytes apart, which need not equal WIDTH * 4, so the row is reached through
  // PITCH and the column through 4 bytes a pixel.
  std::memcpy(&centre, info.PIXELS + 80 * info.PITCH + 50 * 4, 4);
  // The distance from the centre is 124 across and 80 down, about 148, beyond the radius of 125.
  std::memcpy(&corner, info.PIXELS + 174 * 4, 4);  // (174, 20): outside the circle
  EXPECT_EQ(centre, CLIENTNEBULAPIXEL(OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY, 50, 100));
  EXPECT_GE(centre >> 24, 50u);
  EXPECT_EQ(corner, 0u);
  // The same view again keeps the image; one pixel of pan rebuilds it.
  CLIENTDRAWNEBULATEXTURE(world, view);
  EXPECT_EQ(OPERATIONSSTATE.CLIENTNEBULATEXTURE, first);
  const CLIENTNEBULATEXTUREKEYRECORD before = OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY;
  // The nebula now ends at x 176 while its left side is still cut at 0. One more column comes into
  // view that the old image never held, so it cannot simply be shifted.
  view.ORIGINX = 1;
  CLIENTDRAWNEBULATEXTURE(world, view);
  // The keys are compared and not the pointers, because a new image may be given the address of
  // the one just released.
  EXPECT_FALSE(CLIENTNEBULATEXTUREMATCHES(before, OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY));
  EXPECT_EQ(OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY.WIDTH, 176);
  EXPECT_NE(OPERATIONSSTATE.CLIENTNEBULATEXTURE, nullptr);
  BACKEND_RESETCLIP();
}

// The texture itself is the behaviour: an ion and a dampening nebula side
// by side at a tenth of their size, their dust, edges and blend, compared
// with the stored page "nebula_texture" pixel for pixel.
TEST_F(Terrain, TheNebulaTextureIsTheStoredOne) {
  ASSERT_EQ(BACKEND_GETCOLORDEPTH(), 32);
  put(0, WORLDKIND_IONNEBULA, 200, 200);
  put(1, WORLDKIND_DAMPENINGNEBULA, 300, 220);
  // At this scale the ion nebula is a circle of radius 12.5 around (20, 20), and the other's
  // centre (30, 22) lies inside it, so the blend of the two is part of the picture.
  view = CLIENTMAPVIEW{0, 0, 0.1, 0.1};
  CLIENTDRAWNEBULATEXTURE(world, view);
  ASSERT_NE(OPERATIONSSTATE.CLIENTNEBULATEXTURE, nullptr);
  BACKENDIMAGEINFO info{};
  ASSERT_EQ(IMAGE_QUERY(OPERATIONSSTATE.CLIENTNEBULATEXTURE, &info), 0);
  std::vector<uint32_t> pixels(static_cast<size_t>(info.WIDTH * info.HEIGHT));
  // Copied row by row, since the comparison takes pixels without the padding a PITCH may add.
  for (int64_t y = 0; y < info.HEIGHT; ++y)
    std::memcpy(pixels.data() + y * info.WIDTH, info.PIXELS + y * info.PITCH, static_cast<size_t>(info.WIDTH) * 4);
  EXPECT_TRUE(goldenpage::matchesStored("nebula_texture", info.WIDTH, info.HEIGHT, pixels));
}

// Two nebulae well inside the screen at scales 0.7 and 0.6: panning carries
// their rectangle along, and the kept image draws exactly what a fresh one
// would; a pan that pushes one against the clip's edge, or a zoom, rebuilds.
TEST_F(Terrain, APanThatCarriesTheNebulaeKeepsTheTexture) {
  ASSERT_EQ(BACKEND_GETCOLORDEPTH(), 32);
  put(0, WORLDKIND_IONNEBULA, 300, 300);  // Ion Nebula: x 122.5 .. 297.5, y 105 .. 255 at the start
  put(1, WORLDKIND_CORROSIVENEBULA, 500, 250);  // Corrosive Nebula: x 282.8 .. 417.2, y 92.4 .. 206.4
  view = CLIENTMAPVIEW{0, 0, 0.7, 0.6};
  const auto page = [&] {
    // The nebulae are blended over the page, so each drawing starts from plain black; otherwise
    // the second page would contain the first.
    BACKEND_RECT(0, 0, 640, 400, 0xFF000000, true);
    CLIENTDRAWNEBULATEXTURE(world, view);
    BACKEND_ENDDRAWBATCH();
    const uint32_t* pixels = PAGE_WORKPIXELS();
    // A copy is needed, as the next drawing overwrites the work page.
    return std::vector<uint32_t>(pixels, pixels + 640 * 400);
  };
  // Collects the image's words without any row padding, so that two images are compared by their
  // visible pixels only.
  const auto texture = [] {
    BACKENDIMAGEINFO info{};
    EXPECT_EQ(IMAGE_QUERY(OPERATIONSSTATE.CLIENTNEBULATEXTURE, &info), 0);
    std::vector<uint32_t> out;
    for (int64_t i = 0; i < info.HEIGHT; ++i)
      for (int64_t j = 0; j < info.WIDTH; ++j) {
        uint32_t word = 0;
        std::memcpy(&word, info.PIXELS + i * info.PITCH + j * 4, 4);
        out.push_back(word);
      }
    return out;
  };
  page();
  ASSERT_NE(OPERATIONSSTATE.CLIENTNEBULATEXTURE, nullptr);
  const int64_t left = OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY.LEFT, top = OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY.TOP;
  // These are absolute origins, not steps. All of them keep the rectangle inside the 640 by 400
  // screen: the farthest, (200, 120), moves its right edge from 417.2 to 617.2 and its bottom from
  // 255 to 375.
  for (const auto& [ox, oy] : {std::pair{1.0, 0.0}, {13.0, -7.0}, {-40.0, 25.0}, {200.0, 120.0}}) {
    // Taken anew on each pass, because the pass before ended with a freshly built image.
    BACKENDIMAGE* before = OPERATIONSSTATE.CLIENTNEBULATEXTURE;
    view.ORIGINX = ox, view.ORIGINY = oy;
    const std::vector<uint32_t> kept = page();
    EXPECT_EQ(OPERATIONSSTATE.CLIENTNEBULATEXTURE, before) << ox << "," << oy << ": kept";
    EXPECT_EQ(OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY.LEFT, left + static_cast<int64_t>(ox));
    EXPECT_EQ(OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY.TOP, top + static_cast<int64_t>(oy));
    EXPECT_EQ(OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY.ORIGINX, ox) << "the key describes the view it was drawn for";
    const std::vector<uint32_t> keptImage = texture();
    // Releasing the image and clearing the key forces the next page to build from nothing, for the
    // same view the kept image was just drawn in.
    CLIENTRELEASENEBULATEXTURE();
    OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY = CLIENTNEBULATEXTUREKEYRECORD{};
    const std::vector<uint32_t> fresh = page();
    // Equal images require the dust to travel with the view's origin; a pattern fixed to the
    // screen would differ after a pan.
    EXPECT_TRUE(keptImage == texture()) << ox << "," << oy << ": the image, word for word";
    EXPECT_TRUE(kept == fresh) << ox << "," << oy << ": the page, pixel for pixel";
    // Two empty pages would also be equal, so the clouds have to be counted.
    size_t clouded = 0;
    for (const uint32_t p : fresh) clouded += p != 0xFF000000 ? 1 : 0;
    EXPECT_GT(clouded, 10000u) << "the clouds are on the page";
  }
  // A marked word shows whether the image was kept or built again.
  const auto mark = [] {
    BACKENDIMAGEINFO info{};
    EXPECT_EQ(IMAGE_QUERY(OPERATIONSSTATE.CLIENTNEBULATEXTURE, &info), 0);
    const uint32_t word = 0x12345678;
    std::memcpy(info.PIXELS, &word, 4);
  };
  const auto marked = [] {
    BACKENDIMAGEINFO info{};
    EXPECT_EQ(IMAGE_QUERY(OPERATIONSSTATE.CLIENTNEBULATEXTURE, &info), 0);
    uint32_t word = 0;
    std::memcpy(&word, info.PIXELS, 4);
    return word == 0x12345678;
  };
  struct Row {
    const char* what;
    CLIENTMAPVIEW to;
    bool kept;
  };
  // Each row starts from origin (200, 120). At -130 the ion nebula's left edge lies at 122.5 - 130
  // = -7.5, so the clip cuts it, although the pan is in whole pixels. Half a pixel rebuilds
  // because a kept image can only be shifted by whole ones.
  for (const Row& row : {Row{"one pixel right", {201, 120, 0.7, 0.6}, true},
                         Row{"the Ion Nebula past the left edge", {-130, 120, 0.7, 0.6}, false},
                         Row{"a zoom", {200, 120, 0.8, 0.6}, false},
                         Row{"half a pixel", {200.5, 120, 0.7, 0.6}, false}}) {
    view = CLIENTMAPVIEW{200, 120, 0.7, 0.6};
    // Drawn before marking, so that the marked image belongs to the starting view whatever the
    // previous row left behind.
    page();
    mark();
    view = row.to;
    page();
    ASSERT_NE(OPERATIONSSTATE.CLIENTNEBULATEXTURE, nullptr) << row.what;
    EXPECT_EQ(marked(), row.kept) << row.what;
  }
  // A nebula that moves rebuilds it.
  view = CLIENTMAPVIEW{200, 120, 0.7, 0.6};
  page();
  mark();
  // One world unit is 0.7 of a pixel here, and the view stays the same: only the object's position
  // differs.
  world.OBJECTS[1].X += 1;
  page();
  EXPECT_FALSE(marked()) << "a nebula moved";
}

TEST_F(Terrain, NoTextureTooLargeOrFromNothing) {
  // The key is filled by hand and given straight to the builder, so neither the world nor the view
  // plays a part in this half.
  CLIENTNEBULATEXTUREKEYRECORD key;
  key.SCALEX = key.SCALEY = 1;
  key.WIDTH = 1921;
  key.HEIGHT = 1080;
  key.FIELDCOUNT = 1;
  key.FIELDS[0] = CLIENTNEBULAFIELD{0, 0, 96, 0xFFDD8F50, 0xFF9D312F};
  CLIENTBUILDNEBULATEXTURE(key);
  EXPECT_EQ(OPERATIONSSTATE.CLIENTNEBULATEXTURE, nullptr);
  key.WIDTH = 1920;
  key.HEIGHT = 2;
  CLIENTBUILDNEBULATEXTURE(key);
  EXPECT_NE(OPERATIONSSTATE.CLIENTNEBULATEXTURE, nullptr);
  CLIENTRELEASENEBULATEXTURE();
  EXPECT_EQ(OPERATIONSSTATE.CLIENTNEBULATEXTURE, nullptr);
  // No nebula in view, no scale: nothing.
  put(0, WORLDKIND_ASTEROIDS, 50, 50);
  EXPECT_TRUE(record([&] { CLIENTDRAWNEBULAFIELDS(world, view); }).empty());
  put(1, WORLDKIND_CORROSIVENEBULA, 50, 50);
  // The nebula is still in the world and in view; the zero scale alone must stop the drawing.
  view.SCALEX = 0;
  EXPECT_TRUE(record([&] { CLIENTDRAWNEBULAFIELDS(world, view); }).empty());
}

TEST_F(Terrain, NoTextureOnAScreenOfAnotherDepth) {
  // The Ion Nebula of the texture test, on screens opened at every other
  // depth: no texture is built, the old key stays, and the outline is still
  // drawn as at 32 bits.
  put(0, WORLDKIND_IONNEBULA, 50, 100);
  // Reduces each entry to its call and arguments, which can be compared with ==. For the logs to
  // match with and without a texture, drawing the texture itself must add no entry.
  auto calls = [&] {
    std::vector<std::pair<std::string, std::vector<int64_t>>> out;
    for (const DRAWRECORDENTRY& e : record([&] { CLIENTDRAWNEBULAFIELDS(world, view); }))
      out.emplace_back(e.CALL, e.ARGS);
    return out;
  };
  const auto at32 = calls();
  ASSERT_NE(OPERATIONSSTATE.CLIENTNEBULATEXTURE, nullptr) << "32 bits builds the texture";
  ASSERT_FALSE(at32.empty());
  for (const int64_t depth : {16, 8, 4, 1}) {
    SCOPED_TRACE(depth);
    // The image is released while the display it was built on is still open, then the display is
    // closed and opened again at the new depth.
    CLIENTRELEASENEBULATEXTURE();
    OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY = CLIENTNEBULATEXTUREKEYRECORD{};
    BACKEND_EXIT();
    OPENVIEW(640, 400, 640, 400, depth);
    ASSERT_EQ(BACKEND_GETCOLORDEPTH(), depth);
    CLIENTDRAWNEBULATEXTURE(world, view);
    EXPECT_EQ(OPERATIONSSTATE.CLIENTNEBULATEXTURE, nullptr);
    // Still the cleared key: a refused texture must not leave its key behind, or a later draw
    // could take it for a built one.
    EXPECT_EQ(OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY.WIDTH, 0);
    EXPECT_EQ(OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY.FIELDCOUNT, 0);
    EXPECT_EQ(calls(), at32);
    EXPECT_EQ(OPERATIONSSTATE.CLIENTNEBULATEXTURE, nullptr);
  }
}

TEST_F(Terrain, OverlappingNebulaeOfOneKindMergeTheirOutlines) {
  const auto outlines = [&] {
    const auto log = record([&] { CLIENTDRAWNEBULAFIELDS(world, view); });
    return DRAWLOGCALLS(log, "BACKEND_LINEEX");
  };
  put(0, WORLDKIND_IONNEBULA, 200, 200);
  const auto one = outlines();
  // One whole outline is 128 segments. The first starts at angle 0, at x = 200 + 125 = 325.
  EXPECT_EQ(one.size(), 128u);
  EXPECT_EQ(one[0].ARGS, (std::vector<int64_t>{325, 200, one[0].ARGS[2], one[0].ARGS[3], 0xFFC67CEB, 1, 150}));
  put(1, WORLDKIND_IONNEBULA, 300, 200);  // a second Ion Nebula overlapping it
  const auto merged = outlines();
  // The centres are 100 apart with radii of 125, so about 133 degrees of each circle lie inside
  // the other. Dropping those segments leaves roughly 81 of 128 on each.
  EXPECT_LT(merged.size(), 256u);
  EXPECT_GT(merged.size(), 128u);
  world.OBJECTS[1].KIND = WORLDKIND_CORROSIVENEBULA;  // a Corrosive one instead: both whole
  EXPECT_EQ(outlines().size(), 256u);
}

TEST_F(Terrain, TerrainCellsMarkersAndPalette) {
  // A grid of 15 by 15 cells, of which only the first and the last, two opposite corners, are set.
  uint8_t image[225] = {};
  image[0] = 1;
  image[224] = 1;
  // Both cell size 5 and cell size 0 draw nothing, even though cells are set.
  EXPECT_TRUE(record([&] { CLIENTDRAWTERRAINCELLIMAGE(image, 50, 50, 5, 0xFFFFFFFF); }).empty());
  EXPECT_TRUE(record([&] { CLIENTDRAWTERRAINCELLIMAGE(image, 50, 50, 0, 0xFFFFFFFF); }).empty());
  const auto two = record([&] { CLIENTDRAWTERRAINCELLIMAGE(image, 50, 50, 2, 0xFF010203); });
  ASSERT_EQ(two.size(), 2u);
  // The grid is centred on its middle cell, the eighth: the first corner is 50 - 7 * 2 = 36 and
  // the last 50 + 7 * 2 = 64.
  EXPECT_EQ(two[0].ARGS, (std::vector<int64_t>{36, 36, 2, 2, 0xFF010203, 1}));
  EXPECT_EQ(two[1].ARGS, (std::vector<int64_t>{64, 64, 2, 2, 0xFF010203, 1}));

  const auto nebula = record([] { CLIENTDRAWSTATICHAZARDMARKER(WORLDKIND_DAMPENINGNEBULA, 50, 50, 7); });
  ASSERT_EQ(nebula.size(), 3u);
  for (const auto& e : nebula) EXPECT_EQ(e.ARGS[2], 3);
  EXPECT_EQ(nebula[0].ARGS[0], 47);
  EXPECT_EQ(nebula[2].ARGS[1], 47);
  const auto singularity = record([] { CLIENTDRAWSTATICHAZARDMARKER(WORLDKIND_QUANTUMSINGULARITY, 50, 50, 7); });
  ASSERT_EQ(singularity.size(), 3u);
  EXPECT_EQ(singularity[0].ARGS[2], 7);
  EXPECT_EQ(singularity[2].ARGS, (std::vector<int64_t>{50, 50, 2, 0xFF73E2C6, 1}));
  EXPECT_EQ(record([] { CLIENTDRAWSTATICHAZARDMARKER(WORLDKIND_BLACKHOLE, 50, 50, 7); }).size(), 2u);
  EXPECT_TRUE(record([] { CLIENTDRAWSTATICHAZARDMARKER(WORLDKIND_NEUTRONSTAR, 50, 50, 7); }).empty());

  // Indexes outside 0 to 15, on either side, give the same white as entry 15.
  EXPECT_EQ(CLIENTVGAPALETTECOLOR(16), 0xFFFFFFFFu);
  EXPECT_EQ(CLIENTVGAPALETTECOLOR(15), 0xFFFFFFFFu);
  EXPECT_EQ(CLIENTVGAPALETTECOLOR(-1), 0xFFFFFFFFu);
  EXPECT_EQ(CLIENTVGAPALETTECOLOR(0), 0xFF000000u);
  EXPECT_EQ(CLIENTVGAPALETTECOLOR(14), 0xFFFFFF55u);
  EXPECT_EQ(CLIENTORIGINALRECORDCLASSCOLOR('F'), 0xFFFFFFFFu);
  // An unknown class character falls back to palette entry 6.
  EXPECT_EQ(CLIENTORIGINALRECORDCLASSCOLOR('?'), CLIENTVGAPALETTECOLOR(6));
  PRESENTATION.CONTENTSELECTION = 0;
  EXPECT_EQ(CLIENTTERRAINCELLCOLOR('B', WORLDKIND_PLANET), 0xFFFF5A5Au);
  EXPECT_EQ(CLIENTTERRAINCELLCOLOR('C', WORLDKIND_ASTEROIDS), 0xFF5A78FFu);
  EXPECT_EQ(CLIENTTERRAINCELLCOLOR('?', WORLDKIND_ASTEROIDS), 0xFFDCB94Bu);
}

TEST_F(Terrain, MinesTakeTheirOwnersColoursWhileTheOwnerIsAShip) {
  INTERFACETHEMEPROFILE given;
  // Two colours picked to be recognisable, so the arguments show whether a call used the given
  // profile or the owner's.
  given.THEME.EMPHASIS = 0xFF111111;
  given.HEADINGTEXT = 0xFF222222;
  game->WORLD.COUNT = 3;
  // With one ship, owner 0 is a ship and owner 1 is not, though the world holds three objects.
  game->SHIPCOUNT = 1;
  game->SHIPS[0].WORLDOBJECT = 0;
  game->CLASSCHAR[0] = 'B';
  game->HAZARDS[2].ACTIVE = -1;
  game->HAZARDS[2].KIND = 1;
  game->HAZARDS[2].OWNER = 0;
  // Starts as a copy of the given profile, then takes the colours of the owner's faction, giving
  // the expected values without writing them out.
  INTERFACETHEMEPROFILE owner = given;
  ASSERT_TRUE(INTERFACETHEMEBUILDPROFILE(INTERFACETHEMEFACTIONFORSHIP(*game, 0), owner));
  auto mine = record([&] { CLIENTDRAWENVIRONMENTALHAZARDMARKER(*game, 2, 100, 100, given); });
  ASSERT_EQ(mine.size(), 5u);
  EXPECT_EQ(mine[0].ARGS, (std::vector<int64_t>{95, 100, 100, 95, owner.THEME.EMPHASIS}));
  EXPECT_EQ(mine[4].ARGS, (std::vector<int64_t>{100, 100, owner.HEADINGTEXT}));
  game->HAZARDS[2].OWNER = 1;  // no longer a ship
  mine = record([&] { CLIENTDRAWENVIRONMENTALHAZARDMARKER(*game, 2, 100, 100, given); });
  EXPECT_EQ(mine[0].ARGS[4], 0xFF111111);
  EXPECT_EQ(mine[4].ARGS[2], 0xFF222222);
  game->HAZARDS[2].KIND = 2;
  const auto pod = record([&] { CLIENTDRAWENVIRONMENTALHAZARDMARKER(*game, 2, 100, 100, given); });
  ASSERT_EQ(pod.size(), 6u);
  EXPECT_EQ(pod[0].ARGS, (std::vector<int64_t>{100, 100, 6, 0xFF111111, 0}));
  EXPECT_EQ(pod[2].ARGS, (std::vector<int64_t>{91, 100, 94, 100, 0xFF222222}));
  // With this selection the marker is drawn in two calls, and its colour comes from the object's
  // class character: 'R' gives palette entry 2, not the given profile.
  PRESENTATION.CONTENTSELECTION = 0;
  game->CLASSCHAR[2] = 'R';
  const auto earlier = record([&] { CLIENTDRAWENVIRONMENTALHAZARDMARKER(*game, 2, 100, 100, given); });
  ASSERT_EQ(earlier.size(), 2u);
  EXPECT_EQ(earlier[0].ARGS, (std::vector<int64_t>{100, 100, CLIENTVGAPALETTECOLOR(2)}));
  EXPECT_EQ(earlier[1].ARGS, (std::vector<int64_t>{99, 100, 10, 0xFF000000, 0}));
  game->HAZARDS[2].ACTIVE = 0;
  EXPECT_TRUE(record([&] { CLIENTDRAWENVIRONMENTALHAZARDMARKER(*game, 2, 100, 100, given); }).empty());
}

TEST_F(Terrain, CampaignHazardRangeIsDashed) {
  const auto log = record([&] { CLIENTDRAWCAMPAIGNHAZARDRANGE(100, 100, view, 50, true); });
  ASSERT_EQ(log.size(), 48u);
  // The first dash starts at angle 0, at 100 + 50 = 150, and the last parameter chooses between
  // the two colours.
  EXPECT_EQ(log[0].ARGS[0], 150);
  EXPECT_EQ(log[0].ARGS[1], 100);
  EXPECT_EQ(log[0].ARGS[4], 0xFF88E6C1);
  EXPECT_EQ(log[0].ARGS[6], 230);
  EXPECT_EQ(record([&] { CLIENTDRAWCAMPAIGNHAZARDRANGE(0, 0, view, 300, false); })[0].ARGS[4], 0xFFFFAA62);
}

}  // namespace
