// The HTML tag scanner.
#include "gui/viewers/htmltags.h"

#include <array>

#include "common/ascii.h"
#include "gui/viewers/htmltext.h"

namespace {

// Turns raw HTML source into tag boundaries, tag parts and a kind number, holding no state but
// tables built at compile time. A reader looks for the next "<" that starts markup, asks whether
// it is a comment and skips to the comment's end, or else looks for the closing ">" and splits the
// bytes between. The lower-case name that comes out of the split is what the kind look-up expects.
// Markup and comment positions are 0-based with npos for nothing found, while the tag-end search
// takes and returns 1-based positions with 0 for none, so a "<" found at 6 is passed on as 7.
struct TAGNAME {
  std::string_view NAME;
  int64_t KIND;
};
// A name may stand here only once: equal names share a slot under every seed, so a duplicate stops
// the build at the assert on TAGSEED. Names are lower case because the look-up compares bytes;
// several may share one kind.
constexpr TAGNAME TAGNAMES[] = {
    {"script", HTMLVIEW_TAGSCRIPT},
    {"style", HTMLVIEW_TAGSTYLE},
    {"template", HTMLVIEW_TAGTEMPLATE},
    {"svg", HTMLVIEW_TAGSVG},
    {"head", HTMLVIEW_TAGHEAD},
    {"title", HTMLVIEW_TAGTITLE},
    {"body", HTMLVIEW_TAGBODY},
    {"div", HTMLVIEW_TAGDIV},
    {"table", HTMLVIEW_TAGTABLE},
    {"thead", HTMLVIEW_TAGTABLESECTION},
    {"tbody", HTMLVIEW_TAGTABLESECTION},
    {"tfoot", HTMLVIEW_TAGTABLESECTION},
    {"caption", HTMLVIEW_TAGTABLESECTION},
    {"colgroup", HTMLVIEW_TAGTABLESECTION},
    {"col", HTMLVIEW_TAGTABLESECTION},
    {"tr", HTMLVIEW_TAGTABLEROW},
    {"td", HTMLVIEW_TAGTABLECELL},
    {"th", HTMLVIEW_TAGTABLECELL},
    {"img", HTMLVIEW_TAGIMAGE},
    {"br", HTMLVIEW_TAGBREAK},
    {"hr", HTMLVIEW_TAGRULE},
    {"frame", HTMLVIEW_TAGFRAME},
    {"iframe", HTMLVIEW_TAGFRAME},
    {"canvas", HTMLVIEW_TAGEMBEDDED},
    {"object", HTMLVIEW_TAGEMBEDDED},
    {"embed", HTMLVIEW_TAGEMBEDDED},
    {"p", HTMLVIEW_TAGBLOCK},
    {"center", HTMLVIEW_TAGBLOCK},
    {"blockquote", HTMLVIEW_TAGBLOCK},
    {"h1", HTMLVIEW_TAGBLOCK},
    {"h2", HTMLVIEW_TAGBLOCK},
    {"h3", HTMLVIEW_TAGBLOCK},
    {"h4", HTMLVIEW_TAGBLOCK},
    {"h5", HTMLVIEW_TAGBLOCK},
    {"h6", HTMLVIEW_TAGBLOCK},
    {"pre", HTMLVIEW_TAGBLOCK},
    {"ul", HTMLVIEW_TAGLIST},
    {"ol", HTMLVIEW_TAGLIST},
    {"li", HTMLVIEW_TAGLISTITEM},
    {"dl", HTMLVIEW_TAGDEFINITION},
    {"dt", HTMLVIEW_TAGDEFINITION},
    {"dd", HTMLVIEW_TAGDEFINITION},
    {"header", HTMLVIEW_TAGSEMANTIC},
    {"main", HTMLVIEW_TAGSEMANTIC},
    {"section", HTMLVIEW_TAGSEMANTIC},
    {"article", HTMLVIEW_TAGSEMANTIC},
    {"aside", HTMLVIEW_TAGSEMANTIC},
    {"footer", HTMLVIEW_TAGSEMANTIC},
    {"nav", HTMLVIEW_TAGSEMANTIC},
    {"details", HTMLVIEW_TAGSEMANTIC},
    {"figure", HTMLVIEW_TAGSEMANTIC},
    {"address", HTMLVIEW_TAGSEMANTIC},
    {"figcaption", HTMLVIEW_TAGSEMANTIC},
    {"summary", HTMLVIEW_TAGSEMANTIC},
    {"b", HTMLVIEW_TAGINLINE},
    {"strong", HTMLVIEW_TAGINLINE},
    {"u", HTMLVIEW_TAGINLINE},
    {"ins", HTMLVIEW_TAGINLINE},
    {"i", HTMLVIEW_TAGINLINE},
    {"em", HTMLVIEW_TAGINLINE},
    {"small", HTMLVIEW_TAGINLINE},
    {"big", HTMLVIEW_TAGINLINE},
    {"code", HTMLVIEW_TAGINLINE},
    {"tt", HTMLVIEW_TAGINLINE},
    {"kbd", HTMLVIEW_TAGINLINE},
    {"samp", HTMLVIEW_TAGINLINE},
    {"a", HTMLVIEW_TAGINLINE},
    {"font", HTMLVIEW_TAGINLINE},
    {"span", HTMLVIEW_TAGINLINE},
    {"mark", HTMLVIEW_TAGINLINE},
    {"s", HTMLVIEW_TAGINLINE},
    {"del", HTMLVIEW_TAGINLINE},
    {"sub", HTMLVIEW_TAGINLINE},
    {"sup", HTMLVIEW_TAGINLINE},
    {"q", HTMLVIEW_TAGINLINE},
    {"cite", HTMLVIEW_TAGINLINE},
    {"abbr", HTMLVIEW_TAGINLINE},
    {"time", HTMLVIEW_TAGINLINE},
    {"data", HTMLVIEW_TAGINLINE},
    {"var", HTMLVIEW_TAGINLINE},
    {"dfn", HTMLVIEW_TAGINLINE},
    {"bdi", HTMLVIEW_TAGINLINE},
    {"bdo", HTMLVIEW_TAGINLINE},
};
constexpr size_t TAGCOUNT = sizeof(TAGNAMES) / sizeof(TAGNAMES[0]);
// 10 with the present names ("blockquote", "figcaption"), so a longer name is turned away before
// it is hashed.
constexpr size_t LONGESTTAG = [] {
  size_t longest = 0;
  for (const TAGNAME& t : TAGNAMES) longest = t.NAME.size() > longest ? t.NAME.size() : longest;
  return longest;
}();
// Must stay a power of two, because tagHash masks with TAGSLOTS - 1.
constexpr uint32_t TAGSLOTS = 1024;

constexpr uint32_t tagHash(std::string_view name, uint32_t seed) {
  uint32_t h = seed ^ static_cast<uint32_t>(name.size());
  // The cast keeps a byte above 127 from being sign-extended where char is signed; the product
  // wraps modulo 2^32.
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return (h ^ (h >> 15)) & (TAGSLOTS - 1);
}

// The first seed under which no two of the names share a slot; 0 when none
// below the bound does.
constexpr uint32_t collisionFreeSeed() {
  // Starts at 1 because 0 is the result that reports failure.
  for (uint32_t seed = 1; seed < 4096; ++seed) {
    std::array<bool, TAGSLOTS> used{};
    bool clash = false;
    for (const TAGNAME& t : TAGNAMES) {
      bool& slot = used[tagHash(t.NAME, seed)];
      if (slot) {
        clash = true;
        break;
      }
      slot = true;
    }
    if (!clash) return seed;
  }
  return 0;
}
constexpr uint32_t TAGSEED = collisionFreeSeed();
static_assert(TAGSEED != 0, "the tag names need a larger table");
// The largest value stored is TAGCOUNT itself, as places are shifted up by one to leave 0 for an
// empty slot.
static_assert(TAGCOUNT < 255, "a slot holds a name's place in one byte");

// Each slot: 1 + the place of the name that hashes to it, or 0.
constexpr std::array<uint8_t, TAGSLOTS> TAGTABLE = [] {
  std::array<uint8_t, TAGSLOTS> table{};
  for (size_t i = 0; i < TAGCOUNT; ++i) table[tagHash(TAGNAMES[i].NAME, TAGSEED)] = static_cast<uint8_t>(i + 1);
  return table;
}();

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

int64_t HTMLVIEW_TAGKIND(std::string_view name) {
  if (name.empty() || name.size() > LONGESTTAG) return HTMLVIEW_TAGOTHER;
  const uint8_t slot = TAGTABLE[tagHash(name, TAGSEED)];
  // The seed only keeps the table's own names apart. An unknown name can still land on a used
  // slot, so the full comparison decides; "DIV" in upper case gets HTMLVIEW_TAGOTHER.
  if (slot == 0 || TAGNAMES[slot - 1].NAME != name) return HTMLVIEW_TAGOTHER;
  return TAGNAMES[slot - 1].KIND;
}

bool HTMLVIEW_OPENSMARKUP(std::string_view source, size_t lt) {
  if (lt + 1 >= source.size() || source[lt] != '<') return false;
  const char c = source[lt + 1];
  return isLetter(c) || c == '/' || c == '!' || c == '?';
}

size_t HTMLVIEW_FINDMARKUP(std::string_view source, size_t from) {
  // A rejected "<" is stepped over by one byte: in "a < b <p>" the one at 2 precedes a space, so
  // the result is 6.
  for (size_t lt = source.find('<', from); lt != std::string_view::npos; lt = source.find('<', lt + 1))
    if (HTMLVIEW_OPENSMARKUP(source, lt)) return lt;
  return std::string_view::npos;
}

// lt may be at most source.size(), since substr throws beyond that.
bool HTMLVIEW_OPENSCOMMENT(std::string_view source, size_t lt) { return source.substr(lt, 4) == "<!--"; }

// Call only where HTMLVIEW_OPENSCOMMENT holds: the four bytes of "<!--" are skipped unchecked, and
// substr throws if the source is shorter.
size_t HTMLVIEW_COMMENTEND(std::string_view source, size_t lt) {
  const size_t body = lt + 4;
  if (source.substr(body, 1) == ">") return body + 1;
  if (source.substr(body, 2) == "->") return body + 2;
  // Moves on by one byte, not two, so that overlapping dashes count: in "<!--a--->" the pair at 5
  // is followed by "-", the pair at 6 by ">", and the result is 9.
  for (size_t dash = source.find("--", body); dash != std::string_view::npos; dash = source.find("--", dash + 1)) {
    if (source.substr(dash + 2, 1) == ">") return dash + 3;
    if (source.substr(dash + 2, 2) == "!>") return dash + 4;
  }
  return std::string_view::npos;
}

int64_t HTMLVIEW_FINDTAGEND(std::string_view source, int64_t start) {
  if (start < 1) return 0;
  // The 1-based position of the "<" is also the 0-based index of the byte after it, so no
  // adjustment is needed.
  const auto first = static_cast<size_t>(start);  // 0-based, just after the "<"
  const bool bogus = first < source.size() &&
                     (source[first] == '!' || source[first] == '?' ||
                      (source[first] == '/' && (first + 1 >= source.size() || !isLetter(source[first + 1]))));
  if (bogus) {
    const size_t gt = source.find('>', first);
    return gt == std::string_view::npos ? 0 : static_cast<int64_t>(gt) + 1;
  }
  // Where the scan stands: among names, just after an "=" (a quote there
  // opens the value), in an unquoted value, or in a quoted one.
  enum { NAMES, VALUESTART, UNQUOTED, QUOTED } place = NAMES;
  char quote = 0;
  // For <a title="x>y"> with start 1, the quote at index 9 follows "=" and opens the value, the
  // ">" at 11 is passed over, the quote at 13 closes it, and the ">" at 14 gives 15.
  for (size_t i = first; i < source.size(); ++i) {
    const char c = source[i];
    if (place == QUOTED) {
      if (c == quote) place = NAMES;
      continue;
    }
    // Ends the tag in every state but QUOTED, even straight after an "=".
    if (c == '>') return static_cast<int64_t>(i) + 1;
    // White space leaves this state as it is, so a quote after "= " still opens the value.
    if (place == VALUESTART) {
      if (c == '"' || c == '\'') {
        quote = c;
        place = QUOTED;
      } else if (!HTMLVIEW_ISWHITESPACE(c)) {
        place = UNQUOTED;
      }
    } else if (place == UNQUOTED) {
      // Until white space comes, quotes and further "=" are plain bytes of the value.
      if (HTMLVIEW_ISWHITESPACE(c)) place = NAMES;
    } else if (c == '=') {
      place = VALUESTART;
    }
  }
  return 0;
}

// Rewrites text in place, taking off the slashes too, so a caller that needs the original keeps a
// copy. Text must be a different string from name and attributes, which are cleared first.
void HTMLVIEW_TAGINFO(std::string& text, std::string& name, std::string& attributes, int64_t& closing,
                      int64_t& selfclosing) {
  name.clear();
  attributes.clear();
  closing = selfclosing = 0;
  // Takes off only the space character; a leading tab stays and leaves the name empty.
  const auto trimSpaces = [&text] {
    size_t first = 0, end = text.size();
    while (first < end && text[first] == ' ') ++first;
    while (end > first && text[end - 1] == ' ') --end;
    text = text.substr(first, end - first);
  };
  trimSpaces();
  if (text.empty()) return;
  if (text.front() == '/') {
    closing = -1;
    text.erase(0, 1);
    trimSpaces();
  }
  // Tested again for emptiness because a lone "/" has just been used up as the closing mark. "br
  // /" becomes "br" with selfclosing -1.
  if (!text.empty() && text.back() == '/') {
    selfclosing = -1;
    text.pop_back();
    trimSpaces();
  }
  size_t end = 0;
  while (end < text.size() && !HTMLVIEW_ISWHITESPACE(text[end]) && text[end] != '/') ++end;
  name = text.substr(0, end);
  for (char& c : name) c = VDASCIILOWER(c);
  // Keeps the separator: "div class=a" gives " class=a".
  attributes = text.substr(end);
}
