// Fitting a text to its room: the one rule by which a caption or label that
// can be longer than the room it is drawn in (a player's or a map's name, a
// mission's title, a file with the reason it could not be saved, a wrapped
// hint) stays inside its own rectangle at every canvas.
//
// - A one-line caption (a button's) is shown whole when it fits the
//   button's inside, else cut at a character and ended with "..." there.
// - A label is given a room: it wraps at the room's width, on at most the
//   lines it is allowed, and its last line ends in "..." when text is left
//   over; the room never reaches past the canvas's right edge, so a label
//   placed without a width of its own still ends inside the window.
// - A message whose point is its cause ("Could not save <file>: <reason>.")
//   keeps the cause, the words after the last ": ", whole: when the
//   message does not fit its lines, the part before it is shortened in the
//   middle (the start of the words and the file's own name stay) instead of
//   the end being cut.
//
// Widths are measured in the face the label or button paints with. An id
// that names no widget of the kind does nothing. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The room a button leaves its caption: its width less its frame and a
// little air each side.
constexpr int64_t CLIENTBUTTONCAPTIONINSET = 6;

// The text as it fits `room` pixels on one line in `font`: whole when it
// fits, else cut ending in "..." within the room ("" for a room of 0 or
// less).
std::string CLIENTFITLINE(std::string_view text, int64_t room, int64_t font);

// The number of lines the label's wrap makes of the text at `room` pixels
// in `font` (without a line limit); 0 for an empty text.
int64_t CLIENTWRAPPEDLINECOUNT(std::string_view text, int64_t room, int64_t font);

// Sets the button's caption to the text fitted to its inside as it is now
// placed: call it after the button's bounds are set for the frame.
void CLIENTFITBUTTONCAPTION(std::string_view id, std::string_view text);

// Places the label at (x, y) and gives it its room: `room` pixels wide (0
// or less: to the canvas's right edge less the margin x keeps on the left,
// at least 8), never past the canvas's right edge, on at most `lines`
// lines (1..256).
void CLIENTPLACEFITTEDLABEL(std::string_view id, int64_t x, int64_t y, int64_t room, int64_t lines);

// The message fitted to `lines` lines of `room` pixels with its cause
// whole, as above; the message itself when it fits or has no ": ".
std::string CLIENTFITCAUSE(std::string_view message, int64_t room, int64_t lines, int64_t font);

// Sets the label's caption to the message fitted by CLIENTFITCAUSE to the
// room and lines the label was placed with, and keeps the message: when a
// later layout gives the label another room, CLIENTREFITLABELCAUSES fits it
// again from the whole message, not from the cut one. A label without a
// wrap of its own has the room to the canvas's right edge, on one line, as
// the label's own cut gives it. Setting it again with the same message and
// room changes nothing, so a screen may call it every frame. At most
// CLIENTCAUSELABELCAPACITY labels are kept at once; another one is fitted
// once, as it is placed now.
void CLIENTFITLABELCAUSE(std::string_view id, std::string_view message);
constexpr int64_t CLIENTCAUSELABELCAPACITY = 24;

// Fits each kept label's message again whose room, lines or face changed
// since it was fitted; a label whose caption was set since by other means
// is forgotten. The frame calls it once, after every layout and input and
// before the widgets are drawn.
void CLIENTREFITLABELCAUSES();

// The message fitted by CLIENTFITCAUSE to `count` lines of `room` pixels
// and broken into them as a label wraps (the last line ends in "..." when
// text is left over); the lines after the ones used are emptied. The number
// of lines used: 0 for an empty message or a room of 0 or less.
int64_t CLIENTFITCAUSELINES(std::string_view message, int64_t room, int64_t font, std::string* lines, int64_t count);
