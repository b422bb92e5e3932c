// The HTML viewer's loader: the synchronous reflow, string and file sources,
// the linked stylesheets, the incremental load with its restart and commit.
#include "gui/viewers/htmlload.h"

#include <new>
#include <vector>

#include "common/atomicfile.h"
#include "gui/core/guialloc.h"
#include "gui/viewers/htmlcss.h"
#include "gui/viewers/htmlinternal.h"
#include "gui/viewers/htmlpaths.h"
#include "gui/viewers/htmltags.h"
#include "gui/viewers/htmltext.h"

namespace {

constexpr const char* DOCUMENTLIMIT = "HTML document exceeds the 2 MiB safety limit";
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

// A file is read, its stylesheets joined against its folder; false with the
// failure recorded when the file cannot be read.
bool readDocumentFile(HTMLVIEWDATA* d, std::string_view path, std::string* text, std::string* base,
                      std::string* stylesheet) {
  std::string error;
  if (!HTMLVIEW_READFILETEXT(path, text, &error)) {
    failAtStart(d, error);
    return false;
  }
  *base = HTMLVIEW_PATHDIRECTORY(path);
  *stylesheet = HTMLVIEW_LOADLINKEDSTYLESHEETS(d, *text, *base);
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
  if (d->LAYOUTFAILED) {
    d->LOADPROGRESS = 0;
    HTMLVIEW_SETLOADFAILURE(d, std::string(d->LASTERROR));
    return false;
  }
  d->LOADERROR.clear();
  d->LOADSTATE = HTMLVIEW_LOADED;
  d->LOADPROGRESS = FULLPROGRESS;
  return true;
}

bool HTMLVIEW_SETHTML(WIDGET_STRUCT_* w, std::string_view html) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return false;
  HTMLVIEW_CANCELLOAD(w);
  if (static_cast<int64_t>(html.size()) > HTMLVIEW_MAXSOURCE) {
    failAtStart(d, DOCUMENTLIMIT);
    return false;
  }
  d->SOURCE.assign(html);
  d->SCROLLY = 0;
  d->ACTIVATEDLINK.clear();
  d->PRESSEDLINK.clear();
  return HTMLVIEW_REFLOW(w);
}

bool HTMLVIEW_LOADFILE(WIDGET_STRUCT_* w, std::string_view path) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return false;
  HTMLVIEW_CANCELLOAD(w);
  std::string text, base, stylesheet;
  if (!readDocumentFile(d, path, &text, &base, &stylesheet)) return false;
  d->BASEPATH = base;
  HTMLVIEW_PARSESTYLESHEET(d, stylesheet);
  return HTMLVIEW_SETHTML(w, text);
}

bool HTMLVIEW_BEGINSETHTML(WIDGET_STRUCT_* w, std::string_view html) {
  const HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return false;
  return HTMLVIEW_BEGINSETHTMLATPATH(w, html, std::string(d->BASEPATH));
}

bool HTMLVIEW_BEGINSETHTMLATPATH(WIDGET_STRUCT_* w, std::string_view html, std::string_view base) {
  const HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return false;
  const std::string stylesheet = HTMLVIEW_LOADLINKEDSTYLESHEETS(d, html, base);
  return HTMLVIEW_BEGINDOCUMENT(w, html, base, stylesheet);
}

bool HTMLVIEW_BEGINLOADFILE(WIDGET_STRUCT_* w, std::string_view path) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return false;
  std::string text, base, stylesheet, error;
  if (!HTMLVIEW_READFILETEXT(path, &text, &error)) {
    HTMLVIEW_CANCELLOAD(w);
    failAtStart(d, error);
    return false;
  }
  base = HTMLVIEW_PATHDIRECTORY(path);
  stylesheet = HTMLVIEW_LOADLINKEDSTYLESHEETS(d, text, base);
  return HTMLVIEW_BEGINDOCUMENT(w, text, base, stylesheet);
}

bool HTMLVIEW_BEGINDOCUMENT(WIDGET_STRUCT_* w, std::string_view html, std::string_view base,
                            std::string_view stylesheet) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return false;
  HTMLVIEW_CANCELLOAD(w);
  if (static_cast<int64_t>(html.size()) > HTMLVIEW_MAXSOURCE) {
    failAtStart(d, DOCUMENTLIMIT);
    return false;
  }
  HTMLVIEWLOADCONTEXT* c =
      HTMLVIEW_CREATELOADCONTEXT(d, html, base, stylesheet, HTMLVIEW_CALCULATELAYOUTWIDTH(w, d));
  if (!c) {
    failAtStart(d, NOCONTEXT);
    return false;
  }
  d->LOADCONTEXT = c;
  d->LOADERROR.clear();
  d->LASTERROR.clear();
  d->LOADSTATE = HTMLVIEW_LOADING;
  d->LOADPROGRESS = 0;
  return true;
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
  htmlFreeRecord(c->DOCUMENT);
  c->~HTMLVIEWLOADCONTEXT();
  GUI_RELEASE(c);
}

int64_t HTMLVIEW_UPDATELOAD(WIDGET_STRUCT_* w, int64_t budgetms) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return HTMLVIEW_LOADFAILED;
  if (d->LOADSTATE != HTMLVIEW_LOADING || !d->LOADCONTEXT) return d->LOADSTATE;
  const int64_t width = HTMLVIEW_CALCULATELAYOUTWIDTH(w, d);
  if (width != d->LOADCONTEXT->LAYOUTWIDTH && !HTMLVIEW_RESTARTLOADFORWIDTH(w, width)) return d->LOADSTATE;
  HTMLVIEWLOADCONTEXT* c = d->LOADCONTEXT;
  const bool done = HTMLVIEW_PARSECONTEXTSTEP(c->PARSE, budgetms);
  const int64_t length = static_cast<int64_t>(c->DOCUMENT->SOURCE.size());
  if (length > 0) {
    const int64_t progress = static_cast<int64_t>(c->PARSE.POSITION) * 100 / length;
    d->LOADPROGRESS = progress < 0 ? 0 : progress > 99 ? 99 : progress;
  }
  if (!done) return HTMLVIEW_LOADING;
  if (c->DOCUMENT->LAYOUTFAILED) {
    const std::string message = c->DOCUMENT->LASTERROR;
    dropContext(d);
    HTMLVIEW_SETLOADFAILURE(d, message);
    return HTMLVIEW_LOADFAILED;
  }
  HTMLVIEW_COMMITLOAD(w, c);
  return HTMLVIEW_LOADED;
}

bool HTMLVIEW_RESTARTLOADFORWIDTH(WIDGET_STRUCT_* w, int64_t width) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d || !d->LOADCONTEXT || !d->LOADCONTEXT->DOCUMENT) return false;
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
  HTMLVIEWDATA* n = c->DOCUMENT;
  HTMLVIEW_DELETEITEMS(d);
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
  for (int64_t i = 0; i < n->ANCHORCOUNT; ++i) d->ANCHORS[i] = std::move(n->ANCHORS[i]);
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
  d->LOADERROR.clear();
  d->LOADSTATE = HTMLVIEW_LOADED;
  d->LOADPROGRESS = FULLPROGRESS;
  HTMLVIEW_CLAMPSCROLL(w);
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
    switch (failure) {
      case ATOMICFILEREADFAILURE::SIZE: *error = FILELIMIT; break;
      case ATOMICFILEREADFAILURE::READ: *error = READFAILED + std::string(path); break;
      default: *error = CANNOTOPEN + std::string(path); break;
    }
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
  return HTMLVIEW_READFILETEXT(path, text, error);
}

std::string HTMLVIEW_LOADLINKEDSTYLESHEETS(const HTMLVIEWDATA* d, std::string_view html, std::string_view base) {
  std::string joined;
  if (!d) return joined;
  const std::string lower = htmlLowered(html);
  constexpr std::string_view LINK = "<link";
  size_t from = 0;
  while (from < lower.size()) {
    const size_t k = lower.find(LINK, from);
    if (k == std::string::npos) break;
    const size_t after = k + LINK.size();
    if (after < lower.size() && !HTMLVIEW_ISWHITESPACE(lower[after]) && lower[after] != '/' && lower[after] != '>') {
      from = after;
      continue;
    }
    const int64_t end = HTMLVIEW_FINDTAGEND(html, static_cast<int64_t>(k) + 1);
    if (end <= 0) break;
    const size_t close = static_cast<size_t>(end) - 1;  // the ">"
    const std::string_view attributes = html.substr(after, close > after ? close - after : 0);
    from = close + 1;
    if (htmlLowered(HTMLVIEW_GETATTRIBUTE(attributes, "rel")).find("stylesheet") == std::string::npos) continue;
    std::string href(htmlTrimmed(HTMLVIEW_GETATTRIBUTE(attributes, "href")));
    href = href.substr(0, href.find('#'));
    href = href.substr(0, href.find('?'));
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
