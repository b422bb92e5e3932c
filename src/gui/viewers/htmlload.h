// Bringing a document into the HTML viewer: synchronously (the whole parse
// and layout inside one call, into the viewer's own record) or incrementally
// (a separate document record built in time slices while the old document
// stays on screen, and moved into the viewer at the commit). Sources are a
// string, a file, and the application's resource handler for the linked
// stylesheets. A string's stylesheets are read whole at the begin; a file
// begun incrementally is only opened there (a file that cannot be opened or
// is too large fails at once), then read a piece at a time in the load's
// steps, each within the step's budget, and its stylesheets are joined in the
// step after its last piece, before the parse begins: no step, the begin
// included, reads the whole document.
//
// Limits: documents, files and handler texts of at most 2,097,152 bytes; the
// joined stylesheets of at most 65,536 bytes, line feeds between sheets
// included (a sheet that does not fit is dropped whole, silently). Files are
// read through the bounded reader, so a path naming a pipe or a device is
// refused without waiting, and a file that grows or shrinks while it is read
// fails as a failed read.
//
// Load states: 0 idle, 1 loading, 2 loaded, -1 failed (the message in both
// LOADERROR and LASTERROR), -2 cancelled. A load refused or unread leaves the
// shown document untouched; a document whose layout gives up (a safety limit)
// shows what was laid out with the message, whether loaded whole or
// incrementally. A failure and its message outlast every reflow of what is
// shown (a resize, the colour, base path and image handler setters) until
// the next load or a clear. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/atomicfile.h"
#include "gui/viewers/htmlparse.h"

constexpr int64_t HTMLVIEW_LOADIDLE = 0, HTMLVIEW_LOADING = 1, HTMLVIEW_LOADED = 2, HTMLVIEW_LOADFAILED = -1,
                  HTMLVIEW_LOADCANCELLED = -2;
constexpr int64_t HTMLVIEW_FRAMEBUDGETMS = 4;

constexpr int64_t HTMLVIEW_FILEPIECEBYTES = 65536;

struct HTMLVIEWLOADCONTEXT {
  HTMLVIEWDATA* DOCUMENT;  // owned: the new document, never shown
  HTMLVIEWPARSECONTEXT PARSE;
  int64_t LAYOUTWIDTH;
  // A file load: the file, open while pieces of it remain, read into the new
  // document's source; its stylesheets are joined once it is all in, and the
  // parse starts after that, at the width of that step.
  ATOMICFILEREADER FILE;
  std::string PATH;
  int64_t FILEREAD;  // bytes of the file in the source so far
  int64_t READING;   // -1 while pieces of the file remain
  int64_t JOINING;   // -1 until the file's stylesheets are joined
};

[[nodiscard]] bool HTMLVIEW_REFLOW(WIDGET_STRUCT_* w);
[[nodiscard]] bool HTMLVIEW_SETHTML(WIDGET_STRUCT_* w, std::string_view html);
[[nodiscard]] bool HTMLVIEW_LOADFILE(WIDGET_STRUCT_* w, std::string_view path);
[[nodiscard]] bool HTMLVIEW_BEGINSETHTML(WIDGET_STRUCT_* w, std::string_view html);
[[nodiscard]] bool HTMLVIEW_BEGINSETHTMLATPATH(WIDGET_STRUCT_* w, std::string_view html, std::string_view base);
[[nodiscard]] bool HTMLVIEW_BEGINLOADFILE(WIDGET_STRUCT_* w, std::string_view path);
// One step of at most the budget; the load state after it, -1 without record.
// What the step leaves of the budget frees the items of the documents shown
// before (a commit only retires them), with no load under way too.
int64_t HTMLVIEW_UPDATELOAD(WIDGET_STRUCT_* w, int64_t budgetms);
[[nodiscard]] bool HTMLVIEW_ISLOADING(const WIDGET_STRUCT_* w);
int64_t HTMLVIEW_GETLOADSTATE(const WIDGET_STRUCT_* w);
int64_t HTMLVIEW_GETLOADPROGRESS(const WIDGET_STRUCT_* w);
std::string HTMLVIEW_GETLOADERROR(const WIDGET_STRUCT_* w);
void HTMLVIEW_CANCELLOAD(WIDGET_STRUCT_* w);

// The loader's steps, for the viewer and the tests.
void HTMLVIEW_SETLOADFAILURE(HTMLVIEWDATA* d, std::string_view message);
[[nodiscard]] bool HTMLVIEW_BEGINDOCUMENT(WIDGET_STRUCT_* w, std::string_view html, std::string_view base,
                            std::string_view stylesheet);
HTMLVIEWLOADCONTEXT* HTMLVIEW_CREATELOADCONTEXT(const HTMLVIEWDATA* viewer, std::string_view html,
                                                std::string_view base, std::string_view stylesheet, int64_t width);
void HTMLVIEW_DESTROYLOADCONTEXT(HTMLVIEWLOADCONTEXT* c);
void HTMLVIEW_COMMITLOAD(WIDGET_STRUCT_* w, HTMLVIEWLOADCONTEXT* c);
[[nodiscard]] bool HTMLVIEW_RESTARTLOADFORWIDTH(WIDGET_STRUCT_* w, int64_t width);
[[nodiscard]] bool HTMLVIEW_READFILETEXT(std::string_view path, std::string* text, std::string* error);
[[nodiscard]] bool HTMLVIEW_READRESOURCETEXT(const HTMLVIEWDATA* d, std::string_view path, std::string* text, std::string* error);
std::string HTMLVIEW_LOADLINKEDSTYLESHEETS(const HTMLVIEWDATA* d, std::string_view html, std::string_view base);
