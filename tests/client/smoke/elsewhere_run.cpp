// Started from another folder, run under a virtual X server beside the other
// window runs: the game is started in an empty folder outside the checkout,
// takes the program's own first step (the folder that holds its content) and
// starts; in each window shape the main menu lists every campaign of the
// content, offers the first one and says nothing is missing, and the window
// shows the page. Screenshots go under out/screenshots as "elsewhere_*".
// Exit code 0 when all of that holds, 1 with a message otherwise.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "campaign/catalogstore.h"
#include "client/client.h"
#include "client/clientstate.h"
#include "client/smoke/windowrun.h"
#include "gui/widgets/listbox.h"
#include "platform/files.h"

int main() {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  char made[] = "/tmp/vardane-elsewhere-XXXXXX";
  if (::mkdtemp(made) == nullptr) {
    std::fprintf(stderr, "The other folder could not be made.\n");
    return 1;
  }
  const std::string elsewhere = made;
  const int status = windowrun::runShapes(
      [&](int64_t width, int64_t height) {
        using namespace windowrun;
        if (!check(::chdir(elsewhere.c_str()) == 0, "The other folder could not be entered.")) return false;
        CLIENTENTERGAMEFOLDER();
        const std::string folder = SYSTEM_GETCURRENTDIRECTORY();
        if (!check(folder != elsewhere && std::filesystem::is_regular_file("OpenData/campaign_catalog.vdc"),
                   "Started in " + elsewhere + ", the game plays from " + folder + ", which has no content."))
          return false;
        if (!open(width, height) || !on(SCREENMAINMENU, "Start-up did not enter the main menu.")) return false;
        const WIDGET_STRUCT_* list = GUI_FINDWIDGET("campaign_faction_list");
        const int64_t factions = CAMPAIGNCATALOGINSTALLEDFACTIONCOUNT();
        check(factions > 0, "The content has no campaign.");
        check(list != nullptr && LISTBOX_GETITEMCOUNT(list) == factions,
              "The main menu lists " + std::to_string(list ? LISTBOX_GETITEMCOUNT(list) : -1) + " of " +
                  std::to_string(factions) + " campaigns.");
        check(caption("main_new_campaign").rfind("Start ", 0) == 0,
              "The first button reads \"" + caption("main_new_campaign") + "\", not a campaign to start.");
        check(CLIENT.MAINMENUSTATUSTEXT.empty(), "The main menu says: " + CLIENT.MAINMENUSTATUSTEXT);
        screenshot("elsewhere_" + std::to_string(width) + "x" + std::to_string(height) + "_main_menu");
        return quit();
      },
      "Started from another folder, the game finds its content and lists its campaigns in every window shape.");
  std::error_code error;
  std::filesystem::remove_all(elsewhere, error);
  return status;
}
