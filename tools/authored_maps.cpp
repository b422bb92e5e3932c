// Writes the authored maps of tests/support/authoredmaps.h into a folder
// through the map writer's own save, so the committed files of OpenData/maps
// are exactly what the writer makes of the tables. The map tests build the
// same maps again and compare them byte for byte with the committed files; a
// change to the tables or the writer is committed together with the files it
// rewrites.
//
//   authored_maps [FOLDER]     FOLDER defaults to the source tree's OpenData/maps
//
// Exit status: 0 when every map was written (or after --help), 1 when one was
// not (the file is named), 2 for arguments it does not take (nothing is
// written).
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/authoredmaps.h"
#include "toolcommandline.h"

int main(int argc, char** argv) {
  const char* usage = "usage: authored_maps [FOLDER]  writes the authored maps into FOLDER (by default " VARDANE_OPENDATA_DIR
                      "/maps)\n";
  if (const int status = toolCommandLine(argc, argv, "authored_maps", usage); status >= 0) return status;
  if (argc > 2) {
    std::fputs(usage, stderr);
    return 2;
  }
  const std::string folder = argc == 2 ? argv[1] : VARDANE_OPENDATA_DIR "/maps";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "authored_maps: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
    return 1;
  }
  std::string failure;
  if (!AUTHOREDMAPSWRITE(folder, failure)) {
    std::fprintf(stderr, "authored_maps: %s\n", failure.c_str());
    return 1;
  }
  for (const AUTHOREDMAP& map : AUTHOREDMAPS()) std::printf("%s/%s\n", folder.c_str(), map.FILENAME);
  return 0;
}
