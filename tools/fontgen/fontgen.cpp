// fontgen: renders the built-in bitmap faces, the shared Latin-1 table and the
// 8x8 byte font into constant C++ data (src/platform/facedata/facedata_*.cpp),
// so that building the game needs no FreeType and the golden-pixel tests stay
// stable.
//
// Sources (all packaged by Debian):
//   faces 0..2 and the Latin-1 table  Liberation Sans 2 regular / bold  (fonts-liberation2, SIL OFL 1.1)
//   face 3                            Liberation Sans 2 bold
//   face 4                            Liberation Serif 2 regular
//   8x8 byte font                     5x8 of the X11 misc-misc fonts (xfonts-base, public domain)
//
// Every glyph spans its whole cell: its width is the pen advance, its top row
// the top of the line. The outline is scaled horizontally so that the font's
// own advance becomes the cell width (face 0 and the Latin-1 table have fixed
// width tables; the other faces take the hinted advance, kept inside their
// width range), hinted vertically only (light hinting) so that capitals and
// baselines land on whole rows, and rendered with 8-bit anti-aliasing.
// The generator checks the metrics it promises and fails loudly otherwise.
//
// Build and run: tools/fontgen/regenerate.sh  (see tools/fontgen/README.md)
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

static FT_Library library;

static void die(const std::string& what) {
  std::fprintf(stderr, "fontgen: %s\n", what.c_str());
  std::exit(1);
}

struct Glyph {
  int cp, w, h;
  std::vector<unsigned char> cov;
};

struct FaceSpec {
  const char* prefix;   // record prefix, e.g. "FONT_ARIAL_10_REGULAR_"
  const char* table;    // pointer table name
  const char* file;     // output file stem
  const char* font;     // font file
  double ppem;          // nominal pixel size
  int cell, baseline, capheight;
  const char* taller;   // glyphs one cell taller
  int tallheight;
  const int* widths;    // fixed width table (95 entries) or null
  int minw, maxw, space, digits;
};

static const int kFace0Widths[95] = {
    3, 4, 4, 7, 7, 11, 8, 2, 4, 4, 5, 7, 3, 4, 3, 5,  7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 3, 3, 7, 7, 7, 7,
    12, 8, 8, 9, 8, 8, 7, 9, 9, 3, 6, 8, 7, 10, 9, 9, 8, 9, 9, 8, 8, 9, 8, 12, 8, 8, 8, 3, 5, 3, 6, 6,
    4, 7, 7, 6, 7, 7, 4, 7, 6, 3, 3, 7, 3, 10, 6, 7, 7, 7, 4, 6, 4, 6, 6, 9, 6, 6, 6, 4, 3, 4, 6};

// U+00A0..U+00FF without U+00AD (-1 marks it).
static const int kLatin1Widths[96] = {
    3, 3, 6, 6, 6, 7, 3, 6, 3, 8, 4, 6, 6, -1, 8, 7, 4, 6, 4, 4, 3, 6, 5, 3, 3, 4, 4, 6, 9, 9, 9, 6,
    7, 7, 7, 7, 7, 7, 10, 7, 7, 7, 7, 7, 3, 3, 5, 3, 7, 7, 8, 8, 8, 8, 8, 6, 8, 7, 7, 7, 7, 7, 7, 6,
    6, 6, 6, 6, 6, 6, 9, 5, 6, 6, 6, 6, 3, 3, 5, 3, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 5, 6, 5};

static FT_Face openface(const std::string& path) {
  FT_Face face;
  if (FT_New_Face(library, path.c_str(), 0, &face)) die("cannot open " + path);
  return face;
}

// Off with --unfitted: the outlines are rendered as the font draws them, so
// that the check below can be seen to refuse ink that leaves its cell (the
// regeneration test runs it so).
static bool fitting = true;

// Load flags shared by the vertical fit and the rendering of one face.
static FT_Int32 loadflags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;

// Sets the vertical size at which capitals are `capheight` rows tall with
// their foot on a row boundary. Light hinting is tried first, within one
// pixel of the nominal size in 1/8 pixel steps (hinted capitals are crisp);
// the hinter snaps some heights away (7 rows never comes out of Liberation
// Sans), and then the outline is left unhinted and sized so that the
// capitals measure exactly `capheight` rows.
static void fitvertical(FT_Face face, double ppem, int capheight) {
  const FT_F26Dot6 nominal = static_cast<FT_F26Dot6>(std::lround(ppem * 64));
  loadflags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;
  for (int step = 0; step <= 8; ++step) {
    for (int sign : {-1, 1}) {
      const FT_F26Dot6 y = nominal + sign * step * 8;
      FT_Set_Char_Size(face, nominal, y, 72, 72);
      bool ok = true;
      for (char c : std::string("HMEI")) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(c), loadflags)) die("load");
        FT_BBox box;
        FT_Outline_Get_CBox(&face->glyph->outline, &box);
        if (box.yMax - box.yMin != capheight * 64 || box.yMin != 0) ok = false;
      }
      if (ok) return;
    }
  }
  loadflags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
  FT_Set_Char_Size(face, nominal, nominal, 72, 72);
  if (FT_Load_Char(face, 'H', loadflags)) die("load");
  FT_BBox box;
  FT_Outline_Get_CBox(&face->glyph->outline, &box);
  const double height = static_cast<double>(box.yMax - box.yMin) / 64.0;
  // Shrinks by 1/64 pixel until the capitals' top edge is at or below the row
  // boundary: a sliver above it would put a faint extra row on every capital.
  for (FT_F26Dot6 y = static_cast<FT_F26Dot6>(std::lround(ppem * capheight / height * 64)); y > 64; --y) {
    FT_Set_Char_Size(face, nominal, y, 72, 72);
    if (FT_Load_Char(face, 'H', loadflags)) die("load");
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    if (box.yMax <= capheight * 64 && box.yMin >= 0) return;
  }
  die("no size gives the capital height");
}

// Rasterises the outline into a w x h bitmap, moved `offset` pixels right and
// up for the duration (the outline is left where it was).
static std::vector<unsigned char> rasterise(FT_Outline* outline, int w, int h, int offset) {
  std::vector<unsigned char> buffer(static_cast<size_t>(w * h), 0);
  FT_Bitmap bitmap;
  std::memset(&bitmap, 0, sizeof bitmap);
  bitmap.rows = static_cast<unsigned>(h);
  bitmap.width = static_cast<unsigned>(w);
  bitmap.pitch = w;
  bitmap.buffer = buffer.data();
  bitmap.num_grays = 256;
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  FT_Outline_Translate(outline, offset * 64, offset * 64);
  const FT_Error failed = FT_Outline_Get_Bitmap(library, outline, &bitmap);
  FT_Outline_Translate(outline, -offset * 64, -offset * 64);
  if (failed) die("render failed");
  return buffer;
}

// Moves the outline's ink inside the w x h cell whose baseline lies `baseline`
// rows below the top (outline units: 1/64 pixel, y up from the cell's foot).
// A glyph whose ink is wider than its advance (the underscore, a hooked j) is
// narrowed to the cell, one that leans out is slid back in; a descender or an
// ascender that runs past the cell is squeezed towards the baseline, so the
// strokes above the baseline stay where the hinter put them, and a glyph that
// lies wholly below the baseline (the underscore) is lifted just clear of the
// cell's foot instead.
static void fitink(FT_Outline* outline, int w, int h, int baseline) {
  FT_BBox box;
  FT_Outline_Get_BBox(outline, &box);
  const FT_Pos right = w * 64, top = h * 64, foot = (h - baseline) * 64;
  if (box.xMax - box.xMin > right) {
    for (int i = 0; i < outline->n_points; ++i)
      outline->points[i].x = (outline->points[i].x - box.xMin) * right / (box.xMax - box.xMin);
  } else if (box.xMin < 0) {
    FT_Outline_Translate(outline, -box.xMin, 0);
  } else if (box.xMax > right) {
    FT_Outline_Translate(outline, right - box.xMax, 0);
  }
  if (box.yMin < 0 && box.yMax - box.yMin <= foot) {
    FT_Outline_Translate(outline, 0, -box.yMin);
    box.yMax -= box.yMin;
    box.yMin = 0;
  }
  for (int i = 0; i < outline->n_points; ++i) {
    FT_Pos& y = outline->points[i].y;
    if (box.yMin < 0 && y < foot) y = foot - (foot - y) * foot / (foot - box.yMin);
    if (box.yMax > top && y > foot) y = foot + (y - foot) * (top - foot) / (box.yMax - foot);
  }
}

// Renders code point cp into a cell w x h with the baseline `baseline` rows
// below the top; the outline is scaled horizontally to make its advance w.
static Glyph render(FT_Face face, int cp, int w, int h, int baseline) {
  Glyph g{cp, w, h, std::vector<unsigned char>(static_cast<size_t>(w * h), 0)};
  if (FT_Load_Char(face, static_cast<FT_ULong>(cp), loadflags))
    die("cannot load code point " + std::to_string(cp));
  if (FT_Get_Char_Index(face, static_cast<FT_ULong>(cp)) == 0) die("font lacks code point " + std::to_string(cp));
  FT_Outline* outline = &face->glyph->outline;
  const double advance = face->glyph->linearHoriAdvance / 65536.0;
  if (advance > 0 && w > 0) {
    FT_Matrix m;
    m.xx = static_cast<FT_Fixed>(std::lround(65536.0 * w / advance));
    m.xy = 0;
    m.yx = 0;
    m.yy = 0x10000;
    FT_Outline_Transform(outline, &m);
  }
  if (w == 0 || outline->n_points == 0) return g;
  FT_Outline_Translate(outline, 0, (h - baseline) * 64);
  if (fitting) fitink(outline, w, h, baseline);
  g.cov = rasterise(outline, w, h, 0);
  // Rendered again with a margin round the cell: any coverage in the margin is
  // ink the cell would cut off.
  const int margin = 4;
  const std::vector<unsigned char> padded = rasterise(outline, w + 2 * margin, h + 2 * margin, margin);
  for (int r = 0; r < h + 2 * margin; ++r)
    for (int c = 0; c < w + 2 * margin; ++c)
      if ((r < margin || r >= h + margin || c < margin || c >= w + margin) &&
          padded[static_cast<size_t>(r * (w + 2 * margin) + c)] > 0)
        die("code point " + std::to_string(cp) + " has ink outside its " + std::to_string(w) + "x" +
            std::to_string(h) + " cell");
  return g;
}

static int inkbottom(const Glyph& g) {  // rows from the top to the lowest covered row's bottom edge
  for (int r = g.h - 1; r >= 0; --r)
    for (int c = 0; c < g.w; ++c)
      if (g.cov[static_cast<size_t>(r * g.w + c)] > 0) return r + 1;
  return 0;
}

static std::vector<Glyph> renderface(const FaceSpec& s, const std::string& fontdir) {
  FT_Face face = openface(fontdir + "/" + s.font);
  fitvertical(face, s.ppem, s.capheight);
  std::vector<Glyph> out;
  for (int cp = 32; cp <= 126; ++cp) {
    int w;
    if (s.widths) {
      w = s.widths[cp - 32];
    } else {
      if (FT_Load_Char(face, static_cast<FT_ULong>(cp), loadflags)) die("load");
      w = static_cast<int>(std::lround(face->glyph->linearHoriAdvance / 65536.0));
      if (cp == 32) w = s.space;
      if (cp >= '0' && cp <= '9') w = s.digits;
      if (w < s.minw) w = s.minw;
      if (w > s.maxw) w = s.maxw;
    }
    const int h = std::strchr(s.taller, cp) ? s.tallheight : s.cell;
    out.push_back(render(face, cp, w, h, s.baseline));
  }
  FT_Done_Face(face);
  const Glyph& m = out['M' - 32];
  if (inkbottom(m) != s.baseline) die(std::string(s.prefix) + ": capitals miss the baseline");
  return out;
}

static void emitglyphs(FILE* f, const std::string& prefix, const std::vector<Glyph>& glyphs) {
  for (const Glyph& g : glyphs) {
    std::fprintf(f, "static const uint8_t %sCHAR_%d_COVERAGE[%d] = {", prefix.c_str(), g.cp,
                 g.w * g.h > 0 ? g.w * g.h : 1);
    if (g.w * g.h == 0) std::fprintf(f, "0");
    for (int r = 0; r < g.h; ++r) {
      std::fprintf(f, "\n   ");
      for (int c = 0; c < g.w; ++c) std::fprintf(f, " %3d,", g.cov[static_cast<size_t>(r * g.w + c)]);
    }
    std::fprintf(f, "};\nstatic const FONTCHARDATA %sCHAR_%d_DATA = {%d, %d, %sCHAR_%d_COVERAGE};\n",
                 prefix.c_str(), g.cp, g.w, g.h, prefix.c_str(), g.cp);
  }
}

static FILE* openout(const std::string& dir, const std::string& stem, const std::string& what) {
  const std::string path = dir + "/" + stem + ".cpp";
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) die("cannot write " + path);
  std::fprintf(f,
               "// %s\n// Generated by tools/fontgen (tools/fontgen/regenerate.sh); do not edit by hand.\n"
               "// Font licence: src/platform/FONTS-LICENSE.txt.\n"
               "#include \"platform/facedata.h\"\n\n",
               what.c_str());
  return f;
}

static void writeface(const FaceSpec& s, const std::string& fontdir, const std::string& outdir) {
  const std::vector<Glyph> glyphs = renderface(s, fontdir);
  FILE* f = openout(outdir, s.file,
                    std::string("Built-in face ") + s.table + ": rendered from " + s.font + ", " +
                        std::to_string(s.cell) + " pixel cells.");
  emitglyphs(f, s.prefix, glyphs);
  std::fprintf(f, "\nconst FONTCHARDATA* const %sSOURCE[95] = {\n", s.table);
  for (const Glyph& g : glyphs) std::fprintf(f, "    &%sCHAR_%d_DATA,\n", s.prefix, g.cp);
  std::fprintf(f, "};\n");
  std::fclose(f);
}

static void writelatin1(const std::string& fontdir, const std::string& outdir) {
  FT_Face face = openface(fontdir + "/LiberationSans-Regular.ttf");
  fitvertical(face, 10, 7);
  std::vector<Glyph> glyphs;
  for (int cp = 0xA0; cp <= 0xFF; ++cp) {
    if (cp == 0xAD) continue;
    glyphs.push_back(render(face, cp, kLatin1Widths[cp - 0xA0], 12, 10));
  }
  FT_Done_Face(face);
  FILE* f = openout(outdir, "facedata_latin1",
                    "Shared Latin-1 supplement glyphs (U+00A0..U+00FF but U+00AD): rendered from "
                    "LiberationSans-Regular.ttf at face 1's size, 12 pixel cells.");
  emitglyphs(f, "FONT_LATIN1_", glyphs);
  std::fprintf(f, "\nconst int64_t FONT_LATIN1_UNICODE_CODEPOINTS[95] = {");
  for (size_t i = 0; i < glyphs.size(); ++i) std::fprintf(f, "%s%d,", i % 16 ? " " : "\n    ", glyphs[i].cp);
  std::fprintf(f, "\n};\n\nconst FONTCHARDATA* const FONT_LATIN1_SOURCE[95] = {\n");
  for (const Glyph& g : glyphs) std::fprintf(f, "    &FONT_LATIN1_CHAR_%d_DATA,\n", g.cp);
  std::fprintf(f, "};\n");
  std::fclose(f);
}

// The 8x8 byte font: each byte is the Latin-1 character of that value drawn
// from the 5x8 misc-misc font, its five columns placed at columns 1..5 of the
// cell; bytes the font has no glyph for (the C0 and C1 controls) stay blank.
static void writebytefont(const std::string& path, const std::string& outdir) {
  FT_Face face = openface(path);
  if (face->num_fixed_sizes < 1) die("byte font has no bitmap strike");
  FT_Select_Size(face, 0);
  FILE* f = openout(outdir, "facedata_bytefont",
                    "The 8x8 byte font of the raw byte printer: each row one byte, bit 7 the left "
                    "column. Drawn from the X11 misc-misc 5x8 font (public domain).");
  std::fprintf(f, "const uint8_t FONT_BYTEFONT8X8[256][8] = {\n");
  for (int b = 0; b < 256; ++b) {
    unsigned char rows[8] = {};
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(b));
    if (index != 0 && (b >= 32 && !(b >= 127 && b < 160)) &&
        FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
      const FT_Bitmap& bm = face->glyph->bitmap;
      const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
      const int top = ascender - face->glyph->bitmap_top;
      for (unsigned r = 0; r < bm.rows; ++r) {
        const int row = top + static_cast<int>(r);
        for (unsigned c = 0; c < bm.width; ++c) {
          const int col = 1 + face->glyph->bitmap_left + static_cast<int>(c);
          if (!(bm.buffer[r * static_cast<unsigned>(bm.pitch) + c / 8] & (0x80 >> (c % 8)))) continue;
          if (row < 0 || row > 7 || col < 0 || col > 7)
            die("byte " + std::to_string(b) + " has ink outside its 8x8 cell");
          rows[row] = static_cast<unsigned char>(rows[row] | (0x80 >> col));
        }
      }
    }
    std::fprintf(f, "    {");
    for (int r = 0; r < 8; ++r) std::fprintf(f, "0x%02X%s", rows[r], r < 7 ? ", " : "");
    std::fprintf(f, "},  // %d\n", b);
  }
  std::fprintf(f, "};\n");
  std::fclose(f);
  FT_Done_Face(face);
}

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--unfitted") == 0) {
    fitting = false;
    ++argv;
    --argc;
  }
  if (argc != 4) die("usage: fontgen [--unfitted] <liberation2 font dir> <5x8 pcf font> <output dir>");
  if (FT_Init_FreeType(&library)) die("FreeType did not start");
  const std::string fontdir = argv[1], bytefont = argv[2], outdir = argv[3];
  const FaceSpec faces[] = {
      {"FONT_", "FONT_CHARS", "facedata_default", "LiberationSans-Regular.ttf", 12, 12, 10, 9,
       "()[]_gjpqy{|}", 13, kFace0Widths, 2, 12, 3, 7},
      {"FONT_ARIAL_10_REGULAR_", "FONT_ARIAL_10_REGULAR_CHARS", "facedata_arial10", "LiberationSans-Regular.ttf",
       10, 12, 10, 7, "", 12, nullptr, 2, 10, 3, 6},
      {"FONT_ARIAL_12_BOLD_", "FONT_ARIAL_12_BOLD_CHARS", "facedata_arial12bold", "LiberationSans-Bold.ttf", 12,
       14, 11, 9, "", 14, nullptr, 3, 12, 3, 7},
      {"FONT_LIBERATION_SANS_18_BOLD_", "FONT_LIBERATION_SANS_18_BOLD_CHARS", "facedata_sans18bold",
       "LiberationSans-Bold.ttf", 18, 21, 17, 12, "", 21, nullptr, 4, 18, 5, 10},
      {"FONT_LIBERATION_SERIF_18_REGULAR_", "FONT_LIBERATION_SERIF_18_REGULAR_CHARS", "facedata_serif18",
       "LiberationSerif-Regular.ttf", 18, 20, 17, 12, "()gjpqy|", 21, nullptr, 3, 17, 5, 9},
  };
  for (const FaceSpec& s : faces) writeface(s, fontdir, outdir);
  writelatin1(fontdir, outdir);
  writebytefont(bytefont, outdir);
  FT_Done_FreeType(library);
  return 0;
}
