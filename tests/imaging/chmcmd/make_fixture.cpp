// Writes the help project, compiles it with chmcmd and extracts it with
// chmlib's extractor into the folder given, once before the tests that read
// it (a CTest fixture).
#include <cstdio>
#include <string>

#include "imaging/chmcmdproject.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: chmcmd_fixture <folder>\n");
    return 2;
  }
  std::string error;
  if (!chmreal::makeFixture(argv[1], error)) {
    std::fprintf(stderr, "chmcmd_fixture: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
