// The RTF and plain-text readers, then the viewer's layout, over arbitrary
// bytes: a read either succeeds or leaves one of its messages; the visible
// text is valid UTF-8 without control characters, within its limit; every
// count stays within its table and every run and fragment within the text;
// a layout either succeeds with lines that stack exactly or leaves one of
// the two layout messages. The first byte picks plain text (odd) or RTF and
// the second the viewer's width.
#include <string>
#include <string_view>

#include "gui/viewers/rtfview.h"
#include "guifuzz.h"

namespace {

// A failed read must leave one of these texts exactly, since `isOneOf` compares whole strings. A
// reader message that is reworded or added has to be changed here too, or the target reports it as
// unknown.
constexpr const char* READMESSAGES[] = {
    "The RTF document exceeds the group nesting limit", "The RTF document has an unmatched closing brace",
    "The RTF document has an unmatched opening brace",  "The RTF document has an invalid binary byte count",
    "The RTF document ends inside a hex escape",        "The RTF document contains an invalid hex escape",
    "The RTF document exceeds the font table limit",    "The RTF document contains an overlong font name",
    "The RTF document exceeds the color table limit",   "The RTF document exceeds the paragraph limit",
    "The RTF document exceeds the character-format run limit", "The visible RTF text exceeds the output limit"};
constexpr const char* LAYOUTMESSAGES[] = {"The RTF document exceeds the visual line limit",
                                          "The RTF document exceeds the line fragment limit"};

// Taking the array by reference lets N be deduced, so both message tables go through the same
// search without a separate count.
template <size_t N>
bool isOneOf(const std::string& message, const char* const (&list)[N]) {
  for (const char* m : list)
    if (message == m) return true;
  return false;
}

// Strict UTF-8 of code points 32 and above but 127, no surrogates.
bool visibleUtf8(std::string_view t) {
  size_t i = 0;
  while (i < t.size()) {
    const auto b = static_cast<unsigned char>(t[i]);
    // The lead byte gives the sequence length. Continuation bytes, C0, C1 and everything from F5
    // up give 0 and are refused, as is a sequence that would run past the end of the text.
    size_t n = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > t.size()) return false;
    // Keeps the lead byte's payload bits, and each continuation byte then adds six. E2 82 AC
    // starts as 2, becomes 0x82 and ends as 0x20AC.
    uint32_t cp = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (size_t k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(t[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Smallest code point allowed for each length, indexed by n, which catches overlong forms: E0
    // 80 80 decodes to 0, below 0x800, and fails.
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp < 32 || cp == 127) return false;
    i += n;
  }
  return true;
}

// Returns an empty string when everything holds, otherwise the first broken rule. The viewer is
// static and serves every input, so each read must fully replace what the last one left.
std::string property(const uint8_t* data, size_t size) {
  static WIDGET_STRUCT_* view = RTFVIEW_CREATE("fuzz", 0, 0, 300, 200);
  if (!view) return "the viewer could not be made";
  if (size < 2) return "";
  const bool plain = data[0] & 1;
  // Widths run from 1 to 766 in steps of 3, so very narrow layouts are met as well.
  view->WIDTH = 1 + data[1] * 3;
  const std::string_view source(reinterpret_cast<const char*>(data + 2), size - 2);
  const bool ok = plain ? RTFVIEW_SETPLAINTEXT(view, source) : RTFVIEW_SETRTF(view, source);
  const RTFVIEWDATA* d = RTFVIEW_DATA(view);
  if (ok != d->ERRORTEXT.empty()) return "the result and the message disagree";
  if (!ok && !isOneOf(d->ERRORTEXT, READMESSAGES)) return "an unknown read message: " + d->ERRORTEXT;
  // The length is checked before the text is viewed, because the UTF-8 check reads that many
  // bytes. This and the table checks below also apply after a failed read.
  if (d->DISPLAYLENGTH < 0 || d->DISPLAYLENGTH > RTFVIEW_MAXDISPLAY || d->DISPLAYLENGTH > d->DISPLAYCAPACITY)
    return "the visible text is out of bounds";
  if (!visibleUtf8(std::string_view(d->DISPLAYTEXT ? d->DISPLAYTEXT : "", static_cast<size_t>(d->DISPLAYLENGTH))))
    return "the visible text is not visible UTF-8";
  if (d->PARAGRAPHCOUNT > RTFVIEW_MAXPARAGRAPHS || d->RUNCOUNT > RTFVIEW_MAXRUNS || d->FONTCOUNT > RTFVIEW_MAXFONTS ||
      d->COLORCOUNT > RTFVIEW_MAXCOLORS)
    return "a count exceeds its table";
  // Running totals: paragraphs with 2 and 3 runs must start at runs 0 and 2, and runs of 4 and 6
  // bytes at offsets 0 and 4, ending at a display length of 10.
  int64_t runs = 0, end = 0;
  for (int64_t p = 0; p < d->PARAGRAPHCOUNT; ++p) {
    const RTFVIEWPARAGRAPH& para = d->PARAGRAPHS[p];
    if (para.FIRSTRUN != runs) return "paragraphs do not share the runs in order";
    runs += para.RUNCOUNT;
  }
  if (runs != d->RUNCOUNT) return "runs outside every paragraph";
  for (int64_t r = 0; r < d->RUNCOUNT; ++r) {
    const RTFVIEWRUN& run = d->RUNS[r];
    if (run.START != end || run.LENGTH < 1) return "runs do not tile the visible text";
    if (run.FONTPERCENT < 25 || run.FONTPERCENT > 900 || run.FONTSIZE < 8 || run.FONTSIZE > 144)
      return "a run's size is out of range";
    end += run.LENGTH;
  }
  if (end != d->DISPLAYLENGTH) return "runs do not cover the visible text";

  // The layout is tried even after a failed read, where it must refuse to build.
  const bool built = RTFVIEW_BUILDLAYOUT(view, RTFVIEW_DATA(view));
  if (!ok) return built ? "a layout was built over a failed read" : "";
  if (!built) return isOneOf(d->ERRORTEXT, LAYOUTMESSAGES) ? "" : "an unknown layout message: " + d->ERRORTEXT;
  if (d->LINECOUNT < 1 || d->LINECOUNT > RTFVIEW_MAXLINES || d->FRAGMENTCOUNT > RTFVIEW_MAXFRAGMENTS)
    return "line or fragment count out of range";
  int64_t y = 0, fragments = 0;
  for (int64_t i = 0; i < d->LINECOUNT; ++i) {
    const RTFVIEWLINE& line = d->LINES[i];
    if (line.Y != y || line.HEIGHT < 1 || line.FIRSTFRAGMENT != fragments) return "lines do not stack";
    // A line may have no fragments. Each fragment's run index is checked before it is used, and
    // the fragment must stay within that one run: in a run at 10 of length 5, a fragment at 12 may
    // be 3 long but not 4.
    for (int64_t f = line.FIRSTFRAGMENT; f < line.FIRSTFRAGMENT + line.FRAGMENTCOUNT; ++f) {
      const RTFVIEWFRAGMENT& frag = d->FRAGMENTS[f];
      if (frag.RUN < 0 || frag.RUN >= d->RUNCOUNT) return "a fragment names no run";
      const RTFVIEWRUN& run = d->RUNS[frag.RUN];
      if (frag.START < run.START || frag.LENGTH < 1 || frag.START + frag.LENGTH > run.START + run.LENGTH)
        return "a fragment lies outside its run";
    }
    fragments += line.FRAGMENTCOUNT;
    y += line.HEIGHT;
  }
  // Lines of heights 20 and 30 must sit at 0 and 20 and give a content height of 50.
  if (fragments != d->FRAGMENTCOUNT || y != d->CONTENTHEIGHT) return "the lines do not add up";
  return "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return GUIFUZZRUN(property, data, size); }
