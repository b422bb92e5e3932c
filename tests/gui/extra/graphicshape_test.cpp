// The graphic shape's records and creation: default options, the load
// clamps, box normalisation, gradient stops, path points, text limits, the
// caller spans, creation out of memory and the refusal of other kinds.
#include <cstring>

#include "gui/widgets/label.h"
#include "gui/extra/creationfixture.h"
#include "gui/extra/graphicshapefixture.h"

namespace {

using GraphicShapeRecordTest = GraphicShapeFixture;

// A rectangle created with the default options is checked twice, first in its stored record and
// then in the back-end calls its rendering makes, so a default that is stored but not used when
// drawing also shows up.
TEST_F(GraphicShapeRecordTest, DefaultRectangleDrawsABlackOutlineAndTopLeftText) {
  WIDGET_STRUCT_* w = SHAPE(GRAPHICSHAPEKIND_RECTANGLE, 10, 20, 100, 40, "Hi");
  const GRAPHICSHAPEDATA* d = D(w);
  EXPECT_EQ(d->LINEWIDTH, 1);
  EXPECT_EQ(d->FILLED, 0);
  EXPECT_EQ(d->FILLCOLOR, 0xFFFFFFFFu);
  EXPECT_EQ(d->OBJECTALPHA, 255);
  EXPECT_EQ(d->FONT, 1);
  EXPECT_EQ(d->SELECTEDINDEX, -1);
  const auto log = RENDERLOG(w);
  const auto rects = DRAWLOGCALLS(log, "BACKEND_RECTEX");
  ASSERT_EQ(rects.size(), 1u) << "no fill while FILLED is clear";
  // The arguments are x, y, width, height, colour, filled flag, line width and alpha. The zero
  // after the colour marks this call as the outline.
  EXPECT_EQ(rects[0].ARGS, (std::vector<int64_t>{10, 20, 100, 40, 0xFF000000, 0, 1, 255}));
  const auto prints = DRAWLOGPRINTS(log, "Hi");
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].CALL, "BACKEND_PRINTALIGNEDALPHA");
  // The text box is the shape's box drawn in by 3 pixels on every side: 10 + 3 = 13, 20 + 3 = 23,
  // 100 - 6 = 94 and 40 - 6 = 34. After the colour come font 1, the two start alignments and the
  // alpha.
  EXPECT_EQ(prints[0].ARGS, (std::vector<int64_t>{13, 23, 94, 34, 0xFF000000, 1, 0, 0, 255}));
  GRAPHICSHAPEOPTIONS o = OPTIONS(GRAPHICSHAPEKIND_ROUNDRECT);
  EXPECT_EQ(o.CORNERRADIUS, 8);
  EXPECT_EQ(o.FILLENDCOLOR, o.FILLCOLOR);
  EXPECT_EQ(o.TEXTCOLOR, o.LINECOLOR);
}

// The default options set every style field, whatever the record held
// before: a caller that then appends gradient stops starts from none.
TEST_F(GraphicShapeRecordTest, DefaultOptionsSetEveryStyleField) {
  GRAPHICSHAPEOPTIONS o;
  // Every byte is filled with a non-zero pattern first, so a field the defaults forgot keeps a
  // value that matches none of those expected below. A zeroed record would hide a missing zero.
  std::memset(&o, 0x5A, sizeof o);
  GRAPHICSHAPE_DEFAULTOPTIONS(o, GRAPHICSHAPEKIND_ELLIPSE);
  // Flags, colours and counts are all widened to int64_t so that one table can hold them. The
  // unsigned colours stay positive, which lets 0xFF000000 compare equal on both sides.
  struct Case { const char* field; int64_t value, expected; };
  const Case cases[] = {
      {"KIND", o.KIND, GRAPHICSHAPEKIND_ELLIPSE},
      {"LINECOLOR", o.LINECOLOR, 0xFF000000},
      {"FILLCOLOR", o.FILLCOLOR, 0xFFFFFFFF},
      {"FILLENDCOLOR", o.FILLENDCOLOR, 0xFFFFFFFF},
      {"TEXTCOLOR", o.TEXTCOLOR, 0xFF000000},
      {"FILLED", o.FILLED, 0},
      {"FILLMODE", o.FILLMODE, GRAPHICSHAPEFILL_SOLID},
      {"LINEWIDTH", o.LINEWIDTH, 1},
      {"OBJECTALPHA", o.OBJECTALPHA, 255},
      {"STROKEALPHA", o.STROKEALPHA, 255},
      {"FILLALPHA", o.FILLALPHA, 255},
      {"FONT", o.FONT, BACKEND_ARIAL10FONT},
      {"HALIGN", o.HALIGN, TEXTALIGNSTART},
      {"VALIGN", o.VALIGN, TEXTALIGNSTART},
      {"FITTEXT", o.FITTEXT, 0},
      {"CORNERRADIUS", o.CORNERRADIUS, 8},
      {"CLIPTOBOUNDS", o.CLIPTOBOUNDS, 0},
      {"GRADIENTSTOPCOUNT", o.GRADIENTSTOPCOUNT, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(c.value, c.expected);
  }
}

TEST_F(GraphicShapeRecordTest, BoxesAreNormalisedByKind) {
  struct Case { const char* what; int64_t kind, width, height, wantwidth, wantheight; };
  // Line kinds keep their sign because width and height are the offset from start to end, not a
  // size. Only a line with both at zero is changed, to 0 x 1, while 0 x -9 stays as given. Closed
  // shapes have each side raised to at least 1.
  const Case cases[] = {
      {"a rectangle gets at least 1 x 1", GRAPHICSHAPEKIND_RECTANGLE, 0, -5, 1, 1},
      {"a line keeps a negative height", GRAPHICSHAPEKIND_LINE, 40, -20, 40, -20},
      {"a line of no length is one high", GRAPHICSHAPEKIND_LINE, 0, 0, 0, 1},
      {"a polyline keeps a negative width", GRAPHICSHAPEKIND_POLYLINE, -7, 3, -7, 3},
      {"the other line kind too", GRAPHICSHAPEKIND_STRAIGHTLINE, 0, -9, 0, -9},
      {"an ellipse gets at least 1 x 1", GRAPHICSHAPEKIND_ELLIPSE, -3, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WIDGET_STRUCT_* w = GRAPHICSHAPE_CREATEWITHOPTIONS("s", 5, 6, c.width, c.height, OPTIONS(c.kind), "");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->WIDTH, c.wantwidth);
    EXPECT_EQ(w->HEIGHT, c.wantheight);
    GUI_ADDWIDGET(w);
  }
  // The rising line runs from the top-left corner to (x + 40, y - 20).
  WIDGET_STRUCT_* rising = SHAPE(GRAPHICSHAPEKIND_LINE, 100, 100, 40, -20);
  // The end point is start plus signed size, 100 + 40 = 140 and 100 - 20 = 80, so the negative
  // height has to reach the back end unchanged.
  EXPECT_TRUE(HAS(RENDERLOG(rising), "BACKEND_LINEEX", {100, 100, 140, 80, 0xFF000000, 1, 255}));
}

TEST_F(GraphicShapeRecordTest, LoadClampsEveryStyleField) {
  GRAPHICSHAPEOPTIONS o = OPTIONS(GRAPHICSHAPEKIND_RECTANGLE);
  o.FILLMODE = 7;
  o.LINEWIDTH = -4;
  o.OBJECTALPHA = 300;
  o.STROKEALPHA = -1;
  o.FILLALPHA = 400;
  o.CORNERRADIUS = -2;
  // The count is larger than the stop arrays, while the loop below fills only the elements that
  // exist. Loading must cut the count before it walks the stops.
  o.GRADIENTSTOPCOUNT = 12;
  for (int64_t i = 0; i < GRAPHICSHAPE_MAXSTOPS; ++i) {
    // The positions fall from 20000 in steps of 3000, so they arrive in reverse order and the
    // first four (20000, 17000, 14000, 11000) lie above the limit of 10000. Loading has to both
    // clamp and sort them.
    o.GRADIENTSTOPPOSITION[i] = 20000 - i * 3000;
    o.GRADIENTSTOPCOLOR[i] = static_cast<uint32_t>(i);
  }
  WIDGET_STRUCT_* w = SHAPE(GRAPHICSHAPEKIND_RECTANGLE, 0, 0, 10, 10);
  // Text and path point are set before the options are loaded, because the test also shows that
  // loading replaces the style and leaves these alone.
  GRAPHICSHAPE_SETTEXT(w, "kept");
  GRAPHICSHAPE_SETPATHPOINT(w, 2, 3, 4);
  GRAPHICSHAPE_SETRENDEROPTIONS(w, o);
  const GRAPHICSHAPEDATA* d = D(w);
  EXPECT_EQ(d->FILLMODE, 0);
  EXPECT_EQ(d->LINEWIDTH, 0);
  EXPECT_EQ(d->OBJECTALPHA, 255);
  EXPECT_EQ(d->STROKEALPHA, 0);
  EXPECT_EQ(d->FILLALPHA, 255);
  EXPECT_EQ(d->CORNERRADIUS, 0);
  EXPECT_EQ(d->GRADIENTSTOPCOUNT, 8);
  // Equal neighbours are allowed, since several positions clamp to the same 10000.
  for (int64_t i = 1; i < 8; ++i) EXPECT_LE(d->GRADIENTSTOPPOSITION[i - 1], d->GRADIENTSTOPPOSITION[i]) << i;
  EXPECT_EQ(d->GRADIENTSTOPPOSITION[7], 10000);
  EXPECT_EQ(GRAPHICSHAPE_GETTEXT(w), "kept") << "the text, path and state stay";
  EXPECT_EQ(d->PATHPOINTCOUNT, 2);
}

TEST_F(GraphicShapeRecordTest, SettersClampAsTheyStore) {
  // Each row pairs a setter with a pointer to the field it should change, so a setter that writes
  // to the wrong field fails here too.
  struct Case { const char* what; void (*set)(WIDGET_STRUCT_*, int64_t); int64_t given, want; int64_t GRAPHICSHAPEDATA::*field; };
  const Case cases[] = {
      {"fill alpha above 255", GRAPHICSHAPE_SETFILLALPHA, 400, 255, &GRAPHICSHAPEDATA::FILLALPHA},
      {"fill alpha below 0", GRAPHICSHAPE_SETFILLALPHA, -3, 0, &GRAPHICSHAPEDATA::FILLALPHA},
      {"object alpha", GRAPHICSHAPE_SETOBJECTALPHA, 256, 255, &GRAPHICSHAPEDATA::OBJECTALPHA},
      {"stroke alpha", GRAPHICSHAPE_SETSTROKEALPHA, -9, 0, &GRAPHICSHAPEDATA::STROKEALPHA},
      {"outline alpha is the stroke alpha", GRAPHICSHAPE_SETOUTLINEALPHA, 77, 77, &GRAPHICSHAPEDATA::STROKEALPHA},
      {"negative radius", GRAPHICSHAPE_SETCORNERRADIUS, -5, 0, &GRAPHICSHAPEDATA::CORNERRADIUS},
      {"radius kept", GRAPHICSHAPE_SETCORNERRADIUS, 12, 12, &GRAPHICSHAPEDATA::CORNERRADIUS},
      {"clip flag as passed", GRAPHICSHAPE_SETCLIPTOBOUNDS, 5, 5, &GRAPHICSHAPEDATA::CLIPTOBOUNDS},
  };
  WIDGET_STRUCT_* w = SHAPE(GRAPHICSHAPEKIND_RECTANGLE, 0, 0, 10, 10);
  // All rows run on the same widget in table order. The outline alpha row finds the stroke alpha
  // at 0 from the row before it, so reading 77 there proves that both setters share one field.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set(w, c.given);
    EXPECT_EQ(D(w)->*c.field, c.want);
  }
  // Mode 9 is out of range and falls back to 0, yet the end colour passed with it is still stored.
  GRAPHICSHAPE_SETFILLGRADIENT(w, 9, 0xFF0000FFu);
  EXPECT_EQ(D(w)->FILLMODE, 0);
  EXPECT_EQ(D(w)->FILLENDCOLOR, 0xFF0000FFu);
  EXPECT_EQ(D(w)->FILLED, 0) << "a gradient does not switch the fill on";
}

TEST_F(GraphicShapeRecordTest, GradientStopsAreSortedAndReadFromSpans) {
  WIDGET_STRUCT_* w = SHAPE(GRAPHICSHAPEKIND_RECTANGLE, 0, 0, 10, 10);
  // Exactly as many elements as the count: ASan sees any read past them.
  const int64_t positions[3] = {9000, 500, 12000};
  const uint32_t colours[3] = {0xFF111111u, 0xFF222222u, 0xFF333333u};
  // Each array is followed by its own length, apart from the requested count. Sorting must move a
  // colour along with its position: 500 comes first and brings 0xFF222222, and 12000 is clamped to
  // 10000 and stays last.
  GRAPHICSHAPE_SETFILLGRADIENTSTOPS(w, 3, positions, 3, colours, 3);
  const GRAPHICSHAPEDATA* d = D(w);
  EXPECT_EQ(d->GRADIENTSTOPCOUNT, 3);
  EXPECT_EQ(d->GRADIENTSTOPPOSITION[0], 500);
  EXPECT_EQ(d->GRADIENTSTOPPOSITION[1], 9000);
  EXPECT_EQ(d->GRADIENTSTOPPOSITION[2], 10000);
  EXPECT_EQ(d->GRADIENTSTOPCOLOR[0], 0xFF222222u);
  EXPECT_EQ(d->GRADIENTSTOPCOLOR[1], 0xFF111111u);
  EXPECT_EQ(d->GRADIENTSTOPCOLOR[2], 0xFF333333u);
  EXPECT_EQ(d->GRADIENTSTOPPOSITION[3], 0) << "the other stops are zero";
  // A count above the spans is clamped to them, and to 8.
  const int64_t two[2] = {100, 50};
  const uint32_t twocolours[2] = {1, 2};
  GRAPHICSHAPE_SETFILLGRADIENTSTOPS(w, 9, two, 2, twocolours, 2);
  EXPECT_EQ(d->GRADIENTSTOPCOUNT, 2);
  EXPECT_EQ(d->GRADIENTSTOPPOSITION[0], 50);
  // The shorter array decides: two positions but one colour leave a single stop.
  GRAPHICSHAPE_SETFILLGRADIENTSTOPS(w, 2, two, 2, twocolours, 1);
  EXPECT_EQ(d->GRADIENTSTOPCOUNT, 1);
}

TEST_F(GraphicShapeRecordTest, PathPointsAndTextLimits) {
  WIDGET_STRUCT_* w = SHAPE(GRAPHICSHAPEKIND_POLYLINE, 0, 0, 10, 10);
  // Point numbers start at 1, so point 5 lands in index 4 and raises the count to 5. The four
  // points skipped on the way read as zero.
  GRAPHICSHAPE_SETPATHPOINT(w, 5, 7, 8);
  const GRAPHICSHAPEDATA* d = D(w);
  EXPECT_EQ(d->PATHPOINTCOUNT, 5);
  for (int64_t i = 0; i < 4; ++i) {
    EXPECT_EQ(d->PATHX[i], 0);
    EXPECT_EQ(d->PATHY[i], 0);
  }
  EXPECT_EQ(d->PATHX[4], 7);
  // Numbers 17 and 0 are out of range and are ignored, leaving the count at 5.
  GRAPHICSHAPE_SETPATHPOINT(w, 17, 1, 1);
  GRAPHICSHAPE_SETPATHPOINT(w, 0, 1, 1);
  EXPECT_EQ(d->PATHPOINTCOUNT, 5);
  GRAPHICSHAPE_SETPATHPOINT(w, 2, 9, 9);
  EXPECT_EQ(d->PATHPOINTCOUNT, 5) << "the count never falls";

  const std::string long300(300, 'x');
  GRAPHICSHAPE_SETTEXT(w, long300);
  // The setter cuts the text to its first 256 bytes, a limit that creation does not apply.
  EXPECT_EQ(GRAPHICSHAPE_GETTEXT(w), std::string(256, 'x'));
  WIDGET_STRUCT_* whole = GRAPHICSHAPE_CREATEWITHOPTIONS("whole", 0, 0, 10, 10, OPTIONS(2), long300);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(GRAPHICSHAPE_GETTEXT(whole), long300) << "creation keeps the whole text";
  GUI_ADDWIDGET(whole);
}

TEST_F(GraphicShapeRecordTest, ArgumentCreatorsFillTheirOptions) {
  WIDGET_STRUCT_* w = ADD(GRAPHICSHAPE_CREATESTYLEDTEXTCOLORFIT("fit", GRAPHICSHAPEKIND_TEXT, 1, 2, 30, 40, 0xFF010101u,
                                                                0xFF020202u, 0xFF030303u, 5, 3, 200, 150, 100, "t", 2,
                                                                1, 2, 7));
  const GRAPHICSHAPEDATA* d = D(w);
  EXPECT_EQ(d->LINECOLOR, 0xFF010101u);
  EXPECT_EQ(d->FILLENDCOLOR, 0xFF020202u);
  EXPECT_EQ(d->TEXTCOLOR, 0xFF030303u);
  // The flags were passed as 5 and 7, and this creator stores any non-zero flag as -1. The clip
  // setter, in contrast, keeps the number it is given.
  EXPECT_EQ(d->FILLED, -1);
  EXPECT_EQ(d->FITTEXT, -1);
  EXPECT_EQ(d->LINEWIDTH, 3);
  EXPECT_EQ(d->STROKEALPHA, 150);
  EXPECT_EQ(d->FONT, 2);
  EXPECT_EQ(d->VALIGN, 2);
  EXPECT_EQ(d->FILLMODE, 0);
  WIDGET_STRUCT_* plain = ADD(GRAPHICSHAPE_CREATE("plain", GRAPHICSHAPEKIND_ELLIPSE, 0, 0, 9, 9, 0xFF0000FFu,
                                                  0xFF00FF00u, 0, "p"));
  // This creator takes no text colour, so the text follows the line colour.
  EXPECT_EQ(D(plain)->TEXTCOLOR, 0xFF0000FFu);
  EXPECT_EQ(D(plain)->FILLALPHA, 255);
  EXPECT_EQ(D(plain)->FONT, 1);
  EXPECT_TRUE(plain->VISIBLE && plain->ENABLED);
  EXPECT_FALSE(plain->FOCUSABLE) << "not focusable until interactive";
  EXPECT_EQ(plain->UPDATE, nullptr);
}

TEST_F(GraphicShapeRecordTest, CreationOutOfMemoryLeavesNothing) {
  int64_t leak = -1;
  // The callback builds a new shape on each call, so every attempt starts from nothing. Adding or
  // merging an allocation in creation changes the expected number of failures.
  const int64_t failures =
      FAILEACHCREATION([] { return GRAPHICSHAPE_CREATEWITHOPTIONS("shape", 0, 0, 20, 20, OPTIONS(2), "text"); }, &leak);
  EXPECT_EQ(leak, -1);
  // The widget record, its name, the shape record and its text: each of the
  // four failing in turn gave none and left nothing behind.
  EXPECT_EQ(failures, 4);
}

TEST_F(GraphicShapeRecordTest, OtherKindsAreNeverTouched) {
  WIDGET_STRUCT_* label = LABEL_CREATE("label", "text", 0, 0, 0xFF000000u, 0);
  ASSERT_NE(label, nullptr);
  GUI_ADDWIDGET(label);
  // The first 64 bytes of the label's own record are saved to compare after the calls, so that
  // record must be at least that long. A setter that skipped the kind check would write shape
  // fields into this different layout.
  std::vector<uint8_t> before(static_cast<const uint8_t*>(label->DATA),
                              static_cast<const uint8_t*>(label->DATA) + 64);
  GRAPHICSHAPE_SETTEXT(label, "changed");
  GRAPHICSHAPE_SETFILLALPHA(label, 3);
  GRAPHICSHAPE_SETPATHPOINT(label, 1, 2, 3);
  GRAPHICSHAPE_SETVALUE(label, 7);
  GRAPHICSHAPE_SETINTERACTIVE(label, -1, nullptr);
  EXPECT_FALSE(GRAPHICSHAPE_ADDITEM(label, "x"));
  GRAPHICSHAPE_CLEARITEMS(label);
  // For a widget of another kind, or none at all, the getters answer with neutral values: empty
  // text, index -1 and value 0.
  EXPECT_EQ(GRAPHICSHAPE_GETTEXT(label), "");
  EXPECT_EQ(GRAPHICSHAPE_GETSELECTEDINDEX(label), -1);
  EXPECT_EQ(GRAPHICSHAPE_GETVALUE(nullptr), 0);
  EXPECT_EQ(label->UPDATE, nullptr) << "a label gets no shape update";
  EXPECT_EQ(std::memcmp(before.data(), label->DATA, before.size()), 0);
  // Recording covers the render call alone, so an empty log means that the label drew nothing
  // through the shape's renderer.
  DRAWRECORD_START();
  GRAPHICSHAPE_RENDER(label);
  DRAWRECORD_STOP();
  EXPECT_TRUE(DRAWRECORD_LOG().empty());
}

TEST_F(GraphicShapeRecordTest, CopyingARecordCopiesItsTexts) {
  WIDGET_STRUCT_* w = SHAPE(GRAPHICSHAPEKIND_LISTBOX, 0, 0, 10, 10, "caption");
  ASSERT_TRUE(GRAPHICSHAPE_ADDITEM(w, "one"));
  GRAPHICSHAPEDATA copy{};
  ASSERT_TRUE(GRAPHICSHAPE_COPYDATA(*D(w), copy));
  // Different byte pointers show that the copy has its own buffers. That is why it is released
  // separately at the end, while the widget goes on holding its text and items.
  EXPECT_NE(copy.TEXT.BYTES, D(w)->TEXT.BYTES);
  EXPECT_EQ(GUITEXT_VIEW(copy.TEXT), "caption");
  EXPECT_EQ(GUITEXT_VIEW(copy.ITEMS[0]), "one");
  EXPECT_EQ(copy.ITEMCOUNT, 1);
  GRAPHICSHAPE_RELEASEDATA(copy);
}

}  // namespace
