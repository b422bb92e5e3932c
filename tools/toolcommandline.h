// The command line of the generators in tools/ (the earlier-game fixtures,
// the authored maps, the campaign content, the fuzz seeds and the golden
// matches), read before anything is
// written: --help or -h anywhere prints the tool's usage on standard output
// and ends it with status 0; any other argument that starts with '-' and is
// not one of the tool's own options is refused with the usage on standard
// error and status 2. So an option the tool does not know is never taken for
// the folder to write into (a folder whose name starts with '-' is given as
// ./-name).
#pragma once
#include <cstdio>
#include <initializer_list>
#include <string_view>

// The status to end the tool with after its help or a refusal, or -1 when the
// arguments hold neither and the tool goes on. `usage` is the whole usage
// text, ending in a newline; `options` are the tool's own options.
inline int toolCommandLine(int argc, char** argv, const char* tool, const char* usage,
                           std::initializer_list<std::string_view> options = {}) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::fputs(usage, stdout);
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.empty() || argument[0] != '-') continue;
    bool known = false;
    for (std::string_view option : options) known = known || argument == option;
    if (known) continue;
    std::fprintf(stderr, "%s: unknown option \"%s\"\n", tool, argv[i]);
    std::fputs(usage, stderr);
    return 2;
  }
  return -1;
}
