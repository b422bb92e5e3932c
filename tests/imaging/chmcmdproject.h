// A help project for the outside CHM compiler (chmcmd of Free Pascal's
// utilities), written into a scratch folder and compiled there; the test
// programs and the benchmark read the archive it makes. The project holds
// 3,000 small HTML pages and text notes, binary members (some with x86 call
// bytes), a 1.25 MiB page longer than one reset interval, a 192 KiB member of
// noise that no match shortens, and an empty member.
//
// The folder, once made, holds:
//   project/          the project and its files (the compiler's input)
//   help.chm          the compiled archive
//   help-mspack.chm   the same with the header fixed for libmspack (below)
//   chmlib/           every member the chmlib extractor writes out
//   ready             a stamp written last
#pragma once
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace chmreal {

struct Member {
  std::string name;  // as listed in the project and the archive ("/pages/p0001.html")
  std::vector<uint8_t> bytes;
};

inline uint32_t nextRandom(uint32_t& seed) {
  seed = seed * 1103515245u + 12345u;
  return seed >> 8;
}

inline std::vector<uint8_t> helpPage(size_t n, uint32_t seed, bool html) {
  static const char* const words[] = {"the ",    "deflector ", "takes ",   "the hit ", "before ", "hull ",
                                      "shield ", "arc ",       "reactor ", "warp ",    "phaser ", "torpedo ",
                                      "bay ",    "robot ",     "turn ",    "order ",   "fleet ",  "sector "};
  std::string s = html ? "<html><head><title>Page " + std::to_string(seed) + "</title></head><body>\n<p>" : "";
  while (s.size() < n) {
    const uint32_t r = nextRandom(seed);
    s += words[r % 18];
    if (r % 23 == 0) s += std::to_string(r % 977);
    if (r % 61 == 0) s += html ? "</p>\n<p><a href=\"p" + std::to_string(r % 2400) + ".html\">see also</a> " : ".\n";
  }
  s.resize(n);
  if (html && n > 20) s.replace(n - 15, 15, "</body></html>\n");
  return {s.begin(), s.end()};
}

inline std::vector<uint8_t> binaryBlob(size_t n, uint32_t seed, bool calls) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t r = nextRandom(seed);
    // Code-like bytes: a call opcode with a small relative target now and then.
    if (calls && r % 9 == 0 && i + 5 <= n) {
      v[i] = 0xE8;
      v[i + 1] = static_cast<uint8_t>(r >> 3);
      v[i + 2] = static_cast<uint8_t>(r % 3);
      v[i + 3] = 0;
      v[i + 4] = 0;
      i += 4;
    } else {
      v[i] = static_cast<uint8_t>(calls ? (r % 40) : (r >> 4));
    }
  }
  return v;
}

// The members of the project, in the order the project lists them.
//
// The compiler (3.2.2) names directory chunk 1 as the first listing chunk
// although chunk 0 is the first (its back link is -1), so a reader that
// follows the header, as both references do, lists nothing of chunk 0 (ours
// walks from chunk 0). The project therefore starts with filler notes whose
// names sort first: they, "/" and the compiler's own "/#..." members fill
// chunk 0, and every member the comparisons with the references care about
// lands in the chunks they list.
inline bool isFiller(const std::string& name) { return name.rfind("/0filler/", 0) == 0; }

inline std::vector<Member> projectMembers() {
  std::vector<Member> m;
  for (int i = 0; i < 250; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "/0filler/f%03d.txt", i);
    m.push_back({name, helpPage(40 + static_cast<size_t>(i), static_cast<uint32_t>(i + 20000), false)});
  }
  m.push_back({"/index.html", helpPage(900, 1, true)});
  m.push_back({"/empty.txt", {}});
  for (int i = 0; i < 2400; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "/pages/p%04d.html", i);
    m.push_back({name, helpPage(150 + static_cast<size_t>(i * 7919 % 1850), static_cast<uint32_t>(i + 10), true)});
    if (i == 1200) m.push_back({"/big/manual.html", helpPage(1310720, 99, true)});
  }
  for (int i = 0; i < 500; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "/text/note%03d.txt", i);
    m.push_back({name, helpPage(60 + static_cast<size_t>(i * 131 % 900), static_cast<uint32_t>(i + 5000), false)});
  }
  for (int i = 0; i < 96; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "/bin/blob%02d.bin", i);
    m.push_back({name, binaryBlob(100 + static_cast<size_t>(i * 977 % 6000), static_cast<uint32_t>(i + 9000), i % 2 == 0)});
  }
  m.push_back({"/big/noise.bin", binaryBlob(196608, 4242, false)});
  return m;
}

// The two identifiers of an ITSF header as stored (little-endian GUID fields).
constexpr uint8_t kItsfFirstId[16] = {0x10, 0xfd, 0x01, 0x7c, 0xaa, 0x7b, 0xd0, 0x11,
                                      0x9e, 0x0c, 0x00, 0xa0, 0xc9, 0x22, 0xe6, 0xec};
constexpr uint8_t kItsfSecondId[16] = {0x11, 0xfd, 0x01, 0x7c, 0xaa, 0x7b, 0xd0, 0x11,
                                       0x9e, 0x0c, 0x00, 0xa0, 0xc9, 0x22, 0xe6, 0xec};

// A project of some 45 KiB, for the fuzz seeds: one reset interval of two
// frames, with matches across the frame boundary.
inline std::vector<Member> smallProjectMembers() {
  std::vector<Member> m;
  m.push_back({"/index.html", helpPage(900, 1, true)});
  m.push_back({"/empty.txt", {}});
  for (int i = 0; i < 12; ++i)
    m.push_back({"/p" + std::to_string(i) + ".html", helpPage(400 + static_cast<size_t>(i) * 150, static_cast<uint32_t>(i + 10), true)});
  m.push_back({"/blob.bin", binaryBlob(2000, 77, true)});
  m.push_back({"/long.html", helpPage(30000, 99, true)});
  return m;
}

// Runs a program by its argument list (no shell) in `folder`, its output
// thrown away; true when it ran and exited with 0.
inline bool runQuietly(const std::vector<std::string>& args, const std::string& folder) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
    }
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline bool writeWhole(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Writes the project into `folder` (emptied first), compiles it and lets the
// chmlib extractor write every member out. False with a message when a step
// fails.
inline bool makeFixture(const std::filesystem::path& folder, std::string& error,
                        const std::vector<Member>& members = projectMembers()) {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  const std::filesystem::path project = folder / "project";
  std::filesystem::create_directories(project, ec);
  if (ec) {
    error = "cannot make " + project.string();
    return false;
  }
  std::string hhp =
      "[OPTIONS]\nCompiled file=help.chm\nDefault topic=index.html\nTitle=Fleet manual\n"
      "Language=0x409 English (United States)\n\n[FILES]\n";
  for (const Member& m : members) {
    if (!writeWhole(project / m.name.substr(1), m.bytes)) {
      error = "cannot write " + m.name;
      return false;
    }
    hhp += m.name.substr(1) + "\n";
  }
  if (!writeWhole(project / "fleet.hhp", {hhp.begin(), hhp.end()})) {
    error = "cannot write the project file";
    return false;
  }
  if (!runQuietly({"chmcmd", "--no-html-scan", "fleet.hhp"}, project.string()) ||
      !std::filesystem::exists(project / "help.chm")) {
    error = "chmcmd did not compile the project (is fp-utils installed? see tools/install-deps.sh)";
    return false;
  }
  std::filesystem::rename(project / "help.chm", folder / "help.chm", ec);
  if (ec) {
    error = "cannot move the archive out of the project";
    return false;
  }
  // The compiler writes the ITSF header's second identifier as a copy of
  // the first, which libmspack refuses as a bad signature (chmlib and our
  // reader do not look at it). libmspack reads a copy with that one field
  // set to the identifier it expects; nothing else differs.
  std::vector<uint8_t> copy;
  {
    std::ifstream in(folder / "help.chm", std::ios::binary);
    copy.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (copy.size() < 0x38 || !std::equal(copy.begin() + 0x18, copy.begin() + 0x28, kItsfFirstId)) {
    error = "the compiled archive does not start with the expected ITSF header";
    return false;
  }
  std::copy(kItsfSecondId, kItsfSecondId + 16, copy.begin() + 0x28);
  if (!writeWhole(folder / "help-mspack.chm", copy)) {
    error = "cannot write the copy for libmspack";
    return false;
  }
  if (!runQuietly({"extract_chmLib", (folder / "help.chm").string(), (folder / "chmlib").string()}, folder.string())) {
    error = "extract_chmLib failed (is libchm-bin installed? see tools/install-deps.sh)";
    return false;
  }
  if (!writeWhole(folder / "ready", {'o', 'k'})) {
    error = "cannot write the stamp";
    return false;
  }
  return true;
}

}  // namespace chmreal
