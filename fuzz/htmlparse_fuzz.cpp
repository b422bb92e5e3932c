// The whole HTML parse over arbitrary sources, on a clock that stands still
// so that no budget cuts a run short: at most 65,536 items and ITEMCOUNT
// equal to the list's length; every text item display-safe; a content
// height of at least 1; style, list and definition depths within 64, 16 and
// 16; a failed layout carrying one of the engine's messages; and the same
// layout whether long text runs are laid out whole or in pieces of any size.
// Images are never read from files: the image handler declines every one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "../tests/support/displaysafe.h"
#include "gui/viewers/htmlparse.h"
#include "gui/viewers/htmltext.h"
#include "guifuzz.h"
#include "platform/clock.h"

namespace {

double stillClock() { return 1000.0; }
void noSleep(int64_t) {}
bool noImages(const std::string&, int64_t, RASTERIMAGE**, std::string*) { return true; }

bool knownFailure(const std::string& message) {
  const char* fixed[] = {"HTML layout reached the 65,536 item safety limit",
                         "HTML images exceed the 33,554,432 pixel document safety limit",
                         "HTML nesting reached the 64-level style safety limit",
                         "HTML lists reached the 16-level nesting safety limit",
                         "HTML definition lists reached the 16-level nesting safety limit",
                         "HTML layout exceeded the 3-second safety budget",
                         "unterminated HTML tag: the rest of the page is not shown"};
  for (const char* m : fixed)
    if (message == m) return true;
  return message.rfind("unterminated HTML ", 0) == 0 && message.size() > 26 &&
         message.compare(message.size() - 8, 8, " element") == 0;
}

// Everything a parse makes that a reader sees: the items, the plain text,
// the title, the anchors and the content height.
std::string layoutOf(const HTMLVIEWDATA& d) {
  std::string out = d.TITLE + '\n' + d.PLAINTEXT + '\n' + std::to_string(d.CONTENTHEIGHT) + '\n';
  for (const HTMLVIEWITEM* i = d.FIRSTITEM; i; i = i->NEXT)
    out += std::to_string(i->KIND) + ' ' + std::to_string(i->X) + ' ' + std::to_string(i->Y) + ' ' +
           std::to_string(i->WIDTH) + ' ' + std::to_string(i->HEIGHT) + ' ' + i->TEXT + '|' + i->LINK + '\n';
  for (int64_t a = 0; a < d.ANCHORCOUNT; ++a) out += std::string(HTMLVIEW_ANCHORNAME(d, a)) + ' ' + std::to_string(d.ANCHORS[a].Y) + '\n';
  return out;
}

// The document and parse context of every parse live in storage kept for
// the whole run: a document record holds 4,096 anchors and 128 style rules
// (74 KB), and taking three of them from the allocator and giving them back
// for every input took a third of the target's time when they were twice
// that size, most of it in page faults. Each parse still gets a record made new, as the
// allocation did, and ends it within the same input: what an input takes
// from the allocator it gives back, so the fuzzer never has to look for a
// leak after it (a second run of the input under the leak checker).
struct PARSE {
  alignas(HTMLVIEWDATA) unsigned char DOCUMENT[sizeof(HTMLVIEWDATA)];
  std::unique_ptr<HTMLVIEWPARSECONTEXT> CONTEXT = std::make_unique<HTMLVIEWPARSECONTEXT>();
};

// A new document for the source and its context initialised.
HTMLVIEWDATA& beginParse(PARSE& parse, const uint8_t* data, size_t size) {
  HTMLVIEWDATA& d = *new (parse.DOCUMENT) HTMLVIEWDATA();
  d.SOURCE.assign(reinterpret_cast<const char*>(data), size);
  d.IMAGEHANDLER = noImages;
  HTMLVIEW_INITIALIZEPARSECONTEXT(*parse.CONTEXT, &d, size > 0 ? 24 + data[0] * 4 : 400);
  return d;
}

// The document's items and the record itself ended.
void endParse(HTMLVIEWDATA& d) {
  HTMLVIEW_DELETEITEMS(&d);
  d.~HTMLVIEWDATA();
}

// Whether pieces of the given size (1 or more) may cut a run of a source of
// this size: a run is cut only where more than a piece of the source is left.
bool mayCut(size_t size, int64_t piece) { return size > static_cast<size_t>(piece); }

// The source parsed with long text runs laid out in pieces of the given
// size (0: whole), in one step of a still clock.
std::string layoutInPieces(const uint8_t* data, size_t size, int64_t piece) {
  static PARSE parse;
  HTMLVIEWDATA& d = beginParse(parse, data, size);
  parse.CONTEXT->PIECEBYTES = piece;
  (void)HTMLVIEW_PARSECONTEXTSTEP(*parse.CONTEXT, 4);  // a still clock: one step reads it all
  std::string out = layoutOf(d);
  endParse(d);
  return out;
}

std::string property(const uint8_t* data, size_t size) {
  BACKEND_SETCLOCKSOURCE(stillClock, noSleep);
  static PARSE parse;
  HTMLVIEWDATA* d = &beginParse(parse, data, size);
  HTMLVIEWPARSECONTEXT* c = parse.CONTEXT.get();
  // A clock that stands still never ends a step: one step reads it all.
  const bool done = HTMLVIEW_PARSECONTEXTSTEP(*c, 4);
  std::string fault;
  int64_t items = 0;
  for (const HTMLVIEWITEM* i = d->FIRSTITEM; i; i = i->NEXT) {
    ++items;
    if (i->KIND == HTMLVIEW_ITEMTEXT && !DISPLAYSAFEONLY(i->TEXT)) fault = "a text item that is not display-safe";
  }
  if (!done) fault = "a parse on a still clock did not finish in one step";
  if (items > HTMLVIEW_MAXITEMS || items != d->ITEMCOUNT) fault = "the item count disagrees with the list";
  if (d->CONTENTHEIGHT < 1) fault = "a content height below 1";
  const HTMLVIEWLAYOUTSTATE& s = c->LAYOUT;
  if (s.STYLEDEPTH < 0 || s.STYLEDEPTH > HTMLVIEW_MAXSTYLEDEPTH || s.LISTDEPTH < 0 ||
      s.LISTDEPTH > HTMLVIEW_MAXLISTDEPTH || s.DEFINITIONDEPTH < 0 || s.DEFINITIONDEPTH > HTMLVIEW_MAXDEFINITIONDEPTH)
    fault = "a depth out of range";
  if (d->LAYOUTFAILED && !knownFailure(d->LASTERROR)) fault = "an unknown failure: " + d->LASTERROR;
  // Long text runs laid out in pieces, a pass each, make what the whole runs
  // make: the default pieces and pieces of one to 64 bytes against none. A
  // source no longer than a piece is never cut, so its parse in pieces of
  // that size is the whole parse over again, and the whole layout is the one
  // already made.
  const std::string made = layoutOf(*d);
  const std::string whole = mayCut(size, HTMLVIEW_TEXTPIECEBYTES) ? layoutInPieces(data, size, 0) : made;
  if (made != whole) fault = "the default text pieces lay the source out differently";
  const int64_t small = 1 + (size > 1 ? data[1] % 64 : 0);
  if (mayCut(size, small) && whole != layoutInPieces(data, size, small))
    fault = "small text pieces lay the source out differently";
  endParse(*d);
  return fault;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return GUIFUZZRUN(property, data, size); }
