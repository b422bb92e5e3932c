// The text box: single- and multi-line UTF-8 text entry, the GUI library's
// text-entry widget kind. This header is what other code calls: creating and
// registering a box, its programming interface, undo and redo, block indent,
// the options, the program's hooks and the syntax colours. Every procedure
// that takes a widget refuses one that is not a text box (false, 0 or the
// empty text) and changes nothing. A widget is a text box when its destroy
// callback is TEXTBOX_DESTROY.
//
// The record (TEXTBOXDATA) stays inside the text box. It begins with its
// text, a GUITEXT, which is the one field code outside reads: the GUI core's
// text procedures read and replace a widget's text through that rule.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/core/widget.h"

struct TEXTBOXDATA;

// What a field takes, said where a letter it cannot hold (an accented or
// non-Latin letter, dropped by the keyboard) was typed into it.
constexpr std::string_view TEXTBOXREFUSEDTYPINGTEXT =
    "This field takes only unaccented letters A to Z, digits, spaces and the signs of a US keyboard.";

// Handlers installed by the program. The display handler maps one byte of a
// line (without its break) to the byte shown: a code 0..255 replaces it, any
// other keeps it; the state word is carried from line to line, except that
// TEXTBOXDISPLAYSTATELINEEND ends with its line (the next one starts at 0).
enum : int64_t { TEXTBOXDISPLAYSTATELINEEND = 5 };
using TEXTBOXDISPLAYHANDLER = int64_t (*)(std::string_view line, int64_t index, int64_t& state);
// Non-zero for a shown logical line.
using TEXTBOXLINEVISIBILITYHANDLER = int64_t (*)(WIDGET_STRUCT_* owner, int64_t line, int64_t linestart);
// A string that changes whenever the handler's notion of hidden lines changes.
using TEXTBOXMETRICSSTATEHANDLER = std::string (*)(WIDGET_STRUCT_* owner);
// The navigation and control-shortcut hooks: non-zero when the hook dealt
// with the key.
using TEXTBOXKEYHANDLER = int64_t (*)(WIDGET_STRUCT_* owner, int64_t scancode);

// Scroll-bar modes (TEXTBOX_CREATE's scrollbarmode, TEXTBOX_SETVERTICALSCROLLBAR,
// TEXTBOX_SETHORIZONTALSCROLLBAR): any other value is taken as
// TEXTBOXSCROLLBARNEEDED.
enum : int64_t { TEXTBOXSCROLLBARNEVER = 0, TEXTBOXSCROLLBARNEEDED = 1, TEXTBOXSCROLLBARALWAYS = 2 };
// Syntax modes: plain text or the dialect highlighter.
enum : int64_t { TEXTBOXSYNTAXPLAIN = 0, TEXTBOXSYNTAXDIALECT = 1 };

// Record and lifecycle.
WIDGET_STRUCT_* TEXTBOX_CREATE(std::string_view name, std::string_view text, int64_t x, int64_t y, int64_t width,
                               int64_t height, int64_t multiline, int64_t wordwrap, int64_t scrollbarmode);
void TEXTBOX_DESTROY(WIDGET_STRUCT_* w);
void TEXTBOX_UPDATE(WIDGET_STRUCT_* w);
void TEXTBOX_RENDER(WIDGET_STRUCT_* w);
// The record of a text box, or none for anything else.
TEXTBOXDATA* TEXTBOX_DATA(const WIDGET_STRUCT_* w);
// Makes the kind known to the GUI core; once at start-up.
void TEXTBOX_REGISTERKIND();
// The record's text.
std::string_view TEXTBOX_TEXT(const TEXTBOXDATA* d);

// The programming interface: each refuses a widget that is not a text box.
std::string TEXTBOX_GETTEXT(const WIDGET_STRUCT_* w);
int64_t TEXTBOX_GETTEXTLENGTH(const WIDGET_STRUCT_* w);
uint32_t TEXTBOX_GETCHANGESERIAL(const WIDGET_STRUCT_* w);
[[nodiscard]] bool TEXTBOX_TEXTEQUALS(const WIDGET_STRUCT_* w, std::string_view text);
int64_t TEXTBOX_GETPASSWORDCHAR(const WIDGET_STRUCT_* w);
[[nodiscard]] bool TEXTBOX_SETPLACEHOLDER(WIDGET_STRUCT_* w, std::string_view text);
std::string TEXTBOX_GETPLACEHOLDER(const WIDGET_STRUCT_* w);
[[nodiscard]] bool TEXTBOX_SETHIDESELECTION(WIDGET_STRUCT_* w, bool hide);
[[nodiscard]] bool TEXTBOX_GETHIDESELECTION(const WIDGET_STRUCT_* w);
[[nodiscard]] bool TEXTBOX_HASSELECTION(const WIDGET_STRUCT_* w);
int64_t TEXTBOX_GETCURSORPOSITION(const WIDGET_STRUCT_* w);
int64_t TEXTBOX_GETSELECTIONSTART(const WIDGET_STRUCT_* w);
int64_t TEXTBOX_GETSELECTIONLENGTH(const WIDGET_STRUCT_* w);
std::string TEXTBOX_GETSELECTEDTEXT(const WIDGET_STRUCT_* w);
[[nodiscard]] bool TEXTBOX_SETRENDEROBSERVATIONSERIALTRACKING(WIDGET_STRUCT_* w, bool on);
int64_t TEXTBOX_SETTEXT(WIDGET_STRUCT_* w, std::string_view text, bool clearhistory);
[[nodiscard]] bool TEXTBOX_SETPASSWORDCHAR(WIDGET_STRUCT_* w, int64_t code);
[[nodiscard]] bool TEXTBOX_SELECTALL(WIDGET_STRUCT_* w);
// Forgets that the box held the focus last frame, so that its next frame
// with the focus is a new focus gain (a touch press that selects all).
[[nodiscard]] bool TEXTBOX_CLEARHADFOCUS(WIDGET_STRUCT_* w);
[[nodiscard]] bool TEXTBOX_SETCURSORPOSITION(WIDGET_STRUCT_* w, int64_t position, bool extend);
[[nodiscard]] bool TEXTBOX_SETSELECTIONRANGE(WIDGET_STRUCT_* w, int64_t start, int64_t length);
[[nodiscard]] bool TEXTBOX_GOTOLINE(WIDGET_STRUCT_* w, int64_t line, int64_t column);
[[nodiscard]] bool TEXTBOX_GETLINECOLUMN(WIDGET_STRUCT_* w, int64_t* line, int64_t* column);
int64_t TEXTBOX_FINDTEXT(WIDGET_STRUCT_* w, std::string_view needle, int64_t start, bool matchcase, bool wrap);
[[nodiscard]] bool TEXTBOX_INSERTATSELECTION(WIDGET_STRUCT_* w, std::string_view text);
[[nodiscard]] bool TEXTBOX_REPLACESELECTION(WIDGET_STRUCT_* w, std::string& text);
int64_t TEXTBOX_REPLACEALL(WIDGET_STRUCT_* w, std::string_view needle, std::string_view replacement, bool matchcase);
[[nodiscard]] bool TEXTBOX_COPY(WIDGET_STRUCT_* w);
[[nodiscard]] bool TEXTBOX_CUT(WIDGET_STRUCT_* w);
[[nodiscard]] bool TEXTBOX_PASTE(WIDGET_STRUCT_* w);

// Undo and redo.
void TEXTBOX_CLEARHISTORY(WIDGET_STRUCT_* w);
[[nodiscard]] bool TEXTBOX_CANUNDO(const WIDGET_STRUCT_* w);
[[nodiscard]] bool TEXTBOX_CANREDO(const WIDGET_STRUCT_* w);
int64_t TEXTBOX_UNDO(WIDGET_STRUCT_* w);
int64_t TEXTBOX_REDO(WIDGET_STRUCT_* w);

// Block indent.
[[nodiscard]] bool TEXTBOX_INDENTSELECTION(WIDGET_STRUCT_* w);
[[nodiscard]] bool TEXTBOX_UNINDENTSELECTION(WIDGET_STRUCT_* w);
[[nodiscard]] bool TEXTBOX_SETBLOCKINDENT(WIDGET_STRUCT_* w, bool on);
int64_t TEXTBOX_GETBLOCKINDENT(const WIDGET_STRUCT_* w);

// The dialect highlighter: the semantic index and the syntax colours.
[[nodiscard]] bool TEXTBOX_SETSYNTAXSEMANTICLOOKUP(WIDGET_STRUCT_* w, int64_t on);
int64_t TEXTBOX_GETSYNTAXSEMANTICLOOKUP(const WIDGET_STRUCT_* w);
[[nodiscard]] bool TEXTBOX_SETSYNTAXMODE(WIDGET_STRUCT_* w, int64_t mode);
int64_t TEXTBOX_GETSYNTAXMODE(const WIDGET_STRUCT_* w);
[[nodiscard]] bool TEXTBOX_SETSYNTAXCOLOR(WIDGET_STRUCT_* w, int64_t cls, uint32_t colour);
[[nodiscard]] bool TEXTBOX_GETSYNTAXCOLOR(const WIDGET_STRUCT_* w, int64_t cls, uint32_t& colour);
[[nodiscard]] bool TEXTBOX_CLEARSYNTAXCOLOR(WIDGET_STRUCT_* w, int64_t cls);

// The forms of the program's hooks: each hook is called in the form its
// setter below takes.

// Key down and key up: the scan code left in the variable becomes the key's
// mapping (0 swallows it).
using TEXTBOXKEYDOWNHOOK = void (*)(WIDGET_STRUCT_* owner, int64_t& scancode, int64_t& modifiers);
// Non-zero takes the key event: the box's update ends for the frame.
using TEXTBOXKEYEVENTHOOK = int64_t (*)(WIDGET_STRUCT_* owner, int64_t scancode, int64_t modifiers);
// The code left is inserted when it lies in 1..255.
using TEXTBOXKEYPRESSHOOK = void (*)(WIDGET_STRUCT_* owner, int64_t& code);
using TEXTBOXTYPEDTEXTHOOK = void (*)(WIDGET_STRUCT_* owner, std::string_view text);
// The context menu: the pointer in logical pixels.
using TEXTBOXCONTEXTMENUHOOK = void (*)(WIDGET_STRUCT_* owner, int64_t x, int64_t y);
// A press in the line-number or fold column of a line.
using TEXTBOXGUTTERCLICKHOOK = void (*)(WIDGET_STRUCT_* owner, int64_t line, int64_t linestart);
// The colour of a row's byte; the answer for a character's first byte counts.
using TEXTBOXTEXTCOLORHOOK = uint32_t (*)(std::string_view rowtext, int64_t index, int64_t& state);
// What the text style hook may change for one character.
struct TEXTBOXTEXTSTYLE {
  uint32_t COLOR;
  uint32_t BACKCOLOR;  // 0xFFFFFFFF: no background
  int64_t STYLE;       // a set of TEXTSTYLE flags
};
using TEXTBOXTEXTSTYLEHOOK = int64_t (*)(std::string_view rowtext, int64_t index, int64_t& state,
                                         TEXTBOXTEXTSTYLE& style);
// The look of a text indicator: an outline, or filled.
enum : int64_t { TEXTBOXINDICATOROUTLINE = 0, TEXTBOXINDICATORFILLED = 1 };
// Non-zero marks the character holding that byte of the text in a
// TEXTBOXINDICATOR look.
using TEXTBOXTEXTINDICATORHOOK = int64_t (*)(WIDGET_STRUCT_* owner, int64_t position, uint32_t& colour,
                                             int64_t& alpha, int64_t& style);
// A non-zero colour draws a marker dot beside the line.
using TEXTBOXGUTTERMARKERHOOK = uint32_t (*)(WIDGET_STRUCT_* owner, int64_t line, int64_t linestart);
using TEXTBOXGUTTERMARKERSTYLEHOOK = int64_t (*)(WIDGET_STRUCT_* owner, int64_t line, int64_t linestart,
                                                 uint32_t& outline, uint32_t& fill);
// 0 no fold box, positive an open fold, negative a closed one.
using TEXTBOXFOLDHOOK = int64_t (*)(WIDGET_STRUCT_* owner, int64_t line, int64_t linestart);
// Non-zero lets painting start at that row with the state words as left.
using TEXTBOXRENDERSTATEHOOK = int64_t (*)(WIDGET_STRUCT_* owner, int64_t rowstart, int64_t& state1,
                                           int64_t& state2);

// Hook setters: null removes a hook; a widget that is not a text box is refused.
[[nodiscard]] bool TEXTBOX_SETKEYDOWNHANDLER(WIDGET_STRUCT_* w, TEXTBOXKEYDOWNHOOK hook);
[[nodiscard]] bool TEXTBOX_SETKEYPRESSHANDLER(WIDGET_STRUCT_* w, TEXTBOXKEYPRESSHOOK hook);
[[nodiscard]] bool TEXTBOX_SETKEYUPHANDLER(WIDGET_STRUCT_* w, TEXTBOXKEYDOWNHOOK hook);
void TEXTBOX_SETKEYEVENTHANDLER(WIDGET_STRUCT_* w, TEXTBOXKEYEVENTHOOK hook);
void TEXTBOX_SETTYPEDTEXTHANDLER(WIDGET_STRUCT_* w, TEXTBOXTYPEDTEXTHOOK hook);
void TEXTBOX_SETNAVIGATIONHANDLER(WIDGET_STRUCT_* w, TEXTBOXKEYHANDLER hook);
void TEXTBOX_SETCONTROLSHORTCUTHANDLER(WIDGET_STRUCT_* w, TEXTBOXKEYHANDLER hook);
void TEXTBOX_SETCONTEXTMENUHANDLER(WIDGET_STRUCT_* w, TEXTBOXCONTEXTMENUHOOK hook);
void TEXTBOX_SETGUTTERCLICKHANDLER(WIDGET_STRUCT_* w, TEXTBOXGUTTERCLICKHOOK hook);
void TEXTBOX_SETTEXTDISPLAYHANDLER(WIDGET_STRUCT_* w, TEXTBOXDISPLAYHANDLER hook);
void TEXTBOX_SETTEXTCOLORHANDLER(WIDGET_STRUCT_* w, TEXTBOXTEXTCOLORHOOK hook);
void TEXTBOX_SETTEXTSTYLEHANDLER(WIDGET_STRUCT_* w, TEXTBOXTEXTSTYLEHOOK hook);
void TEXTBOX_SETTEXTINDICATORHANDLER(WIDGET_STRUCT_* w, TEXTBOXTEXTINDICATORHOOK hook);
void TEXTBOX_SETGUTTERMARKERHANDLER(WIDGET_STRUCT_* w, TEXTBOXGUTTERMARKERHOOK hook);
void TEXTBOX_SETGUTTERMARKERSTYLEHANDLER(WIDGET_STRUCT_* w, TEXTBOXGUTTERMARKERSTYLEHOOK hook);
void TEXTBOX_SETFOLDGUTTER(WIDGET_STRUCT_* w, int64_t width, TEXTBOXFOLDHOOK fold, TEXTBOXGUTTERCLICKHOOK foldclick);
void TEXTBOX_SETFOLDCOLORS(WIDGET_STRUCT_* w, uint32_t background, uint32_t outline, uint32_t fill);
void TEXTBOX_SETLINEVISIBILITYHANDLER(WIDGET_STRUCT_* w, TEXTBOXLINEVISIBILITYHANDLER hook);
void TEXTBOX_SETRENDERSTATEHANDLER(WIDGET_STRUCT_* w, TEXTBOXRENDERSTATEHOOK hook);
void TEXTBOX_SETMETRICSSTATEHANDLER(WIDGET_STRUCT_* w, TEXTBOXMETRICSSTATEHANDLER hook);

// Options. Truth results are true/false; field getters answer the field,
// 0 for a widget that is not a text box.
[[nodiscard]] bool TEXTBOX_SETTEXTSTYLE(WIDGET_STRUCT_* w, int64_t bits);
int64_t TEXTBOX_GETTEXTSTYLE(const WIDGET_STRUCT_* w);
// A text box's frame: none (the background alone) or one line.
enum : int64_t { TEXTBOXBORDER_NONE = 0, TEXTBOXBORDER_SINGLE = 1 };
[[nodiscard]] bool TEXTBOX_SETBORDERSTYLE(WIDGET_STRUCT_* w, int64_t style);
int64_t TEXTBOX_GETBORDERSTYLE(const WIDGET_STRUCT_* w);
[[nodiscard]] bool TEXTBOX_SETINPUTLIMIT(WIDGET_STRUCT_* w, int32_t limit);
int32_t TEXTBOX_GETINPUTLIMIT(const WIDGET_STRUCT_* w);
// A count above the 32-bit limit's range is clamped to 2,147,483,647.
[[nodiscard]] bool TEXTBOX_SETMAXTEXTBYTES(WIDGET_STRUCT_* w, int64_t bytes);
void TEXTBOX_SETREADONLY(WIDGET_STRUCT_* w, int64_t flag);
int64_t TEXTBOX_GETREADONLY(const WIDGET_STRUCT_* w);
[[nodiscard]] bool TEXTBOX_SETBACKGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour);
[[nodiscard]] bool TEXTBOX_CLEARBACKGROUNDCOLOR(WIDGET_STRUCT_* w);
[[nodiscard]] bool TEXTBOX_GETBACKGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour);
[[nodiscard]] bool TEXTBOX_SETFOREGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour);
[[nodiscard]] bool TEXTBOX_CLEARFOREGROUNDCOLOR(WIDGET_STRUCT_* w);
[[nodiscard]] bool TEXTBOX_GETFOREGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour);
void TEXTBOX_SETSURFACECOLORS(WIDGET_STRUCT_* w, uint32_t frame, uint32_t background, uint32_t text);
void TEXTBOX_SETCARETCOLOR(WIDGET_STRUCT_* w, uint32_t colour);
void TEXTBOX_SETSCROLLBARCOLORS(WIDGET_STRUCT_* w, uint32_t track, uint32_t thumb, uint32_t border);
// Switches the box between one line and several, with word wrap for several
// (a one-line box never wraps: it scrolls sideways). Going to one line also
// switches off Tab, line numbers and block indent, which need lines. Refused
// (false, nothing changed) for a masked box asked for several lines.
[[nodiscard]] bool TEXTBOX_SETLINEMODE(WIDGET_STRUCT_* w, int64_t multiline, int64_t wordwrap);
[[nodiscard]] bool TEXTBOX_SETACCEPTSTAB(WIDGET_STRUCT_* w, int64_t flag);
int64_t TEXTBOX_GETACCEPTSTAB(const WIDGET_STRUCT_* w);
[[nodiscard]] bool TEXTBOX_SETLINENUMBERS(WIDGET_STRUCT_* w, int64_t flag);
int64_t TEXTBOX_GETLINENUMBERS(const WIDGET_STRUCT_* w);
void TEXTBOX_SETLINENUMBERGUTTER(WIDGET_STRUCT_* w, int64_t width, uint32_t numbercolour, uint32_t background);
void TEXTBOX_SETLINENUMBERTEXTSTYLE(WIDGET_STRUCT_* w, int64_t style);
void TEXTBOX_SETLINENUMBERVISIBILITY(WIDGET_STRUCT_* w, int64_t flag);
int64_t TEXTBOX_GETLINENUMBERVISIBILITY(const WIDGET_STRUCT_* w);
void TEXTBOX_SETVERTICALSCROLLBAR(WIDGET_STRUCT_* w, int64_t mode);
int64_t TEXTBOX_GETVERTICALSCROLLBARMODE(const WIDGET_STRUCT_* w);
void TEXTBOX_SETHORIZONTALSCROLLBAR(WIDGET_STRUCT_* w, int64_t mode);
int64_t TEXTBOX_GETHORIZONTALSCROLLBARMODE(const WIDGET_STRUCT_* w);
void TEXTBOX_SETCARETVISIBLE(WIDGET_STRUCT_* w, int64_t flag);
void TEXTBOX_SETCUEBANNER(WIDGET_STRUCT_* w, std::string_view text, uint32_t colour);
void TEXTBOX_SETCURRENTLINEHIGHLIGHT(WIDGET_STRUCT_* w, int64_t flag, uint32_t colour);
void TEXTBOX_SETLINERANGEHIGHLIGHT(WIDGET_STRUCT_* w, int64_t first, int64_t last, int64_t flag);
void TEXTBOX_CENTERPOSITION(WIDGET_STRUCT_* w, int64_t position);
void TEXTBOX_SETINDENTBEHAVIOR(WIDGET_STRUCT_* w, int64_t width, int64_t autoindent, int64_t tabcharacter);
void TEXTBOX_SETINDENTGUIDES(WIDGET_STRUCT_* w, int64_t flag, uint32_t colour);
void TEXTBOX_SETRIGHTEDGE(WIDGET_STRUCT_* w, int64_t column, uint32_t colour);
void TEXTBOX_SETZOOMPERCENT(WIDGET_STRUCT_* w, int64_t percent);
void TEXTBOX_SETFONTSCALEPERCENT(WIDGET_STRUCT_* w, int64_t percent);
void TEXTBOX_SETLINESPACING(WIDGET_STRUCT_* w, int64_t pixels);
void TEXTBOX_SETFONT(WIDGET_STRUCT_* w, int64_t font);
void TEXTBOX_SETVIRTUALSPACE(WIDGET_STRUCT_* w, int64_t flag);
void TEXTBOX_CLEARVIRTUALSPACE(WIDGET_STRUCT_* w);
