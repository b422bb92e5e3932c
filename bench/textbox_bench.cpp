// The text box's heavy paths on large texts: one typed character into 2 MiB
// (one allocation and three copies), the snapshot that opens an undo group,
// the metrics passes of a frame on an unchanged 2 MiB text (untracked and
// tracked key) and a full pass, also with every fourth line hidden, and counting rows (2 MiB unwrapped with the
// checkpoints, 200 KB wrapped), and typing into 10,000 lines with the cache
// patched in place against a forced full pass. The dialect highlighter: one
// build of the name index (the block-comment state carried line by line
// against the scan from byte 0 at every line), and one syntax-painted screen
// near the end of 2 MiB resumed from the row checkpoints against a walk from
// the top.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "gui/textbox/dialectwalk.h"
#include "gui/textbox/textboxinternal.h"
#include "gui/widgets/standardkinds.h"
#include "platform/host.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "support/guifixture.h"

namespace {

constexpr size_t BIG = 2 * 1024 * 1024;

void openDisplay() {
  static bool open = false;
  if (!open) {
    HOST_SELECTWINDOWHOST(&HOST_HEADLESS);
    if (!BACKEND_INIT(1280, 720, 0, 0, 32)) std::abort();
    GUI_INIT();
    if (!GUIFIXTURELOADFIXEDFONT(10)) std::abort();
    open = true;
  }
  GUI_RESETFORTEST();
  STANDARDWIDGETS_REGISTERKINDS();
  TEXTBOX_REGISTERKIND();
}

// Lines of 63 letters and a break.
std::string bigText(size_t bytes) {
  std::string t;
  t.reserve(bytes);
  while (t.size() < bytes) t += (t.size() % 64 == 63) ? '\n' : static_cast<char>('a' + t.size() % 26);
  return t;
}

WIDGET_STRUCT_* makeBox(const std::string& text, int64_t wrap) {
  WIDGET_STRUCT_* w = TEXTBOX_CREATE("bench", text, 0, 0, 600, 400, -1, wrap, 1);
  if (!w) std::abort();
  return w;
}

void BM_TextBoxInsertChar2MiB(benchmark::State& state) {
  openDisplay();
  WIDGET_STRUCT_* w = makeBox(bigText(BIG), 0);
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  for (auto _ : state) {
    TEXTBOX_COLLAPSESELECTION(d, static_cast<int64_t>(BIG / 2));
    (void)TEXTBOX_INSERTTEXT(d, "x");  // the box made above takes the character
    TEXTBOX_EXTENDSELECTION(d, static_cast<int64_t>(BIG / 2));
    TEXTBOX_DELETESELECTION(d);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BIG));
  STANDARDWIDGETS_DISPOSE(w);
}
BENCHMARK(BM_TextBoxInsertChar2MiB);

void BM_TextBoxUndoGroup2MiB(benchmark::State& state) {
  openDisplay();
  WIDGET_STRUCT_* w = makeBox(bigText(BIG - 64), 0);
  for (auto _ : state) {
    TEXTBOX_BEGINEDIT(w, 0);  // kind 0 always takes its snapshot
    if (TEXTBOX_DATA(w)->UNDOCOUNT >= 8) TEXTBOX_CLEARHISTORY(w);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (BIG - 64)));
  STANDARDWIDGETS_DISPOSE(w);
}
BENCHMARK(BM_TextBoxUndoGroup2MiB);

int64_t hideEveryFourthLine(WIDGET_STRUCT_*, int64_t line, int64_t) { return line % 4 == 0 ? 0 : 1; }

// 0: untracked key, 1: tracked key (both on an unchanged text), 2: a full
// pass, 3: a full pass with every fourth line hidden (the bars needed), 4: a
// full pass of the text wrapped (each line two rows).
void BM_TextBoxMetrics2MiB(benchmark::State& state) {
  openDisplay();
  WIDGET_STRUCT_* w = makeBox(bigText(BIG), state.range(0) == 4 ? -1 : 0);
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  d->SEMANTICLOOKUP = 0;
  const bool full = state.range(0) >= 2;
  if (state.range(0) == 1) d->OBSERVESERIALS = -1;
  if (state.range(0) == 3) {
    d->HSCROLLBARMODE = TEXTBOXSCROLLBARNEEDED;
    TEXTBOX_SETLINEVISIBILITYHANDLER(w, hideEveryFourthLine);
  }
  TEXTBOX_UPDATESCROLLMETRICS(w, d);
  for (auto _ : state) {
    if (full) d->METRICSVALID = 0;
    TEXTBOX_UPDATESCROLLMETRICS(w, d);
    if (!full) TEXTBOX_UPDATESCROLLMETRICS(w, d);  // the update's and the render's pass
  }
  const char* labels[] = {"untracked, two passes", "tracked, two passes", "full", "full, lines hidden",
                          "full, wrapped"};
  state.SetLabel(labels[state.range(0)]);
  STANDARDWIDGETS_DISPOSE(w);
}
BENCHMARK(BM_TextBoxMetrics2MiB)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4);

// 0: 2 MiB unwrapped, building the checkpoints; 1: 200 KB wrapped.
void BM_TextBoxCountRows(benchmark::State& state) {
  openDisplay();
  const bool wrapped = state.range(0) == 1;
  const std::string text = bigText(wrapped ? 200 * 1024 : BIG);
  WIDGET_STRUCT_* w = makeBox(text, wrapped ? -1 : 0);
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  int64_t rows = 0;
  for (auto _ : state) {
    rows = TEXTBOX_COUNTVISUALLINES(text, wrapped ? -1 : 0, 300, d, wrapped ? 0 : -1);
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  STANDARDWIDGETS_DISPOSE(w);
}
BENCHMARK(BM_TextBoxCountRows)->Arg(0)->Arg(1);

// Painting a 2 MiB unwrapped text scrolled to its end, and a 100 KB wrapped
// read-only report scrolled to its end.
void renderToEnd(benchmark::State& state, bool wrapped) {
  openDisplay();
  WIDGET_STRUCT_* w = makeBox(bigText(wrapped ? 100 * 1000 : BIG), wrapped ? -1 : 0);
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  d->READONLY = wrapped ? -1 : 0;
  TEXTBOX_COLLAPSESELECTION(d, d->TEXT.LENGTH);
  TEXTBOX_ENSURECURSORVISIBLE(w, d);
  for (auto _ : state) TEXTBOX_RENDER(w);
  STANDARDWIDGETS_DISPOSE(w);
}
void BM_TextBoxRender2MiB(benchmark::State& state) { renderToEnd(state, false); }
BENCHMARK(BM_TextBoxRender2MiB);
void BM_TextBoxRenderWrapped100K(benchmark::State& state) { renderToEnd(state, true); }
BENCHMARK(BM_TextBoxRenderWrapped100K);

// One frame of typing into 2 MiB: the update inserts one character, then
// the box is painted; the character is taken out again outside the timing.
void BM_TextBoxTypingFrame2MiB(benchmark::State& state) {
  openDisplay();
  WIDGET_STRUCT_* w = makeBox(bigText(BIG), 0);
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  TEXTBOX_COLLAPSESELECTION(d, static_cast<int64_t>(BIG / 2));
  for (auto _ : state) {
    d->ACTIVE = 1;
    INPUT_MOCKTEXT("x");
    INPUT_UPDATE();
    TEXTBOX_UPDATE(w);
    TEXTBOX_RENDER(w);
    state.PauseTiming();
    TEXTBOX_EXTENDSELECTION(d, d->CARET - 1);
    TEXTBOX_DELETESELECTION(d);
    state.ResumeTiming();
  }
  INPUT_MOCKTEXT("");
  STANDARDWIDGETS_DISPOSE(w);
}
BENCHMARK(BM_TextBoxTypingFrame2MiB);

// Replacing every "abc" of 2 MiB and back (two replace-all passes).
void BM_TextBoxReplaceAll2MiB(benchmark::State& state) {
  openDisplay();
  WIDGET_STRUCT_* w = makeBox(bigText(BIG), 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(TEXTBOX_REPLACEALL(w, "abc", "XYZ", true));
    benchmark::DoNotOptimize(TEXTBOX_REPLACEALL(w, "XYZ", "abc", true));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BIG * 2));
  STANDARDWIDGETS_DISPOSE(w);
}
BENCHMARK(BM_TextBoxReplaceAll2MiB);

// Velmar source of about the given size in lines of about 42 bytes: type
// definitions, declarations in type clauses, procedures, macros, comments
// and strings, over 50 names of each kind so the index holds them all.
std::string dialectText(size_t bytes) {
  static const char* const shapes[] = {
      "TYPE T%d ' a type of the program's own\n",
      "DIM v%d AS T%d PTR ' declared with that type\n",
      "SUB P%d(a AS INTEGER, b AS STRING) ' body\n",
      "  PRINT \"text \"\"%d\"\"\" ; v%d ; a + b * 2\n",
      "#define M%d %d ' a macro of the program\n",
      "/' a block comment %d opened here\nstill in it %d '/ x = &h%d + 10.5\n",
  };
  std::string t;
  t.reserve(bytes + 64);
  char line[96];
  for (int i = 0; t.size() < bytes; ++i) {
    const int name = (i / 6) % 50;
    std::snprintf(line, sizeof line, shapes[i % 6], name, name, name);
    t += line;
  }
  return t;
}

// One index build of a dialect text: 0 carries the block-comment state
// from line to line, 1 scans it from byte 0 at every line start (the
// quadratic form, run only where it finishes).
void BM_SemanticIndexBuild(benchmark::State& state) {
  openDisplay();
  const std::string text = dialectText(static_cast<size_t>(state.range(0)));
  WIDGET_STRUCT_* w = makeBox(text, 0);
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  for (auto _ : state) {
    if (state.range(1) == 0)
      TEXTBOX_SYNTAXINDEXBUILD(d, text);
    else
      textBoxSyntaxIndexBuildFromStart(d, text);
  }
  if (!d->SEMANTICCOMPLETE) state.SkipWithError("the index overflowed");
  state.SetLabel(state.range(1) == 0 ? "line by line" : "from byte 0");
  state.counters["names"] = static_cast<double>(d->SEMANTICCOUNT);
  state.counters["lines"] = static_cast<double>(std::count(text.begin(), text.end(), '\n'));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  STANDARDWIDGETS_DISPOSE(w);
}
BENCHMARK(BM_SemanticIndexBuild)
    ->ArgNames({"bytes", "fromstart"})
    ->Args({64 * 1024, 0})
    ->Args({64 * 1024, 1})
    ->Args({2 * 1024 * 1024, 0})
    ->Unit(benchmark::kMicrosecond);

// One screen of syntax-painted rows near the end of 2 MiB of dialect text:
// 0 resumes from the row checkpoints' comment states, 1 walks from the top
// (the states made invalid).
void BM_TextBoxRenderSyntax2MiB(benchmark::State& state) {
  openDisplay();
  const std::string text = dialectText(BIG);
  WIDGET_STRUCT_* w = makeBox(text, 0);
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!TEXTBOX_SETSYNTAXMODE(w, 1)) std::abort();
  TEXTBOX_COLLAPSESELECTION(d, d->TEXT.LENGTH);
  TEXTBOX_ENSURECURSORVISIBLE(w, d);
  TEXTBOX_RENDER(w);  // the metrics pass, the checkpoints and the index
  if (state.range(0) == 1)
    for (int64_t k = 0; k < TEXTBOX_ROWCHECKPOINTS; ++k) d->ROWSTATEVALID[k] = 0;
  for (auto _ : state) TEXTBOX_RENDER(w);
  state.SetLabel(state.range(0) == 0 ? "from a checkpoint" : "from the top");
  STANDARDWIDGETS_DISPOSE(w);
}
BENCHMARK(BM_TextBoxRenderSyntax2MiB)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// Typing into the middle of a 10,000-line unwrapped text (one wider line at
// the top, so the typed line is never the widest): a keystroke and its
// metrics pass, then its Backspace and a pass. Arguments: key form (0
// untracked, 1 tracked), and 1 to force a full pass for every keystroke.
void BM_TextBoxTypingPatched10kLines(benchmark::State& state) {
  openDisplay();
  std::string text(100, 'W');
  text += '\n';
  text += bigText(10000 * 64 - 1);
  WIDGET_STRUCT_* w = makeBox(text, 0);
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  d->SEMANTICLOOKUP = 0;
  const bool tracked = state.range(0) == 1, full = state.range(1) == 1;
  if (tracked) (void)TEXTBOX_SETRENDEROBSERVATIONSERIALTRACKING(w, true);  // the box made above
  const int64_t at = static_cast<int64_t>(text.size() / 2) + 5;
  TEXTBOX_UPDATESCROLLMETRICS(w, d);
  for (auto _ : state) {
    TEXTBOX_COLLAPSESELECTION(d, at);
    (void)TEXTBOX_INSERTTEXT(d, "x");  // the box made above takes the character
    if (full) d->METRICSVALID = 0;
    TEXTBOX_UPDATESCROLLMETRICS(w, d);
    TEXTBOX_EXTENDSELECTION(d, at);
    TEXTBOX_DELETESELECTION(d);
    if (full) d->METRICSVALID = 0;
    TEXTBOX_UPDATESCROLLMETRICS(w, d);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 2));
  state.SetLabel(std::string(tracked ? "tracked" : "untracked") + (full ? ", full pass" : ", patched"));
  STANDARDWIDGETS_DISPOSE(w);
}
BENCHMARK(BM_TextBoxTypingPatched10kLines)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1});

}  // namespace

namespace {

// How typing and scrolling scale with the document: arguments are the
// text's size in bytes, 1 for word wrap and 1 for the tracked metrics key.
// A typing frame is the update that inserts one character at the middle and
// the paint that follows (the character is taken out again, and the metrics
// passed, outside the timing; a wider first line keeps the typed line from
// being the widest, as in most documents); a scroll frame moves the view one
// page down, then updates and paints. Both should stay flat as the document
// grows: only the rows on screen are new work.
std::string scalingText(size_t bytes) {
  std::string t(100, 'W');
  t += '\n';
  t += bigText(bytes - t.size());
  return t;
}

// The sizes the scaling frames run at: 256 KiB, 1 MiB and 4 MiB unwrapped,
// 64 KiB, 256 KiB and 1 MiB wrapped, each with both key forms.
void scalingSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"bytes", "wrap", "tracked"});
  for (const auto& [bytes, wrap] : {std::pair<int64_t, int64_t>{256 * 1024, 0}, {1024 * 1024, 0}, {4 * 1024 * 1024, 0},
                                    {64 * 1024, 1}, {256 * 1024, 1}, {1024 * 1024, 1}})
    for (int64_t tracked : {0, 1}) b->Args({bytes, wrap, tracked});
  b->Unit(benchmark::kMicrosecond);
}

// The scaling benchmarks' box: range 0 is the document's bytes, range 1
// whether it wraps, range 2 whether the metrics key is tracked.
WIDGET_STRUCT_* scalingBox(const benchmark::State& state) {
  openDisplay();
  WIDGET_STRUCT_* w = makeBox(scalingText(static_cast<size_t>(state.range(0))), state.range(1) == 1 ? -1 : 0);
  if (state.range(2) == 1) (void)TEXTBOX_SETRENDEROBSERVATIONSERIALTRACKING(w, true);  // the box made above
  return w;
}

void BM_TextBoxTypingFrameScaling(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0));
  const bool wrapped = state.range(1) == 1;
  const bool tracked = state.range(2) == 1;
  WIDGET_STRUCT_* w = scalingBox(state);
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  TEXTBOX_COLLAPSESELECTION(d, static_cast<int64_t>(bytes / 2));
  d->ACTIVE = 1;
  TEXTBOX_UPDATE(w);
  TEXTBOX_RENDER(w);
  for (auto _ : state) {
    d->ACTIVE = 1;
    INPUT_MOCKTEXT("x");
    INPUT_UPDATE();
    TEXTBOX_UPDATE(w);
    TEXTBOX_RENDER(w);
    state.PauseTiming();
    INPUT_MOCKTEXT("");
    TEXTBOX_EXTENDSELECTION(d, d->CARET - 1);
    TEXTBOX_DELETESELECTION(d);
    TEXTBOX_UPDATESCROLLMETRICS(w, d);
    state.ResumeTiming();
  }
  INPUT_MOCKTEXT("");
  state.SetLabel(std::string(wrapped ? "wrapped" : "unwrapped") + (tracked ? ", tracked key" : ", untracked key"));
  STANDARDWIDGETS_DISPOSE(w);
}
BENCHMARK(BM_TextBoxTypingFrameScaling)
    ->Apply(scalingSizes);

void BM_TextBoxScrollFrameScaling(benchmark::State& state) {
  const bool wrapped = state.range(1) == 1;
  const bool tracked = state.range(2) == 1;
  WIDGET_STRUCT_* w = scalingBox(state);
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  INPUT_MOCKTEXT("");
  INPUT_UPDATE();
  TEXTBOX_UPDATE(w);
  TEXTBOX_RENDER(w);
  const int64_t page = TEXTBOX_VISIBLELINECOUNT(w, d);
  for (auto _ : state) {
    d->SCROLLY += page;
    if (d->SCROLLY + page >= d->VISUALLINECOUNT) d->SCROLLY = 0;
    TEXTBOX_UPDATE(w);
    TEXTBOX_RENDER(w);
  }
  state.SetLabel(std::string(wrapped ? "wrapped" : "unwrapped") + (tracked ? ", tracked key" : ", untracked key"));
  STANDARDWIDGETS_DISPOSE(w);
}
BENCHMARK(BM_TextBoxScrollFrameScaling)
    ->Apply(scalingSizes);

}  // namespace
