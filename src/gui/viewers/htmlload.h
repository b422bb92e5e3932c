// Bringing a document into the HTML viewer: synchronously (the whole parse
// and layout inside one call, into the viewer's own record) or incrementally
// (a separate document record built in time slices while the old document
// stays on screen, and moved into the viewer at the commit). Sources are a
// string, a file, and the application's resource handler for the linked
// stylesheets, which are read whole at the begin.
//
// Limits: documents, files and handler texts of at most 2,097,152 bytes; the
// joined stylesheets of at most 65,536 bytes, line feeds between sheets
// included (a sheet that does not fit is dropped whole, silently). Files are
// read through the bounded whole-file reader, so a path naming a pipe or a
// device is refused without waiting.
//
// Load states: 0 idle, 1 loading, 2 loaded, -1 failed (the message in both
// LOADERROR and LASTERROR), -2 cancelled. A failed incremental load leaves the
// shown document untouched; a failed synchronous load keeps what it laid out.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/viewers/htmlparse.h"

constexpr int64_t HTMLVIEW_LOADIDLE = 0, HTMLVIEW_LOADING = 1, HTMLVIEW_LOADED = 2, HTMLVIEW_LOADFAILED = -1,
                  HTMLVIEW_LOADCANCELLED = -2;
constexpr int64_t HTMLVIEW_FRAMEBUDGETMS = 4;

struct HTMLVIEWLOADCONTEXT {
  HTMLVIEWDATA* DOCUMENT;  // owned: the new document, never shown
  HTMLVIEWPARSECONTEXT PARSE;
  int64_t LAYOUTWIDTH;
};

[[nodiscard]] bool HTMLVIEW_REFLOW(WIDGET_STRUCT_* w);
[[nodiscard]] bool HTMLVIEW_SETHTML(WIDGET_STRUCT_* w, std::string_view html);
[[nodiscard]] bool HTMLVIEW_LOADFILE(WIDGET_STRUCT_* w, std::string_view path);
[[nodiscard]] bool HTMLVIEW_BEGINSETHTML(WIDGET_STRUCT_* w, std::string_view html);
[[nodiscard]] bool HTMLVIEW_BEGINSETHTMLATPATH(WIDGET_STRUCT_* w, std::string_view html, std::string_view base);
[[nodiscard]] bool HTMLVIEW_BEGINLOADFILE(WIDGET_STRUCT_* w, std::string_view path);
// One step of at most the budget; the load state after it, -1 without record.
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
