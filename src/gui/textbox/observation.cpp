// The render observation of a text box: one byte string holding everything
// that decides how the box looks now (options, colours, installed handlers,
// scroll position, serial, cue banner, the text or only its length, caret,
// selection and the caret's blink phase), and the matcher that tells whether
// a kept observation still holds. A kept observation is the caller's bytes:
// the matcher checks every length and offset in it before reading there.
#include <algorithm>

#include "gui/core/damage.h"
#include "gui/core/focus.h"
#include "gui/textbox/observationbytes.h"
#include "gui/textbox/textboxinternal.h"
#include "platform/bytes.h"
#include "platform/clock.h"

namespace {

// The unsigned source widens without sign extension, so a colour of 0xFF000000 is stored as
// 4278190080 and not as a negative number.
int64_t word(uint32_t v) { return static_cast<int64_t>(v); }
// A handler is observed by its address alone: installing another one changes the block, but a
// different answer from the same handler does not. The address also ties an observation to the
// running process.
template <typename PROC>
int64_t identity(PROC p) {
  return static_cast<int64_t>(reinterpret_cast<uintptr_t>(p));
}

}  // namespace

// The order of the values is the stored format. The header writes this block and the matcher
// rebuilds it to compare slot by slot, so both follow a change made here.
void TEXTBOX_RENDERFILLFIELDS(const TEXTBOXDATA* d, int64_t block[TEXTBOX_OBSERVATIONFIELDS]) {
  // Zeroing first gives a null box a defined block of zeros.
  std::fill(block, block + TEXTBOX_OBSERVATIONFIELDS, int64_t{0});
  if (!d) return;
  // Nothing checks out against the end of the block, so the values written below must not
  // outnumber TEXTBOX_OBSERVATIONFIELDS; a field added here needs that constant raised with it.
  int64_t* out = block;
  for (int64_t v : {d->ACTIVE, d->MULTILINE, d->WORDWRAP, d->SCROLLX, d->SCROLLY, d->LINENUMBERGUTTERWIDTH,
                    d->VSCROLLBARSHOWN, d->HSCROLLBARSHOWN, d->HASBACKCOLOR, d->HASFORECOLOR, word(d->BACKCOLOR),
                    word(d->FORECOLOR), d->SYNTAXMODE, d->SYNTAXCOLORSET})
    *out++ = v;
  for (uint32_t c : d->SYNTAXCOLORS) *out++ = word(c);
  for (int64_t v :
       {d->MASKCHAR, d->HIDESELECTION, d->TEXTSTYLE, word(d->CUEBANNERCOLOR), word(d->CARETCOLOR),
        word(d->SURFACECOLOR1), word(d->SURFACECOLOR2), word(d->SURFACECOLOR3), d->CURRENTLINEHIGHLIGHT,
        word(d->CURRENTLINECOLOR), d->LINERANGEHIGHLIGHT, d->LINERANGEFIRST, d->LINERANGELAST,
        d->LINENUMBERVISIBILITY, d->LINENUMBERTEXTSTYLE, word(d->LINENUMBERCOLOR), word(d->LINENUMBERBACKCOLOR),
        d->INDENTGUIDES, d->INDENTWIDTH, d->VIRTUALSPACE, word(d->INDENTGUIDECOLOR), d->RIGHTEDGECOLUMN,
        word(d->RIGHTEDGECOLOR), d->FOLDGUTTERWIDTH, word(d->FOLDCOLOR1), word(d->FOLDCOLOR2), word(d->FOLDCOLOR3),
        d->FONT, d->FONTSCALE, d->ZOOM, d->LINESPACING, d->CARETVISIBLE, identity(d->TEXTDISPLAYHANDLER),
        identity(d->TEXTCOLORHANDLER), identity(d->TEXTSTYLEHANDLER), identity(d->TEXTINDICATORHANDLER),
        identity(d->GUTTERMARKERHANDLER), identity(d->GUTTERMARKERSTYLEHANDLER), identity(d->FOLDHANDLER),
        identity(d->LINEVISIBILITYHANDLER), identity(d->RENDERSTATEHANDLER), d->BORDERSTYLE, d->SEMANTICLOOKUP,
        word(d->CHANGESERIAL), d->OBSERVESERIALS})
    *out++ = v;
}

// The answer depends on the clock, so an active box with a visible caret can give two different
// observations with no change to its fields. For an inactive box the clock is not read.
bool TEXTBOXOBSERVATION_CARETDRAWN(const TEXTBOXDATA* d) {
  return d->ACTIVE && d->CARETVISIBLE && GUI_CARETBLINKVISIBLE(BACKEND_CLOCK());
}

// The writer and the matcher both take their order from here, with the text length first.
void TEXTBOXOBSERVATION_FILLPOSITIONS(const TEXTBOXDATA* d, int64_t positions[TEXTBOXOBSERVATION_POSITIONS]) {
  const int64_t values[TEXTBOXOBSERVATION_POSITIONS] = {d->TEXT.LENGTH,  d->CARET,           d->SELSTART,
                                                       d->SELEND,       d->CARETVIRTUAL,    d->SELSTARTVIRTUAL,
                                                       d->SELENDVIRTUAL};
  std::copy(values, values + TEXTBOXOBSERVATION_POSITIONS, positions);
}

bool TEXTBOXOBSERVATION_FIELDSMATCH(const TEXTBOXDATA* d, std::string_view stored) {
  // The last read below starts at byte 576 and ends at 584, so this one size check covers the
  // whole loop.
  if (static_cast<int64_t>(stored.size()) < TEXTBOX_OBSERVATIONFIELDBYTES) return false;
  int64_t block[TEXTBOX_OBSERVATIONFIELDS];
  TEXTBOX_RENDERFILLFIELDS(d, block);
  for (int64_t i = 0; i < TEXTBOX_OBSERVATIONFIELDS; ++i)
    if (TEXTBOXOBSERVATION_READ(stored, 8 * i) != block[i]) return false;
  return true;
}

// Seven 8-byte values and one caret byte make 57 bytes; without a box the result is empty.
std::string TEXTBOX_RENDEROBSERVATIONMOVEMENT(const TEXTBOXDATA* d) {
  std::string out;
  if (!d) return out;
  int64_t positions[TEXTBOXOBSERVATION_POSITIONS];
  TEXTBOXOBSERVATION_FILLPOSITIONS(d, positions);
  for (int64_t v : positions) TEXTBOXOBSERVATION_APPEND(out, v);
  out.push_back(TEXTBOXOBSERVATION_CARETDRAWN(d) ? 1 : 0);
  return out;
}

// A successful header holds at least the fields block, so an empty result can only mean that there
// is no text box or that the allocation failed.
std::string TEXTBOX_RENDEROBSERVATIONHEADER(WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  std::string out;
  if (!d) return out;
  int64_t block[TEXTBOX_OBSERVATIONFIELDS];
  TEXTBOX_RENDERFILLFIELDS(d, block);
  const std::string_view cue = GUITEXT_VIEW(d->CUEBANNER);
  char* head = static_cast<char*>(GUI_ALLOCATE(static_cast<size_t>(TEXTBOX_OBSERVATIONFIELDBYTES)));
  if (!head) {
    // without the head no observation can be kept: paint everything
    GUI_INVALIDATEALL();
    return {};
  }
  for (int64_t i = 0; i < TEXTBOX_OBSERVATIONFIELDS; ++i) TEXTBOXOBSERVATION_PUT(head + 8 * i, block[i]);
  out.assign(head, static_cast<size_t>(TEXTBOX_OBSERVATIONFIELDBYTES));
  GUI_RELEASE(head);
  // The length goes before the banner's bytes, as the banner varies in size and moves all that
  // follows it.
  TEXTBOXOBSERVATION_APPEND(out, static_cast<int64_t>(cue.size()));
  out.append(cue);
  return out;
}

bool TEXTBOX_GETRENDEROBSERVATION(WIDGET_STRUCT_* w, GUITEXT* observation) {
  if (!observation) return false;
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) {
    // On this failure and the next the caller's old observation is released, so it cannot be
    // matched later as if it were current.
    GUITEXT_RELEASE(*observation);
    return false;
  }
  std::string out = TEXTBOX_RENDEROBSERVATIONHEADER(w);
  if (out.empty()) {
    GUITEXT_RELEASE(*observation);
    return false;
  }
  const std::string_view text = GUITEXT_VIEW(d->TEXT);
  TEXTBOXOBSERVATION_APPEND(out, static_cast<int64_t>(text.size()));
  // With OBSERVESERIALS set only the length is kept, and CHANGESERIAL in the fields block has to
  // stand for the content.
  if (!d->OBSERVESERIALS) out.append(text);
  out.append(TEXTBOX_RENDEROBSERVATIONMOVEMENT(d));
  return GUITEXT_ASSIGN(*observation, out);
}

// The observation may follow other bytes in the caller's text, but from offset it must run exactly
// to the end.
bool TEXTBOX_RENDEROBSERVATIONMATCHES(WIDGET_STRUCT_* w, const GUITEXT* observation, int64_t offset) {
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  std::string_view whole;
  if (!d || !TEXTBOXOBSERVATION_VIEW(observation, whole)) return false;
  if (offset < 0 || offset > static_cast<int64_t>(whole.size())) return false;
  const std::string_view r = whole.substr(static_cast<size_t>(offset));
  const int64_t n = static_cast<int64_t>(r.size());
  const std::string_view cue = GUITEXT_VIEW(d->CUEBANNER);
  const std::string_view text = GUITEXT_VIEW(d->TEXT);
  const int64_t l1 = static_cast<int64_t>(cue.size()), l2 = static_cast<int64_t>(text.size());
  if (n < TEXTBOX_OBSERVATIONFIXEDBYTES || n - TEXTBOX_OBSERVATIONFIXEDBYTES < l1) return false;
  // The size must fit exactly. A 5-byte banner and 10 bytes of text put the banner at 592, the
  // text length at 597, the text at 605 and the movement part at 615, 672 bytes in all.
  if (n - TEXTBOX_OBSERVATIONFIXEDBYTES - l1 != (d->OBSERVESERIALS ? 0 : l2)) return false;
  // The block includes OBSERVESERIALS, so an observation kept in the other mode fails here even if
  // its size happens to fit.
  if (!TEXTBOXOBSERVATION_FIELDSMATCH(d, r)) return false;
  const int64_t cueat = TEXTBOX_OBSERVATIONFIELDBYTES + 8;
  // Stored lengths are only compared, never used as offsets; the offsets come from the box's own
  // lengths, which the size check has covered.
  if (TEXTBOXOBSERVATION_READ(r, TEXTBOX_OBSERVATIONFIELDBYTES) != l1 ||
      !ZIB_BYTESEQUAL(r.data() + cueat, cue.data(), l1))
    return false;
  if (TEXTBOXOBSERVATION_READ(r, cueat + l1) != l2) return false;
  if (!d->OBSERVESERIALS && !ZIB_BYTESEQUAL(r.data() + cueat + l1 + 8, text.data(), l2)) return false;
  int64_t positions[TEXTBOXOBSERVATION_POSITIONS];
  TEXTBOXOBSERVATION_FILLPOSITIONS(d, positions);
  // Counting back from the end finds the movement part in both modes, whether or not the text
  // bytes are there.
  const int64_t movement = n - TEXTBOX_OBSERVATIONMOVEMENTBYTES;
  for (int64_t i = 0; i < TEXTBOXOBSERVATION_POSITIONS; ++i)
    if (TEXTBOXOBSERVATION_READ(r, movement + 8 * i) != positions[i]) return false;
  // The blink phase is taken now, so a kept observation of a blinking caret stops matching once
  // the phase turns.
  return (r[static_cast<size_t>(n - 1)] != 0) == TEXTBOXOBSERVATION_CARETDRAWN(d);
}
