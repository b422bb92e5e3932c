// Started from another folder, run under a virtual X server beside the other
// window runs: the real program, a copy of `vardane` in a scratch game
// folder outside the checkout with a copy of the content beside it, is
// started from an empty folder and driven through its window at 1280 x 720
// by the clicks a player gives: the main menu lists the campaigns, the
// campaign editor opens on the first one with its fields filled, and New
// Campaign opens the first briefing. It plays from its own folder, so the
// selection file and saves it reads and writes are that folder's, never the
// checkout's. A second start, where no content can be found (the checkout's
// content hidden from it in a mount namespace of its own), shows the main
// menu's no-content line.
//
// What the program shows is judged by its window's pixels: each step is
// first played by the client in this process from a scratch folder set up
// the same way, its state checked (the list filled, the screen entered, the
// fields and the no-content line) and its presented page kept; the real
// program's window must then show that page pixel for pixel. Screenshots go
// under out/screenshots as "elsewhere_*".
// Exit code 0 when all of that holds, 1 with a message otherwise.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "campaign/catalogstore.h"
#include "campaign/contentlibrary.h"
#include "client/client.h"
#include "client/clientstate.h"
#include "client/operations/operationsstate.h"
#include "client/smoke/windowrun.h"
#include "client/presentation/widgetaccess.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/listbox.h"
#include "platform/displaypage.h"
#include "platform/files.h"

namespace {

using namespace windowrun;
namespace fs = std::filesystem;

// One step of the run: a click at a point of the window (none for the first
// picture), and the page the client in this process presented after it.
struct STEP {
  std::string NAME;
  int64_t X = -1, Y = -1;
  std::vector<uint32_t> PAGE;
};

std::vector<uint32_t> presentedPage() {
  int64_t w = 0, h = 0, depth = 0;
  PAGE_INFO(&w, &h, &depth);
  const uint32_t* page = PAGE_VISIBLEPIXELS();
  return page ? std::vector<uint32_t>(page, page + w * h) : std::vector<uint32_t>();
}

// The centre of a shown widget, in window pixels.
bool centre(const char* id, int64_t& x, int64_t& y) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!check(w && w->EFFECTIVEVISIBLE, std::string("No \"") + id + "\" to click.")) return false;
  double sx = 1, sy = 1;
  scale(sx, sy);
  x = static_cast<int64_t>((w->ABSX + w->WIDTH / 2) * sx);
  y = static_cast<int64_t>((w->ABSY + w->HEIGHT / 2) * sy);
  return true;
}

// A step played here: the widget clicked, frames run until the screen is
// `screen`, and the page kept.
bool playHere(std::vector<STEP>& steps, const std::string& name, const char* id, CLIENTSCREEN screen) {
  STEP step{name, -1, -1, {}};
  if (!centre(id, step.X, step.Y) || !click(id, true)) return false;
  if (!on(screen, "After " + std::string(id) + " the client is not on the " + screenlook::screenName(screen) +
                      " screen.")) return false;
  frames(10);
  step.PAGE = presentedPage();
  steps.push_back(std::move(step));
  return true;
}

bool copyFile(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::create_directories(to.parent_path(), error);
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  fs::permissions(to, fs::perms::owner_all, fs::perm_options::add, error);
  return check(!error, "Could not copy " + from.string() + " to " + to.string() + ".");
}

// A game folder of its own: a copy of the content, and (for the program)
// a copy of the program in bin/.
bool makeGameFolder(const fs::path& folder, bool withProgram) {
  std::error_code error;
  fs::create_directories(folder, error);
  fs::copy(fs::path(VARDANE_SOURCE_DIR) / "OpenData", folder / "OpenData", fs::copy_options::recursive, error);
  if (!check(!error, "The content could not be copied to " + folder.string() + ".")) return false;
  return !withProgram || copyFile(VARDANE_PROGRAM, folder / "bin" / "vardane");
}

pid_t program = -1;

// The real program started in `from`; with `hidden` it runs in a mount
// namespace of its own where that folder is laid empty over the checkout's
// content. Its window is sized 1280 x 720.
bool startProgram(const std::string& path, const fs::path& from, const std::string& hidden) {
  program = ::fork();
  if (program == 0) {
    if (::chdir(from.c_str()) != 0) ::_exit(3);
    if (hidden.empty()) {
      ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    } else {
      const std::string script = "mount --bind \"$1\" \"$2\" && cd \"$3\" && exec \"$4\"";
      const std::string content = std::string(VARDANE_SOURCE_DIR) + "/OpenData";
      // A user namespace of its own lets the bind mount be made without
      // root, so the run holds for any developer and not only for CI.
      ::execlp("unshare", "unshare", "--user", "--map-root-user", "--mount", "sh", "-c", script.c_str(), "sh",
               hidden.c_str(), content.c_str(), from.c_str(), path.c_str(), static_cast<char*>(nullptr));
    }
    ::_exit(4);
  }
  if (!check(program > 0, "The program could not be started.")) return false;
  bool sized = false;
  for (int i = 0; i < 100 && !sized; ++i) {
    ::usleep(100 * 1000);
    sized = xwindow::resize(1280, 720);
  }
  ::usleep(500 * 1000);
  return check(sized, "The program's window did not appear.");
}

void stopProgram() {
  if (program <= 0) return;
  (void)xwindow::sendCloseRequest();
  for (int i = 0; i < 50; ++i) {
    if (::waitpid(program, nullptr, WNOHANG) == program) {
      program = -1;
      return;
    }
    ::usleep(100 * 1000);
  }
  ::kill(program, SIGKILL);
  ::waitpid(program, nullptr, 0);
  program = -1;
}

// The real program's window must show each step's page.
bool programShows(const std::vector<STEP>& steps) {
  for (const STEP& step : steps) {
    if (step.X >= 0) {
      xwindow::sendButton(step.X, step.Y, true);
      ::usleep(150 * 1000);
      xwindow::sendButton(step.X, step.Y, false);
      ::usleep(300 * 1000);
    }
    std::vector<uint32_t> shown;
    const std::string mismatch = xwindow::matchPage(step.PAGE.data(), 1280, 720, shown);
    if (!shown.empty())
      (void)xwindow::savePpm(std::string(VARDANE_SCREENSHOT_DIR) + "/elsewhere_program_" + step.NAME + ".ppm", shown,
                             1280, 720);
    if (!check(mismatch.empty(), "The program's " + step.NAME + ": " + mismatch)) return false;
  }
  return true;
}

// The client here from `folder`, as the program would play from it.
bool openHere(const fs::path& folder) {
  if (!check(::chdir(folder.c_str()) == 0, "Could not enter " + folder.string() + ".")) return false;
  return open(1280, 720) && on(SCREENMAINMENU, "Start-up did not enter the main menu.");
}

bool closeHere() { return quit(); }

// The files under a folder, by their paths inside it, less one subfolder.
std::vector<std::string> filesUnder(const fs::path& folder, const std::string& less) {
  std::vector<std::string> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string inside = fs::relative(it->path(), folder, error).string();
    if (!less.empty() && inside.rfind(less, 0) == 0) continue;
    if (it->is_regular_file(error)) files.push_back(inside);
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool run(const fs::path& root) {
  std::error_code error;
  fs::create_directories(VARDANE_SCREENSHOT_DIR, error);
  const fs::path game = root / "game", started = root / "started", reference = root / "reference";
  const fs::path empty = root / "empty", nowhere = root / "nowhere";
  for (const fs::path& f : {started, empty, nowhere}) fs::create_directories(f, error);
  if (!makeGameFolder(game, true) || !makeGameFolder(reference, false)) return false;

  // The program's own first step, as it takes it from the empty folder.
  if (!check(CONTENTLIBRARYFINDGAMEFOLDER(started.string(), VARDANE_SOURCE_DIR, (game / "bin" / "vardane").string()) ==
                 game.string(),
             "Started from " + started.string() + ", the copy would not play from its own folder."))
    return false;

  // No content anywhere: the plain line on the main menu (played first,
  // before this process has read any content).
  std::vector<STEP> bare;
  if (!openHere(nowhere)) return false;
  check(OPERATIONSSTATE.MAINMENUSTATUSTEXT == CLIENTNOCONTENTMESSAGE,
        "Without content the main menu says \"" + OPERATIONSSTATE.MAINMENUSTATUSTEXT + "\".");
  frames(10);
  bare.push_back(STEP{"no_content", -1, -1, presentedPage()});
  if (!closeHere()) return false;
  if (!startProgram(VARDANE_PROGRAM, nowhere, empty.string())) return false;
  const bool plain = programShows(bare);
  stopProgram();
  if (!plain) return false;

  // With content: the steps played here first. A new process reads the
  // catalog anew; this one is told to.
  CAMPAIGNCATALOGRESETSTOREFORTESTS();
  std::vector<STEP> steps;
  if (!openHere(reference)) return false;
  const WIDGET_STRUCT_* list = GUI_FINDWIDGET("campaign_faction_list");
  const int64_t factions = CAMPAIGNCATALOGINSTALLEDFACTIONCOUNT();
  check(factions > 0, "The content has no campaign.");
  check(list != nullptr && LISTBOX_GETITEMCOUNT(list) == factions,
        "The main menu lists " + std::to_string(list ? LISTBOX_GETITEMCOUNT(list) : -1) + " of " +
            std::to_string(factions) + " campaigns.");
  check(caption("main_new_campaign").rfind("Start ", 0) == 0,
        "The first button reads \"" + caption("main_new_campaign") + "\", not a campaign to start.");
  check(OPERATIONSSTATE.MAINMENUSTATUSTEXT.empty(), "The main menu says: " + OPERATIONSSTATE.MAINMENUSTATUSTEXT);
  frames(10);
  steps.push_back(STEP{"main_menu", -1, -1, presentedPage()});
  if (!playHere(steps, "campaign_editor", "main_campaign_editor", SCREENCAMPAIGNEDITOR)) return false;
  const WIDGET_STRUCT_* editorList = GUI_FINDWIDGET("campaign_edit_factions");
  check(editorList && LISTBOX_GETITEMCOUNT(editorList) == factions, "The campaign editor lists no campaigns.");
  check(!GETTEXTBOXTEXT("campaign_edit_field_0").empty(), "The campaign editor's first field is empty.");
  if (!playHere(steps, "main_menu_again", "campaign_edit_button_6", SCREENMAINMENU)) return false;
  if (!playHere(steps, "briefing", "main_new_campaign", SCREENCAMPAIGNBRIEFING)) return false;
  check(!caption("campaign_briefing_mission").empty(), "The briefing names no mission.");
  if (!closeHere()) return false;

  // The real program: the same steps, the same pixels.
  if (!startProgram((game / "bin" / "vardane").string(), started, "")) return false;
  const bool shows = programShows(steps);
  stopProgram();
  if (!shows) return false;
  // It read and wrote its own folder: what the steps left there is what they
  // left in the reference folder.
  if (!check(filesUnder(game, "bin") == filesUnder(reference, ""),
             "The program's folder holds other files than the same steps left here."))
    return false;

  return failure.empty();
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  char made[] = "/tmp/vardane-elsewhere-XXXXXX";
  if (::mkdtemp(made) == nullptr) {
    std::fprintf(stderr, "The other folder could not be made.\n");
    return 1;
  }
  const bool held = run(made);
  if (CLIENT.CLIENTRUNNING) CLIENTSHUTDOWN();
  stopProgram();
  std::error_code error;
  std::filesystem::remove_all(made, error);
  if (!held) {
    std::fprintf(stderr, "%s\n", windowrun::failure.c_str());
    return 1;
  }
  std::printf("Started from another folder, the program plays its own copy of the content: the campaigns listed, "
              "the campaign editor filled, New Campaign's briefing; with no content anywhere its main menu says "
              "so.\n");
  return 0;
}
