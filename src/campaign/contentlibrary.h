// Content libraries: which of the two libraries the game plays from
// (CONTENTLIBRARYEARLIER, the earlier game Morvek's own files under "Data",
// only read; CONTENTLIBRARYOWN, the
// game's own open data under "OpenData"), the fixed paths of the content files
// inside them, the lookup of an earlier-game file name, and the six-byte
// content selection file that keeps the chosen kind between runs ("VDCO",
// version 1, kind 0 or 1, with a ".bak" of the previous file).
//
// Paths are relative to the working directory and use "/" only. Nothing here
// keeps state. Truth values are -1 and 0; no procedure shows a message.
//
// A file "exists" when the path names a regular file (read-only ones count; a
// folder, a pipe or a device of that name is no file). The selection file is
// saved through the shared save helper with the fixed temporary name
// "<path>.tmp" (a stale one removed first), read back before it replaces
// anything, and the previous file kept as "<path>.bak". A move never replaces
// a file already at the destination.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The two kinds of content library.
constexpr int64_t CONTENTLIBRARYEARLIER = 0, CONTENTLIBRARYOWN = 1;
constexpr int64_t CONTENTLIBRARYDEFAULTKIND = CONTENTLIBRARYOWN;

// Sets the kind to the default, 1.
void CONTENTLIBRARYINITIALIZE(int64_t& kind);

// -1 for kinds 0 and 1 (every negative value is invalid).
[[nodiscard]] int64_t CONTENTLIBRARYKINDISVALID(int64_t kind);

// "Original Morvek Data", "OpenData Release", or "Unavailable content".
std::string CONTENTLIBRARYDISPLAYNAME(int64_t kind);

// "Data", "OpenData", or the empty text for any other value.
std::string CONTENTLIBRARYROOT(int64_t kind);

// Data/*.MV, OpenData/campaign_catalog.vdc, OpenData/campaign_scripts.vds and
// OpenData/maps.
std::string CONTENTLIBRARYORIGINALSCENARIOPATTERN();
std::string CONTENTLIBRARYCAMPAIGNCATALOGPATH();
std::string CONTENTLIBRARYCAMPAIGNSCRIPTPATH();
std::string CONTENTLIBRARYOPENMAPDIRECTORY();

// The map directory joined with `name` (the directory alone for an empty name).
std::string CONTENTLIBRARYOPENMAPPATH(std::string_view name);

// directory + "/" + name; the other part alone when one is empty. Nothing is
// trimmed, so a directory ending in "/" gives a doubled one.
std::string CONTENTLIBRARYJOINPATH(std::string_view directory, std::string_view name);

// The folder the game plays from, so that its content, its selection file
// and its saves are found whatever folder it was started from: `working`
// when that holds content (the own content's catalog or a "Data" folder),
// else the first of these that does: the folder of the program file and each
// folder above it, then the folder the program was built for. Empty when
// none holds content (or `working` is empty); empty inputs are passed over.
std::string CONTENTLIBRARYFINDGAMEFOLDER(std::string_view working, std::string_view builtFor,
                                         std::string_view program);

// -1 when the name holds "/", "\" or ":".
int64_t CONTENTLIBRARYHASDIRECTORYCHARACTER(std::string_view name);

// -1 when the path names a regular file; 0 for an empty path.
int64_t CONTENTLIBRARYFILEEXISTS(std::string_view path);

// Finds an earlier-game file: the name as given when it exists, else a bare
// name (no directory part) under "Data". Names of 1..255 bytes only. The
// resolved path is empty whenever the result is 0.
int64_t CONTENTLIBRARYRESOLVEORIGINALFILE(std::string_view name, std::string& resolved);

// Kind 0: a regular file matches Data/*.MV. Kind 1: both the catalog and the
// script bundle exist. Any other value: 0.
int64_t CONTENTLIBRARYISAVAILABLE(int64_t kind);

// Reads and checks one selection file; the kind is written only on success.
[[nodiscard]] int64_t CONTENTLIBRARYREADSELECTIONFILE(int64_t& kind, std::string_view path);

// The start-up read: the main file when it is valid, else its ".bak"; the kind
// ends as the file's kind or as 1.
[[nodiscard]] int64_t CONTENTLIBRARYLOADSELECTION(int64_t& kind, std::string_view path);

// Saves the selection file; -1 when the new file is in place. The kind is left
// unchanged. A save the file system refused leaves its reason in `message`
// (when given); an invalid kind or an empty path leaves it empty.
[[nodiscard]] int64_t CONTENTLIBRARYSAVESELECTION(const int64_t& kind, std::string_view path,
                                                  std::string* message = nullptr);

// -1 when afterwards no file of that name exists.
[[nodiscard]] int64_t CONTENTLIBRARYREMOVEOWNEDFILE(std::string_view path);

// Moves a file to a free name; an existing destination makes it fail with both
// files untouched.
int64_t CONTENTLIBRARYMOVEOWNEDFILE(std::string_view source, std::string_view destination);

// The steps of that move: the rename that refuses an existing destination,
// and, on a file system without it, the hard link and the removal of the
// source that stand in for it. While a hook is set each step asks it first;
// an answer other than 0 is taken as the errno the system refused the step
// with (EINVAL for a file system without the rename). Tests show through it
// what each refusal leaves behind. nullptr removes the hook.
enum class CONTENTLIBRARYMOVESTEP { EXCLUSIVERENAME, LINK, UNLINK };
using CONTENTLIBRARYMOVEHOOK = int (*)(CONTENTLIBRARYMOVESTEP step);
void CONTENTLIBRARYSETMOVEHOOK(CONTENTLIBRARYMOVEHOOK hook);
