// The file dialog over real folders. BM_FileDialogRefresh lists a 4,095-file
// folder into the dialog and rebuilds its view, sorted by name and by size
// (the size order reads the details of every shown entry). BM_FileDialogFrame
// is one frame of an open dialog over that folder, its layout cached.
// BM_FileDialogCreate makes and removes a whole dialog over 1,000 and 4,095
// files, beside BM_FileDialogRefreshOnly, the listing of the same folder
// alone: the difference is the price of the window and its 28 controls. BM_FindFile runs
// one whole Find File over synthetic trees of a quarter, a half and all of
// 2,048 folders and 50,000 names, beside BM_FindUtility, the system's find
// over the same trees with the same case-folded name test: the time per
// name met should stay flat from the quarter tree to the whole one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui/dialogs/filedialog.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/standardkinds.h"
#include "support/filedialogbuilder.h"
#include "support/guifixture.h"

namespace {

bool touch(const std::string& path) {
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// One scratch folder for the run, removed at exit.
const std::string& scratch() {
  static const std::string* path = [] {
    char templ[] = "/tmp/vardane_filedialog_XXXXXX";
    if (mkdtemp(templ) == nullptr) std::abort();
    auto* p = new std::string(templ);
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(scratch(), error);
    });
    return p;
  }();
  return *path;
}

// A folder of that many files in no particular order, made once.
std::string flatFolder(int64_t files = FILEDIALOGMAXENTRIES) {
  const std::string p = scratch() + "/flat" + std::to_string(files);
  std::error_code error;
  if (std::filesystem::is_directory(p, error)) return p;
  if (mkdir(p.c_str(), 0700) != 0) std::abort();
  for (int64_t k = 0; k < files; ++k)
    if (!touch(p + "/file_" + std::to_string(k * 7919 % 100003) + (k % 2 ? ".txt" : ".DAT"))) std::abort();
  return p;
}

// A tree of `folders` folders, the root included (32 under the root, the
// rest spread below them), and files enough that the search meets `names`
// names; one file in 50 matches "needle".
std::string searchTree(int64_t folders, int64_t names) {
  const std::string top = scratch() + "/tree" + std::to_string(folders);
  std::error_code error;
  if (std::filesystem::is_directory(top, error)) return top;
  if (mkdir(top.c_str(), 0700) != 0) std::abort();
  std::string paths[FILEDIALOGMAXQUEUE];
  paths[0] = top;
  int64_t made = 1;
  for (int64_t i = 1; i < folders; ++i) {
    const std::string parent = i <= 32 ? top : paths[1 + (i - 33) % 32];
    paths[made] = parent + "/dir" + std::to_string(i);
    if (mkdir(paths[made].c_str(), 0700) != 0) std::abort();
    ++made;
  }
  const int64_t files = names - (folders - 1);
  for (int64_t k = 0; k < files; ++k) {
    const std::string name = (k % 50 == 0 ? "Needle_" : "hay_") + std::to_string(k);
    if (!touch(paths[k % made] + "/" + name)) std::abort();
  }
  return top;
}

bool startLibrary() {
  if (!GUIFIXTUREBENCHDISPLAY()) return false;
  STANDARDWIDGETS_REGISTERKINDS();
  TEXTBOX_REGISTERKIND();
  return true;
}

void BM_FileDialogRefresh(benchmark::State& state) {
  if (!startLibrary()) {
    state.SkipWithError("no display");
    return;
  }
  WIDGET_STRUCT_* root = FILEDIALOGTESTBUILD(flatFolder(), FILEDIALOGMODEOPEN, 720);
  auto* d = root ? static_cast<FILEDIALOGDATA*>(root->DATA) : nullptr;
  if (!d || d->ENTRYCOUNT != FILEDIALOGMAXENTRIES) {
    state.SkipWithError("the folder did not list whole");
    return;
  }
  d->SORTCOLUMN = state.range(0);
  for (auto _ : state) {
    FILEDIALOG_REFRESH(root);
    benchmark::DoNotOptimize(d->VIEWCOUNT);
  }
  state.SetItemsProcessed(state.iterations() * FILEDIALOGMAXENTRIES);
  GUI_RESETFORTEST();
}
BENCHMARK(BM_FileDialogRefresh)->Arg(FILEDIALOGSORTNAME)->Arg(FILEDIALOGSORTSIZE)->Unit(benchmark::kMillisecond);

void BM_FileDialogFrame(benchmark::State& state) {
  if (!startLibrary()) {
    state.SkipWithError("no display");
    return;
  }
  WIDGET_STRUCT_* dialog = FILEDIALOG_CREATEATPATH("bench", 0, 0, flatFolder());
  if (!dialog) {
    state.SkipWithError("no dialog");
    return;
  }
  for (int i = 0; i < 4; ++i) GUIFIXTUREFRAME();
  for (auto _ : state) GUIFIXTUREFRAME();
  GUI_RESETFORTEST();
}
BENCHMARK(BM_FileDialogFrame)->Unit(benchmark::kMicrosecond);

void BM_FileDialogCreate(benchmark::State& state) {
  if (!startLibrary()) {
    state.SkipWithError("no display");
    return;
  }
  const std::string folder = flatFolder(state.range(0));
  for (auto _ : state) {
    WIDGET_STRUCT_* dialog = FILEDIALOG_CREATEATPATH("bench", 0, 0, folder);
    if (!dialog) {
      state.SkipWithError("no dialog");
      return;
    }
    (void)GUI_REMOVEWIDGETPTR(dialog);  // registered when it was made
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FileDialogCreate)->Arg(1000)->Arg(FILEDIALOGMAXENTRIES)->Unit(benchmark::kMillisecond);

void BM_FileDialogRefreshOnly(benchmark::State& state) {
  if (!startLibrary()) {
    state.SkipWithError("no display");
    return;
  }
  WIDGET_STRUCT_* dialog = FILEDIALOG_CREATEATPATH("bench", 0, 0, flatFolder(state.range(0)));
  if (!dialog) {
    state.SkipWithError("no dialog");
    return;
  }
  for (auto _ : state) FILEDIALOG_REFRESH(dialog);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  GUI_RESETFORTEST();
}
BENCHMARK(BM_FileDialogRefreshOnly)->Arg(1000)->Arg(FILEDIALOGMAXENTRIES)->Unit(benchmark::kMillisecond);

void BM_FindFile(benchmark::State& state) {
  if (!startLibrary()) {
    state.SkipWithError("no display");
    return;
  }
  const int64_t share = state.range(0);
  const std::string tree = searchTree(FILEDIALOGMAXQUEUE / share, FILEDIALOGMAXSEARCHNAMES / share);
  WIDGET_STRUCT_* root = FILEDIALOGTESTBUILD(tree, FILEDIALOGMODEOPEN, 720);
  auto* d = root ? static_cast<FILEDIALOGDATA*>(root->DATA) : nullptr;
  if (!d) {
    state.SkipWithError("no dialog");
    return;
  }
  TEXTBOX_SETTEXT(d->SEARCHBOX, "needle", true);
  for (auto _ : state) {
    FILEDIALOG_ONFINDFILES(d->FINDFILESBUTTON);
    benchmark::DoNotOptimize(d->ENTRYCOUNT);
  }
  if (d->LISTINGTRUNCATED || d->SEARCHVISITED != FILEDIALOGMAXSEARCHNAMES / share) {
    state.SkipWithError("the search did not meet exactly the tree's names");
    return;
  }
  state.SetItemsProcessed(state.iterations() * d->SEARCHVISITED);
  state.counters["names"] = static_cast<double>(d->SEARCHVISITED);
  GUI_RESETFORTEST();
}
BENCHMARK(BM_FindFile)->Arg(4)->Arg(2)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FindUtility(benchmark::State& state) {
  const int64_t share = state.range(0);
  const std::string tree = searchTree(FILEDIALOGMAXQUEUE / share, FILEDIALOGMAXSEARCHNAMES / share);
  const std::string command = "find '" + tree + "' -mindepth 1 -iname '*needle*' -type f";
  for (auto _ : state) {
    FILE* out = popen(command.c_str(), "r");
    if (!out) {
      state.SkipWithError("find cannot run");
      return;
    }
    char line[4096];
    int64_t found = 0;
    while (fgets(line, sizeof line, out)) ++found;
    pclose(out);
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * (FILEDIALOGMAXSEARCHNAMES / share));
}
BENCHMARK(BM_FindUtility)->Arg(4)->Arg(2)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
