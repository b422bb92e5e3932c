// The document viewers' readers and layouts beside their baselines:
//   BM_RtfParse (RTF with a format word every 8 bytes that merges into one
//   run, and one long run) beside BM_RtfParsePlainText over the same text
//   and BM_RtfParseUnrtf, Debian's unrtf turning the same file into text (a
//   whole process a run); 64 KiB, 256 KiB and 1 MiB must grow linearly.
//   BM_RtfBuildLayout (2,048 paragraphs at 640 pixels, time a line) beside
//   BM_PlainLineWrap, a greedy wrap of the same text with the same widths;
//   BM_RtfRender of one screen.
//   BM_DisplaySafeText (2 MiB of mixed UTF-8 and Windows-1252) beside
//   BM_ByteCopy of the same bytes.
//   BM_CssMatch: 128 rules against 10,000 styled elements, no index.
//   BM_HtmlParseLayout over 100 KB, 1 MB and 2 MB of Debian's documentation
//   pages at 640 pixels beside BM_HtmlPlainWrap, their plain text wrapped
//   greedily in the same face, and BM_HtmlParseLayoutLitehtml, the same
//   pages laid out by litehtml with a container that measures text in the
//   same faces and draws nothing. BM_HtmlSmallPage, 2 KB and 8 KB of the
//   pages each in a record made and freed for it, beside
//   BM_HtmlSmallPageKeptRecord, the same parses into one kept record.
//   BM_HtmlWorstStep, the longest 4-ms step
//   (through the viewer, its first step, the begin, counted), of the last
//   iteration and of the first (the first load in the process: run one
//   case alone for a fresh process's).
//   BM_HtmlViewerFrame: one update and render of an HTML viewer holding
//   65,536 items of which 1 % are on screen (both walk the whole list)
//   beside BM_HtmlViewerFrameVisibleOnly, the same frame with only the
//   items on screen in the list.
//   BM_HtmlReflowOnResize: 1 MB of the pages laid out again by the viewer's
//   update after a width change (one frame of dragging a window edge),
//   beside BM_HtmlParseLayout/1000000, the same parse and layout alone.
//   BM_HtmlIncrementalLoad: 100 KB and 1 MB loaded in 4-ms frames to the
//   commit (the frames counted; they must grow linearly with the size)
//   beside BM_HtmlSynchronousLoad of the same pages in one call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "gui/viewers/htmlcss.h"
#include "gui/viewers/htmlparse.h"
#include "gui/viewers/htmltext.h"
#include "gui/viewers/htmlviewer.h"
#include "gui/viewers/rtfview.h"
#include "gui/widgets/standardkinds.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/text.h"
#include "support/guifixture.h"
#ifdef VARDANE_LITEHTML
#include <litehtml/litehtml.h>
#endif

namespace {

// Words of 3 letters and a space after a format word that changes nothing
// the runs keep ("\b0 " while regular): 8 bytes a step, with a paragraph
// every 128 steps; or plain letters in one long run.
std::string rtfDocument(int64_t bytes, bool formatted) {
  std::string s;
  s.reserve(static_cast<size_t>(bytes));
  for (int64_t n = 1; static_cast<int64_t>(s.size()) + 8 <= bytes; ++n)
    s += !formatted ? "abcdefg " : n % 128 == 0 ? "\\par ab " : "\\b0 abc ";
  return s;
}

// The same document's visible text.
std::string plainOf(const std::string& rtf) {
  WIDGET_STRUCT_* view = RTFVIEW_CREATE("text", 0, 0, 640, 480);
  if (!view || !RTFVIEW_SETRTF(view, rtf)) std::abort();
  const RTFVIEWDATA* d = RTFVIEW_DATA(view);
  std::string text(d->DISPLAYTEXT, static_cast<size_t>(d->DISPLAYLENGTH));
  STANDARDWIDGETS_DISPOSE(view);
  return text;
}

WIDGET_STRUCT_* benchViewer(int64_t width, int64_t height) {
  if (!GUIFIXTUREBENCHDISPLAY()) std::abort();
  WIDGET_STRUCT_* view = RTFVIEW_CREATE("bench", 0, 0, width, height);
  if (!view) std::abort();
  return view;
}

void BM_RtfParse(benchmark::State& state) {
  WIDGET_STRUCT_* view = benchViewer(640, 480);
  const std::string rtf = rtfDocument(state.range(0), state.range(1) != 0);
  for (auto _ : state) {
    if (!RTFVIEW_SETRTF(view, rtf)) state.SkipWithError(RTFVIEW_GETERROR(view).c_str());
    benchmark::ClobberMemory();
  }
  state.counters["runs"] = static_cast<double>(RTFVIEW_DATA(view)->RUNCOUNT);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(rtf.size()));
  STANDARDWIDGETS_DISPOSE(view);
}
BENCHMARK(BM_RtfParse)
    ->ArgsProduct({{65536, 262144, 1048576}, {1, 0}})
    ->ArgNames({"bytes", "formatted"})
    ->Unit(benchmark::kMillisecond);

void BM_RtfParsePlainText(benchmark::State& state) {
  WIDGET_STRUCT_* view = benchViewer(640, 480);
  const std::string text = plainOf(rtfDocument(state.range(0), true));
  for (auto _ : state) {
    if (!RTFVIEW_SETPLAINTEXT(view, text)) state.SkipWithError(RTFVIEW_GETERROR(view).c_str());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  STANDARDWIDGETS_DISPOSE(view);
}
BENCHMARK(BM_RtfParsePlainText)->Arg(65536)->Arg(262144)->Arg(1048576)->Unit(benchmark::kMillisecond);

// The outside converter as a user would run it: one process per document.
void BM_RtfParseUnrtf(benchmark::State& state) {
  if (std::system("command -v unrtf >/dev/null 2>&1") != 0) {
    state.SkipWithError("unrtf is not installed (tools/install-deps.sh installs it)");
    return;
  }
  const std::string rtf = "{\\rtf1 " + rtfDocument(state.range(0), true) + "}";
  char path[] = "/tmp/vardane-rtfbench-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) std::abort();
  FILE* f = fdopen(fd, "wb");
  if (!f || std::fwrite(rtf.data(), 1, rtf.size(), f) != rtf.size()) std::abort();
  std::fclose(f);
  const std::string command = std::string("unrtf --text '") + path + "' >/dev/null 2>&1";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("unrtf failed");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(rtf.size()));
  std::remove(path);
}
BENCHMARK(BM_RtfParseUnrtf)->Arg(65536)->Arg(262144)->Arg(1048576)->UseRealTime()->Unit(benchmark::kMillisecond);

// 2,048 paragraphs of three 640-pixel lines each, every other one opening
// with a bold word (3,072 runs in all).
std::string layoutDocument() {
  std::string s;
  for (int p = 0; p < 2048; ++p) {
    if (p % 2 == 0) s += "{\\b Bold} ";
    for (int w = 0; w < 25; ++w) s += "words ";
    if (p < 2047) s += "\\par\n";
  }
  return s;
}

void BM_RtfBuildLayout(benchmark::State& state) {
  WIDGET_STRUCT_* view = benchViewer(640, 480);
  if (!RTFVIEW_SETRTF(view, layoutDocument())) std::abort();
  RTFVIEWDATA* d = RTFVIEW_DATA(view);
  for (auto _ : state) {
    d->LAYOUTDIRTY = -1;
    if (!RTFVIEW_BUILDLAYOUT(view, d)) state.SkipWithError(d->ERRORTEXT.c_str());
    benchmark::ClobberMemory();
  }
  state.counters["lines"] = static_cast<double>(d->LINECOUNT);
  state.SetItemsProcessed(state.iterations() * d->LINECOUNT);
  STANDARDWIDGETS_DISPOSE(view);
}
BENCHMARK(BM_RtfBuildLayout)->Unit(benchmark::kMicrosecond);

// The baseline: the same visible text wrapped greedily at the same room
// with one width table of the regular face, no runs and no fragments.
void BM_PlainLineWrap(benchmark::State& state) {
  if (!GUIFIXTUREBENCHDISPLAY()) std::abort();
  const std::string text = plainOf(layoutDocument());
  int64_t widths[256];
  for (int c = 0; c < 256; ++c) {
    const char one = static_cast<char>(c < 32 || c > 126 ? '?' : c);
    widths[c] = BACKEND_GETTEXTWIDTHFONTPERCENT(std::string_view(&one, 1), 0, RTFVIEW_FONTPERCENT(0, 24));
  }
  const int64_t room = 640 - 4 - 4 - 15;
  int64_t lines = 0;
  for (auto _ : state) {
    lines = 1;
    int64_t x = 0;
    size_t i = 0;
    while (i < text.size()) {
      size_t end = text.find(' ', i);
      if (end == std::string::npos) end = text.size();
      int64_t word = 0;
      for (size_t k = i; k <= end && k < text.size(); ++k) word += widths[static_cast<unsigned char>(text[k])];
      if (x > 0 && x + word > room) {
        ++lines;
        x = 0;
      }
      x += word;
      i = end + 1;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_PlainLineWrap)->Unit(benchmark::kMicrosecond);

void BM_RtfRender(benchmark::State& state) {
  WIDGET_STRUCT_* view = benchViewer(640, 480);
  if (!RTFVIEW_SETRTF(view, layoutDocument().substr(0, 200000))) std::abort();
  RTFVIEW_UPDATE(view);
  for (auto _ : state) {
    RTFVIEW_RENDER(view);
    benchmark::ClobberMemory();
  }
  STANDARDWIDGETS_DISPOSE(view);
}
BENCHMARK(BM_RtfRender)->Unit(benchmark::kMicrosecond);

// 2 MiB of ASCII words, UTF-8 punctuation and letters, and lone
// Windows-1252 bytes.
std::string mixedText() {
  const char* pieces[] = {"plain words ", "caf\xC3\xA9 ", "\xE2\x80\x94 ", "na\xEFve ", "\x93quoted\x94 ",
                          "\xE2\x80\x9Csmart\xE2\x80\x9D ", "tab\there\n", "\xF0\x9F\x98\x80 "};
  std::string s;
  s.reserve(2097152 + 32);
  for (size_t i = 0; s.size() < 2097152; ++i) s += pieces[i % 8];
  s.resize(2097152);
  return s;
}

void BM_DisplaySafeText(benchmark::State& state) {
  const std::string text = mixedText();
  for (auto _ : state) {
    std::string out = HTMLVIEW_DISPLAYSAFETEXT(text);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DisplaySafeText)->Unit(benchmark::kMillisecond);

void BM_ByteCopy(benchmark::State& state) {
  const std::string text = mixedText();
  for (auto _ : state) {
    std::string out(text.size(), '\0');
    std::memcpy(out.data(), text.data(), text.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ByteCopy)->Unit(benchmark::kMillisecond);

void BM_CssMatch(benchmark::State& state) {
  static HTMLVIEWDATA d;
  std::string css;
  for (int i = 0; i < 128; ++i) {
    switch (i % 3) {
      case 0: css += ".c" + std::to_string(i); break;
      case 1: css += "#id" + std::to_string(i); break;
      // a compound selector: a rule with a combinator is left out
      default: css += "p.big" + std::to_string(i % 6); break;
    }
    css += " { color: red; padding-left: 4px }\n";
  }
  HTMLVIEW_PARSESTYLESHEET(&d, css);
  if (d.CSSRULECOUNT != 128) std::abort();
  std::vector<std::string> attributes;
  for (int e = 0; e < 10000; ++e)
    attributes.push_back(" class=\"note c" + std::to_string(e % 200) + " big\" id=id" + std::to_string(e % 300) +
                         " title='element'");
  int64_t matches = 0;
  for (auto _ : state) {
    matches = 0;
    for (const std::string& a : attributes)
      for (int64_t r = 0; r < d.CSSRULECOUNT; ++r)
        matches += HTMLVIEW_CSSSELECTORMATCHES(d.CSSRULES[r].SELECTOR, "p", a) ? 1 : 0;
    benchmark::DoNotOptimize(matches);
  }
  state.counters["matches"] = static_cast<double>(matches);
  state.SetItemsProcessed(state.iterations() * 10000 * 128);
}
BENCHMARK(BM_CssMatch)->Unit(benchmark::kMillisecond);

// ---- the HTML engine ----

// Debian's documentation pages joined to the size (their html, head and
// body tags stay where they stand), or empty when the pages are missing.
std::string debianDocument(size_t bytes) {
  static std::string all;
  if (all.empty()) {
    for (const char* name : {"ch01", "ch02", "ch09", "ch10", "ch11", "ch12", "ch03", "ch04", "ch05", "ch06", "ch07"}) {
      FILE* f = std::fopen((std::string("/usr/share/debian-reference/") + name + ".en.html").c_str(), "rb");
      if (!f) continue;
      char buffer[65536];
      for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) all.append(buffer, n);
      std::fclose(f);
    }
  }
  if (all.size() < bytes) return std::string();
  // Cut at a tag's start, so that no tag is left open at the end.
  const size_t cut = all.rfind('<', bytes);
  return all.substr(0, cut == std::string::npos ? bytes : cut);
}

// The display opened and the pages of the size; empty, with the benchmark
// skipped, when the pages are missing.
std::string benchPages(benchmark::State& state, size_t bytes) {
  if (!GUIFIXTUREBENCHDISPLAY()) std::abort();
  std::string source = debianDocument(bytes);
  if (source.empty()) state.SkipWithError("Debian's documentation pages are not installed (tools/install-deps.sh)");
  return source;
}

void BM_HtmlParseLayout(benchmark::State& state) {
  const std::string source = benchPages(state, static_cast<size_t>(state.range(0)));
  if (source.empty()) return;
  HTMLVIEWDATA* d = new HTMLVIEWDATA();
  d->SOURCE = source;
  int64_t items = 0;
  for (auto _ : state) {
    HTMLVIEW_DELETEITEMS(d);
    d->PLAINTEXT.clear();
    d->LASTERROR.clear();
    d->LAYOUTFAILED = 0;
    HTMLVIEW_PARSEANDLAYOUT(d, 640);
    items = d->ITEMCOUNT;
  }
  // 2 MB of these pages reach the 65,536 item limit; the parse still reads
  // the whole source, so the time stays comparable.
  state.counters["items"] = static_cast<double>(items);
  state.counters["limit_reached"] = d->LAYOUTFAILED ? 1 : 0;
  state.SetItemsProcessed(state.iterations() * items);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
  HTMLVIEW_DELETEITEMS(d);
  delete d;
}
BENCHMARK(BM_HtmlParseLayout)->Arg(100000)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond);

// Small pages (the first 2 KB and 8 KB of the same pages), each in a
// document record made for it and freed after it, as a load makes one,
// beside BM_HtmlSmallPageKeptRecord, the same parse into one record kept
// for the run: the gap is what making and ending a record costs a page.
void htmlSmallPage(benchmark::State& state, bool keep) {
  const std::string source = benchPages(state, static_cast<size_t>(state.range(0)));
  if (source.empty()) return;
  std::unique_ptr<HTMLVIEWDATA> kept(keep ? new HTMLVIEWDATA() : nullptr);
  int64_t items = 0;
  for (auto _ : state) {
    std::unique_ptr<HTMLVIEWDATA> made(keep ? nullptr : new HTMLVIEWDATA());
    HTMLVIEWDATA* d = keep ? kept.get() : made.get();
    d->SOURCE = source;
    d->PLAINTEXT.clear();
    d->TITLE.clear();
    d->ANCHORCOUNT = 0;
    HTMLVIEW_PARSEANDLAYOUT(d, 640);
    items = d->ITEMCOUNT;
    HTMLVIEW_DELETEITEMS(d);
  }
  state.counters["items"] = static_cast<double>(items);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}
void BM_HtmlSmallPage(benchmark::State& state) { htmlSmallPage(state, false); }
BENCHMARK(BM_HtmlSmallPage)->Arg(2048)->Arg(8192)->Unit(benchmark::kMicrosecond);
void BM_HtmlSmallPageKeptRecord(benchmark::State& state) { htmlSmallPage(state, true); }
BENCHMARK(BM_HtmlSmallPageKeptRecord)->Arg(2048)->Arg(8192)->Unit(benchmark::kMicrosecond);

// The baseline: the same documents' plain text wrapped greedily at the same
// width in the same regular face, one measurement a word.
void BM_HtmlPlainWrap(benchmark::State& state) {
  const std::string source = benchPages(state, static_cast<size_t>(state.range(0)));
  if (source.empty()) return;
  HTMLVIEWDATA* d = new HTMLVIEWDATA();
  d->SOURCE = source;
  HTMLVIEW_PARSEANDLAYOUT(d, 640);
  const std::string text = d->PLAINTEXT;
  HTMLVIEW_DELETEITEMS(d);
  delete d;
  int64_t lines = 0;
  for (auto _ : state) {
    lines = 1;
    int64_t x = 0;
    const int64_t space = BACKEND_GETTEXTWIDTHSCALEDFONT(" ", 1, 1);
    for (size_t i = 0; i < text.size();) {
      size_t end = i;
      while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
      const int64_t w = BACKEND_GETTEXTWIDTHSCALEDFONT(std::string_view(text).substr(i, end - i), 1, 1);
      if (x > 0 && x + space + w > 640) {
        ++lines;
        x = 0;
      }
      x += (x > 0 ? space : 0) + w;
      if (end < text.size() && text[end] == '\n') {
        ++lines;
        x = 0;
      }
      i = end + 1;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_HtmlPlainWrap)->Arg(100000)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond);

// The longest single 4-ms step over a document, in microseconds, beside
// the 4,000 of the budget: a step reads the clock every pass, so one pass
// that measures a table ahead or decodes an image can overrun it. Arg 0:
// the Debian pages joined; arg 1: 1,000 nested layout tables, each start tag
// reading ahead to its end; arg 2: every page of the manuals through the
// viewer (the label names the page of the worst step); arg 3: the pages
// joined into one file of 1.28 MB through the viewer; arg 4: a page with a
// photo of 4000 x 3000 (a JPEG file, decoded an MCU row at a time); arg 5:
// GHC's GHC.Generics page (ghc-doc), large tables; and apart from it the
// worst of the steps that placed no image (a decode is one pass; the first
// step, the begin that opens the file, and the last, which commits, always
// count).
// Seconds of this thread's processor time: beside the wall clock, what a
// step cost with the time other programs took from it left out (on a loaded
// machine a step's wall time also holds every preemption).
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A viewer whose layout width is 640 (and 639 after a one-pixel drag).
constexpr int64_t PAGEVIEWERWIDTH = 640 + 2 * 8 + 17;

// The English pages of Debian's three manuals (tools/install-deps.sh
// installs them), the Policy manual's chapters included, sorted; none when
// the packages are missing.
std::vector<std::string> debianManualPages() {
  std::vector<std::string> pages;
  for (const char* folder :
       {"/usr/share/debian-reference", "/usr/share/doc/debian-policy", "/usr/share/doc/debian-policy/policy.html",
        "/usr/share/developers-reference"}) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const std::string path = entry.path().string();
      if (entry.path().extension() != ".html" || !entry.is_regular_file()) continue;
      if (path.find("debian-reference") != std::string::npos && path.find(".en.html") == std::string::npos) continue;
      pages.push_back(path);
    }
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

// Arg 2: every page of the manuals loaded by a viewer 640 pixels wide from
// its file, with its linked stylesheets, in the viewer's own frame steps
// (HTMLVIEW_UPDATELOAD with the 4-ms budget, the commit included). The begin
// (HTMLVIEW_BEGINLOADFILE) is the first of the steps, as the frame that asks
// for the page spends it; it is also reported alone. The steps that decode
// rows of an image's file or place an image are reported apart from the
// others, wall clock and CPU.
void htmlWorstViewerStep(benchmark::State& state, const std::vector<std::string>& pages) {
  if (pages.empty()) {
    state.SkipWithError("Debian's documentation pages are not installed (tools/install-deps.sh)");
    return;
  }
  WIDGET_STRUCT_* view = HTMLVIEW_CREATE("html", 0, 0, PAGEVIEWERWIDTH, 600);
  if (!view) std::abort();
  double worst = 0, worsttext = 0, worstcpu = 0, worstimage = 0, worstimagecpu = 0, worstallcpu = 0, worstbegin = 0;
  // The first iteration's worst step, wall clock and CPU: in a process of
  // its own, the first load of the pages, whose memory is new to it.
  double firstworst = -1, firstworstcpu = -1;
  int64_t steps = 0, imagesteps = 0, uncommitted = 0;
  std::string worstpage;
  const auto imagePixels = [view]() {
    const HTMLVIEWDATA* d = HTMLVIEW_DATA(view);
    return d->LOADCONTEXT ? d->LOADCONTEXT->PARSE.LAYOUT.IMAGEPIXELS : -1;
  };
  const auto decoding = [view]() {
    const HTMLVIEWDATA* d = HTMLVIEW_DATA(view);
    return d->LOADCONTEXT && d->LOADCONTEXT->PARSE.IMAGEDECODE.JOB;
  };
  for (auto _ : state) {
    worst = worsttext = worstcpu = worstimage = worstimagecpu = worstallcpu = worstbegin = 0;
    steps = imagesteps = uncommitted = 0;
    for (const std::string& page : pages) {
      const double begincpu = threadSeconds();
      const double beginstart = BACKEND_CLOCK();
      const bool begun = HTMLVIEW_BEGINLOADFILE(view, page);
      const double begintook = HTMLVIEW_PARSEELAPSEDSECONDS(beginstart);
      const double beginused = threadSeconds() - begincpu;
      ++steps;
      if (begintook > worst) {
        worst = begintook;
        worstpage = page;
      }
      worstbegin = std::max(worstbegin, begintook);
      worsttext = std::max(worsttext, begintook);
      worstcpu = std::max(worstcpu, beginused);
      worstallcpu = std::max(worstallcpu, beginused);
      if (!begun) {
        ++uncommitted;
        continue;
      }
      for (bool done = false; !done; ++steps) {
        const int64_t pixels = imagePixels();
        const bool before = decoding();
        const double cpu = threadSeconds();
        const double start = BACKEND_CLOCK();
        done = HTMLVIEW_UPDATELOAD(view, HTMLVIEW_FRAMEBUDGETMS) != HTMLVIEW_LOADING;
        const double took = HTMLVIEW_PARSEELAPSEDSECONDS(start);
        const double used = threadSeconds() - cpu;
        if (took > worst) {
          worst = took;
          worstpage = page;
        }
        worstallcpu = std::max(worstallcpu, used);
        // A step that decoded rows of an image's file or placed an image.
        const bool image = before || (!done && (decoding() || imagePixels() != pixels));
        if (image) {
          ++imagesteps;
          worstimage = std::max(worstimage, took);
          worstimagecpu = std::max(worstimagecpu, used);
        } else {
          worsttext = std::max(worsttext, took);
          worstcpu = std::max(worstcpu, used);
        }
      }
      if (HTMLVIEW_GETLOADSTATE(view) != HTMLVIEW_LOADED) ++uncommitted;
    }
    if (firstworst < 0) {
      firstworst = worst;
      firstworstcpu = worstallcpu;
    }
  }
  state.counters["worst_step_without_images_us"] = worsttext * 1e6;
  state.counters["worst_step_without_images_cpu_us"] = worstcpu * 1e6;
  state.counters["worst_image_step_us"] = worstimage * 1e6;
  state.counters["worst_image_step_cpu_us"] = worstimagecpu * 1e6;
  state.counters["image_steps"] = static_cast<double>(imagesteps);
  state.counters["loads_not_committed"] = static_cast<double>(uncommitted);
  state.counters["worst_step_us"] = worst * 1e6;
  state.counters["worst_step_cpu_us"] = worstallcpu * 1e6;
  state.counters["worst_begin_us"] = worstbegin * 1e6;
  state.counters["first_load_worst_step_us"] = firstworst * 1e6;
  state.counters["first_load_worst_step_cpu_us"] = firstworstcpu * 1e6;
  state.counters["budget_us"] = HTMLVIEW_FRAMEBUDGETMS * 1000.0;
  state.counters["steps"] = static_cast<double>(steps);
  state.SetLabel(worstpage);
  STANDARDWIDGETS_DISPOSE(view);
}

void BM_HtmlWorstStep(benchmark::State& state) {
  if (!GUIFIXTUREBENCHDISPLAY()) std::abort();
  if (state.range(0) == 2) {
    htmlWorstViewerStep(state, debianManualPages());
    return;
  }
  if (state.range(0) == 4) {
    // A page with the imaging benchmark's photo of 4000 x 3000 between two
    // paragraphs, loaded as arg 2 loads each page.
    const std::string photo = std::string(VARDANE_IMAGING_FIXTURES) + "/photos/photo-4000-420.jpg";
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("vardane-bench-photo-" + std::to_string(::getpid()) + ".html"))
                                 .string();
    const std::string page = "<html><head><title>Photo</title></head><body><p>Before the photo.</p><img src=\"" +
                             photo + "\" alt=\"photo\"><p>After the photo.</p></body></html>";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out || std::fwrite(page.data(), 1, page.size(), out) != page.size()) std::abort();
    std::fclose(out);
    if (!std::filesystem::exists(photo)) {
      std::remove(file.c_str());
      state.SkipWithError("the photo fixture is missing: build imaging_fixtures");
      return;
    }
    htmlWorstViewerStep(state, {file});
    std::remove(file.c_str());
    return;
  }
  if (state.range(0) == 5) {
    // GHC's page of GHC.Generics (Debian's ghc-doc), whose large tables of
    // instances end in long steps.
    const std::string file = "/usr/share/doc/ghc-doc/html/libraries/base-4.15.1.0/GHC-Generics.html";
    if (!std::filesystem::exists(file)) {
      state.SkipWithError("GHC's library documentation is not installed (Debian's ghc-doc)");
      return;
    }
    htmlWorstViewerStep(state, {file});
    return;
  }
  if (state.range(0) == 3) {
    // The pages joined into one file of 1.28 MB, loaded as arg 2 loads each.
    const std::string joined = debianDocument(1280000);
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("vardane-bench-joined-" + std::to_string(::getpid()) + ".html"))
                                 .string();
    if (!joined.empty()) {
      std::FILE* out = std::fopen(file.c_str(), "wb");
      if (!out || std::fwrite(joined.data(), 1, joined.size(), out) != joined.size()) std::abort();
      std::fclose(out);
    }
    htmlWorstViewerStep(state, joined.empty() ? std::vector<std::string>{} : std::vector<std::string>{file});
    std::remove(file.c_str());
    return;
  }
  std::string source;
  if (state.range(0) == 0) {
    source = benchPages(state, 1000000);
    if (source.empty()) return;
  } else {
    for (int i = 0; i < 1000; ++i) source += "<table><tr><td>cell " + std::to_string(i);
    for (int i = 0; i < 1000; ++i) source += "</td></tr></table>";
  }
  HTMLVIEWDATA* d = new HTMLVIEWDATA();
  d->SOURCE = source;
  double worst = 0, worstcpu = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    auto c = std::make_unique<HTMLVIEWPARSECONTEXT>();
    HTMLVIEW_DELETEITEMS(d);
    d->PLAINTEXT.clear();
    HTMLVIEW_INITIALIZEPARSECONTEXT(*c, d, 640);
    worst = worstcpu = 0;
    steps = 0;
    for (bool done = false; !done; ++steps) {
      const double cpu = threadSeconds();
      const double start = BACKEND_CLOCK();
      done = HTMLVIEW_PARSECONTEXTSTEP(*c, 4);
      const double took = HTMLVIEW_PARSEELAPSEDSECONDS(start);
      if (took > worst) worst = took;
      if (threadSeconds() - cpu > worstcpu) worstcpu = threadSeconds() - cpu;
    }
  }
  state.counters["worst_step_cpu_us"] = worstcpu * 1e6;
  state.counters["worst_step_us"] = worst * 1e6;
  state.counters["budget_us"] = HTMLVIEW_FRAMEBUDGETMS * 1000.0;
  state.counters["steps"] = static_cast<double>(steps);
  HTMLVIEW_DELETEITEMS(d);
  delete d;
}
BENCHMARK(BM_HtmlWorstStep)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

#ifdef VARDANE_LITEHTML
// ---- the peer: litehtml laying out the same pages at the same width ----

namespace {

// A document container that measures text with the viewer's own faces and
// draws nothing: only the peer's parse and layout are timed.
class MeasuringContainer : public litehtml::document_container {
 public:
  litehtml::uint_ptr create_font(const litehtml::tchar_t* face, int, int weight, litehtml::font_style, unsigned int,
                                 litehtml::font_metrics* fm) override {
    const std::string name = face ? face : "";
    const int64_t font = name.find("mono") != std::string::npos ? 0 : weight >= 600 ? 2 : 1;
    if (fm) {
      fm->height = static_cast<int>(BACKEND_GETTEXTHEIGHTSCALEDFONT(font, 1));
      fm->ascent = static_cast<int>(BACKEND_GETFONTASCENT(font));
      fm->descent = fm->height - fm->ascent;
      fm->x_height = fm->ascent / 2;
      fm->draw_spaces = false;
    }
    return static_cast<litehtml::uint_ptr>(font + 1);
  }
  void delete_font(litehtml::uint_ptr) override {}
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override {
    return static_cast<int>(BACKEND_GETTEXTWIDTHSCALEDFONT(text, static_cast<int64_t>(font) - 1, 1));
  }
  void draw_text(litehtml::uint_ptr, const litehtml::tchar_t*, litehtml::uint_ptr, litehtml::web_color,
                 const litehtml::position&) override {}
  int pt_to_px(int pt) const override { return pt * 4 / 3; }
  int get_default_font_size() const override { return 13; }
  const litehtml::tchar_t* get_default_font_name() const override { return "sans"; }
  void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker&) override {}
  void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}
  void get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*, litehtml::size& sz) override {
    sz.width = sz.height = 0;
  }
  void draw_background(litehtml::uint_ptr, const litehtml::background_paint&) override {}
  void draw_borders(litehtml::uint_ptr, const litehtml::borders&, const litehtml::position&, bool) override {}
  void set_caption(const litehtml::tchar_t*) override {}
  void set_base_url(const litehtml::tchar_t*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring&, litehtml::text_transform) override {}
  void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
  void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
  void del_clip() override {}
  void get_client_rect(litehtml::position& client) const override {
    client.x = client.y = 0;
    client.width = 640;
    client.height = 480;
  }
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = 640;
    media.height = media.device_height = 480;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "en";
    culture.clear();
  }
};

// The block structure a browser's own stylesheet gives the same elements.
constexpr const char* PEERMASTERCSS =
    "html,body,div,p,h1,h2,h3,h4,h5,h6,ul,ol,dl,dt,dd,pre,blockquote,address,center,table,form,hr,nav,header,"
    "footer,section,article,aside,main,figure,figcaption,details,summary{display:block}"
    "head,script,style,template,title,meta,link{display:none} li{display:list-item} table{display:table}"
    "tr{display:table-row} td,th{display:table-cell} thead{display:table-header-group}"
    "tbody{display:table-row-group} pre{white-space:pre} b,strong,th,h1,h2,h3{font-weight:bold}"
    "p,pre,h1,h2,h3,h4{margin-top:5px;margin-bottom:5px} ul,ol,dd,blockquote{margin-left:20px}";

void BM_HtmlParseLayoutLitehtml(benchmark::State& state) {
  const std::string source = benchPages(state, static_cast<size_t>(state.range(0)));
  if (source.empty()) return;
  MeasuringContainer container;
  litehtml::context context;
  context.load_master_stylesheet(PEERMASTERCSS);
  int height = 0;
  for (auto _ : state) {
    litehtml::document::ptr doc = litehtml::document::createFromUTF8(source.c_str(), &container, &context);
    doc->render(640);
    height = doc->height();
    benchmark::DoNotOptimize(height);
  }
  state.counters["height"] = height;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_HtmlParseLayoutLitehtml)->Arg(100000)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond);

}  // namespace
#endif

namespace {

// A viewer 400 x 300 whose 65,536 one-word items spread over 100 viewports,
// scrolled to the middle: about 1 % of them are on screen. With
// visibleonly, the list keeps only those.
WIDGET_STRUCT_* frameViewer(bool visibleonly, int64_t* shown) {
  if (!GUIFIXTUREBENCHDISPLAY()) std::abort();
  WIDGET_STRUCT_* view = HTMLVIEW_CREATE("html", 0, 0, 400, 300);
  if (!view) std::abort();
  HTMLVIEWDATA* d = HTMLVIEW_DATA(view);
  const int64_t viewport = HTMLVIEW_VIEWPORTHEIGHT(view);
  const int64_t height = 100 * viewport, scroll = height / 2;
  *shown = 0;
  for (int64_t n = 0; n < HTMLVIEW_MAXITEMS; ++n) {
    const int64_t y = n * height / HTMLVIEW_MAXITEMS;
    const bool onscreen = y + 12 >= scroll && y < scroll + viewport;
    if (onscreen) ++*shown;
    if (visibleonly && !onscreen) continue;
    auto* i = new HTMLVIEWITEM{};
    i->KIND = HTMLVIEW_ITEMTEXT;
    i->X = (n % 40) * 8;
    i->Y = y;
    i->WIDTH = 24;
    i->HEIGHT = 12;
    i->FONT = 1;
    i->SCALEX = i->SCALEY = 1;
    i->COLOR = 0xFF000000u;
    i->TEXT = "abc";
    if (n % 7 == 0) i->LINK = "page.html";
    if (d->LASTITEM)
      d->LASTITEM->NEXT = i;
    else
      d->FIRSTITEM = i;
    d->LASTITEM = i;
    ++d->ITEMCOUNT;
  }
  d->CONTENTHEIGHT = height;
  d->SCROLLY = scroll;
  HTMLVIEW_CLAMPSCROLL(view);
  return view;
}

void runViewerFrame(benchmark::State& state, bool visibleonly) {
  int64_t shown = 0;
  WIDGET_STRUCT_* view = frameViewer(visibleonly, &shown);
  // The pointer rests over the content, so the link hit test runs every frame.
  INPUT_MOCKMOUSE(200, 150, 0, 0);
  INPUT_UPDATE();
  for (auto _ : state) {
    HTMLVIEW_UPDATE(view);
    HTMLVIEW_RENDER(view);
    benchmark::ClobberMemory();
  }
  state.counters["items"] = static_cast<double>(HTMLVIEW_DATA(view)->ITEMCOUNT);
  state.counters["shown"] = static_cast<double>(shown);
  STANDARDWIDGETS_DISPOSE(view);
}

void BM_HtmlViewerFrame(benchmark::State& state) { runViewerFrame(state, false); }
BENCHMARK(BM_HtmlViewerFrame)->Unit(benchmark::kMicrosecond);

void BM_HtmlViewerFrameVisibleOnly(benchmark::State& state) { runViewerFrame(state, true); }
BENCHMARK(BM_HtmlViewerFrameVisibleOnly)->Unit(benchmark::kMicrosecond);

void BM_HtmlReflowOnResize(benchmark::State& state) {
  const std::string source = benchPages(state, 1000000);
  if (source.empty()) return;
  WIDGET_STRUCT_* view = HTMLVIEW_CREATE("html", 0, 0, PAGEVIEWERWIDTH, 600);
  if (!view || !HTMLVIEW_SETHTML(view, source)) std::abort();
  INPUT_MOCKMOUSE(-1, -1, 0, 0);
  INPUT_UPDATE();
  int64_t drag = 0;
  for (auto _ : state) {
    view->WIDTH = PAGEVIEWERWIDTH - (++drag % 2);
    HTMLVIEW_UPDATE(view);
    benchmark::ClobberMemory();
  }
  state.counters["items"] = static_cast<double>(HTMLVIEW_DATA(view)->ITEMCOUNT);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
  STANDARDWIDGETS_DISPOSE(view);
}
BENCHMARK(BM_HtmlReflowOnResize)->Unit(benchmark::kMillisecond);

void BM_HtmlIncrementalLoad(benchmark::State& state) {
  const std::string source = benchPages(state, static_cast<size_t>(state.range(0)));
  if (source.empty()) return;
  WIDGET_STRUCT_* view = HTMLVIEW_CREATE("html", 0, 0, PAGEVIEWERWIDTH, 600);
  if (!view) std::abort();
  int64_t frames = 0;
  for (auto _ : state) {
    if (!HTMLVIEW_BEGINSETHTML(view, source)) std::abort();
    frames = 0;
    while (HTMLVIEW_UPDATELOAD(view, HTMLVIEW_FRAMEBUDGETMS) == HTMLVIEW_LOADING) ++frames;
    ++frames;
  }
  if (HTMLVIEW_GETLOADSTATE(view) != HTMLVIEW_LOADED) state.SkipWithError("the load did not commit");
  state.counters["frames"] = static_cast<double>(frames);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
  STANDARDWIDGETS_DISPOSE(view);
}
BENCHMARK(BM_HtmlIncrementalLoad)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HtmlSynchronousLoad(benchmark::State& state) {
  const std::string source = benchPages(state, static_cast<size_t>(state.range(0)));
  if (source.empty()) return;
  WIDGET_STRUCT_* view = HTMLVIEW_CREATE("html", 0, 0, PAGEVIEWERWIDTH, 600);
  if (!view) std::abort();
  for (auto _ : state) {
    if (!HTMLVIEW_SETHTML(view, source)) state.SkipWithError(HTMLVIEW_GETLOADERROR(view).c_str());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
  STANDARDWIDGETS_DISPOSE(view);
}
BENCHMARK(BM_HtmlSynchronousLoad)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
