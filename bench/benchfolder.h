// A fresh folder beside the benchmark program (under its "scratch" folder),
// made when the record is and removed with it; `path` stays empty when the
// folder could not be made.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

struct BENCHFOLDER {
  std::filesystem::path path;
  explicit BENCHFOLDER(std::string_view prefix) {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path root = (error ? std::filesystem::current_path() : exe.parent_path()) / "scratch";
    std::filesystem::create_directories(root, error);
    std::string pattern = (root / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~BENCHFOLDER() {
    std::error_code error;
    if (!path.empty()) std::filesystem::remove_all(path, error);
  }
  BENCHFOLDER(const BENCHFOLDER&) = delete;
  BENCHFOLDER& operator=(const BENCHFOLDER&) = delete;
};
