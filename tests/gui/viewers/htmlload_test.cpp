// Loading documents into the HTML viewer: every load state and message, the
// size limits, resizing during and after a load, cancelling, the linked
// stylesheets (budget, resolution, schemes, pipes), and who owns the items
// over any order of begin, cancel, restart, commit and destroy. Every test
// runs on the fixture's fake clock.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gui/viewers/htmlviewfixture.h"

namespace {

// A clock reading of 0.01 ms: the driver reads the clock every pass, so a
// 4 ms step then parses a few hundred passes.
constexpr double SLOWCLOCK = 0.00001;

// Both string loads fail with this message, and so does a page that decoding takes past the limit.
// A file that is too big on disk has its own wording, "HTML file exceeds the 2 MiB safety limit",
// so the two must not be merged.
constexpr const char* DOCUMENTLIMIT = "HTML document exceeds the 2 MiB safety limit";

// A count of zero or less gives an empty string. The tests mostly pass "<b>" and 70, which opens
// 70 nested elements and so passes the 64-level style limit.
std::string repeatHtml(const std::string& unit, int64_t n) {
  std::string s;
  for (int64_t i = 0; i < n; ++i) s += unit;
  return s;
}

// A document of many short paragraphs, long enough to need several steps.
std::string paragraphs(int64_t n) {
  // The running number makes the paragraphs differ, so a paragraph lost, doubled or moved between
  // two layouts shows up when their dumps are compared.
  std::string s;
  for (int64_t i = 0; i < n; ++i) s += "<p>para " + std::to_string(i) + " with a few words</p>\n";
  return s;
}

// One rule for the selector, padded with spaces to exactly `size` bytes.
std::string sheet(const std::string& selector, size_t size) {
  // The size must be at least the length of the rule, since resize would otherwise cut it. For
  // ".c0" the rule takes 18 bytes and the spaces fill the rest.
  std::string s = selector + "{color:#123456}";
  s.resize(size, ' ');
  return s;
}

// Writes one line for an item, so that two layouts can be compared as strings. Colours are left
// out: a difference in colour alone does not show here and needs its own check.
std::string itemDump(const HTMLVIEWDATA* d) {
  std::ostringstream out;
  for (const HTMLVIEWITEM* i = d->FIRSTITEM; i; i = i->NEXT)
    out << i->KIND << ' ' << i->X << ',' << i->Y << ' ' << i->WIDTH << 'x' << i->HEIGHT << " '" << i->TEXT << "'\n";
  return out.str();
}

// Counts by walking the links, independently of ITEMCOUNT, so that comparing the two finds a list
// and a counter that have drifted apart.
int64_t listLength(const HTMLVIEWDATA* d) {
  int64_t n = 0;
  for (const HTMLVIEWITEM* i = d->FIRSTITEM; i; i = i->NEXT) ++n;
  return n;
}

// The file descriptors this process holds: a file load must close its file
// on every way out.
int64_t openDescriptors() {
  // The directory iterator holds a descriptor of its own while it counts, and that one is counted
  // too. The absolute number therefore means little; the tests compare two calls, where it cancels
  // out.
  int64_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// A document of at least `bytes` bytes that links site.css.
std::string linkedPage(size_t bytes) {
  // The href is relative, so site.css is looked for beside the page. The loop stops after the
  // paragraph that reaches the size, so the result overshoots by less than one paragraph.
  std::string s = "<link rel=stylesheet href=site.css><title>T</title>";
  for (int64_t i = 0; s.size() < bytes; ++i) s += "<p>para " + std::to_string(i) + " with a few words</p>\n";
  return s;
}

using HtmlLoad = HtmlViewTest;

// Runs a table of actions on one viewer. After an action the state, the progress, both error texts
// and the presence of a loading context must agree with its row.
TEST_F(HtmlLoad, EveryStateAndEveryMessage) {
  const std::string missing = path("missing.html");
  const std::string big = path("big.html");
  // Extending the empty file by truncate makes it one byte too long without writing 2 MiB of data.
  ASSERT_EQ(truncate(write("big.html", "").c_str(), HTMLVIEW_MAXSOURCE + 1), 0);
  // Only the path of page.html is fixed here. The cases that use it write it themselves, because
  // one of them leaves it cut and another leaves it longer.
  const std::string page = path("page.html"), empty = write("empty.html", "");
  // 2000 paragraphs come to 66,890 bytes, far more than the 1000 that the cut file is left with.
  const std::string text = paragraphs(2000);
  const std::string readfailed = "failed while reading HTML file: " + page;
  struct Case {
    const char* what;
    std::function<void()> act;
    // The states as the rows below use them: 0 idle, 1 loading, 2 loaded, -1 failed, -2 cancelled.
    // Progress is 100 after a load has succeeded and 0 in the other rows, except for a layout
    // limit met in steps, which stays at 99.
    int64_t state, progress;
    std::string error;
  };
  const Case cases[] = {
      {"a new viewer is idle", []  {}, 0, 0, ""},
      {"a begin is loading", [this] { ASSERT_TRUE(HTMLVIEW_BEGINSETHTML(view, "<p>a")); }, 1, 0, ""},
      {"a synchronous load is loaded", [this] { ASSERT_TRUE(HTMLVIEW_SETHTML(view, "<p>a")); }, 2,
       100, ""},
      {"a committed load is loaded",
       [this] {
         ASSERT_TRUE(HTMLVIEW_BEGINSETHTML(view, "<p>a"));
         finishLoad();
       },
       2, 100, ""},
      {"a cancelled load",
       [this] {
         // A cancel is not a failure: it has its own state and leaves the error text empty.
         ASSERT_TRUE(HTMLVIEW_BEGINSETHTML(view, "<p>a"));
         HTMLVIEW_CANCELLOAD(view);
       },
       -2, 0, ""},
      {"a string over 2 MiB, set",
       [this] { EXPECT_FALSE(HTMLVIEW_SETHTML(view, std::string(HTMLVIEW_MAXSOURCE + 1, ' '))); }, -1,
       0, DOCUMENTLIMIT},
      {"a string over 2 MiB, begun",
       [this] {
         // The size of a string is known at the begin, so the refusal comes at once and no context
         // is left for a later step to work on.
         EXPECT_FALSE(HTMLVIEW_BEGINSETHTML(view, std::string(HTMLVIEW_MAXSOURCE + 1, ' ')));
       },
       -1, 0, DOCUMENTLIMIT},
      {"a missing file", [&] { EXPECT_FALSE(HTMLVIEW_LOADFILE(view, missing)); }, -1, 0,
       "cannot open HTML file: " + missing},
      {"a folder", [this] { EXPECT_FALSE(HTMLVIEW_BEGINLOADFILE(view, folder.string())); }, -1, 0,
       "cannot open HTML file: " + folder.string()},
      {"a file over 2 MiB", [&] { EXPECT_FALSE(HTMLVIEW_LOADFILE(view, big)); }, -1, 0,
       "HTML file exceeds the 2 MiB safety limit"},
      {"a missing file, begun", [&] { EXPECT_FALSE(HTMLVIEW_BEGINLOADFILE(view, missing)); }, -1, 0,
       "cannot open HTML file: " + missing},
      {"a file over 2 MiB, begun", [&] { EXPECT_FALSE(HTMLVIEW_BEGINLOADFILE(view, big)); }, -1, 0,
       "HTML file exceeds the 2 MiB safety limit"},
      {"an empty file, begun",
       [&] {
         ASSERT_TRUE(HTMLVIEW_BEGINLOADFILE(view, empty));
         finishLoad();
       },
       2, 100, ""},
      {"a file that fails while read, begun",
       [this] {
         // The begin succeeds because opening this file works; the read in the first step is what
         // fails, hence exactly one step.
         ASSERT_TRUE(HTMLVIEW_BEGINLOADFILE(view, "/proc/self/mem"));
         EXPECT_EQ(finishLoad(), 1);
       },
       -1, 0, "failed while reading HTML file: /proc/self/mem"},
      {"a file cut short after its begin",
       [&] {
         write("page.html", text);
         ASSERT_TRUE(HTMLVIEW_BEGINLOADFILE(view, page));
         // The cut comes between the begin and the first step, so the data ends before the size
         // the file had at its begin. The load must fail rather than show the first 1000 bytes as
         // the whole page.
         ASSERT_EQ(truncate(page.c_str(), 1000), 0);
         finishLoad();
       },
       -1, 0, readfailed},
      {"a file grown after its begin",
       [&] {
         write("page.html", text);
         ASSERT_TRUE(HTMLVIEW_BEGINLOADFILE(view, page));
         // The temporary stream is destroyed at the end of this statement, which flushes and
         // closes it, so the added bytes are in the file before the first step reads.
         std::ofstream(page, std::ios::app) << "<p>more";
         finishLoad();
       },
       -1, 0, readfailed},
      // The process's own memory file is regular but cannot be read at 0.
      {"a file that fails while read", [this] { EXPECT_FALSE(HTMLVIEW_LOADFILE(view, "/proc/self/mem")); },
       -1, 0, "failed while reading HTML file: /proc/self/mem"},
      {"no room for a loading context",
       [this] {
         GUIFAILGUARD guard(0);
         EXPECT_FALSE(HTMLVIEW_BEGINSETHTML(view, "<p>a"));
       },
       -1, 0, "could not allocate the HTML loading context"},
      {"no room for a file's loading context",
       [&] {
         write("page.html", text);
         const int64_t descriptors = openDescriptors();
         // The guard comes after the write and the first count, so the setup runs with allocations
         // working. The begin has a file to deal with when its context cannot be allocated, and
         // the equal count below shows that no descriptor stays behind.
         GUIFAILGUARD guard(0);
         EXPECT_FALSE(HTMLVIEW_BEGINLOADFILE(view, page));
         EXPECT_EQ(openDescriptors(), descriptors);
       },
       -1, 0, "could not allocate the HTML loading context"},
      {"no room to restart after a resize",
       [this] {
         ASSERT_TRUE(HTMLVIEW_BEGINSETHTML(view, "<p>a"));
         // A width that differs from the one the load began with makes the next step restart the
         // layout. With the guard in place that restart gets no memory, so the step reports -1 and
         // the context is gone.
         view->WIDTH = 250;
         GUIFAILGUARD guard(0);
         EXPECT_EQ(HTMLVIEW_UPDATELOAD(view, 4), -1);
         EXPECT_EQ(data()->LOADCONTEXT, nullptr);
       },
       -1, 0, "could not restart HTML layout after a size change"},
      {"a parse past 3 seconds",
       [this] {
         // Half a second passes at a reading of the clock, so seven readings add 3.5 seconds and
         // exceed the budget long before 400 paragraphs are parsed.
         FAKECLOCK::STEP = 0.5;
         EXPECT_FALSE(HTMLVIEW_SETHTML(view, paragraphs(400)));
         // The clock is shared by the cases that follow in this loop; left at half a second it
         // would make them run out of time as well.
         FAKECLOCK::STEP = HTMLVIEWTESTCLOCKSTEP;
       },
       -1, 0, "HTML layout exceeded the 3-second safety budget"},
      {"a layout limit in an incremental load",
       [this] {
         // 70 open elements pass the limit of 64. The limit is met during the parse, not at the
         // begin, so the begin succeeds and the first step fails.
         ASSERT_TRUE(HTMLVIEW_BEGINSETHTML(view, repeatHtml("<b>", 70) + "x"));
         EXPECT_EQ(finishLoad(), 1);
       },
       -1, 99, "HTML nesting reached the 64-level style safety limit"},
      {"a failure without text", [this] { HTMLVIEW_SETLOADFAILURE(data(), ""); }, -1, 0,
       "HTML document could not be laid out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing puts the viewer back to idle, so a case does not inherit the state or message of
    // the one before it. The first row, whose action is empty, checks just that.
    HTMLVIEW_CLEAR(view);
    c.act();
    EXPECT_EQ(HTMLVIEW_GETLOADSTATE(view), c.state);
    EXPECT_EQ(HTMLVIEW_ISLOADING(view), c.state == 1);
    EXPECT_EQ(HTMLVIEW_GETLOADPROGRESS(view), c.progress);
    EXPECT_EQ(HTMLVIEW_GETLOADERROR(view), c.error);
    if (c.state == -1) {
      EXPECT_EQ(HTMLVIEW_GETLASTERROR(view), c.error);
    }
    // The context must exist exactly while the state is 1. A context kept after a failure or a
    // cancel would be stepped again or leaked.
    EXPECT_EQ(data()->LOADCONTEXT != nullptr, c.state == 1);
  }
}

TEST_F(HtmlLoad, WithoutARecordNothingHappens) {
  // A zeroed widget has a null DATA pointer, the same as one whose viewer record was not set up.
  WIDGET_STRUCT_ bare{};
  // The cast gives the null pointer the same type as &bare; without it the braced list has no
  // single element type to deduce.
  for (WIDGET_STRUCT_* w : {static_cast<WIDGET_STRUCT_*>(nullptr), &bare}) {
    EXPECT_EQ(HTMLVIEW_GETLOADERROR(w), "HTML viewer is not initialized");
    EXPECT_EQ(HTMLVIEW_GETLASTERROR(w), "HTML viewer is not initialized");
    // Without a record the state is -1, failed, and not 0: a caller that polls the state must not
    // take such a widget for an idle viewer.
    EXPECT_EQ(HTMLVIEW_GETLOADSTATE(w), -1);
    EXPECT_EQ(HTMLVIEW_UPDATELOAD(w, 4), -1);
    EXPECT_EQ(HTMLVIEW_GETLOADPROGRESS(w), 0);
    EXPECT_FALSE(HTMLVIEW_ISLOADING(w));
    EXPECT_FALSE(HTMLVIEW_REFLOW(w));
    EXPECT_FALSE(HTMLVIEW_SETHTML(w, "x"));
    EXPECT_FALSE(HTMLVIEW_LOADFILE(w, "x"));
    EXPECT_FALSE(HTMLVIEW_BEGINSETHTML(w, "x"));
    EXPECT_FALSE(HTMLVIEW_BEGINLOADFILE(w, "x"));
    EXPECT_FALSE(HTMLVIEW_RESTARTLOADFORWIDTH(w, 100));
    // There is no result to check; the call just has to return without touching a record.
    HTMLVIEW_CANCELLOAD(w);
  }
  // The begin, set and load calls above must not have attached a record to the bare widget on
  // their way to failing.
  EXPECT_EQ(bare.DATA, nullptr);
  // Both strings start with text in them, so the checks below prove that the call empties its
  // outputs even when it fails at once.
  std::string text = "x", error = "y";
  EXPECT_FALSE(HTMLVIEW_READRESOURCETEXT(nullptr, "a.css", &text, &error));
  EXPECT_EQ(text, "");
  EXPECT_EQ(error, "");
  EXPECT_EQ(HTMLVIEW_LOADLINKEDSTYLESHEETS(nullptr, "<link rel=stylesheet href=a.css>", ""), "");
}

TEST_F(HtmlLoad, TheTwoMebibyteLimitLeavesTheShownDocument) {
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, "<p>shown"));
  // The comment marks take four and three bytes, so 7 fewer x's bring the document to exactly the
  // limit. As one long comment it loads without producing text to lay out.
  const std::string exact = "<!--" + std::string(HTMLVIEW_MAXSOURCE - 7, 'x') + "-->";
  ASSERT_EQ(static_cast<int64_t>(exact.size()), HTMLVIEW_MAXSOURCE);
  EXPECT_TRUE(HTMLVIEW_SETHTML(view, exact));
  EXPECT_EQ(HTMLVIEW_GETLOADSTATE(view), 2);
  EXPECT_EQ(data()->SOURCE.size(), exact.size());

  // The exact-size document has no visible text, so a short one is put back; otherwise it could
  // not be seen whether a refused load had disturbed the page.
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, "<p>shown"));
  for (bool incremental : {false, true}) {
    SCOPED_TRACE(incremental ? "begun" : "set");
    // One more byte is the smallest document over the limit, which together with the accepted one
    // above pins the comparison from both sides.
    const std::string over = exact + " ";
    EXPECT_FALSE(incremental ? HTMLVIEW_BEGINSETHTML(view, over) : HTMLVIEW_SETHTML(view, over));
    EXPECT_EQ(HTMLVIEW_GETLOADERROR(view), DOCUMENTLIMIT);
    EXPECT_EQ(data()->SOURCE, "<p>shown");
    EXPECT_EQ(texts(), std::vector<std::string>{"shown"});
  }
}

TEST_F(HtmlLoad, AnEmptyDocumentIsOnePixelHighAndLoaded) {
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, "<p>x"));
  EXPECT_TRUE(HTMLVIEW_SETHTML(view, ""));
  EXPECT_EQ(HTMLVIEW_GETCONTENTHEIGHT(view), 1);
  EXPECT_EQ(HTMLVIEW_GETLOADSTATE(view), 2);
  EXPECT_EQ(data()->FIRSTITEM, nullptr);
  // Reading an empty file is a success with empty text, not an error. The two x's show that the
  // outputs are really overwritten.
  std::string text = "x", error = "x";
  EXPECT_TRUE(HTMLVIEW_READFILETEXT(write("empty.html", ""), &text, &error));
  EXPECT_EQ(text, "");
  EXPECT_EQ(error, "");
}

// A begun file is opened by the begin and read a piece a step (here a clock
// reading takes 3 ms, so that each step's budget holds one piece); its
// stylesheets are joined in the step after its last piece, and the parse
// starts after that at the width of that step. The shown document stays
// until the commit, the result is what the synchronous load of the file lays
// out, and the file is closed at the end.
TEST_F(HtmlLoad, ABegunFileIsReadAPieceAStep) {
  write("site.css", "p{color:#00ff00}");
  // Three full pieces and a remainder of at least 100 bytes, so that a short last piece is read as
  // well: four pieces in all.
  const std::string text = linkedPage(3 * HTMLVIEW_FILEPIECEBYTES + 100);
  const std::string page = write("page.html", text);
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, "<p>old"));
  const int64_t descriptors = openDescriptors();
  FAKECLOCK::STEP = 0.003;
  ASSERT_TRUE(HTMLVIEW_BEGINLOADFILE(view, page));
  // This pointer is read after the following steps, so it stays valid only while the load keeps
  // the same context.
  const HTMLVIEWLOADCONTEXT* c = data()->LOADCONTEXT;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->FILEREAD, 0);
  // The begin opens the file but reads nothing: one more descriptor, and FILEREAD still at 0.
  EXPECT_EQ(openDescriptors(), descriptors + 1);
  for (int64_t piece = 1; piece <= 4; ++piece) {
    SCOPED_TRACE(piece);
    if (piece == 3) view->WIDTH = 250;  // no restart: the parse has not begun
    EXPECT_EQ(HTMLVIEW_UPDATELOAD(view, 4), 1);
    // An assertion rather than an expectation: if a step had replaced the context, the reads
    // through c below would use freed memory.
    ASSERT_EQ(data()->LOADCONTEXT, c);
    // The last piece is short, so the count is capped by the size of the text instead of reaching
    // four full pieces.
    EXPECT_EQ(c->FILEREAD, std::min<int64_t>(piece * HTMLVIEW_FILEPIECEBYTES, int64_t(text.size())));
    // READING goes from -1 to 0 in the step that reads the fourth piece, while JOINING stays at -1
    // until the step after the loop. The two changes fall in separate steps here because a single
    // piece uses up the budget.
    EXPECT_EQ(c->READING, piece < 4 ? -1 : 0);
    EXPECT_EQ(c->JOINING, -1);
    EXPECT_EQ(c->DOCUMENT->STYLESHEET, "");
    EXPECT_EQ(HTMLVIEW_GETLOADPROGRESS(view), 0);
    EXPECT_EQ(texts(), std::vector<std::string>{"old"});
  }
  // The file is closed with its last piece, well before the commit, and not when the context is
  // destroyed.
  EXPECT_EQ(openDescriptors(), descriptors);
  EXPECT_EQ(HTMLVIEW_UPDATELOAD(view, 4), 1);
  EXPECT_EQ(c->JOINING, 0);
  EXPECT_EQ(c->DOCUMENT->STYLESHEET, "p{color:#00ff00}");
  // This is 217, from the width of 250 set before the third piece. The parse takes the width of
  // the step that starts it, which is why the resize during the reading needed no restart.
  EXPECT_EQ(c->LAYOUTWIDTH, 250 - 2 * 8 - 17);
  EXPECT_EQ(texts(), std::vector<std::string>{"old"});
  FAKECLOCK::STEP = HTMLVIEWTESTCLOCKSTEP;
  finishLoad();
  ASSERT_EQ(HTMLVIEW_GETLOADSTATE(view), 2) << HTMLVIEW_GETLOADERROR(view);
  EXPECT_EQ(data()->SOURCE, text);
  EXPECT_EQ(data()->STYLESHEET, "p{color:#00ff00}");
  EXPECT_EQ(HTMLVIEW_GETTITLE(view), "T");
  EXPECT_EQ(HTMLVIEW_GETBASEPATH(view), folder.string());
  EXPECT_EQ(data()->LAYOUTWIDTH, 250 - 2 * 8 - 17);
  const std::string sliced = itemDump(data());
  // The width is still 250, so the two dumps can be compared item by item.
  ASSERT_TRUE(HTMLVIEW_LOADFILE(view, page));
  EXPECT_EQ(itemDump(data()), sliced);

  // A cancel, a new begin or a synchronous load while pieces remain closes the file.
  const std::vector<std::function<void()>> stops = {
      [this] { HTMLVIEW_CANCELLOAD(view); },
      [this] { ASSERT_TRUE(HTMLVIEW_BEGINSETHTML(view, "<p>new")); },
      [this] { ASSERT_TRUE(HTMLVIEW_SETHTML(view, "<p>new")); },
      [this] { HTMLVIEW_CLEAR(view); },
  };
  // None of the stops changes the clock, but the slow one was put back after the first part, so it
  // is set again before a begin. One step then leaves pieces unread and the file open, which the
  // assertion confirms before the stop runs.
  for (size_t i = 0; i < stops.size(); ++i) {
    SCOPED_TRACE(i);
    FAKECLOCK::STEP = 0.003;
    ASSERT_TRUE(HTMLVIEW_BEGINLOADFILE(view, page));
    EXPECT_EQ(HTMLVIEW_UPDATELOAD(view, 4), 1);
    ASSERT_EQ(openDescriptors(), descriptors + 1);
    // A stop may itself leave a new load running, as the second does. The next round's begin
    // replaces that one in turn.
    stops[i]();
    EXPECT_EQ(openDescriptors(), descriptors);
  }
}

// The step that finishes a parse after spending half its budget leaves the
// commit, which frees the old items and takes the new, to the next step;
// one that finished early commits at once.
TEST_F(HtmlLoad, TheCommitWaitsForAStepWithRoomForIt) {
  struct Case {
    // At 0.003 a single reading already spends more than the 2 ms that are half of a 4 ms budget;
    // at the usual step the short document is finished early.
    double clock;
    bool waits;
  };
  for (const Case c : {Case{0.003, true}, Case{HTMLVIEWTESTCLOCKSTEP, false}}) {
    SCOPED_TRACE(c.clock);
    ASSERT_TRUE(HTMLVIEW_SETHTML(view, "<p>old"));
    FAKECLOCK::STEP = c.clock;
    ASSERT_TRUE(HTMLVIEW_BEGINSETHTML(view, "<title>New</title><p>a<p>b"));
    int64_t steps = 0, state = 1;
    // Steps until the parse is done, whether or not the commit followed in the same step. The cap
    // of 1000 ends the loop if the parse stops advancing.
    while (!data()->LOADCONTEXT->PARSE.DONE && steps < 1000) {
      state = HTMLVIEW_UPDATELOAD(view, 4);
      ++steps;
      // A commit takes the context away, so the loop must end before its condition reads
      // LOADCONTEXT again.
      if (state != 1) break;
    }
    if (c.waits) {
      // The parse is done but the state is still loading and the old text still shows. The commit
      // takes exactly one more step.
      EXPECT_EQ(state, 1);
      EXPECT_EQ(texts(), std::vector<std::string>{"old"});
      EXPECT_EQ(HTMLVIEW_UPDATELOAD(view, 4), 2);
    } else {
      EXPECT_EQ(state, 2);
      EXPECT_EQ(steps, 1);
    }
    EXPECT_EQ(HTMLVIEW_GETTITLE(view), "New");
    EXPECT_EQ(texts(), (std::vector<std::string>{"a", "b"}));
  }
}

// A commit retires the shown document's items rather than freeing them
// there: the steps after it, and the viewer's frames once the load is in,
// free them a batch of 256 at a time while a batch still fits their budget.
TEST_F(HtmlLoad, TheReplacedItemsAreFreedOverTheStepsAfterTheCommit) {
  // Counts the items that have been replaced but not yet freed. They hang on a list of their own,
  // apart from the shown items.
  const auto retired = [this] {
    int64_t n = 0;
    for (const HTMLVIEWITEM* i = data()->RETIREDITEMS; i; i = i->NEXT) ++n;
    return n;
  };
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, paragraphs(2000)));
  const int64_t old = data()->ITEMCOUNT;
  // More than eight batches, so that the commit's own step cannot free them all and some are left
  // for the frames below.
  ASSERT_GT(old, 8 * 256);
  ASSERT_TRUE(HTMLVIEW_BEGINSETHTML(view, "<title>New</title><p>a<p>b"));
  // Each reading of the clock a millisecond later: a batch a reading.
  FAKECLOCK::STEP = 0.001;
  finishLoad();
  ASSERT_EQ(HTMLVIEW_GETLOADSTATE(view), 2);
  EXPECT_EQ(texts(), (std::vector<std::string>{"a", "b"}));
  int64_t left = retired();
  EXPECT_GT(left, 0) << "the commit's step frees no more than fits its budget";
  // Whole batches leave the remainder modulo 256 unchanged. With 2,100 items, for example, the
  // remainder is 52, and after two batches 1,588 are left, again with a remainder of 52.
  EXPECT_EQ(left % 256, old % 256) << "whole batches freed";
  // The frame count is capped so that a list that stops shrinking ends in a failed check instead
  // of an endless loop.
  for (int frame = 0; frame < 100 && left > 0; ++frame) {
    HTMLVIEW_UPDATE(view);
    const int64_t now = retired();
    EXPECT_LT(now, left) << "every frame frees a batch";
    // A frame with 4 ms to spend and a millisecond gone at a reading has room for at most four
    // batches, 1,024 items. Freeing more would mean that the clock is not read between batches.
    EXPECT_GE(now, left - 4 * 256) << "no frame frees more than four batches on this clock";
    left = now;
  }
  EXPECT_EQ(retired(), 0);
  EXPECT_EQ(data()->RETIREDITEMS, nullptr);
  // Freeing the retired items must not reach into the list that is shown now.
  EXPECT_EQ(texts(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(HtmlLoad, ACancelledBeginLeavesTheOldDocument) {
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, "<title>Old</title><p>old words"));
  // Taken before the begin, so that the comparison covers positions and sizes and not just the
  // words.
  const std::string before = itemDump(data());
  ASSERT_TRUE(HTMLVIEW_BEGINSETHTML(view, "<title>New</title><p>new"));
  HTMLVIEW_CANCELLOAD(view);
  EXPECT_EQ(HTMLVIEW_GETLOADSTATE(view), -2);
  EXPECT_EQ(HTMLVIEW_GETLOADPROGRESS(view), 0);
  EXPECT_EQ(HTMLVIEW_GETLOADERROR(view), "");
  EXPECT_EQ(itemDump(data()), before);
  EXPECT_EQ(HTMLVIEW_GETTITLE(view), "Old");
  // Cancelling with no load running changes nothing.
  HTMLVIEW_CANCELLOAD(view);
  EXPECT_EQ(HTMLVIEW_GETLOADSTATE(view), -2);
}

TEST_F(HtmlLoad, TheOldDocumentStaysUntilTheCommit) {
  FAKECLOCK::STEP = SLOWCLOCK;
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, "<p>old"));
  // The title and the named anchor are there to check that the commit brings over more than the
  // items, and 3000 paragraphs keep the parse going past the first step.
  const std::string source = "<title>New</title><a name=Top></a>" + paragraphs(3000);
  ASSERT_TRUE(HTMLVIEW_BEGINSETHTML(view, source));
  EXPECT_EQ(HTMLVIEW_UPDATELOAD(view, 4), 1);
  // Progress strictly between the ends shows that the first step did part of the work and then
  // gave control back.
  const int64_t early = HTMLVIEW_GETLOADPROGRESS(view);
  EXPECT_GT(early, 0);
  EXPECT_LT(early, 100);
  EXPECT_EQ(texts(), std::vector<std::string>{"old"});
  const int64_t steps = finishLoad();
  EXPECT_GT(steps, 1);
  EXPECT_EQ(HTMLVIEW_GETLOADSTATE(view), 2);
  EXPECT_EQ(HTMLVIEW_GETTITLE(view), "New");
  EXPECT_EQ(data()->SOURCE, source);
  // This has to hold before the name at index 0 is asked for.
  ASSERT_EQ(data()->ANCHORCOUNT, 1);
  EXPECT_EQ(HTMLVIEW_ANCHORNAME(*data(), 0), "Top");
  // What the slices built is what one synchronous load of the same source lays out.
  const std::string sliced = itemDump(data());
  const int64_t count = data()->ITEMCOUNT;
  EXPECT_EQ(listLength(data()), count);
  // The slow clock is still in use. A synchronous load has 3 seconds, which is 300,000 readings of
  // 0.01 ms, against the few hundred that fit a 4 ms step.
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, source));
  EXPECT_EQ(itemDump(data()), sliced);
}

TEST_F(HtmlLoad, AResizeRestartsALoadAndReflowsAnIdleViewer) {
  FAKECLOCK::STEP = SLOWCLOCK;
  const std::string source = paragraphs(3000);
  ASSERT_TRUE(HTMLVIEW_BEGINSETHTML(view, source));
  // Three steps bring the progress far enough that falling back to the start can be told from
  // simply going on.
  for (int i = 0; i < 3; ++i) HTMLVIEW_UPDATELOAD(view, 4);
  const int64_t before = HTMLVIEW_GETLOADPROGRESS(view);
  view->WIDTH = 250;
  // The step that notices the new width restarts the load and goes on in the same call, so it
  // returns 1 and a context is there afterwards.
  EXPECT_EQ(HTMLVIEW_UPDATELOAD(view, 4), 1);
  ASSERT_NE(data()->LOADCONTEXT, nullptr);
  EXPECT_EQ(data()->LOADCONTEXT->LAYOUTWIDTH, 250 - 2 * 8 - 17);
  // One step from the start of the source again.
  EXPECT_LT(HTMLVIEW_GETLOADPROGRESS(view), before);
  finishLoad();
  EXPECT_EQ(data()->LAYOUTWIDTH, 250 - 2 * 8 - 17);
  const std::string sliced = itemDump(data());
  // Laid out at the same width without any restart. An equal dump shows that nothing from the
  // abandoned layout at the old width got into the result.
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, source));
  EXPECT_EQ(itemDump(data()), sliced);

  // Idle (here after a cancel): the next update lays the document out again.
  ASSERT_TRUE(HTMLVIEW_BEGINSETHTML(view, "<p>x"));
  HTMLVIEW_CANCELLOAD(view);
  view->WIDTH = 180;
  HTMLVIEW_UPDATE(view);
  // 180 less 33 gives 147. What is laid out again is the long document, as the cancelled "<p>x"
  // was not committed.
  EXPECT_EQ(data()->LAYOUTWIDTH, 180 - 2 * 8 - 17);
  // Laying out again turns the cancelled state into loaded. A failed state behaves differently: it
  // outlasts every reflow, as AFailureOutlastsEveryReflow checks.
  EXPECT_EQ(HTMLVIEW_GETLOADSTATE(view), 2);
}

// The linked sheets are joined with a line feed between them into at most 65,536 bytes. A sheet
// that does not fit is passed over whole, and the ones after it are still tried.
TEST_F(HtmlLoad, LinkedStylesheetsFillTheBudgetWithTheirLineFeeds) {
  struct Case {
    const char* what;
    std::vector<size_t> sizes;
    std::vector<bool> used;
  };
  // The sums behind the rows: 40,000 + 1 + 20,000 = 60,001 fits; 40,000 + 1 + 25,535 = 65,536 is
  // exactly full; 25,536 makes 65,537, one too many. A single sheet has no line feed to pay for.
  const Case cases[] = {
      {"a second sheet of 40,000 does not fit, a third of 20,000 does", {40000, 40000, 20000}, {true, false, true}},
      {"the line feed and 25,535 bytes fill the budget exactly", {40000, 25535}, {true, true}},
      {"25,536 bytes and the line feed are one too many", {40000, 25536}, {true, false}},
      {"one sheet of exactly the budget", {65536}, {true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string html = "<html><head>", expected;
    int64_t rules = 0;
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      const std::string name = "s" + std::to_string(i) + ".css";
      // A selector of its own for a sheet, so that the joined text shows which sheets went in and
      // the rule count shows how many.
      const std::string text = sheet(".c" + std::to_string(i), c.sizes[i]);
      write(name, text);
      html += "<link rel=\"stylesheet\" href=\"" + name + "\">";
      if (c.used[i]) {
        // The line feed stands between sheets, not after them, so the first one used gets none.
        expected += (expected.empty() ? "" : "\n") + text;
        ++rules;
      }
    }
    const std::string document = write("page.html", html + "</head><body><p class=c0>x</body></html>");
    // Asked directly, then once more through a file load: the joined text has to be the same
    // whether the folder is given or taken from the document's path.
    EXPECT_EQ(HTMLVIEW_LOADLINKEDSTYLESHEETS(data(), html, folder.string()), expected);
    ASSERT_TRUE(HTMLVIEW_LOADFILE(view, document));
    EXPECT_EQ(data()->STYLESHEET, expected);
    EXPECT_EQ(data()->CSSRULECOUNT, rules);
    EXPECT_LE(static_cast<int64_t>(data()->STYLESHEET.size()), 65536);
  }
}

TEST_F(HtmlLoad, WhichLinksAreRead) {
  // The three sheets use different selectors, so the joined text alone tells which file was read.
  // The third has a space in its name for the percent-encoded link.
  write("a.css", "p{color:red}");
  write("b.css", "i{color:red}");
  write("my sheet.css", "b{color:red}");
  struct Case {
    const char* what;
    std::string html;
    std::string joined;
  };
  const Case cases[] = {
      {"rel in any case, fragment and query cut", "<LINK REL=\"StyleSheet\" href=\" a.css?v=2#x \">",
       "p{color:red}"},
      {"an alternate sheet is a reader's choice, not the page's", "<link rel=\"alternate stylesheet\" href=a.css>",
       ""},
      {"so is one written the other way round", "<link rel=\"Stylesheet ALTERNATE\" href=a.css>", ""},
      {"a word that holds stylesheet is no stylesheet", "<link rel=nostylesheet href=a.css>", ""},
      {"a print sheet stays off the screen", "<link rel=stylesheet media=print href=a.css>", ""},
      {"so does one for speech and print", "<link rel=stylesheet media=\"speech, print\" href=a.css>", ""},
      {"a query with conditions is not honoured",
       "<link rel=stylesheet media=\"screen and (max-width: 600px)\" href=a.css>", ""},
      {"a screen sheet", "<link rel=stylesheet media=Screen href=a.css>", "p{color:red}"},
      {"a sheet for all media", "<link rel=stylesheet media=\"all\" href=a.css>", "p{color:red}"},
      {"screen among others", "<link rel=stylesheet media=\"print, only screen\" href=a.css>", "p{color:red}"},
      {"an empty media", "<link rel=stylesheet media=\"\" href=a.css>", "p{color:red}"},
      {"a disabled sheet", "<link rel=stylesheet disabled href=a.css>", ""},
      {"a sheet in another language", "<link rel=stylesheet type=text/xsl href=a.css>", ""},
      {"a CSS type with its parameters", "<link rel=stylesheet type=\"Text/CSS; charset=utf-8\" href=a.css>",
       "p{color:red}"},
      {"a file name written percent-encoded", "<link rel=stylesheet href=\"my%20sheet.css\">", "b{color:red}"},
      {"a self-closing link", "<link rel=stylesheet href=\"a.css\"/>", "p{color:red}"},
      {"a self-closing link with a space", "<link rel=stylesheet href=a.css />", "p{color:red}"},
      {"not a stylesheet", "<link rel=icon href=a.css>", ""},
      {"a longer tag name is not a link", "<linkx rel=stylesheet href=a.css>", ""},
      {"an href with a scheme is never read", "<link rel=stylesheet href=\"file://" + path("a.css") + "\">", ""},
      {"a missing sheet is dropped silently", "<link rel=stylesheet href=none.css><link rel=stylesheet href=b.css>",
       "i{color:red}"},
      {"an unclosed tag ends the search", "<link rel=stylesheet href=a.css", ""},
      {"a commented-out sheet stays out",
       "<!-- <link rel=stylesheet href=a.css> --><link rel=stylesheet href=b.css>", "i{color:red}"},
      {"an unclosed comment hides the links after it", "<!-- <link rel=stylesheet href=a.css>", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The function takes bare tags and a folder, so a row needs no page on disk. A link that is
    // passed over gives an empty string, with no error to look at.
    EXPECT_EQ(HTMLVIEW_LOADLINKEDSTYLESHEETS(data(), c.html, folder.string()), c.joined);
  }
}

TEST_F(HtmlLoad, AResourceHandlerServesSheetsInsideItsBase) {
  useResources();
  HTMLVIEWTESTRESOURCES::TEXTS["app://css/site.css"] = "p{color:red}";
  HTMLVIEWTESTRESOURCES::TEXTS["app://docs/guide/style.css"] = "b{color:blue}";
  const std::string html =
      "<link rel=stylesheet href=\"/css/site.css\"><link rel=stylesheet href=style.css>"
      "<link rel=stylesheet href=\"app://docs/guide/style.css\">";
  EXPECT_EQ(HTMLVIEW_LOADLINKEDSTYLESHEETS(data(), html, "app://docs/guide"), "p{color:red}\nb{color:blue}");
  // Two requests for three links: the one with a scheme is dropped before the handler is asked,
  // not after it has answered.
  EXPECT_EQ(HTMLVIEWTESTRESOURCES::ASKED,
            (std::vector<std::string>{"app://css/site.css", "app://docs/guide/style.css"}));
  // A query and a fragment name no part of a sheet inside the base either.
  EXPECT_EQ(HTMLVIEW_LOADLINKEDSTYLESHEETS(data(), "<link rel=stylesheet href=\"/css/site.css?v=2#top\">",
                                           "app://docs/guide"),
            "p{color:red}");

  // The incremental load takes them at its begin and keeps them at the commit.
  ASSERT_TRUE(HTMLVIEW_BEGINSETHTMLATPATH(view, html + "<p>x", "app://docs/guide"));
  finishLoad();
  EXPECT_EQ(data()->STYLESHEET, "p{color:red}\nb{color:blue}");
  EXPECT_EQ(data()->CSSRULECOUNT, 2);
  EXPECT_EQ(data()->BASEPATH, "app://docs/guide");

  struct Case {
    const char* what;
    std::string path, served;
    bool ok;
    std::string text, error;
  };
  const std::string onDisk = write("disk.css", "q{}");
  const Case cases[] = {
      {"served", "app://a", "abc", true, "abc", ""},
      {"served over 2 MiB", "app://big", std::string(HTMLVIEW_MAXSOURCE + 1, 'x'), false, "",
       "application resource exceeds the 2 MiB limit"},
      {"a URI the handler refuses keeps its error", "app://none", "", false, "", "no such resource"},
      {"a file the handler refuses is read from disk", onDisk, "", true, "q{}", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty text means that nothing is registered under this path, so the handler refuses it.
    // The last two rows rely on that.
    if (!c.served.empty()) HTMLVIEWTESTRESOURCES::TEXTS[c.path] = c.served;
    std::string text, error;
    // After a refusal the path decides: a URI has nowhere else to come from and keeps the
    // handler's error, while a plain path is still tried on disk.
    EXPECT_EQ(HTMLVIEW_READRESOURCETEXT(data(), c.path, &text, &error), c.ok);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(error, c.error);
  }
  HTMLVIEW_SETRESOURCEHANDLER(view, nullptr, 0);
  std::string text, error;
  EXPECT_FALSE(HTMLVIEW_READRESOURCETEXT(data(), "app://a", &text, &error));
  EXPECT_EQ(error, "HTML viewer cannot load a URI resource");
}

TEST_F(HtmlLoad, APipeNamedByALinkIsRefusedWithoutWaiting) {
  // Nobody opens this pipe for writing, so an ordinary blocking open for reading would wait
  // forever and hang the test.
  ASSERT_EQ(mkfifo(path("pipe.css").c_str(), 0600), 0);
  write("ok.css", "p{color:red}");
  // The pipe is linked first, which also shows that a refused sheet does not keep the next one
  // from being read.
  const std::string document =
      write("page.html", "<link rel=stylesheet href=pipe.css><link rel=stylesheet href=ok.css><p>x");
  ASSERT_TRUE(HTMLVIEW_LOADFILE(view, document));
  EXPECT_EQ(data()->STYLESHEET, "p{color:red}");
  ASSERT_TRUE(HTMLVIEW_BEGINLOADFILE(view, document));
  finishLoad();
  EXPECT_EQ(data()->STYLESHEET, "p{color:red}");
  // The pipe is now the document itself. Here the refusal is reported as an error, whereas a
  // refused stylesheet is left out silently.
  EXPECT_FALSE(HTMLVIEW_LOADFILE(view, path("pipe.css")));
  EXPECT_EQ(HTMLVIEW_GETLOADERROR(view), "cannot open HTML file: " + path("pipe.css"));
}

TEST_F(HtmlLoad, AFileLoadSetsTheBaseAndKeepsItsRulesForLaterStrings) {
  write("site.css", "p{color:#00ff00}");
  const std::string document = write("page.html", "<link rel=stylesheet href=site.css><title>T</title><p>x");
  ASSERT_TRUE(HTMLVIEW_LOADFILE(view, document));
  EXPECT_EQ(HTMLVIEW_GETBASEPATH(view), folder.string());
  EXPECT_EQ(HTMLVIEW_GETTITLE(view), "T");
  // A string load does not drop the rules left by the file load, so the single rule from site.css
  // still colours this paragraph.
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, "<link rel=stylesheet href=none.css><p>y"));
  EXPECT_EQ(data()->CSSRULECOUNT, 1);
  ASSERT_NE(data()->FIRSTITEM, nullptr);
  // The colour carries its alpha in the top byte: #00ff00 in the sheet becomes opaque 0xFF00FF00.
  EXPECT_EQ(data()->FIRSTITEM->COLOR, 0xFF00FF00u);
}

TEST_F(HtmlLoad, ASynchronousFailureKeepsWhatItLaidOut) {
  // "kept" comes before the nesting that breaks the limit. The failed load shows this first part
  // of the new document, unlike a refused one, which leaves the old page in place.
  EXPECT_FALSE(HTMLVIEW_SETHTML(view, "<p>kept" + repeatHtml("<b>", 70) + "x"));
  EXPECT_EQ(HTMLVIEW_GETLOADSTATE(view), -1);
  ASSERT_FALSE(texts().empty());
  EXPECT_EQ(texts().front(), "kept");
}

// Random orders of begin, step, resize, cancel, commit, set, clear and
// destroy: the items always belong to exactly one record, the context exists
// exactly while the state is 1, and destroying the viewer gives every block
// back (the sanitizer build sees any double free or leak of the items).
TEST_F(HtmlLoad, OwnershipOverRandomSequences) {
  // The seed is fixed, so a failing sequence number means the same operations in the next run.
  std::mt19937 random(67);
  // Taken before the first viewer exists. What a sequence allocates must be given back by its end,
  // so the count is compared again after every dispose.
  const int64_t baseline = GUI_LIVEBLOCKS();
  // A small page with a title, an anchor, text and an image that cannot be found, so that a commit
  // has more than text items to hand over.
  const std::string small = "<title>s</title><a name=a></a><p>small <img src=none.png alt=pic> words</p>";
  const std::string large = paragraphs(1500);
  const std::string file = write("page.html", linkedPage(3 * HTMLVIEW_FILEPIECEBYTES));
  write("site.css", "p{color:#00ff00}");
  const int64_t descriptors = openDescriptors();
  for (int sequence = 0; sequence < 60; ++sequence) {
    SCOPED_TRACE(sequence);
    WIDGET_STRUCT_* w = HTMLVIEW_CREATE("v", 0, 0, 300, 200);
    ASSERT_NE(w, nullptr);
    // One to fourteen operations. Short sequences matter too: they destroy a viewer straight after
    // a begin or a resize.
    const int length = 1 + static_cast<int>(random() % 14);
    for (int op = 0; op < length; ++op) {
      switch (random() % 8) {
        case 0:
          // About a third of the begins load the file, so that sequences also end while a
          // descriptor is open.
          if (random() % 3 == 0)
            (void)HTMLVIEW_BEGINLOADFILE(w, file);
          else
            (void)HTMLVIEW_BEGINSETHTML(w, random() % 2 ? small : large);
          break;
        case 1: HTMLVIEW_UPDATELOAD(w, 4); break;
        // Sets a width from 150 to 449 and does nothing else. It takes effect when a later step or
        // update notices it, possibly after several other operations.
        case 2: w->WIDTH = 150 + static_cast<int64_t>(random() % 300); break;
        case 3: HTMLVIEW_CANCELLOAD(w); break;
        case 4: {
          // A load that never ends fails here instead of running the test out.
          int64_t steps = 0;
          while (HTMLVIEW_GETLOADSTATE(w) == HTMLVIEW_LOADING && steps < 10000) {
            HTMLVIEW_UPDATELOAD(w, 4);
            ++steps;
          }
          EXPECT_NE(HTMLVIEW_GETLOADSTATE(w), HTMLVIEW_LOADING) << "still loading after " << steps << " steps";
          break;
        }
        case 5: (void)HTMLVIEW_SETHTML(w, small); break;
        case 6: HTMLVIEW_CLEAR(w); break;
        default: HTMLVIEW_UPDATE(w); break;
      }
      // These checks run after every operation and not just at the end, so a failure points to the
      // operation that broke the rule.
      const HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
      EXPECT_EQ(d->LOADCONTEXT != nullptr, d->LOADSTATE == HTMLVIEW_LOADING);
      EXPECT_EQ(listLength(d), d->ITEMCOUNT);
      if (d->LOADCONTEXT && d->FIRSTITEM) {
        // The shown document and the one being loaded must not share their first item; an item
        // held by both would be freed twice.
        EXPECT_NE(d->LOADCONTEXT->DOCUMENT->FIRSTITEM, d->FIRSTITEM);
      }
    }
    // The viewer is disposed of in whatever state the sequence left it, often with a load still
    // running, and that load's context, items and open file have to go with it.
    STANDARDWIDGETS_DISPOSE(w);
    EXPECT_EQ(GUI_LIVEBLOCKS(), baseline);
    EXPECT_EQ(openDescriptors(), descriptors);
  }
}

}  // namespace

namespace {

// A page decodes from the single-byte set it declares (a meta charset, or
// the content type of an http-equiv), by every way in; UTF-8, ASCII and
// Latin-1 read as they always did.
TEST_F(HtmlLoad, DeclaredCharacterSetsDecode) {
  // "source" is what SOURCE must hold after the load: the whole page in UTF-8, with the
  // declaration itself left as it was written.
  struct Case { const char* what; std::string html; std::string source; };
  const std::string privet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
  // The decoys in these rows name koi8-r, a set the viewer refuses, so a decoy taken for the
  // declaration would fail the load and not merely give wrong letters. The UTF-16 rows pass an
  // explicit length because their zero bytes would otherwise end the string early.
  const Case cases[] = {
      {"Windows-1251 in a meta charset", "<meta charset=\"windows-1251\"><p>\xCF\xF0\xE8\xE2\xE5\xF2",
       "<meta charset=\"windows-1251\"><p>" + privet},
      {"Windows-1250 in a content type",
       "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Windows-1250\"><p>\xB9\xE6",
       "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Windows-1250\"><p>\xC4\x85\xC4\x87"},
      {"ISO-8859-2, which differs from Windows-1250 at 0xB1",
       "<head><meta http-equiv=content-type content='text/html;charset=iso-8859-2'></head>\xB1\xB9",
       "<head><meta http-equiv=content-type content='text/html;charset=iso-8859-2'></head>\xC4\x85\xC5\xA1"},
      {"a name in capitals with blanks", "<meta charset=' CP1251 '>\xE0", "<meta charset=' CP1251 '>\xD0\xB0"},
      {"UTF-8 stays", "<meta charset=utf-8>\xC3\xA9\xE9", "<meta charset=utf-8>\xC3\xA9\xE9"},
      // A declared single-byte set is read as declared, never as UTF-8
      // where two of its letters happen to form it.
      {"Latin-1 with pairs that look like UTF-8", "<meta charset=ISO-8859-1><p>Fu\xDF\xAB \xC3\xA9",
       "<meta charset=ISO-8859-1><p>Fu\xC3\x9F\xC2\xAB \xC3\x83\xC2\xA9"},
      {"Windows-1252's own punctuation", "<meta charset=windows-1252>\x93q\x94 \x80",
       "<meta charset=windows-1252>\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x82\xAC"},
      {"ASCII reads as Windows-1252", "<meta charset=us-ascii>\x97", "<meta charset=us-ascii>\xE2\x80\x94"},
      {"a label of Latin-1 without hyphens", "<meta charset=iso88591>\xE9", "<meta charset=iso88591>\xC3\xA9"},
      {"the registered name of Latin-1", "<meta charset=ISO_8859-1:1987>\xE9",
       "<meta charset=ISO_8859-1:1987>\xC3\xA9"},
      {"Latin-1 as l1", "<meta charset=l1>\xE9", "<meta charset=l1>\xC3\xA9"},
      {"Latin-2 without hyphens", "<meta charset=iso88592>\xB1", "<meta charset=iso88592>\xC4\x85"},
      // UTF-16 after its byte order mark, in either order; a pair of
      // surrogates is one character.
      {"UTF-16, little end first", std::string("\xFF\xFE<\0p\0>\0\xE9\0\x3D\xD8\x00\xDE", 14),
       "<p>\xC3\xA9\xF0\x9F\x98\x80"},
      {"UTF-16, big end first", std::string("\xFE\xFF\0<\0p\0>\0\xE9\xD8\x3D\xDE\x00", 14),
       "<p>\xC3\xA9\xF0\x9F\x98\x80"},
      {"UTF-16 with a lone surrogate and half a character", std::string("\xFF\xFE" "a\0\x00\xD8" "b\0c", 9), "a?b?"},
      {"a UTF-16 label in an ASCII page names UTF-8", "<meta charset=utf-16>\xC3\xA9",
       "<meta charset=utf-16>\xC3\xA9"},
      // Where the declaration is looked for: the head, past comments and
      // the text of scripts and styles, however long it is.
      {"a declaration in a comment is none", "<!-- <meta charset=koi8-r> --><meta charset=windows-1251>\xE0",
       "<!-- <meta charset=koi8-r> --><meta charset=windows-1251>\xD0\xB0"},
      {"a declaration in a script is none",
       "<script>var m = '<meta charset=koi8-r>';</script><meta charset=windows-1251>\xE0",
       "<script>var m = '<meta charset=koi8-r>';</script><meta charset=windows-1251>\xD0\xB0"},
      {"a declaration after a long style", "<style>" + std::string(5000, ' ') + "</style><meta charset=cp1251>\xE0",
       "<style>" + std::string(5000, ' ') + "</style><meta charset=cp1251>\xD0\xB0"},
      {"a script ends where the parse ends it, not at a longer end tag",
       "<script>var m = '</scripts><meta charset=koi8-r>';</SCRIPT\t><meta charset=windows-1251>\xE0",
       "<script>var m = '</scripts><meta charset=koi8-r>';</SCRIPT\t><meta charset=windows-1251>\xD0\xB0"},
      {"an unclosed comment hides the rest", "<!-- <meta charset=windows-1251>\xE0",
       "<!-- <meta charset=windows-1251>\xE0"},
      {"no declaration", "<p>\xCF\xF0", "<p>\xCF\xF0"},
      // A browser that meets the declaration in the body reads the page
      // again in its set.
      {"a declaration in the body holds", "<body><p>x<meta charset=windows-1251>\xCF",
       "<body><p>x<meta charset=windows-1251>\xD0\x9F"},
      // A label ends at "/", ";" and white space.
      {"a self-closed meta", "<meta charset=windows-1251/>\xE0", "<meta charset=windows-1251/>\xD0\xB0"},
      {"a self-closed Latin-1 meta", "<meta charset=iso-8859-1/>\xE9", "<meta charset=iso-8859-1/>\xC3\xA9"},
      {"a label with its semicolon", "<meta charset=\"windows-1251;\">\xE0", "<meta charset=\"windows-1251;\">\xD0\xB0"},
      {"a content type closed by a slash",
       "<meta http-equiv=Content-Type content=\"text/html; charset=windows-1251/\">\xE0",
       "<meta http-equiv=Content-Type content=\"text/html; charset=windows-1251/\">\xD0\xB0"},
      {"a self-closed meta in UTF-8", "<meta charset=utf-8/>\xC3\xA9", "<meta charset=utf-8/>\xC3\xA9"},
      // A declaration ("<!x ...>") is a comment up to its first ">".
      {"a meta in a declaration is none", "<!x <meta charset=koi8-r>\xE0", "<!x <meta charset=koi8-r>\xE0"},
      {"a meta in a processing instruction is none", "<?php <meta charset=koi8-r> ?><meta charset=cp1251>\xE0",
       "<?php <meta charset=koi8-r> ?><meta charset=cp1251>\xD0\xB0"},
      {"a meta in another tag's value is none",
       "<a title=\"<meta charset=koi8-r>\"></a><meta charset=cp1251>\xE0",
       "<a title=\"<meta charset=koi8-r>\"></a><meta charset=cp1251>\xD0\xB0"},
      {"a \"<\" of text before the declaration", "a < b <meta charset=cp1251>\xE0",
       "a < b <meta charset=cp1251>\xD0\xB0"},
      {"a byte order mark says UTF-8", "\xEF\xBB\xBF<meta charset=windows-1251>\xCF",
       "\xEF\xBB\xBF<meta charset=windows-1251>\xCF"},
      {"the first declaration holds", "<meta charset=windows-1251><meta charset=windows-1250>\xE0",
       "<meta charset=windows-1251><meta charset=windows-1250>\xD0\xB0"},
      {"a meta without a set is passed over", "<meta name=x content=y><meta charset=windows-1251>\xE0",
       "<meta name=x content=y><meta charset=windows-1251>\xD0\xB0"},
      {"an XHTML page's XML declaration", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><p>\xE0",
       "<?xml version=\"1.0\" encoding=\"windows-1251\"?><p>\xD0\xB0"},
      {"an XML declaration in UTF-8", "<?xml version='1.0' encoding='UTF-8'?><meta charset=windows-1251>\xE0",
       "<?xml version='1.0' encoding='UTF-8'?><meta charset=windows-1251>\xE0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(HTMLVIEW_SETHTML(view, c.html)) << HTMLVIEW_GETLOADERROR(view);
    EXPECT_EQ(data()->SOURCE, c.source);
    // The incremental load and the file load read the same.
    ASSERT_TRUE(HTMLVIEW_BEGINSETHTML(view, c.html));
    finishLoad();
    EXPECT_EQ(data()->SOURCE, c.source);
    // page.html is written again for every row, and the begin opens the new contents, so the rows
    // do not affect each other.
    ASSERT_TRUE(HTMLVIEW_BEGINLOADFILE(view, write("page.html", c.html)));
    finishLoad();
    EXPECT_EQ(HTMLVIEW_GETLOADSTATE(view), HTMLVIEW_LOADED);
    EXPECT_EQ(data()->SOURCE, c.source);
  }
  // A Cyrillic page reads in its letters' plain forms, not as Latin-1.
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, cases[0].html));
  // The expected text goes through the same display conversion as the page, so the check does not
  // depend on which plain forms that conversion picks.
  EXPECT_EQ(HTMLVIEW_GETPLAINTEXT(view), HTMLVIEW_DISPLAYSAFETEXT(privet));
}

// A set the viewer cannot decode is refused with its name, by every way in,
// and the page shown stays; so is a page that decoding takes past the limit.
TEST_F(HtmlLoad, UndecodableCharacterSetsAreRefused) {
  // The page declares "EUC-KR" in capitals and the message gives it in lower case: the name is
  // reported in folded form, not as written.
  const std::string refused = "HTML document is written in the character set \"euc-kr\", which the viewer cannot decode";
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, "<p>kept"));
  struct Case { const char* what; std::string html; std::string message; };
  // The last row holds 1,536 KiB of letters, which is under the limit as it stands. Each letter
  // becomes two bytes in UTF-8, so the decoded page is over 3 MiB and is refused after decoding,
  // not before.
  const Case cases[] = {
      {"a multi-byte set", "<meta charset=EUC-KR><p>\xC7\xD1", refused},
      {"in a content type", "<meta http-equiv=Content-Type content=\"text/html; charset=Shift_JIS\">\x82\xA0",
       "HTML document is written in the character set \"shift_jis\", which the viewer cannot decode"},
      {"in an XML declaration", "<?xml version=\"1.0\" encoding=\"EUC-KR\" ?><p>\xC7\xD1", refused},
      {"a Cyrillic page decoded past 2 MiB",
       "<meta charset=windows-1251>" + std::string(static_cast<size_t>(1536 * 1024), '\xE0'), DOCUMENTLIMIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(HTMLVIEW_SETHTML(view, c.html));
    EXPECT_EQ(HTMLVIEW_GETLOADERROR(view), c.message);
    EXPECT_EQ(HTMLVIEW_GETLOADSTATE(view), HTMLVIEW_LOADFAILED);
    EXPECT_EQ(HTMLVIEW_GETPLAINTEXT(view), "kept");
    // A string can be examined whole at its begin, so the refusal comes at once and no steps
    // follow.
    EXPECT_FALSE(HTMLVIEW_BEGINSETHTML(view, c.html));
    EXPECT_EQ(HTMLVIEW_GETLOADERROR(view), c.message);
    // A begun file has not been read yet, so its begin succeeds; the character set is found, and
    // the load refused, in the steps.
    ASSERT_TRUE(HTMLVIEW_BEGINLOADFILE(view, write("page.html", c.html)));
    finishLoad();
    EXPECT_EQ(HTMLVIEW_GETLOADSTATE(view), HTMLVIEW_LOADFAILED);
    EXPECT_EQ(HTMLVIEW_GETLOADERROR(view), c.message);
    EXPECT_EQ(HTMLVIEW_GETPLAINTEXT(view), "kept");
    // Loads the file written just above once more, this time in a single call.
    EXPECT_FALSE(HTMLVIEW_LOADFILE(view, path("page.html")));
    EXPECT_EQ(HTMLVIEW_GETLOADERROR(view), c.message);
    EXPECT_EQ(HTMLVIEW_GETPLAINTEXT(view), "kept");
  }
}

}  // namespace

namespace {

// Has the signature of an image handler and supplies no image. It exists so that a test can set a
// handler and cause the reflow that goes with it.
bool noImage(const std::string&, int64_t, RASTERIMAGE**, std::string*) { return false; }

// The UTF-16 form of an ASCII text after its byte order mark.
std::string utf16(const std::string& ascii, bool bigendian) {
  std::string out = bigendian ? "\xFE\xFF" : "\xFF\xFE";
  // An ASCII character becomes a pair of bytes, itself and a zero, in the order the mark
  // announced: "<" is 3C 00 with the little end first and 00 3C with the big end first.
  for (char c : ascii) {
    out += bigendian ? '\0' : c;
    out += bigendian ? c : '\0';
  }
  return out;
}

// A UTF-16 page's links are read from its decoded text, by every way in;
// a refused page changes neither the base nor the rules of the shown one.
TEST_F(HtmlLoad, AUtf16PageReadsItsStylesheets) {
  write("site.css", "p{color:#00ff00}");
  const std::string html = "<link rel=stylesheet href=site.css><p>green";
  for (const bool bigendian : {false, true}) {
    SCOPED_TRACE(bigendian);
    // In the raw bytes a zero stands beside every letter, so a search for "<link" would find
    // nothing. The sheet turns up only if the page is decoded before its links are read.
    const std::string page = write("page.html", utf16(html, bigendian));
    HTMLVIEW_CLEAR(view);
    ASSERT_TRUE(HTMLVIEW_LOADFILE(view, page)) << HTMLVIEW_GETLOADERROR(view);
    EXPECT_EQ(data()->STYLESHEET, "p{color:#00ff00}");
    EXPECT_EQ(HTMLVIEW_GETPLAINTEXT(view), "green");
    HTMLVIEW_CLEAR(view);
    ASSERT_TRUE(HTMLVIEW_BEGINLOADFILE(view, page));
    finishLoad();
    EXPECT_EQ(data()->STYLESHEET, "p{color:#00ff00}");
    HTMLVIEW_CLEAR(view);
    ASSERT_TRUE(HTMLVIEW_BEGINSETHTMLATPATH(view, utf16(html, bigendian), folder.string()));
    finishLoad();
    EXPECT_EQ(data()->STYLESHEET, "p{color:#00ff00}");
  }
  // Taken from the page that is shown now, which the last load above committed.
  const std::string base = data()->BASEPATH;
  std::filesystem::create_directories(path("other"));
  // The same name as the first sheet but red, in the refused page's own folder. If that page's
  // links or base took effect, the stylesheet below would change from green to red.
  write("other/site.css", "p{color:#ff0000}");
  // The link stands before the charset that gets the page refused, so reading the links in passing
  // would already have changed something.
  const std::string refused = "<link rel=stylesheet href=site.css><meta charset=koi8-r><p>x";
  EXPECT_FALSE(HTMLVIEW_LOADFILE(view, write("other/page.html", refused)));
  EXPECT_EQ(data()->BASEPATH, base);
  EXPECT_EQ(data()->STYLESHEET, "p{color:#00ff00}");
  EXPECT_EQ(HTMLVIEW_GETPLAINTEXT(view), "green");
}

// A load's failure and its message outlast every reflow of what is shown
// (a resize seen by the frame's update, each setter that lays out again)
// and every later call, until the next load.
TEST_F(HtmlLoad, AFailureOutlastsEveryReflow) {
  const std::string refused = "HTML document is written in the character set \"koi8-r\", which the viewer cannot decode";
  const std::string missing = path("missing.html");
  // The word before the nesting is laid out before the limit is met, so these failures replace the
  // shown text with "kept", while the refused and missing pages leave "before".
  const std::string nested = "<p>kept" + repeatHtml("<b>", 70) + "x";
  const std::string nesting = "HTML nesting reached the 64-level style safety limit";
  struct Failure { const char* what; std::function<void()> fail; std::string message; };
  const Failure failures[] = {
      {"a refused set", [this] { EXPECT_FALSE(HTMLVIEW_SETHTML(view, "<meta charset=koi8-r><p>\xF0")); }, refused},
      {"a refused set, begun", [this] { EXPECT_FALSE(HTMLVIEW_BEGINSETHTML(view, "<meta charset=koi8-r>")); },
       refused},
      {"a missing file", [&] { EXPECT_FALSE(HTMLVIEW_LOADFILE(view, missing)); }, "cannot open HTML file: " + missing},
      {"a layout limit, whole", [&] { EXPECT_FALSE(HTMLVIEW_SETHTML(view, nested)); }, nesting},
      // The width changes while the load runs: the load restarts, fails, and
      // the frame's update that sees the new width reflows what is shown.
      {"a layout limit, incremental, resized while it loads",
       [&] {
         ASSERT_TRUE(HTMLVIEW_BEGINSETHTML(view, nested));
         view->WIDTH = 320;
         HTMLVIEW_UPDATE(view);
         finishLoad();
       },
       nesting},
  };
  struct Later { const char* what; std::function<void()> act; };
  // Lives outside the actions and grows by 10 with a resize, so that a resize is a real change of
  // width: 400 becomes 410.
  int64_t width = 400;
  const Later laters[] = {
      {"a resize", [&] { view->WIDTH = (width += 10); HTMLVIEW_UPDATE(view); }},
      {"the colours", [this] { (void)HTMLVIEW_SETCOLORS(view, 0xFF000000u, 0xFFFFFFFFu, 0xFF00FF00u); }},
      {"the base path", [this] { (void)HTMLVIEW_SETBASEPATH(view, folder.string()); }},
      {"the image handler", [this] { (void)HTMLVIEW_SETIMAGEHANDLER(view, noImage, 0); }},
      {"a reflow", [this] { (void)HTMLVIEW_REFLOW(view); }},
      {"scrolling and anchors", [this] { HTMLVIEW_SETSCROLL(view, 5); (void)HTMLVIEW_GOTOANCHOR(view, "x"); }},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.what);
    // The counter and the widget go back to 400 together; if they drifted apart, the first resize
    // might not change the width at all.
    view->WIDTH = width = 400;
    ASSERT_TRUE(HTMLVIEW_SETHTML(view, "<p>before"));
    f.fail();
    ASSERT_EQ(HTMLVIEW_GETLOADSTATE(view), HTMLVIEW_LOADFAILED);
    ASSERT_EQ(HTMLVIEW_GETLOADERROR(view), f.message);
    // Taken after the failure, because what is shown now depends on its kind: the old page after a
    // refusal, the first part of the new one after a layout limit.
    const std::vector<std::string> shown = texts();
    // The actions run one after another with no reset between them, so the failure has to survive
    // the whole chain and not just a single reflow.
    for (const Later& l : laters) {
      SCOPED_TRACE(l.what);
      l.act();
      EXPECT_EQ(HTMLVIEW_GETLOADSTATE(view), HTMLVIEW_LOADFAILED);
      EXPECT_EQ(HTMLVIEW_GETLOADERROR(view), f.message);
      EXPECT_EQ(HTMLVIEW_GETLASTERROR(view), f.message);
      EXPECT_EQ(texts(), shown);
    }
    // The next load is its own.
    ASSERT_TRUE(HTMLVIEW_SETHTML(view, "<p>after"));
    // A new load replaces the failure completely: the state is loaded and both error texts are
    // empty again.
    EXPECT_EQ(HTMLVIEW_GETLOADSTATE(view), HTMLVIEW_LOADED);
    EXPECT_EQ(HTMLVIEW_GETLOADERROR(view), "");
    EXPECT_EQ(HTMLVIEW_GETLASTERROR(view), "");
  }
}

// A document over a layout limit shows the same, loaded whole or in steps:
// what was laid out before the limit, with the message.
TEST_F(HtmlLoad, AnOverLimitDocumentShowsTheSameByEveryLoad) {
  const std::string nested = "<p>kept" + repeatHtml("<b>", 70) + "x";
  std::string manual;  // one paragraph of more words than the viewer holds items
  // Every word sits in its own bold element, so that it makes an item of its own. With 100 words
  // more than the limit, the layout has to stop inside the paragraph.
  for (int64_t i = 0; i < HTMLVIEW_MAXITEMS + 100; ++i) manual += "<b>w</b> ";
  for (const std::string& html : {nested, manual}) {
    // The second document is very long, so just its first 20 characters go into the trace.
    SCOPED_TRACE(html.substr(0, 20));
    ASSERT_TRUE(HTMLVIEW_SETHTML(view, "<p>before"));
    EXPECT_FALSE(HTMLVIEW_SETHTML(view, html));
    // Both are copied here because the loads that follow replace the items and the message.
    const std::string whole = itemDump(data()), message = HTMLVIEW_GETLOADERROR(view);
    ASSERT_FALSE(message.empty());
    ASSERT_NE(data()->FIRSTITEM, nullptr);
    // Puts a different page back first, so that the items compared below can only come from the
    // incremental load and not be left over from the whole one.
    ASSERT_TRUE(HTMLVIEW_SETHTML(view, "<p>before"));
    ASSERT_TRUE(HTMLVIEW_BEGINSETHTML(view, html));
    finishLoad();
    EXPECT_EQ(HTMLVIEW_GETLOADSTATE(view), HTMLVIEW_LOADFAILED);
    EXPECT_EQ(HTMLVIEW_GETLOADERROR(view), message);
    EXPECT_EQ(itemDump(data()), whole);
    // Stopping in the middle of a paragraph must still leave a list that agrees with its counter.
    EXPECT_EQ(listLength(data()), data()->ITEMCOUNT);
  }
}

}  // namespace
