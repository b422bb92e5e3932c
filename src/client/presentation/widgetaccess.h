// Widgets by id: the small procedures through which every screen changes the
// captions, texts, label colours, positions and sizes of the widgets it
// created at start-up, every frame if need be, without keeping a pointer to
// any of them; the two placement helpers and the anchoring helper that every
// screen layout is built from; the fit measure by which a screen chooses
// among its design sizes; and the one text cut that every bounded caption
// goes through; and the creation steps every screen builds its widgets with
// at start-up.
//
// Each procedure looks the widget up by id (exact name first, else without
// regard to case) and changes one or two fields: no layout pass, no repaint
// request, no other side effect. An id that names no widget does nothing
// (GETTEXTBOXTEXT answers ""). The caption and text procedures act only on
// the kinds whose record begins with a text (push button, label, text box,
// check box, radio box, sub-window), the colour and the wrap only on labels;
// any other kind is left unchanged, so that a mistyped id can never write a
// text into a list box's or a scroll bar's record. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct WIDGET_STRUCT_;

// Widget creation, one step for every screen: each widget is created at its
// design position and registered with the GUI at once. A widget the GUI
// could not create (no memory for its record) is passed over, and the
// screen shows without it.
void CLIENTADDWIDGET(WIDGET_STRUCT_* w);
// A label in the theme's font, in `colour`.
void CLIENTADDLABEL(std::string_view id, int64_t x, int64_t y, std::string_view text, uint32_t colour);
// A push button with no click procedure: the screen reads its presses.
void CLIENTADDBUTTON(std::string_view id, int64_t x, int64_t y, int64_t width, int64_t height,
                     std::string_view caption);
// A text box holding `text`, with a vertical scroll bar when it needs one.
void CLIENTADDFIELD(std::string_view id, int64_t x, int64_t y, int64_t width, int64_t height,
                    std::string_view text = {});
// A themed frame: a box filled in `colour` (filled non-zero) or an outline
// in the theme's colours (filled 0).
void CLIENTADDFRAME(std::string_view id, int64_t x, int64_t y, int64_t width, int64_t height, uint32_t colour,
                    int64_t filled);
// A framed panel: prefix + "_fill" filled in `fill` and prefix + "_border"
// outlined over the same rectangle (CLIENTPLACEFRAME moves them together).
void CLIENTADDPANEL(std::string_view prefix, int64_t x, int64_t y, int64_t width, int64_t height, uint32_t fill,
                    uint32_t outline);

// Replace the widget's caption or text with a copy; one behaviour under three
// names, which say what kind the caller addresses. SETTEXTBOXTEXT writes the
// text alone: caret, selection, scroll offsets, undo history and change
// serial stay as they are (the box reads its caret clamped to the new text).
void SETBUTTONCAPTION(std::string_view id, std::string_view caption);
void SETLABELCAPTION(std::string_view id, std::string_view text);
void SETTEXTBOXTEXT(std::string_view id, std::string_view text);
// A copy of the widget's caption or text; "" when there is none.
std::string GETTEXTBOXTEXT(std::string_view id);
// Stores the label's colour word; a label that follows its theme's text
// colour keeps following it.
void SETLABELCOLOR(std::string_view id, uint32_t colour);
// Sets X, Y, WIDTH and HEIGHT when width and height are 0 or more; a negative
// size changes nothing, the position included.
void SETWIDGETBOUNDS(std::string_view id, int64_t x, int64_t y, int64_t width, int64_t height);
// Moves a label and wraps it: a wrap width above 0 wraps at that width with
// at most maximumlines lines (256 when outside 1..256); 0 or less stops
// wrapping and empties the width. The height is not changed.
void CLIENTPLACEWRAPPEDLABEL(std::string_view id, int64_t x, int64_t y, int64_t wrapwidth, int64_t maximumlines);
// Places the buttons left to right in the row from (x, y), `gap` apart and
// `width` in all: each as wide as its caption needs (a little more where the
// row has room) and the rest shared out evenly; equal widths when the
// captions cannot all fit.
void CLIENTPLACECAPTIONEDROW(const char* const* ids, int64_t count, int64_t x, int64_t y, int64_t width, int64_t height,
                             int64_t gap);
// Gives the widgets named (those that exist) the Tab order in which the
// screen reads: top to bottom, left to right along a row, numbered from
// `first`; the next free number.
int64_t CLIENTTABINREADINGORDER(const std::string_view* ids, int64_t count, int64_t first);
// Makes the button the screen's way back: Escape presses it (as its dialog's
// cancel action) while it is shown and enabled and no dialog is open over
// it, so that Escape goes back by the same road as a click, questions and
// refusals included. `back` false takes that away again.
void CLIENTSETWAYBACK(std::string_view id, bool back = true);
// Centres the label's text across the panel, `yoffset` below the panel's
// top; a text wider than the panel's inner width (16 each side) wraps
// there instead, on at most two lines, each centred in that width.
void CLIENTCENTRELABELOVER(std::string_view label, std::string_view panel, int64_t yoffset);
// Places the framed panel prefix + "_fill" and prefix + "_border" on the same
// rectangle, each on its own: a missing one is skipped.
void CLIENTPLACEFRAME(std::string_view prefix, int64_t x, int64_t y, int64_t width, int64_t height);
// The id of a dialog's row widget: the prefix followed by the row number in
// decimal ("sensor_report_name_3").
std::string CLIENTROWID(std::string_view prefix, int64_t row);
// What a dialog's last small-canvas layout was made for: the canvas, its row
// count and its panel's anchor stamp (the layout generation of the anchor
// pass that last placed the panel).
struct CLIENTDIALOGLAYOUT {
  int64_t WIDTH = 0, HEIGHT = 0, ROWS = 0, STAMP = 0;
};
// True, with the record updated, when the canvas, the rows or the stamp
// differ from the last layout's: a one-pixel resize or a new anchor pass
// lays the dialog out again, an unchanged frame does not.
[[nodiscard]] bool CLIENTDIALOGLAYOUTCHANGED(CLIENTDIALOGLAYOUT& laid, int64_t width, int64_t height, int64_t rows, int64_t stamp);
// min(W / dw, H / dh, 1.0): how much of a design size the window shows at
// no more than natural size; a larger value is a better fit.
double CLIENTLAYOUTFITSCALE(int64_t width, int64_t height, int64_t designwidth, int64_t designheight);
// Anchor bits: 1 left, 2 top, 4 right, 8 bottom, 15 all four, 0 none.
void CLIENTANCHORWIDGET(std::string_view id, int64_t anchors);

// The text cut to at most maxbytes bytes, never inside a UTF-8 sequence: the
// result ends after the last whole character (a well-formed sequence, or one
// stray byte) that fits, so a name from a session file, a map or a peer never
// ends in half a character. An ASCII text is cut at exactly maxbytes; a
// negative limit gives "".
std::string CLIENTCUTTEXT(std::string_view text, int64_t maxbytes);
// The number of bytes CLIENTCUTTEXT keeps.
int64_t CLIENTCUTLENGTH(std::string_view text, int64_t maxbytes);
