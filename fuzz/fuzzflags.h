// A target's own default for a libFuzzer flag, given in its
// LLVMFuzzerInitialize: the flag is placed before the command line's, so a
// flag given there still wins (libFuzzer takes the last of a flag given
// twice).
#pragma once
#include <vector>

inline void FUZZDEFAULTFLAG(int* argc, char*** argv, char* flag) {
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  args.insert(args.begin() + 1, flag);
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
}
