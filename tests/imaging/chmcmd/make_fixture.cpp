// Writes the help project, compiles it with chmcmd and extracts it with
// chmlib's extractor into the folder given, once before the tests that read
// it (a CTest fixture). The folder is emptied first, so the command line is
// read before anything is touched: --help prints the usage, and an option it
// does not know is refused, never taken for the folder.
#include <cstdio>
#include <string>

#include "toolcommandline.h"
#include "imaging/chmcmdproject.h"

int main(int argc, char** argv) {
  const char* usage =
      "usage: chmcmd_fixture FOLDER  empties FOLDER, then writes the help project, its archive and the archive's "
      "extracted files into it\n";
  if (const int status = toolCommandLine(argc, argv, "chmcmd_fixture", usage); status >= 0) return status;
  if (argc != 2) {
    std::fputs(usage, stderr);
    return 2;
  }
  std::string error;
  if (!chmreal::makeFixture(argv[1], error)) {
    std::fprintf(stderr, "chmcmd_fixture: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
