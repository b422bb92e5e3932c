// The program's command line as a user meets it: the built program run as a
// child process, its standard output a pipe, a full device or closed, and its
// exit status, standard output and standard error checked apart.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

enum class OUTPUT { PIPE, FULL, CLOSED };

struct RUN {
  int STATUS = -1;  // the exit status, or -1 when the child did not exit normally
  std::string OUT;
  std::string ERR;
};

// Reads both pipes until the child has closed them, so that neither can fill
// up and stall it.
void drain(int outFd, int errFd, RUN& run) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&run.OUT, &run.ERR};
  int open = (outFd >= 0 ? 1 : 0) + 1;
  if (outFd < 0) fds[0].fd = -1;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) return;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

// Where the game looks for a window: DISPLAY and the graphics layer's video
// driver variable, each null for unset, and the session's runtime folder
// that a login gives every program (without one the system's Wayland
// library prints its own complaint).
struct SCREEN {
  const char* DISPLAY;
  const char* DRIVER;
  const char* RUNTIME;
};

// screen: the child runs the game with that display setting (no Wayland
// display and a silent sound driver); null leaves the environment alone.
RUN runProgram(const std::vector<std::string>& arguments, OUTPUT output = OUTPUT::PIPE,
               const SCREEN* screen = nullptr) {
  RUN run;
  int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
  if (output == OUTPUT::PIPE && pipe(outPipe) != 0) return run;
  if (pipe(errPipe) != 0) return run;
  std::vector<char*> argv;
  std::string program = VARDANE_PROGRAM;
  argv.push_back(program.data());
  std::vector<std::string> copies = arguments;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (screen) {
      const auto put = [](const char* name, const char* value) {
        if (value)
          setenv(name, value, 1);
        else
          unsetenv(name);
      };
      put("DISPLAY", screen->DISPLAY);
      put("SDL_VIDEODRIVER", screen->DRIVER);
      put("XDG_RUNTIME_DIR", screen->RUNTIME);
      unsetenv("WAYLAND_DISPLAY");
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      // A game that runs on unseen instead of stopping is ended by the
      // alarm (it outlives exec), and fails as a child that did not exit.
      alarm(60);
      // The system's video libraries keep a few allocations past a failed
      // open; the unit tests judge our leaks, this one judges the message.
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    }
    if (output == OUTPUT::PIPE) {
      dup2(outPipe[1], STDOUT_FILENO);
    } else if (output == OUTPUT::FULL) {
      const int full = open("/dev/full", O_WRONLY);
      if (full < 0) _exit(126);
      dup2(full, STDOUT_FILENO);
    } else {
      close(STDOUT_FILENO);
    }
    dup2(errPipe[1], STDERR_FILENO);
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
      if (fd > STDERR_FILENO) close(fd);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (outPipe[1] >= 0) close(outPipe[1]);
  close(errPipe[1]);
  drain(outPipe[0], errPipe[0], run);
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) run.STATUS = WEXITSTATUS(status);
  return run;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

TEST(Program, PlaysItsMatchAndReportsIt) {
  const RUN run = runProgram({"--robot-match", "--seed", "7"});
  EXPECT_EQ(run.STATUS, 0);
  EXPECT_TRUE(startsWith(run.OUT, "Vardane: robot match, 4 ships on 2 teams, seed 7\n")) << run.OUT.substr(0, 200);
  EXPECT_NE(run.OUT.find("\nOutcome: "), std::string::npos);
  EXPECT_NE(run.OUT.find("\nCommands: "), std::string::npos);
  EXPECT_EQ(run.ERR, "");
  // The same seed always plays the same match.
  EXPECT_EQ(runProgram({"--robot-match", "--seed", "7"}).OUT, run.OUT);
}

// The default match is a fight that ends: both ships of team 0 are
// destroyed and team 1 wins (the golden match skirmish-1999 holds every turn).
TEST(Program, TheDefaultMatchIsDecided) {
  const RUN run = runProgram({"--robot-match"});
  EXPECT_EQ(run.STATUS, 0);
  EXPECT_NE(run.OUT.find("; Robot Ship 1 destroyed\n"), std::string::npos) << run.OUT;
  EXPECT_NE(run.OUT.find("; Robot Ship 3 destroyed\n"), std::string::npos) << run.OUT;
  EXPECT_NE(run.OUT.find("\nOutcome: team 1 wins in turn 4; first ship left: Robot Ship 2"), std::string::npos)
      << run.OUT;
}

TEST(Program, HelpGoesToStandardOutput) {
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const RUN run = runProgram({option});
    EXPECT_EQ(run.STATUS, 0);
    EXPECT_TRUE(startsWith(run.OUT, "usage: vardane [--robot-match [--seed N]]\n")) << run.OUT;
    EXPECT_NE(run.OUT.find("-h, --help"), std::string::npos);
    EXPECT_EQ(run.ERR, "");
  }
}

TEST(Program, RefusedArgumentsAreNamed) {
  struct Case { const char* what; std::vector<std::string> arguments; const char* message; };
  const Case cases[] = {
      {"letters after the digits", {"--robot-match", "--seed", "12abc"},
       "vardane: not a whole number from 0 to 4294967295: 12abc\n"},
      {"one past the largest seed", {"--robot-match", "--seed", "4294967296"},
       "vardane: not a whole number from 0 to 4294967295: 4294967296\n"},
      {"a sign", {"--robot-match", "--seed", "-1"}, "vardane: not a whole number from 0 to 4294967295: -1\n"},
      {"an empty seed", {"--robot-match", "--seed", ""}, "vardane: not a whole number from 0 to 4294967295: \n"},
      {"no seed at all", {"--robot-match", "--seed"}, "vardane: a value is missing after: --seed\n"},
      {"an unknown option", {"--bogus"}, "vardane: unknown option: --bogus\n"},
      {"a stray word after a good seed", {"--robot-match", "--seed", "5", "extra"},
       "vardane: unknown option: extra\n"},
      {"the seed given twice", {"--robot-match", "--seed", "1", "--seed", "2"},
       "vardane: option given twice: --seed\n"},
      {"help given twice", {"-h", "--help"}, "vardane: option given twice: --help\n"},
      {"the robot match given twice", {"--robot-match", "--robot-match"},
       "vardane: option given twice: --robot-match\n"},
      {"a seed without the robot match", {"--seed", "5"}, "vardane: only the robot match takes: --seed\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RUN run = runProgram(c.arguments);
    EXPECT_EQ(run.STATUS, 2);
    EXPECT_EQ(run.OUT, "");
    EXPECT_TRUE(startsWith(run.ERR, c.message)) << run.ERR;
    EXPECT_NE(run.ERR.find("usage: vardane"), std::string::npos);
  }
}

TEST(Program, LargestSeedIsAccepted) {
  const RUN run = runProgram({"--robot-match", "--seed", "4294967295"});
  EXPECT_EQ(run.STATUS, 0);
  EXPECT_TRUE(startsWith(run.OUT, "Vardane: robot match, 4 ships on 2 teams, seed 4294967295\n"));
}

TEST(Program, OutputThatCannotBeWrittenFails) {
  struct Case { const char* what; std::vector<std::string> arguments; OUTPUT output; const char* message; };
  const Case cases[] = {
      {"a full device", {"--robot-match", "--seed", "3"}, OUTPUT::FULL,
       "vardane: could not write to standard output: No space left on device\n"},
      {"a closed output", {"--robot-match", "--seed", "3"}, OUTPUT::CLOSED,
       "vardane: could not write to standard output: Bad file descriptor\n"},
      {"help to a full device", {"--help"}, OUTPUT::FULL,
       "vardane: could not write to standard output: No space left on device\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RUN run = runProgram(c.arguments, c.output);
    EXPECT_EQ(run.STATUS, 1);
    EXPECT_EQ(run.ERR, c.message);
  }
}

// The game itself: without a display there is no window, and start-up says
// so in one line and stops with status 1, also when the graphics layer
// would fall back on its own to drawing off screen.
TEST(Program, TheGameWithoutADisplayStops) {
  // A display number no server holds (neither its socket nor its lock), far
  // above where the virtual servers of the window tests start.
  std::string absent;
  for (int n = 273; n < 400 && absent.empty(); ++n)
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
        !std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      absent = ":" + std::to_string(n);
  ASSERT_FALSE(absent.empty());
  char runtime[] = "/tmp/vardane-runtime-XXXXXX";
  ASSERT_NE(mkdtemp(runtime), nullptr);
  struct Case { const char* what; SCREEN screen; };
  const Case cases[] = {
      {"no display, no driver chosen", {nullptr, nullptr, runtime}},
      {"a display no server answers on, no driver chosen", {absent.c_str(), nullptr, runtime}},
      {"an empty driver variable is no choice", {nullptr, "", runtime}},
      {"the X driver chosen, no display", {nullptr, "x11", runtime}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RUN run = runProgram({}, OUTPUT::PIPE, &c.screen);
    EXPECT_EQ(run.STATUS, 1);
    EXPECT_EQ(run.ERR, "Could not open the game window.\n");
    EXPECT_EQ(run.OUT, "");
  }
  std::error_code error;
  std::filesystem::remove_all(runtime, error);
}
