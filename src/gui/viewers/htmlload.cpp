// The HTML viewer's loader: the synchronous reflow, string and file sources,
// the linked stylesheets, the incremental load with its restart and commit.
#include "gui/viewers/htmlload.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "gui/core/guialloc.h"
#include "gui/viewers/htmlcss.h"
#include "gui/viewers/htmlinternal.h"
#include "gui/viewers/htmlpaths.h"
#include "gui/viewers/htmltags.h"
#include "gui/viewers/htmltext.h"
#include "platform/clock.h"

namespace {

constexpr const char* DOCUMENTLIMIT = "HTML document exceeds the 2 MiB safety limit";
constexpr const char* UNKNOWNCHARSET = "HTML document is written in the character set \"";
constexpr const char* UNKNOWNCHARSETEND = "\", which the viewer cannot decode";
constexpr const char* FILELIMIT = "HTML file exceeds the 2 MiB safety limit";
constexpr const char* CANNOTOPEN = "cannot open HTML file: ";
constexpr const char* READFAILED = "failed while reading HTML file: ";
constexpr const char* NOCONTEXT = "could not allocate the HTML loading context";
constexpr const char* NORESTART = "could not restart HTML layout after a size change";
constexpr const char* NOTINITIALIZED = "HTML viewer is not initialized";
constexpr const char* RESOURCELIMIT = "application resource exceeds the 2 MiB limit";
constexpr const char* URIRESOURCE = "HTML viewer cannot load a URI resource";
constexpr const char* NOLAYOUT = "HTML document could not be laid out";

constexpr int64_t FULLPROGRESS = 100;

void failAtStart(HTMLVIEWDATA* d, std::string_view message) {
  d->LOADPROGRESS = 0;
  HTMLVIEW_SETLOADFAILURE(d, message);
}

// A document starts in the viewer's own colours; its body may change them.
void startInViewerColours(HTMLVIEWDATA* d) {
  d->DOCUMENTBACKGROUNDCOLOR = d->BACKGROUNDCOLOR;
  d->DOCUMENTTEXTCOLOR = d->TEXTCOLOR;
  d->DOCUMENTLINKCOLOR = d->LINKCOLOR;
}

// The context is detached before it is destroyed, so nothing reachable from
// the viewer ever points at a freed context.
void dropContext(HTMLVIEWDATA* d) {
  HTMLVIEWLOADCONTEXT* c = d->LOADCONTEXT;
  d->LOADCONTEXT = nullptr;
  HTMLVIEW_DESTROYLOADCONTEXT(c);
}

constexpr std::string_view LINKTAG = "<link";

// A step's budget in milliseconds as the parse driver takes it.
int64_t stepBudget(int64_t budgetms) { return budgetms < 1 ? 1 : budgetms > 100 ? 100 : budgetms; }

// The next "<link" from `from` on, in any case, or npos: found from one "<"
// to the next rather than in a lowered copy of the whole document, whose
// making takes most of a frame's budget for a document of 2 MiB. A link
// inside a comment is none: a page's commented-out sheet stays out.
size_t findLinkTag(std::string_view html, size_t from) {
  for (size_t k = html.find('<', from); k != std::string_view::npos; k = html.find('<', k + 1)) {
    if (HTMLVIEW_OPENSCOMMENT(html, k)) {
      const size_t close = HTMLVIEW_COMMENTEND(html, k);
      if (close == std::string_view::npos) break;
      k = close - 1;
      continue;
    }
    if (html.size() - k < LINKTAG.size()) break;
    size_t same = 1;
    while (same < LINKTAG.size() && VDASCIILOWER(html[k + same]) == LINKTAG[same]) ++same;
    if (same == LINKTAG.size()) return k;
  }
  return std::string_view::npos;
}

// The words of an attribute value between its white space, lowered.
std::vector<std::string> attributeWords(std::string_view value) {
  std::vector<std::string> words;
  std::string word;
  for (size_t i = 0; i <= value.size(); ++i) {
    const char c = i < value.size() ? value[i] : ' ';
    if (HTMLVIEW_ISWHITESPACE(c)) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word.push_back(VDASCIILOWER(c));
    }
  }
  return words;
}

// Whether a linked sheet styles the screen: its rel names a stylesheet and
// not an alternate one (which a reader chooses in place of the page's own),
// it is not disabled, its type (when given) is CSS, and its media, when
// given, holds "all" or "screen" plainly. A query with conditions is left
// out, as the viewer leaves out an @media block.
bool styleSheetForScreen(std::string_view attributes) {
  bool sheet = false;
  for (const std::string& word : attributeWords(HTMLVIEW_GETATTRIBUTE(attributes, "rel"))) {
    if (word == "alternate") return false;
    if (word == "stylesheet") sheet = true;
  }
  if (!sheet) return false;
  // A disabled sheet styles nothing; one of another language than CSS is
  // none the viewer reads.
  if (HTMLVIEW_HASATTRIBUTE(attributes, "disabled")) return false;
  std::string type;
  if (HTMLVIEW_FINDATTRIBUTE(attributes, "type", &type)) {
    const std::string lowered = htmlLowered(htmlTrimmed(type));
    if (!lowered.empty() && lowered.substr(0, lowered.find(';')) != "text/css") return false;
  }
  std::string media;
  if (!HTMLVIEW_FINDATTRIBUTE(attributes, "media", &media) || htmlTrimmed(media).empty()) return true;
  size_t from = 0;
  while (from <= media.size()) {
    const size_t comma = std::min(media.find(',', from), media.size());
    std::vector<std::string> query = attributeWords(std::string_view(media).substr(from, comma - from));
    if (!query.empty() && query[0] == "only") query.erase(query.begin());
    if (query.size() == 1 && (query[0] == "all" || query[0] == "screen")) return true;
    from = comma + 1;
  }
  return false;
}

// The document in UTF-8, in place: decoded from UTF-16 after its byte order
// mark or from the single-byte character set it declares; false with the
// message where it declares a set the viewer cannot decode (which would
// only draw garbage) or where decoding takes it past the size limit.
bool decodeDocument(std::string* html, std::string* message) {
  std::string name;
  const int64_t page = htmlDeclaredCharset(*html, &name);
  if (page == HTMLVIEW_CHARSETUNKNOWN) {
    *message = UNKNOWNCHARSET + name + UNKNOWNCHARSETEND;
    return false;
  }
  if (page == HTMLVIEW_CHARSETASIS) return true;
  std::string decoded = page == HTMLVIEW_CHARSETUTF16LE || page == HTMLVIEW_CHARSETUTF16BE
                            ? htmlDecodeUtf16(*html, page == HTMLVIEW_CHARSETUTF16BE)
                            : htmlDecodeCodePage(*html, page);
  if (static_cast<int64_t>(decoded.size()) > HTMLVIEW_MAXSOURCE) {
    *message = DOCUMENTLIMIT;
    return false;
  }
  *html = std::move(decoded);
  return true;
}

// The failure of the bounded reader in the loader's own words.
std::string fileError(ATOMICFILEREADFAILURE failure, std::string_view path) {
  switch (failure) {
    case ATOMICFILEREADFAILURE::SIZE: return FILELIMIT;
    case ATOMICFILEREADFAILURE::READ: return READFAILED + std::string(path);
    default: return CANNOTOPEN + std::string(path);
  }
}

// A document file opened for reading in pieces: false with the message when
// it cannot be opened or is over the limit, with nothing left open.
bool openDocumentFile(std::string_view path, ATOMICFILEREADER* file, std::string* error) {
  ATOMICFILEREADFAILURE failure = ATOMICFILEREADFAILURE::NONE;
  if (!ATOMICFILEOPENREAD(path, *file, nullptr, &failure)) {
    *error = fileError(failure, path);
    return false;
  }
  if (file->SIZE > static_cast<uint64_t>(HTMLVIEW_MAXSOURCE)) {
    ATOMICFILECLOSEREAD(*file);
    *error = FILELIMIT;
    return false;
  }
  return true;
}

// The viewer takes a begun load: the shown document stays until the commit.
void startLoad(HTMLVIEWDATA* d, HTMLVIEWLOADCONTEXT* c) {
  d->LOADCONTEXT = c;
  d->LOADERROR.clear();
  d->LASTERROR.clear();
  d->LOADSTATE = HTMLVIEW_LOADING;
  d->LOADPROGRESS = 0;
}

// Pieces of the file into the new document's source, at least one a step,
// until half the step's budget is spent (a piece from the disk's cache takes
// microseconds, one from the disk itself far longer) or the file is all in;
// then one read past its end makes sure it did not grow. False when a piece
// cannot be read, the file ended early or went on.
bool readFilePieces(HTMLVIEWLOADCONTEXT* c, int64_t budgetms) {
  const double start = BACKEND_CLOCK();
  std::string& text = c->DOCUMENT->SOURCE;
  const auto size = static_cast<int64_t>(text.size());
  for (bool first = true; c->FILEREAD < size; first = false) {
    if (!first && HTMLVIEW_PARSEELAPSEDSECONDS(start) * 1000.0 >= static_cast<double>(stepBudget(budgetms)) / 2)
      return true;
    const int64_t left = size - c->FILEREAD;
    const int64_t piece = left < HTMLVIEW_FILEPIECEBYTES ? left : HTMLVIEW_FILEPIECEBYTES;
    const int64_t got = ATOMICFILEREADPART(c->FILE, static_cast<uint64_t>(c->FILEREAD), static_cast<size_t>(piece),
                                           reinterpret_cast<uint8_t*>(text.data() + c->FILEREAD));
    if (got <= 0) return false;
    c->FILEREAD += got;
  }
  uint8_t beyond = 0;
  if (ATOMICFILEREADPART(c->FILE, static_cast<uint64_t>(size), 1, &beyond) != 0) return false;
  ATOMICFILECLOSEREAD(c->FILE);
  c->READING = 0;
  return true;
}

// A step of a file load before its parse: pieces of the file, or, once it is
// all in, its stylesheets joined against its folder and the parse set up at
// the width of this step. The load state after it.
int64_t continueFileLoad(WIDGET_STRUCT_* w, HTMLVIEWDATA* d, HTMLVIEWLOADCONTEXT* c, int64_t budgetms) {
  if (c->READING) {
    if (readFilePieces(c, budgetms)) return HTMLVIEW_LOADING;
    const std::string message = READFAILED + c->PATH;
    dropContext(d);
    HTMLVIEW_SETLOADFAILURE(d, message);
    return HTMLVIEW_LOADFAILED;
  }
  HTMLVIEWDATA* n = c->DOCUMENT;
  std::string message;
  if (!decodeDocument(&n->SOURCE, &message)) {
    dropContext(d);
    HTMLVIEW_SETLOADFAILURE(d, message);
    return HTMLVIEW_LOADFAILED;
  }
  HTMLVIEW_PARSESTYLESHEET(n, HTMLVIEW_LOADLINKEDSTYLESHEETS(d, n->SOURCE, n->BASEPATH));
  const int64_t width = HTMLVIEW_CALCULATELAYOUTWIDTH(w, d);
  c->LAYOUTWIDTH = n->LAYOUTWIDTH = width;
  HTMLVIEW_INITIALIZEPARSECONTEXT(c->PARSE, n, width);
  c->JOINING = 0;
  return HTMLVIEW_LOADING;
}

// The source in UTF-8 when it is within the limit and its text decodes;
// false with the failure recorded, nothing else changed, otherwise.
bool decodedSource(HTMLVIEWDATA* d, std::string_view html, std::string* text) {
  if (static_cast<int64_t>(html.size()) > HTMLVIEW_MAXSOURCE) {
    failAtStart(d, DOCUMENTLIMIT);
    return false;
  }
  text->assign(html);
  std::string message;
  if (decodeDocument(text, &message)) return true;
  failAtStart(d, message);
  return false;
}

// The shown document laid out again at the current width, its scroll kept;
// true when the layout went through. The load state is the caller's: the
// layout reads and writes none of it.
bool layOutShown(WIDGET_STRUCT_* w, HTMLVIEWDATA* d) {
  const int64_t width = HTMLVIEW_CALCULATELAYOUTWIDTH(w, d);
  const int64_t scroll = d->SCROLLY;
  HTMLVIEW_DELETEITEMS(d);
  d->TITLE.clear();
  d->PLAINTEXT.clear();
  d->LASTERROR.clear();
  d->ANCHORCOUNT = 0;
  d->LAYOUTFAILED = 0;
  d->LAYOUTWIDTH = width;
  startInViewerColours(d);
  // The viewer's own record is the document being built: after a failure
  // what was laid out stays on screen.
  HTMLVIEW_PARSEANDLAYOUT(d, width);
  d->SCROLLY = scroll;
  HTMLVIEW_CLAMPSCROLL(w);
  return d->LAYOUTFAILED == 0;
}

// The load state a layout of the shown document leaves: loaded, or failed
// with the layout's message; the layout's result.
bool settleShown(HTMLVIEWDATA* d, bool laidout) {
  if (!laidout) {
    failAtStart(d, std::string(d->LASTERROR));
    return false;
  }
  d->LOADERROR.clear();
  d->LOADSTATE = HTMLVIEW_LOADED;
  d->LOADPROGRESS = FULLPROGRESS;
  return true;
}

// A decoded source becomes the shown document, laid out at once: a new load,
// so the failure of the last one is no longer what is shown.
bool showDecoded(WIDGET_STRUCT_* w, HTMLVIEWDATA* d, std::string text) {
  d->SOURCE = std::move(text);
  d->SCROLLY = 0;
  d->ACTIVATEDLINK.clear();
  d->PRESSEDLINK.clear();
  return settleShown(d, layOutShown(w, d));
}

// The new document of a finished load takes the shown one's place, its
// items and anchors with it, and its context is destroyed; the scroll starts
// at the top. The load state is the caller's.
void takeDocument(WIDGET_STRUCT_* w, HTMLVIEWDATA* d, HTMLVIEWLOADCONTEXT* c) {
  HTMLVIEWDATA* n = c->DOCUMENT;
  // The shown document's items are freed in the steps and frames after this
  // one: freeing those of a large page took most of a step.
  HTMLVIEW_RETIREITEMS(d);
  d->SOURCE = std::move(n->SOURCE);
  d->BASEPATH = std::move(n->BASEPATH);
  d->STYLESHEET = std::move(n->STYLESHEET);
  d->TITLE = std::move(n->TITLE);
  d->PLAINTEXT = std::move(n->PLAINTEXT);
  d->LASTERROR = std::move(n->LASTERROR);
  d->FIRSTITEM = n->FIRSTITEM;
  d->LASTITEM = n->LASTITEM;
  d->ITEMCOUNT = n->ITEMCOUNT;
  d->CSSRULECOUNT = n->CSSRULECOUNT;
  for (int64_t i = 0; i < n->CSSRULECOUNT; ++i) d->CSSRULES[i] = std::move(n->CSSRULES[i]);
  d->ANCHORCOUNT = n->ANCHORCOUNT;
  d->ANCHORNAMES = std::move(n->ANCHORNAMES);
  for (int64_t i = 0; i < n->ANCHORCOUNT; ++i) d->ANCHORS[i] = n->ANCHORS[i];
  d->CONTENTHEIGHT = n->CONTENTHEIGHT;
  d->LAYOUTWIDTH = n->LAYOUTWIDTH;
  d->LAYOUTFAILED = n->LAYOUTFAILED;
  d->DOCUMENTBACKGROUNDCOLOR = n->DOCUMENTBACKGROUNDCOLOR;
  d->DOCUMENTTEXTCOLOR = n->DOCUMENTTEXTCOLOR;
  d->DOCUMENTLINKCOLOR = n->DOCUMENTLINKCOLOR;
  d->SCROLLY = 0;
  d->ACTIVATEDLINK.clear();
  d->PRESSEDLINK.clear();
  INPUT_RESETVERTICALSCROLLGESTURE(&d->GESTURE);
  // The items now belong to the viewer alone: the new record lets go of them
  // before it is freed.
  n->FIRSTITEM = n->LASTITEM = nullptr;
  n->ITEMCOUNT = 0;
  n->ANCHORCOUNT = 0;
  if (d->LOADCONTEXT == c) d->LOADCONTEXT = nullptr;
  HTMLVIEW_DESTROYLOADCONTEXT(c);
  HTMLVIEW_CLAMPSCROLL(w);
}

// A decoded source begins to load in a context of its own.
bool beginDecoded(WIDGET_STRUCT_* w, HTMLVIEWDATA* d, std::string_view text, std::string_view base,
                  std::string_view stylesheet) {
  HTMLVIEWLOADCONTEXT* c =
      HTMLVIEW_CREATELOADCONTEXT(d, text, base, stylesheet, HTMLVIEW_CALCULATELAYOUTWIDTH(w, d));
  if (!c) {
    failAtStart(d, NOCONTEXT);
    return false;
  }
  startLoad(d, c);
  return true;
}

}  // namespace

HTMLVIEWDATA* htmlNewRecord() {
  void* block = GUI_ALLOCATE(sizeof(HTMLVIEWDATA));
  return block ? new (block) HTMLVIEWDATA() : nullptr;
}

void htmlFreeRecord(HTMLVIEWDATA* d) {
  if (!d) return;
  HTMLVIEW_DELETEITEMS(d);
  d->~HTMLVIEWDATA();
  GUI_RELEASE(d);
}

void HTMLVIEW_SETLOADFAILURE(HTMLVIEWDATA* d, std::string_view message) {
  if (!d) return;
  d->LASTERROR = message.empty() ? std::string(NOLAYOUT) : std::string(message);
  d->LOADERROR = d->LASTERROR;
  d->LOADSTATE = HTMLVIEW_LOADFAILED;
}

bool HTMLVIEW_REFLOW(WIDGET_STRUCT_* w) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return false;
  HTMLVIEW_CANCELLOAD(w);
  const bool laidout = layOutShown(w, d);
  // A load that failed stays failed, with its own message, through every
  // reflow of what is shown (a resize, a colour, base or image handler
  // change) until another load: the page on screen is not the one asked for.
  if (d->LOADSTATE == HTMLVIEW_LOADFAILED) {
    HTMLVIEW_SETLOADFAILURE(d, std::string(d->LOADERROR));
    return laidout;
  }
  return settleShown(d, laidout);
}

bool HTMLVIEW_SETHTML(WIDGET_STRUCT_* w, std::string_view html) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return false;
  HTMLVIEW_CANCELLOAD(w);
  std::string text;
  if (!decodedSource(d, html, &text)) return false;
  return showDecoded(w, d, std::move(text));
}

bool HTMLVIEW_LOADFILE(WIDGET_STRUCT_* w, std::string_view path) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return false;
  HTMLVIEW_CANCELLOAD(w);
  std::string bytes, error, text;
  if (!HTMLVIEW_READFILETEXT(path, &bytes, &error)) {
    failAtStart(d, error);
    return false;
  }
  // The links are read from the decoded text (a UTF-16 page's among them),
  // and a page refused changes neither the base nor the rules.
  if (!decodedSource(d, bytes, &text)) return false;
  d->BASEPATH = HTMLVIEW_PATHDIRECTORY(path);
  HTMLVIEW_PARSESTYLESHEET(d, HTMLVIEW_LOADLINKEDSTYLESHEETS(d, text, d->BASEPATH));
  return showDecoded(w, d, std::move(text));
}

bool HTMLVIEW_BEGINSETHTML(WIDGET_STRUCT_* w, std::string_view html) {
  const HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return false;
  return HTMLVIEW_BEGINSETHTMLATPATH(w, html, std::string(d->BASEPATH));
}

bool HTMLVIEW_BEGINSETHTMLATPATH(WIDGET_STRUCT_* w, std::string_view html, std::string_view base) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return false;
  HTMLVIEW_CANCELLOAD(w);
  std::string text;
  if (!decodedSource(d, html, &text)) return false;
  const std::string stylesheet = HTMLVIEW_LOADLINKEDSTYLESHEETS(d, text, base);
  return beginDecoded(w, d, text, base, stylesheet);
}

bool HTMLVIEW_BEGINLOADFILE(WIDGET_STRUCT_* w, std::string_view path) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return false;
  ATOMICFILEREADER file;
  std::string error;
  const bool opened = openDocumentFile(path, &file, &error);
  HTMLVIEW_CANCELLOAD(w);
  if (!opened) {
    failAtStart(d, error);
    return false;
  }
  // The stylesheets wait for the file; the parse, for both.
  HTMLVIEWLOADCONTEXT* c =
      HTMLVIEW_CREATELOADCONTEXT(d, "", HTMLVIEW_PATHDIRECTORY(path), "", HTMLVIEW_CALCULATELAYOUTWIDTH(w, d));
  if (!c) {
    ATOMICFILECLOSEREAD(file);
    failAtStart(d, NOCONTEXT);
    return false;
  }
  c->DOCUMENT->SOURCE.resize(static_cast<size_t>(file.SIZE));
  c->FILE = file;
  c->PATH.assign(path);
  c->FILEREAD = 0;
  c->READING = -1;
  c->JOINING = -1;
  startLoad(d, c);
  return true;
}

bool HTMLVIEW_BEGINDOCUMENT(WIDGET_STRUCT_* w, std::string_view html, std::string_view base,
                            std::string_view stylesheet) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return false;
  HTMLVIEW_CANCELLOAD(w);
  std::string text;
  if (!decodedSource(d, html, &text)) return false;
  return beginDecoded(w, d, text, base, stylesheet);
}

HTMLVIEWLOADCONTEXT* HTMLVIEW_CREATELOADCONTEXT(const HTMLVIEWDATA* viewer, std::string_view html,
                                                std::string_view base, std::string_view stylesheet, int64_t width) {
  if (!viewer) return nullptr;
  void* block = GUI_ALLOCATE(sizeof(HTMLVIEWLOADCONTEXT));
  HTMLVIEWDATA* n = block ? htmlNewRecord() : nullptr;
  if (!n) {
    GUI_RELEASE(block);
    return nullptr;
  }
  auto* c = new (block) HTMLVIEWLOADCONTEXT();
  n->SOURCE.assign(html);
  n->BASEPATH.assign(base);
  HTMLVIEW_PARSESTYLESHEET(n, stylesheet);
  n->MARGIN = viewer->MARGIN;
  n->BACKGROUNDCOLOR = viewer->BACKGROUNDCOLOR;
  n->TEXTCOLOR = viewer->TEXTCOLOR;
  n->LINKCOLOR = viewer->LINKCOLOR;
  n->CODEBACKGROUNDCOLOR = viewer->CODEBACKGROUNDCOLOR;
  startInViewerColours(n);
  n->CONTENTHEIGHT = 1;
  n->LAYOUTWIDTH = width;
  n->IMAGEHANDLER = viewer->IMAGEHANDLER;
  n->IMAGEHANDLERDATA = viewer->IMAGEHANDLERDATA;
  n->RESOURCEHANDLER = viewer->RESOURCEHANDLER;
  n->RESOURCEHANDLERDATA = viewer->RESOURCEHANDLERDATA;
  c->DOCUMENT = n;
  c->LAYOUTWIDTH = width;
  HTMLVIEW_INITIALIZEPARSECONTEXT(c->PARSE, n, width);
  return c;
}

void HTMLVIEW_DESTROYLOADCONTEXT(HTMLVIEWLOADCONTEXT* c) {
  if (!c) return;
  ATOMICFILECLOSEREAD(c->FILE);
  htmlFreeRecord(c->DOCUMENT);
  c->~HTMLVIEWLOADCONTEXT();
  GUI_RELEASE(c);
}

namespace {

// One step of a load under way; the load state after it.
int64_t stepLoad(WIDGET_STRUCT_* w, HTMLVIEWDATA* d, int64_t budgetms) {
  if (d->LOADSTATE != HTMLVIEW_LOADING || !d->LOADCONTEXT) return d->LOADSTATE;
  if (d->LOADCONTEXT->READING || d->LOADCONTEXT->JOINING) return continueFileLoad(w, d, d->LOADCONTEXT, budgetms);
  const int64_t width = HTMLVIEW_CALCULATELAYOUTWIDTH(w, d);
  if (width != d->LOADCONTEXT->LAYOUTWIDTH && !HTMLVIEW_RESTARTLOADFORWIDTH(w, width)) return d->LOADSTATE;
  HTMLVIEWLOADCONTEXT* c = d->LOADCONTEXT;
  const bool parsed = c->PARSE.DONE != 0;
  const double start = BACKEND_CLOCK();
  const bool done = HTMLVIEW_PARSECONTEXTSTEP(c->PARSE, budgetms);
  const int64_t length = static_cast<int64_t>(c->DOCUMENT->SOURCE.size());
  if (length > 0) {
    const int64_t progress = static_cast<int64_t>(c->PARSE.POSITION) * 100 / length;
    d->LOADPROGRESS = progress < 0 ? 0 : progress > 99 ? 99 : progress;
  }
  if (!done) return HTMLVIEW_LOADING;
  // The commit takes the new document's items, anchors and texts (and
  // retires the shown one's items): a step whose parse spent half its budget
  // leaves it to the next step, whose parse answers at once that it is done.
  if (!parsed && HTMLVIEW_PARSEELAPSEDSECONDS(start) * 1000.0 >= static_cast<double>(stepBudget(budgetms)) / 2)
    return HTMLVIEW_LOADING;
  if (c->DOCUMENT->LAYOUTFAILED == 0) {
    HTMLVIEW_COMMITLOAD(w, c);
    return HTMLVIEW_LOADED;
  }
  // A document the layout gave up on is shown as far as it was laid out,
  // with its message, as a whole load of it shows it; the progress stays
  // where the layout stopped.
  takeDocument(w, d, c);
  HTMLVIEW_SETLOADFAILURE(d, std::string(d->LASTERROR));
  return HTMLVIEW_LOADFAILED;
}

}  // namespace

int64_t HTMLVIEW_UPDATELOAD(WIDGET_STRUCT_* w, int64_t budgetms) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return HTMLVIEW_LOADFAILED;
  const double start = BACKEND_CLOCK();
  const int64_t state = stepLoad(w, d, budgetms);
  // What the step leaves of its budget frees the items of the documents
  // shown before.
  HTMLVIEW_FREERETIREDITEMS(d, start, static_cast<double>(stepBudget(budgetms)) / 1000.0);
  return state;
}

bool HTMLVIEW_RESTARTLOADFORWIDTH(WIDGET_STRUCT_* w, int64_t width) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d || !d->LOADCONTEXT || !d->LOADCONTEXT->DOCUMENT) return false;
  if (d->LOADCONTEXT->READING || d->LOADCONTEXT->JOINING) {
    // No parse has begun: it begins at the width of its own step.
    d->LOADCONTEXT->LAYOUTWIDTH = width;
    d->LOADPROGRESS = 0;
    return true;
  }
  const HTMLVIEWDATA* old = d->LOADCONTEXT->DOCUMENT;
  HTMLVIEWLOADCONTEXT* c = HTMLVIEW_CREATELOADCONTEXT(d, old->SOURCE, old->BASEPATH, old->STYLESHEET, width);
  d->LOADPROGRESS = 0;
  if (!c) {
    dropContext(d);
    HTMLVIEW_SETLOADFAILURE(d, NORESTART);
    return false;
  }
  dropContext(d);
  d->LOADCONTEXT = c;
  return true;
}

void HTMLVIEW_COMMITLOAD(WIDGET_STRUCT_* w, HTMLVIEWLOADCONTEXT* c) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d || !c || !c->DOCUMENT) return;
  takeDocument(w, d, c);
  d->LOADERROR.clear();
  d->LOADSTATE = HTMLVIEW_LOADED;
  d->LOADPROGRESS = FULLPROGRESS;
}

void HTMLVIEW_CANCELLOAD(WIDGET_STRUCT_* w) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d || !d->LOADCONTEXT) return;
  dropContext(d);
  d->LOADERROR.clear();
  d->LOADSTATE = HTMLVIEW_LOADCANCELLED;
  d->LOADPROGRESS = 0;
}

bool HTMLVIEW_ISLOADING(const WIDGET_STRUCT_* w) {
  const HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  return d && d->LOADSTATE == HTMLVIEW_LOADING;
}

int64_t HTMLVIEW_GETLOADSTATE(const WIDGET_STRUCT_* w) {
  const HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  return d ? d->LOADSTATE : HTMLVIEW_LOADFAILED;
}

int64_t HTMLVIEW_GETLOADPROGRESS(const WIDGET_STRUCT_* w) {
  const HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  return d ? d->LOADPROGRESS : 0;
}

std::string HTMLVIEW_GETLOADERROR(const WIDGET_STRUCT_* w) {
  const HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  return d ? d->LOADERROR : std::string(NOTINITIALIZED);
}

bool HTMLVIEW_READFILETEXT(std::string_view path, std::string* text, std::string* error) {
  text->clear();
  error->clear();
  // The bounded reader refuses a pipe or a device before opening it for
  // reading: a stylesheet link naming a FIFO would otherwise hang the GUI.
  std::vector<uint8_t> bytes;
  ATOMICFILEREADFAILURE failure = ATOMICFILEREADFAILURE::NONE;
  if (!ATOMICFILEREAD(path, static_cast<size_t>(HTMLVIEW_MAXSOURCE), bytes, nullptr, &failure)) {
    *error = fileError(failure, path);
    return false;
  }
  text->assign(bytes.begin(), bytes.end());
  return true;
}

bool HTMLVIEW_READRESOURCETEXT(const HTMLVIEWDATA* d, std::string_view path, std::string* text, std::string* error) {
  text->clear();
  error->clear();
  if (!d) return false;
  if (d->RESOURCEHANDLER) {
    if (d->RESOURCEHANDLER(std::string(path), d->RESOURCEHANDLERDATA, text, error)) {
      if (static_cast<int64_t>(text->size()) <= HTMLVIEW_MAXSOURCE) return true;
      text->clear();
      *error = RESOURCELIMIT;
      return false;
    }
  }
  if (HTMLVIEW_PATHHASSCHEME(path)) {
    text->clear();
    if (error->empty()) *error = URIRESOURCE;
    return false;
  }
  return HTMLVIEW_READFILETEXT(htmlDocumentFile(std::string(path)), text, error);
}

std::string HTMLVIEW_LOADLINKEDSTYLESHEETS(const HTMLVIEWDATA* d, std::string_view html, std::string_view base) {
  std::string joined;
  if (!d) return joined;
  size_t from = 0;
  while (from < html.size()) {
    const size_t k = findLinkTag(html, from);
    if (k == std::string::npos) break;
    const size_t after = k + LINKTAG.size();
    if (after < html.size() && !HTMLVIEW_ISWHITESPACE(html[after]) && html[after] != '/' && html[after] != '>') {
      from = after;
      continue;
    }
    const int64_t end = HTMLVIEW_FINDTAGEND(html, static_cast<int64_t>(k) + 1);
    if (end <= 0) break;
    const size_t close = static_cast<size_t>(end) - 1;  // the ">"
    const std::string_view attributes = html.substr(after, close > after ? close - after : 0);
    from = close + 1;
    if (!styleSheetForScreen(attributes)) continue;
    // Its query and fragment are cut off where the path is resolved.
    const std::string href(htmlTrimmed(HTMLVIEW_GETATTRIBUTE(attributes, "href")));
    if (href.empty() || HTMLVIEW_PATHHASSCHEME(href)) continue;
    const std::string path = HTMLVIEW_RESOLVERESOURCEPATH(base, href, d->RESOURCEHANDLER != nullptr);
    if (path.empty()) continue;
    std::string text, error;
    if (!HTMLVIEW_READRESOURCETEXT(d, path, &text, &error) || text.empty()) continue;
    // The line feed between two sheets counts: the stylesheet parser ignores
    // a joined text longer than its limit as a whole.
    const size_t separator = joined.empty() ? 0 : 1;
    if (separator + text.size() > static_cast<size_t>(HTMLVIEW_MAXSTYLESHEET) - joined.size()) continue;
    if (separator) joined += '\n';
    joined += text;
  }
  return joined;
}
