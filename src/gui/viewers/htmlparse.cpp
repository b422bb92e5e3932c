// The HTML engine's parse driver.
#include "gui/viewers/htmlparse.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "gui/viewers/htmlcss.h"
#include "gui/viewers/htmlelements.h"
#include "gui/viewers/htmlinternal.h"
#include "gui/viewers/htmlstyle.h"
#include "gui/viewers/htmltables.h"
#include "gui/viewers/htmltags.h"
#include "gui/viewers/htmlpaths.h"
#include "gui/viewers/htmltext.h"
#include "imaging/rasterimage.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace {

constexpr const char* BUDGETEXCEEDED = "HTML layout exceeded the 3-second safety budget";
constexpr const char* UNTERMINATEDTAG = "unterminated HTML tag: the rest of the page is not shown";
constexpr const char* INTERACTIVEONLY = "Interactive page content requires a full browser.";
constexpr const char* TABLELAYOUT = "table-layout";
constexpr int64_t MINIMUMLINE = 14;

bool contentShown(const HTMLVIEWLAYOUTSTATE& s) {
  return !s.INHEAD && s.SKIPDEPTH == 0 && s.IGNOREDTITLEDEPTH == 0 && (!s.INTABLE || s.CELLOPEN);
}

void routeText(HTMLVIEWLAYOUTSTATE& s, std::string_view text) {
  if (s.INTITLE) {
    s.DOCUMENT->TITLE += HTMLVIEW_DISPLAYSAFETEXT(HTMLVIEW_DECODEENTITIES(text));
  } else if (contentShown(s)) {
    if (s.STYLE.PREFORMATTED)
      HTMLVIEW_LAYOUTPRETEXT(s, text);
    else
      HTMLVIEW_LAYOUTNORMALTEXT(s, text, true);
  }
}

// Where a piece of a long text run starting at from ends: just after the
// last white-space byte (the last line feed in preformatted text) among the
// piece's bytes, or npos when they hold none and the run goes whole. A cut
// there changes nothing the layout makes of the run: references and UTF-8
// sequences hold no white space, and white space only sets the pending
// space of the word after it. A form feed is not a cut: the display-safe
// conversion makes it a "?", which may join the one before it.
size_t pieceCut(const HTMLVIEWPARSECONTEXT& c, std::string_view source, size_t from, bool pre) {
  for (size_t k = from + static_cast<size_t>(c.PIECEBYTES); k > from; --k) {
    const char b = source[k - 1];
    if (b == '\n' || (!pre && (b == ' ' || b == '\t' || b == '\r'))) return k;
  }
  return std::string_view::npos;
}

void openLayoutTable(HTMLVIEWLAYOUTSTATE& s, int64_t spacing) {
  HTMLVIEW_BEGINBLOCK(s, spacing);
  HTMLVIEW_PUSHSTYLE(s, TABLELAYOUT);
  s.STYLE.ALIGNMENT = TEXTALIGNSTART;
}

// The routing of one tag; pos is just after it and may move past content
// the tag makes the driver skip.
void dispatchTag(HTMLVIEWLAYOUTSTATE& s, std::string_view source, int64_t& pos, const std::string& name,
                 const std::string& attributes, int64_t closing, int64_t self) {
  const bool open = !closing;
  if (name.empty() || name[0] == '!' || name[0] == '?') return;
  if (s.SKIPDEPTH > 0) {
    if (name == s.SKIPTAG) {
      if (closing) {
        if (--s.SKIPDEPTH == 0) s.SKIPTAG.clear();
      } else if (!self) {
        ++s.SKIPDEPTH;
      }
    }
    return;
  }
  const int64_t kind = HTMLVIEW_TAGKIND(name);
  if (kind == HTMLVIEW_TAGSCRIPT || kind == HTMLVIEW_TAGSTYLE) {
    if (open && kind == HTMLVIEW_TAGSCRIPT) s.INTERACTIVECONTENT = -1;
    if (open && !self) HTMLVIEW_SKIPELEMENTCONTENT(s, source, pos, name);
    return;
  }
  if (kind == HTMLVIEW_TAGTEMPLATE) {
    if (open && !self) {
      s.SKIPTAG = "template";
      s.SKIPDEPTH = 1;
    }
    return;
  }
  if (kind == HTMLVIEW_TAGSVG) {
    if (open && !self) HTMLVIEW_SKIPELEMENTCONTENT(s, source, pos, name);
    return;
  }
  if (kind == HTMLVIEW_TAGHEAD) {
    s.INHEAD = open ? -1 : 0;
    return;
  }
  if (kind == HTMLVIEW_TAGTITLE) {
    if (closing) {
      if (s.INTITLE)
        s.INTITLE = 0;
      else if (s.IGNOREDTITLEDEPTH > 0)
        --s.IGNOREDTITLEDEPTH;
    } else if (!self) {
      if (!s.BODYSEEN && !s.TITLESEEN)
        s.INTITLE = s.TITLESEEN = -1;
      else
        ++s.IGNOREDTITLEDEPTH;
    }
    return;
  }
  if (s.INHEAD) return;
  // An id on any element is an anchor: the tag dispatcher records those of
  // the tags it gets, and the tags routed here without it (tables, their
  // rows and cells, an empty div) record theirs first.
  const auto anchor = [&]() {
    if (open) HTMLVIEW_RECORDANCHOR(s, name, attributes);
  };
  if (kind == HTMLVIEW_TAGBODY && open) s.BODYSEEN = -1;
  if (kind == HTMLVIEW_TAGDIV && open && !self && HTMLVIEW_CONSUMEEMPTYCONTAINER(source, pos, "div")) {
    anchor();
    return;
  }
  if (kind == HTMLVIEW_TAGTABLE) {
    anchor();
    // A table ends an open paragraph as any block does; inside a data
    // table's cell its text is only the cell's.
    if (open && !s.INTABLE) htmlCloseParagraph(s);
    if (s.INTABLE) {
      if (s.NESTEDTABLEDEPTH > 0) {
        if (closing)
          --s.NESTEDTABLEDEPTH;
        else if (!self)
          ++s.NESTEDTABLEDEPTH;
      } else if (closing) {
        HTMLVIEW_ENDTABLE(s);
      } else if (!self) {
        s.NESTEDTABLEDEPTH = 1;
      }
    } else if (s.LAYOUTTABLEDEPTH > 0) {
      if (closing) {
        HTMLVIEW_BEGINBLOCK(s, 1);
        HTMLVIEW_POPSTYLE(s, TABLELAYOUT);
        --s.LAYOUTTABLEDEPTH;
      } else if (!self) {
        if (HTMLVIEW_ISLAYOUTTABLE(source, pos, attributes)) {
          openLayoutTable(s, 1);
          ++s.LAYOUTTABLEDEPTH;
        } else {
          HTMLVIEW_OPENTABLE(s, pos);  // the step driver measures it
        }
      }
    } else if (open) {
      if (HTMLVIEW_ISLAYOUTTABLE(source, pos, attributes)) {
        openLayoutTable(s, 5);
        s.LAYOUTTABLEDEPTH = 1;
      } else if (self) {
        HTMLVIEW_BEGINTABLE(s, source, pos);
        HTMLVIEW_ENDTABLE(s);
      } else {
        HTMLVIEW_OPENTABLE(s, pos);
      }
    }
    return;
  }
  const bool tablePart =
      kind == HTMLVIEW_TAGTABLESECTION || kind == HTMLVIEW_TAGTABLEROW || kind == HTMLVIEW_TAGTABLECELL;
  if (s.INTABLE && s.NESTEDTABLEDEPTH > 0) {
    if (s.CELLOPEN && !tablePart)
      HTMLVIEW_HANDLETAG(s, name, attributes, closing, self);
    else
      anchor();
    return;
  }
  if (s.INTABLE && kind == HTMLVIEW_TAGTABLEROW) {
    anchor();
    if (closing)
      HTMLVIEW_ENDTABLEROW(s);
    else
      HTMLVIEW_BEGINTABLEROW(s);
    return;
  }
  if (s.INTABLE && kind == HTMLVIEW_TAGTABLECELL) {
    anchor();
    if (closing) {
      HTMLVIEW_ENDTABLECELL(s);
    } else {
      HTMLVIEW_BEGINTABLECELL(s, name, attributes);
      if (self) HTMLVIEW_ENDTABLECELL(s);
    }
    return;
  }
  if (s.INTABLE && name == "caption") {
    anchor();
    // Only the caption's own end tag ends its row: a stray one leaves the
    // table's row as it stands.
    if (closing && s.CELLOPEN && s.CELLTAG == "caption")
      HTMLVIEW_ENDTABLEROW(s);
    else if (!closing && !self)
      HTMLVIEW_BEGINTABLECAPTION(s, attributes);
    return;
  }
  if (s.INTABLE && (kind == HTMLVIEW_TAGTABLESECTION || !s.CELLOPEN)) {
    anchor();
    return;
  }
  if (s.LAYOUTTABLEDEPTH > 0 && tablePart) {
    anchor();
    if (kind == HTMLVIEW_TAGTABLEROW) HTMLVIEW_BEGINBLOCK(s, 1);
    if (kind == HTMLVIEW_TAGTABLECELL && s.LINEHASCONTENT) s.PENDINGSPACE = -1;
    return;
  }
  HTMLVIEW_HANDLETAG(s, name, attributes, closing, self);
}

void finish(HTMLVIEWPARSECONTEXT& c) {
  HTMLVIEWLAYOUTSTATE& s = c.LAYOUT;
  HTMLVIEWDATA* d = s.DOCUMENT;
  // A table begun last (or when the parse ran out of time) is measured
  // before it is ended.
  (void)HTMLVIEW_MEASURETABLE(s, d->SOURCE, 0, 0);
  if (s.INTABLE) HTMLVIEW_ENDTABLE(s);
  // The plain text is trimmed in place: a copy of a large page's, twice,
  // took a good part of the last step.
  if (HTMLVIEW_PLAINTRIMMEDLENGTH(d->PLAINTEXT) == 0 && s.INTERACTIVECONTENT)
    HTMLVIEW_LAYOUTNORMALTEXT(s, INTERACTIVEONLY, false);
  if (s.LINEHASCONTENT) {
    HTMLVIEW_ALIGNCURRENTLINE(s);
    s.PENY += s.LINEHEIGHT > 0 ? s.LINEHEIGHT : MINIMUMLINE;
  }
  d->TITLE = HTMLVIEW_COLLAPSEWHITESPACE(d->TITLE);
  d->PLAINTEXT.resize(HTMLVIEW_PLAINTRIMMEDLENGTH(d->PLAINTEXT));
  d->CONTENTHEIGHT = s.PENY < 1 ? 1 : s.PENY;
  c.DONE = -1;
}

// Before an image tag is dispatched: its file decoded until the step's
// budget is spent. True when the step stops at the tag: the picture is not
// all in yet, or it came in during the second half of the step, or after
// earlier steps (a picture that large takes a good part of a step to be
// scaled), which leaves its scaling and placing to the next. Nothing is
// decoded where the tag can place no file (a skipped element, the head, a
// document with an image handler, no source).
bool waitForImage(HTMLVIEWPARSECONTEXT& c, int64_t at, const std::string& attributes, double start,
                  double stepbudget) {
  HTMLVIEWLAYOUTSTATE& s = c.LAYOUT;
  const HTMLVIEWDATA* d = s.DOCUMENT;
  if (s.SKIPDEPTH > 0 || s.INHEAD || d->IMAGEHANDLER) return false;
  HTMLVIEWIMAGEDECODE& decode = c.IMAGEDECODE;
  const bool earlier = decode.AT == at;  // its decode began in an earlier step
  if (decode.AT != at) {
    HTMLVIEW_RESETIMAGEDECODE(decode);
    std::string path = htmlDocumentFile(HTMLVIEW_RESOLVEIMAGEPATH(d->BASEPATH, HTMLVIEW_GETATTRIBUTE(attributes, "src")));
    if (path.empty()) return false;
    decode.JOB = RASTERIMAGE_BEGINLOADJOB(path);
    if (!decode.JOB) return false;
    decode.AT = at;
    decode.PATH = std::move(path);
  }
  if (RASTERIMAGE_LOADJOBREADY(decode.JOB)) return false;
  if (!RASTERIMAGE_CONTINUELOADJOB(decode.JOB, start, stepbudget)) return true;
  return earlier || HTMLVIEW_PARSEELAPSEDSECONDS(start) >= stepbudget / 2;
}

// Before a table's start tag outside a table is dispatched: true when the
// step stops at the tag, so that the next step begins with it. Its start
// reads the table's tags ahead to its end to tell a layout table from a data
// table, which for a large table costs a good part of a step: it is begun
// with the step's budget mostly unspent, unless it is the step's first pass
// (the next would begin with it all the same).
bool waitForTable(const HTMLVIEWPARSECONTEXT& c, int64_t pass, double start, double stepbudget) {
  const HTMLVIEWLAYOUTSTATE& s = c.LAYOUT;
  if (s.INTABLE || s.SKIPDEPTH > 0 || s.INHEAD || pass == c.STEPCOUNT + 1) return false;
  return HTMLVIEW_PARSEELAPSEDSECONDS(start) >= stepbudget / 4;
}

}  // namespace

double HTMLVIEW_PARSEELAPSEDSECONDS(double start) {
  double now = BACKEND_CLOCK();
  if (start > now) now += BACKEND_DAYSECONDS;
  return now - start;
}

void HTMLVIEW_INITIALIZEPARSECONTEXT(HTMLVIEWPARSECONTEXT& c, HTMLVIEWDATA* d, int64_t width) {
  c.LAYOUT = HTMLVIEWLAYOUTSTATE{};
  HTMLVIEWLAYOUTSTATE& s = c.LAYOUT;
  s.DOCUMENT = d;
  s.RIGHTEDGE = width;
  s.STYLE.FONT = BACKEND_ARIAL10FONT;
  s.STYLE.SCALEX = s.STYLE.SCALEY = 1;
  s.STYLE.COLOR = d ? d->DOCUMENTTEXTCOLOR : 0;
  s.STYLE.BACKGROUNDCOLOR = d ? d->CODEBACKGROUNDCOLOR : 0;
  s.STYLE.ALIGNMENT = TEXTALIGNSTART;
  s.PENX = 0;
  c.POSITION = 1;
  c.STEPCOUNT = 0;
  c.ELAPSEDSECONDS = 0;
  c.DONE = 0;
  c.PIECEBYTES = HTMLVIEW_TEXTPIECEBYTES;
  c.RESTISTEXT = 0;
  HTMLVIEW_RESETIMAGEDECODE(c.IMAGEDECODE);
}

bool HTMLVIEW_PARSECONTEXTSTEP(HTMLVIEWPARSECONTEXT& c, int64_t budgetms) {
  if (c.DONE) return true;
  HTMLVIEWLAYOUTSTATE& s = c.LAYOUT;
  if (!s.DOCUMENT) {
    c.DONE = -1;
    return true;
  }
  const int64_t budget = budgetms < 1 ? 1 : budgetms > 100 ? 100 : budgetms;
  const double stepbudget = static_cast<double>(budget) / 1000.0;
  // The layout state is worked on in place: a copy per step would show
  // nothing a caller can see.
  const std::string_view source = s.DOCUMENT->SOURCE;
  const auto length = static_cast<int64_t>(source.size());
  int64_t pos = c.POSITION;
  int64_t count = c.STEPCOUNT;
  const double start = BACKEND_CLOCK();
  bool finished = false;
  double passstart = 0, longest = 0;
  while (pos <= length) {
    // The clock is read every pass: one pass of a table's measurement or a
    // long text piece costs far more than a reading, and sixteen of them
    // overran a frame's budget many times over.
    ++count;
    {
      const double e = HTMLVIEW_PARSEELAPSEDSECONDS(start);
      if (e + c.ELAPSEDSECONDS > HTMLVIEW_PARSEBUDGETSECONDS) {
        s.DOCUMENT->LAYOUTFAILED = -1;
        HTMLVIEW_SETERROR(s.DOCUMENT, BUDGETEXCEEDED);
        finished = true;
        break;
      }
      // After its first pass a step begins another only while one as long
      // as its longest so far still fits: one begun just before the end
      // ran the step past its budget.
      longest = std::max(longest, e - passstart);
      passstart = e;
      if (e >= stepbudget || (count > c.STEPCOUNT + 1 && !HTMLVIEW_ANOTHERPIECEFITS(e, longest, stepbudget))) break;
    }
    // A data table's look-ahead runs before anything after its start tag,
    // over as many steps as it takes.
    if (s.INSPECTION.ACTIVE) {
      if (!HTMLVIEW_MEASURETABLE(s, source, start, stepbudget)) break;
      continue;
    }
    const size_t from = static_cast<size_t>(pos) - 1;
    const auto piece = static_cast<size_t>(c.PIECEBYTES);
    const bool longrun = piece > 0 && source.size() - from > piece;
    if (c.RESTISTEXT) {
      // After an unterminated tag: flow text to the end, a piece a pass.
      const size_t cut = longrun ? pieceCut(c, source, from, false) : std::string_view::npos;
      const size_t end = cut == std::string_view::npos ? source.size() : cut;
      HTMLVIEW_LAYOUTNORMALTEXT(s, source.substr(from, end - from), true);
      pos = static_cast<int64_t>(end) + 1;
      if (end >= source.size()) {
        finished = true;
        break;
      }
      continue;
    }
    // A run longer than a piece is cut without looking for its end, so that
    // its pieces do not each search the rest of it for the next "<".
    const size_t near = longrun ? HTMLVIEW_FINDMARKUP(source.substr(from, piece + 1), 0) : std::string_view::npos;
    if (longrun && near == std::string_view::npos) {
      const size_t cut = pieceCut(c, source, from, s.STYLE.PREFORMATTED != 0);
      if (cut != std::string_view::npos) {
        routeText(s, source.substr(from, cut - from));
        pos = static_cast<int64_t>(cut) + 1;
        continue;
      }
    }
    const size_t lt = near != std::string_view::npos ? from + near : HTMLVIEW_FINDMARKUP(source, from);
    if (lt == std::string_view::npos) {
      routeText(s, source.substr(from));
      finished = true;
      break;
    }
    const auto ltpos = static_cast<int64_t>(lt) + 1;
    if (ltpos > pos) routeText(s, source.substr(from, static_cast<size_t>(ltpos - pos)));
    if (HTMLVIEW_OPENSCOMMENT(source, lt)) {
      const size_t close = HTMLVIEW_COMMENTEND(source, lt);
      if (close == std::string_view::npos) {
        finished = true;  // the rest of the document is dropped
        break;
      }
      pos = static_cast<int64_t>(close) + 1;
      continue;
    }
    const int64_t gt = HTMLVIEW_FINDTAGEND(source, ltpos);
    if (gt == 0) {
      // An unterminated tag is shown as text from its "<" on; where no
      // text is shown (the head, a skipped element) the rest of the page is
      // lost, and the load says so rather than that the page is in.
      if (!contentShown(s)) {
        s.DOCUMENT->LAYOUTFAILED = -1;
        HTMLVIEW_SETERROR(s.DOCUMENT, UNTERMINATEDTAG);
        finished = true;
        break;
      }
      c.RESTISTEXT = -1;
      pos = ltpos;
      continue;
    }
    std::string text(source.substr(lt + 1, static_cast<size_t>(gt - ltpos - 1))), name, attributes;
    int64_t closing = 0, self = 0;
    HTMLVIEW_TAGINFO(text, name, attributes, closing, self);
    if (name == "img" && !closing && waitForImage(c, ltpos, attributes, start, stepbudget)) {
      pos = ltpos;  // the same tag again next step
      break;
    }
    if (name == "table" && !closing && waitForTable(c, count, start, stepbudget)) {
      pos = ltpos;
      break;
    }
    pos = gt + 1;
    if (c.IMAGEDECODE.AT == ltpos) s.DECODEDIMAGE = &c.IMAGEDECODE;
    dispatchTag(s, source, pos, name, attributes, closing, self);
    if (s.DECODEDIMAGE) {
      s.DECODEDIMAGE = nullptr;
      HTMLVIEW_RESETIMAGEDECODE(c.IMAGEDECODE);
    }
  }
  c.ELAPSEDSECONDS += HTMLVIEW_PARSEELAPSEDSECONDS(start);
  c.POSITION = static_cast<int32_t>(pos > length + 1 ? length + 1 : pos);
  c.STEPCOUNT = static_cast<int32_t>(count);
  if (!finished && pos > length) finished = true;
  if (!finished) return false;
  finish(c);
  return true;
}

void HTMLVIEW_PARSEANDLAYOUT(HTMLVIEWDATA* d, int64_t width) {
  // The context holds a whole layout state: too large for the stack of a
  // fuzzing or sanitised build.
  std::unique_ptr<HTMLVIEWPARSECONTEXT> c(new (std::nothrow) HTMLVIEWPARSECONTEXT());
  if (!c || !d) return;
  HTMLVIEW_INITIALIZEPARSECONTEXT(*c, d, width);
  while (!HTMLVIEW_PARSECONTEXTSTEP(*c, 100)) {
  }
}
