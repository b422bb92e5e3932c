// The HTML viewer's tables. A layout table (role presentation or none, a
// nested table at its own level, or a border of 0 or empty, with no th and
// no caption) only arranges content and is flowed as blocks by the parse
// driver. A data table is drawn as a grid of at most 32 columns: its start
// reads the source ahead to its end tag to measure every cell (its text on
// one line and its widest unbreakable word, each piece in the face its
// element draws it in), in one call or spread over several, and share the
// table's width among the columns; each cell's content then flows inside its column
// rectangle with 4 pixels of padding, and each row is as tall as its
// tallest cell. Only one data table is a grid at a time. In the plain text a
// row is one line, its cells separated by tabs. Positions are 1-based.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/viewers/htmllayout.h"

constexpr int64_t HTMLVIEW_MAXCELLTEXT = 1024;

[[nodiscard]] bool HTMLVIEW_ISLAYOUTTABLE(std::string_view source, int64_t position, std::string_view attributes);
void HTMLVIEW_BEGINTABLE(HTMLVIEWLAYOUTSTATE& s, std::string_view source, int64_t position);
// The same start spread over calls, so that a large table's look-ahead
// need not hold one step: the open sets the table up and begins the
// look-ahead at the position; each measure reads on, a tag at least, until
// `seconds` (when above 0) have passed since the clock reading `start`, and
// answers true once the columns are allocated (at once when no look-ahead
// runs). Nothing else may change the layout state in between.
void HTMLVIEW_OPENTABLE(HTMLVIEWLAYOUTSTATE& s, int64_t position);
[[nodiscard]] bool HTMLVIEW_MEASURETABLE(HTMLVIEWLAYOUTSTATE& s, std::string_view source, double start,
                                         double seconds);
void HTMLVIEW_ENDTABLE(HTMLVIEWLAYOUTSTATE& s);
void HTMLVIEW_BEGINTABLEROW(HTMLVIEWLAYOUTSTATE& s);
void HTMLVIEW_ENDTABLEROW(HTMLVIEWLAYOUTSTATE& s);
void HTMLVIEW_BEGINTABLECELL(HTMLVIEWLAYOUTSTATE& s, std::string_view tag, std::string_view attributes);
void HTMLVIEW_ENDTABLECELL(HTMLVIEWLAYOUTSTATE& s);
// A caption is a row of its own across the whole table, its text centred
// and boxed by nothing; its end tag ends that row.
void HTMLVIEW_BEGINTABLECAPTION(HTMLVIEWLAYOUTSTATE& s, std::string_view attributes);
// The look-ahead from after the table's start tag: measures the cells and
// allocates the columns.
void HTMLVIEW_INSPECTTABLE(HTMLVIEWLAYOUTSTATE& s, std::string_view source, int64_t position);
// Raises the spanned columns' preferred and minimum widths to fit the
// cell's text, all of it in the regular face (the bold one for a header).
void HTMLVIEW_TABLEMEASURECELL(std::string_view text, bool header, int64_t column, int64_t span,
                               int64_t preferred[HTMLVIEW_MAXCOLUMNS], int64_t minimum[HTMLVIEW_MAXCOLUMNS]);
// The colspan attribute, 1..32.
int64_t HTMLVIEW_TABLESPAN(std::string_view attributes);
// COLUMNCOUNT and COLUMNWIDTHS for the table's width.
void HTMLVIEW_TABLEALLOCATECOLUMNS(HTMLVIEWLAYOUTSTATE& s, int64_t count, int64_t preferred[HTMLVIEW_MAXCOLUMNS],
                                   int64_t minimum[HTMLVIEW_MAXCOLUMNS]);
