// The game's own processor time while a screen sits untouched in a real
// window under a virtual X server: the main menu, the energy screen of a
// training match and its operations screen with the human ship to act, each
// left alone for SECONDS (the first argument, 5 by default) of the frame
// loop at its own pace. One line a screen: the frames drawn and rested per
// second and the process's user and system time as a percent of one core.
// Run it through tools/idle-cpu.sh. Exit code 1 when a screen was not
// reached, with the reason.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "client/client.h"
#include "client/clientstate.h"
#include "rules/schedule.h"
#include "support/xwindow.h"
#include "client/smoke/windowrun.h"

namespace {

using namespace windowrun;

double processSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void measure(const char* screen, double seconds) {
  frames(10);  // whatever the way in left to draw
  using clock = std::chrono::steady_clock;
  const int64_t drawn = CLIENT.FRAMESSHOWN, rested = CLIENT.FRAMESRESTED;
  const double cpu = processSeconds();
  const clock::time_point start = clock::now();
  double wall = 0;
  while (wall < seconds && CLIENT.CLIENTRUNNING) {
    CLIENTRUNFRAME();
    wall = std::chrono::duration<double>(clock::now() - start).count();
  }
  std::printf("%-11s %5.1f drawn/s %5.1f rested/s %6.2f %% of a core\n", screen,
              static_cast<double>(CLIENT.FRAMESSHOWN - drawn) / wall,
              static_cast<double>(CLIENT.FRAMESRESTED - rested) / wall, 100.0 * (processSeconds() - cpu) / wall);
}

bool humanActing() {
  const GAMESTATE& g = CLIENT.CLIENTGAMESTATE;
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  return ship >= 0 && ship < g.SHIPCOUNT && !g.SHIPS[ship].ROBOT;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "idle-cpu: %s %s\n", message.c_str(), failure.c_str());
  if (CLIENT.CLIENTRUNNING) CLIENTSHUTDOWN();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  if (!(seconds > 0)) return fail("SECONDS must be above 0.");
  if (!enterRunFolder("idle-cpu", "1280x720") || !open(1280, 720)) return fail("The window did not open.");
  frames(5);
  if (CLIENT.CURRENTSCREEN != SCREENMAINMENU) return fail("Start-up did not enter the main menu.");
  measure("main menu", seconds);
  if (!click("main_custom_game") || !click("start_training") || CLIENT.CURRENTSCREEN != SCREENENERGYALLOCATION)
    return fail("No training match reached the energy screen.");
  measure("energy", seconds);
  for (int i = 0; i < 20 && CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION; ++i)
    if (!click("energy_begin_ops")) break;
  for (int i = 0; i < 100 && !humanActing(); ++i) frames(1);
  if (CLIENT.CURRENTSCREEN != SCREENOPERATIONS || !humanActing())
    return fail("The operations screen did not come to the human ship.");
  measure("operations", seconds);
  // Leaving a match would ask first: the measurement ends here.
  CLIENTSHUTDOWN();
  return failure.empty() ? 0 : fail("A step failed on the way:");
}
