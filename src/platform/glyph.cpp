// Glyph lookup: turns a font id and a code point into the glyph to draw, its
// pen advance and its bearings, over the font pack slots, the built-in faces,
// the custom face and Unicode table and the shared Latin-1 table. The lookup
// runs several times per glyph on every draw and measurement, so it never
// allocates: ASCII is one table index, everything else a binary search.
#include "platform/facedata.h"
#include "platform/text.h"

// Finds a bitmap by trying the requested font's own pack first and then a fixed chain of
// fallbacks, so one line of text can mix glyphs from several sources. The search hands back only a
// bitmap pointer; the advance and bearing steps compare that pointer with the packs' entries to
// learn where it came from, so they need the same font and code point as the search. The face
// tables start null and yield nothing until FONT_INIT_POINTERS has filled them. Loading, clearing
// or replacing fonts raises one shared generation count.
const FONTCHARDATA* FONT_CHARS[95];
const FONTCHARDATA* FONT_ARIAL_10_REGULAR_CHARS[95];
const FONTCHARDATA* FONT_ARIAL_12_BOLD_CHARS[95];
const FONTCHARDATA* FONT_LIBERATION_SANS_18_BOLD_CHARS[95];
const FONTCHARDATA* FONT_LIBERATION_SERIF_18_REGULAR_CHARS[95];
const FONTCHARDATA* FONT_LATIN1_UNICODE_GLYPHS[95];

const FONTCHARDATA* const* BACKEND_CUSTOMFONTGLYPHS = nullptr;
const int64_t* BACKEND_UNICODECODEPOINTS = nullptr;
const FONTCHARDATA* const* BACKEND_UNICODEGLYPHS = nullptr;
int64_t BACKEND_UNICODEGLYPHCOUNT = 0;
// Zeroed slots mean "no pack": GLYPHCOUNT 0 is what BACKEND_HASFONTPACK tests. The font pack
// loader fills them and owns their memory, so entries and bitmaps found here die when their slot
// is reloaded or cleared.
FONTPACKSLOT BACKEND_FONTPACKS[BACKEND_FONTSLOTCOUNT];
int64_t BACKEND_FONTGENERATION = 0;

static constexpr int64_t MAXCODEPOINT = 0x10FFFF;
static constexpr int64_t MISSINGGLYPH = '?';
// Baseline of the Latin-1 glyphs below the top of their cell (face 1's).
static constexpr int64_t LATIN1BASELINE = 10;

static bool isSurrogate(int64_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

// The tables change the glyphs drawn, so they count as a change of fonts.
static void copyTable(const FONTCHARDATA** to, const FONTCHARDATA* const* from) {
  // Raised once per table, so one FONT_INIT_POINTERS call adds 6. Only a difference between two
  // readings means something, not its size.
  ++BACKEND_FONTGENERATION;
  for (int i = 0; i < 95; ++i) to[i] = from[i];
}

void FONT_LATIN1_INIT_UNICODE_POINTERS() { copyTable(FONT_LATIN1_UNICODE_GLYPHS, FONT_LATIN1_SOURCE); }
void FONT_ARIAL_10_REGULAR_INIT_POINTERS() { copyTable(FONT_ARIAL_10_REGULAR_CHARS, FONT_ARIAL_10_REGULAR_CHARSSOURCE); }
void FONT_ARIAL_12_BOLD_INIT_POINTERS() { copyTable(FONT_ARIAL_12_BOLD_CHARS, FONT_ARIAL_12_BOLD_CHARSSOURCE); }
void FONT_LIBERATION_SANS_18_BOLD_INIT_POINTERS() {
  copyTable(FONT_LIBERATION_SANS_18_BOLD_CHARS, FONT_LIBERATION_SANS_18_BOLD_CHARSSOURCE);
}
void FONT_LIBERATION_SERIF_18_REGULAR_INIT_POINTERS() {
  copyTable(FONT_LIBERATION_SERIF_18_REGULAR_CHARS, FONT_LIBERATION_SERIF_18_REGULAR_CHARSSOURCE);
}

void FONT_INIT_POINTERS() {
  FONT_LATIN1_INIT_UNICODE_POINTERS();
  copyTable(FONT_CHARS, FONT_CHARSSOURCE);
  FONT_ARIAL_10_REGULAR_INIT_POINTERS();
  FONT_ARIAL_12_BOLD_INIT_POINTERS();
  FONT_LIBERATION_SANS_18_BOLD_INIT_POINTERS();
  FONT_LIBERATION_SERIF_18_REGULAR_INIT_POINTERS();
}

// A binary search over 95 entries, which holds only while the code point table ascends and stays
// parallel to the glyph table.
const FONTCHARDATA* FONT_LATIN1_GLYPH(int64_t cp) {
  if (cp < 0) return nullptr;
  int64_t low = 0, high = 94;
  while (low <= high) {
    const int64_t mid = low + (high - low) / 2;
    if (FONT_LATIN1_UNICODE_CODEPOINTS[mid] == cp) return FONT_LATIN1_UNICODE_GLYPHS[mid];
    if (FONT_LATIN1_UNICODE_CODEPOINTS[mid] < cp) low = mid + 1;
    else high = mid - 1;
  }
  return nullptr;
}

// The range test must come before the slot is indexed. The custom font's id is refused because its
// glyphs come from BACKEND_CUSTOMFONTGLYPHS and never from a pack.
bool BACKEND_HASFONTPACK(int64_t font) {
  return font >= 0 && font < BACKEND_FONTSLOTCOUNT && font != BACKEND_CUSTOMFONT &&
         BACKEND_FONTPACKS[font].GLYPHCOUNT > 0;
}

const FONTPACKGLYPH* BACKEND_FONTPACKFIND(int64_t font, int64_t cp) {
  if (!BACKEND_HASFONTPACK(font) || cp < 0) return nullptr;
  const FONTPACKSLOT& slot = BACKEND_FONTPACKS[font];
  // Printable ASCII skips the search: 'A' (65) reads entry 33. A null entry means the pack lacks
  // the character, and the answer is final for this pack.
  if (cp >= 32 && cp <= 126) return slot.ASCIIGLYPHS[cp - 32];
  // Relies on the strictly ascending code points that the loader insists on.
  int64_t low = 0, high = slot.GLYPHCOUNT - 1;
  while (low <= high) {
    const int64_t mid = low + (high - low) / 2;
    if (slot.GLYPHS[mid].CODEPOINT == cp) return &slot.GLYPHS[mid];
    if (slot.GLYPHS[mid].CODEPOINT < cp) low = mid + 1;
    else high = mid - 1;
  }
  return nullptr;
}

// A combining mark that some pack draws with an advance may be held by slot 0
// as a zero-advance mark; that form is preferred so marks stack on letters.
const FONTPACKGLYPH* BACKEND_FONTPACKPREFERZEROADVANCE(int64_t cp, const FONTPACKGLYPH* entry) {
  // ASCII is left as it is, and an entry that already has no advance needs no replacement.
  if (!entry || cp <= 127 || entry->ADVANCE < 1) return entry;
  const FONTPACKGLYPH* zero = BACKEND_FONTPACKFIND(0, cp);
  return (zero && zero->ADVANCE == 0) ? zero : entry;
}

const FONTPACKGLYPH* BACKEND_FONTPACKTEXTGLYPH(int64_t font, int64_t cp) {
  const FONTPACKGLYPH* entry = BACKEND_FONTPACKFIND(font, cp);
  if (!entry) entry = BACKEND_FONTPACKFIND(BACKEND_SUPPLEMENTFONT, cp);
  return BACKEND_FONTPACKPREFERZEROADVANCE(cp, entry);
}

const FONTCHARDATA* BACKEND_UNICODEGLYPH(int64_t cp) {
  if (const FONTPACKGLYPH* entry = BACKEND_FONTPACKFIND(BACKEND_SUPPLEMENTFONT, cp)) return entry->BITMAP;
  if (BACKEND_UNICODECODEPOINTS && BACKEND_UNICODEGLYPHS && BACKEND_UNICODEGLYPHCOUNT > 0) {
    int64_t low = 0, high = BACKEND_UNICODEGLYPHCOUNT - 1;
    while (low <= high) {
      const int64_t mid = low + (high - low) / 2;
      if (BACKEND_UNICODECODEPOINTS[mid] == cp) return BACKEND_UNICODEGLYPHS[mid];
      if (BACKEND_UNICODECODEPOINTS[mid] < cp) low = mid + 1;
      else high = mid - 1;
    }
  }
  return FONT_LATIN1_GLYPH(cp);
}

// The built-in (or custom) face's glyph for a printable ASCII code point.
static const FONTCHARDATA* asciiGlyph(int64_t font, int64_t cp) {
  // Callers must pass 32 to 126, which gives 0 to 94; nothing here checks it.
  const int64_t i = cp - 32;
  switch (font) {
    case BACKEND_ARIAL10FONT: return FONT_ARIAL_10_REGULAR_CHARS[i];
    case BACKEND_ARIAL12BOLDFONT: return FONT_ARIAL_12_BOLD_CHARS[i];
    case BACKEND_SANS18BOLDFONT: return FONT_LIBERATION_SANS_18_BOLD_CHARS[i];
    case BACKEND_SERIF18FONT: return FONT_LIBERATION_SERIF_18_REGULAR_CHARS[i];
    case BACKEND_CUSTOMFONT: return BACKEND_CUSTOMFONTGLYPHS ? BACKEND_CUSTOMFONTGLYPHS[i] : nullptr;
    // Pack slots without a face of their own land here, so an empty slot, or a pack lacking this
    // character, still draws ASCII with the default face.
    default: return FONT_CHARS[i];
  }
}

const FONTCHARDATA* BACKEND_FONTGLYPH(int64_t font, int64_t cp) {
  if (const FONTPACKGLYPH* own = BACKEND_FONTPACKFIND(font, cp))
    return BACKEND_FONTPACKPREFERZEROADVANCE(cp, own)->BITMAP;
  // ASCII ends here even when the face has no glyph: it never borrows from the supplement or slot
  // 0, and never turns into '?'.
  if (cp >= 32 && cp <= 126) return asciiGlyph(font, cp);
  if (cp < 32 || cp == 127) return nullptr;
  // The font's own pack has already failed above, so this in effect asks the supplement, with slot
  // 0's zero-advance form preferred.
  if (const FONTPACKGLYPH* entry = BACKEND_FONTPACKTEXTGLYPH(font, cp)) return entry->BITMAP;
  if (const FONTCHARDATA* glyph = BACKEND_UNICODEGLYPH(cp)) return glyph;
  if (const FONTPACKGLYPH* last = BACKEND_FONTPACKFIND(0, cp)) return last->BITMAP;
  // Entry 31 of the default face (63 - 32), whatever font was asked for. It is null while the
  // tables are unfilled.
  return FONT_CHARS[MISSINGGLYPH - 32];
}

int64_t BACKEND_FONTGLYPHADVANCE(int64_t font, int64_t cp, const FONTCHARDATA* glyph) {
  if (!glyph) return 0;
  const FONTPACKGLYPH* own = BACKEND_FONTPACKFIND(font, cp);
  // The pointer test matters when a mark was swapped for slot 0's form: the own entry then has
  // another bitmap, and the search goes on to slot 0 and its advance of 0.
  if (own && own->BITMAP == glyph) return own->ADVANCE;
  if (cp <= 127) return glyph->WIDTH;
  const FONTPACKGLYPH* supplement = BACKEND_FONTPACKFIND(BACKEND_SUPPLEMENTFONT, cp);
  if (supplement && supplement->BITMAP == glyph) return supplement->ADVANCE;
  const FONTPACKGLYPH* last = BACKEND_FONTPACKFIND(0, cp);
  if (last && last->BITMAP == glyph) return last->ADVANCE;
  // Unicode table, Latin-1 and '?' glyphs carry no advance, so the bitmap's width serves as one.
  return glyph->WIDTH;
}

void BACKEND_FONTGLYPHBEARING(int64_t font, int64_t cp, const FONTCHARDATA* glyph, int64_t* bx, int64_t* by) {
  *bx = 0;
  *by = 0;
  const FONTPACKGLYPH* own = BACKEND_FONTPACKFIND(font, cp);
  // A glyph from the font's own pack already sits on that font's baseline, so its bearings pass
  // through unchanged.
  if (own && own->BITMAP == glyph) {
    *bx = own->BEARINGX;
    *by = own->BEARINGY;
    return;
  }
  if (cp < 128) return;
  const FONTPACKGLYPH* entry = BACKEND_FONTPACKFIND(BACKEND_SUPPLEMENTFONT, cp);
  // The slot number has to follow the pack the entry came from, because that pack's ascent is
  // subtracted below.
  int64_t slot = 7;
  if (!entry || entry->BITMAP != glyph) {
    entry = BACKEND_FONTPACKFIND(0, cp);
    slot = 0;
    if (entry && entry->BITMAP != glyph) entry = nullptr;
  }
  // With a font ascent of 10, a pack ascent of 14 and a bearing of 3, the glyph gets 10 + 3 - 14 =
  // -1, one row higher. A Latin-1 or '?' glyph beside a font of ascent 12 gets 12 - 10 = 2. When
  // the ascent is unknown (-1), a pack's bearing stays as stored and other glyphs keep 0.
  const int64_t ascent = BACKEND_FONTASCENT(font);
  if (entry) {
    *bx = entry->BEARINGX;
    *by = entry->BEARINGY;
    // Puts the supplement's baseline on the font's own baseline.
    if (ascent >= 0) *by = ascent + *by - BACKEND_FONTPACKS[slot].ASCENT;
  } else if (ascent >= 0) {
    *by = ascent - LATIN1BASELINE;
  }
}

// -1 stands for "not known" and cannot be 0, since the loader accepts a pack whose ascent is 0.
int64_t BACKEND_FONTASCENT(int64_t font) {
  if (BACKEND_HASFONTPACK(font)) return BACKEND_FONTPACKS[font].ASCENT;
  if (font == BACKEND_DEFAULTFONT || font == BACKEND_ARIAL10FONT) return 10;
  if (font == BACKEND_ARIAL12BOLDFONT) return 12;
  return -1;
}

int64_t BACKEND_GETFONTASCENT(int64_t font) {
  const int64_t ascent = BACKEND_FONTASCENT(font);
  // An unknown ascent becomes the full text height, which puts the baseline at the bottom of the
  // cell.
  return ascent < 0 ? BACKEND_GETTEXTHEIGHTFONT(font) : ascent;
}

int64_t BACKEND_GETTEXTHEIGHTFONT(int64_t font) {
  if (BACKEND_HASFONTPACK(font)) return BACKEND_FONTPACKS[font].LINEHEIGHT;
  const FONTCHARDATA* m = BACKEND_FONTGLYPH(font, 'M');
  // Without a pack the height of 'M' stands for the line; 14 covers a face with no 'M', such as an
  // unset custom font.
  return m ? m->HEIGHT : 14;
}

// The nominal sizes of the ids that differ from 10 while no pack is loaded
// for them: the bold built-in face and the pack slots 6 and 8.
struct UNPACKEDPOINTSIZE {
  int64_t FONT;
  int64_t POINTSIZE;
};
static constexpr UNPACKEDPOINTSIZE UNPACKEDPOINTSIZES[] = {{BACKEND_ARIAL12BOLDFONT, 12}, {8, 12}, {6, 11}};

int64_t BACKEND_GETFONTPOINTSIZE(int64_t font) {
  if (BACKEND_HASFONTPACK(font)) return BACKEND_FONTPACKS[font].POINTSIZE;
  for (const UNPACKEDPOINTSIZE& row : UNPACKEDPOINTSIZES)
    if (row.FONT == font) return row.POINTSIZE;
  return 10;
}

bool BACKEND_ISFONTAVAILABLE(int64_t font) {
  if (font >= 0 && font <= 4) return true;
  if (font == BACKEND_CUSTOMFONT) return BACKEND_CUSTOMFONTGLYPHS != nullptr;
  return font >= 6 && font < BACKEND_FONTSLOTCOUNT && BACKEND_HASFONTPACK(font);
}

const FONTCHARDATA* BACKEND_GETFONTGLYPH(int64_t font, int64_t cp, int64_t* advance, int64_t* bx, int64_t* by) {
  *advance = 0;
  *bx = 0;
  *by = 0;
  // Checked before the lookup because BACKEND_FONTGLYPH would answer '?' for a surrogate or a
  // value past the last code point. The outputs are already 0 by then.
  if (font < 0 || font >= BACKEND_FONTSLOTCOUNT || cp < 0 || cp > MAXCODEPOINT || isSurrogate(cp)) return nullptr;
  const FONTCHARDATA* glyph = BACKEND_FONTGLYPH(font, cp);
  if (!glyph) return nullptr;
  *advance = BACKEND_FONTGLYPHADVANCE(font, cp, glyph);
  BACKEND_FONTGLYPHBEARING(font, cp, glyph, bx, by);
  return glyph;
}

// Follows the fallback chain of BACKEND_FONTGLYPH without its last step, so a code point that
// would be drawn as '?' reports false.
bool BACKEND_HASFONTGLYPH(int64_t font, int64_t cp) {
  if (font < 0 || font >= BACKEND_FONTSLOTCOUNT || cp < 32 || cp > MAXCODEPOINT || isSurrogate(cp) || cp == 127)
    return false;
  if (BACKEND_FONTPACKFIND(font, cp)) return true;
  if (cp <= 127) return asciiGlyph(font, cp) != nullptr;
  if (BACKEND_FONTPACKTEXTGLYPH(font, cp) || BACKEND_UNICODEGLYPH(cp)) return true;
  return BACKEND_FONTPACKFIND(0, cp) != nullptr;
}

const FONTCHARDATA* const* BACKEND_SETCUSTOMFONT(const FONTCHARDATA* const* table) {
  ++BACKEND_FONTGENERATION;
  // Only the pointer is kept: the table must hold 95 entries and outlive its use. Null takes the
  // custom font away.
  BACKEND_CUSTOMFONTGLYPHS = table;
  return table;
}

bool BACKEND_SETUNICODEGLYPHS(const int64_t* cps, const FONTCHARDATA* const* glyphs, int64_t count) {
  ++BACKEND_FONTGENERATION;
  if (count <= 0) {
    BACKEND_UNICODECODEPOINTS = nullptr;
    BACKEND_UNICODEGLYPHS = nullptr;
    BACKEND_UNICODEGLYPHCOUNT = 0;
    return true;
  }
  // A refusal from here on leaves the earlier table in force, though the generation has already
  // risen.
  if (!cps || !glyphs) return false;
  for (int64_t i = 0; i < count; ++i) {
    if (cps[i] > MAXCODEPOINT || isSurrogate(cps[i]) || !glyphs[i]) return false;
    // Strict ascent is what the binary search needs: 160, 161 passes, while 161, 161 is refused as
    // a duplicate.
    if (i >= 1 && cps[i - 1] >= cps[i]) return false;
  }
  // The arrays are not copied, so the caller must keep them alive and unchanged until another
  // table is set.
  BACKEND_UNICODECODEPOINTS = cps;
  BACKEND_UNICODEGLYPHS = glyphs;
  BACKEND_UNICODEGLYPHCOUNT = count;
  return true;
}

int64_t BACKEND_GETFONTGENERATION() { return BACKEND_FONTGENERATION; }
