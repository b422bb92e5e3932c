// The file dialog: a modal dialog in open, save or select-folder mode that
// lists a folder, filters and sorts it, searches below it, creates folders
// and validates the chosen path. Paths are this host's: "/" separates parts
// and is the only root, "\" is an ordinary name byte, there are no drive or
// share forms; no path the dialog accepts or builds is longer than 4,096
// bytes. Names that may be created or saved are held to the portable rules
// (no "\", ":", reserved device names), so a saved name reads on any host.
//
// The dialog is a root widget holding a FILEDIALOGDATA record
// (filedialogrecords.h) and its registered controls. Every handler below is
// given the widget that fired, finds the dialog root through the parent
// chain and does nothing without one. The dialog never closes itself: OK and
// Cancel set the result state (1 accepted, -1 cancelled) and the application
// removes the dialog. The file system is listed and searched inside the
// handler that asks for it, within the fixed limits of the records; nothing
// is ever opened, only listed and stat'ed.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/core/widget.h"
#include "gui/dialogs/filedialogrecords.h"

// Creation. Each returns the dialog widget, registered with its window and
// 28 controls and made the modal root, or none with nothing left behind: a
// mode other than 0, 1 and 2 is refused, and so is a dialog any of whose
// controls cannot be made, or one the modal stack has no room for. An
// unusable start folder becomes the current directory.
WIDGET_STRUCT_* FILEDIALOG_CREATE(std::string_view name, int64_t x, int64_t y);
WIDGET_STRUCT_* FILEDIALOG_CREATEATPATH(std::string_view name, int64_t x, int64_t y, std::string_view folder);
WIDGET_STRUCT_* FILEDIALOG_CREATESAVEATPATH(std::string_view name, int64_t x, int64_t y, std::string_view folder,
                                            std::string_view filename);
WIDGET_STRUCT_* FILEDIALOG_CREATEFOLDERATPATH(std::string_view name, int64_t x, int64_t y, std::string_view folder);
WIDGET_STRUCT_* FILEDIALOG_CREATEMODEATPATH(std::string_view name, int64_t x, int64_t y, std::string_view folder,
                                            std::string_view filename, int64_t mode);

// Results and state. Each acts only on the dialog widget itself.
GUIDIALOGRESULT FILEDIALOG_GETRESULTSTATE(const WIDGET_STRUCT_* dialog);
std::string FILEDIALOG_GETSELECTEDFILE(const WIDGET_STRUCT_* dialog);
// The file last seen selected, for a preview; any widget of the dialog.
std::string FILEDIALOG_GETHIGHLIGHTEDFILE(WIDGET_STRUCT_* w);
WIDGET_STRUCT_* FILEDIALOG_GETWINDOW(const WIDGET_STRUCT_* dialog);
[[nodiscard]] bool FILEDIALOG_GETREADONLYOPTION(const WIDGET_STRUCT_* dialog);
[[nodiscard]] bool FILEDIALOG_GETINITIALVIEWOPTION(const WIDGET_STRUCT_* dialog);
[[nodiscard]] bool FILEDIALOG_GETSAVEOPTION(const WIDGET_STRUCT_* dialog);
// True once after each press of Options.
[[nodiscard]] bool FILEDIALOG_OPTIONSREQUESTED(WIDGET_STRUCT_* dialog);

// Configuration; each refusal leaves the dialog as it was.
[[nodiscard]] bool FILEDIALOG_SETTITLE(WIDGET_STRUCT_* dialog, std::string_view title);
void FILEDIALOG_SETDIALOGSTYLE(WIDGET_STRUCT_* dialog);
[[nodiscard]] bool FILEDIALOG_SETCOLORS(WIDGET_STRUCT_* dialog, uint32_t text, uint32_t background);
[[nodiscard]] bool FILEDIALOG_SETSORT(WIDGET_STRUCT_* dialog, int64_t column, bool descending);
[[nodiscard]] bool FILEDIALOG_SETDEFAULTEXTENSION(WIDGET_STRUCT_* dialog, std::string_view extension);
void FILEDIALOG_SETCONFIRMOVERWRITE(WIDGET_STRUCT_* dialog, bool on);
[[nodiscard]] bool FILEDIALOG_SETREADONLYOPTION(WIDGET_STRUCT_* dialog, bool show);
[[nodiscard]] bool FILEDIALOG_SETINITIALVIEWOPTION(WIDGET_STRUCT_* dialog, bool show);
[[nodiscard]] bool FILEDIALOG_SETSAVEOPTION(WIDGET_STRUCT_* dialog, std::string_view caption, bool show, bool checked);
[[nodiscard]] bool FILEDIALOG_SETOPTIONSBUTTON(WIDGET_STRUCT_* dialog, bool show);
// Takes an unregistered widget and makes it the preview, a child of the
// window removed with the dialog.
[[nodiscard]] bool FILEDIALOG_SETPREVIEWWIDGET(WIDGET_STRUCT_* dialog, WIDGET_STRUCT_* widget);
[[nodiscard]] bool FILEDIALOG_ADDPLACE(WIDGET_STRUCT_* dialog, std::string_view name, std::string_view path);
[[nodiscard]] bool FILEDIALOG_ADDSUPPORTPATH(WIDGET_STRUCT_* dialog, std::string_view path);
void FILEDIALOG_OWNCONTROL(WIDGET_STRUCT_* control, WIDGET_STRUCT_* parent);
[[nodiscard]] bool FILEDIALOG_SETLABELCOLORS(WIDGET_STRUCT_* w, uint32_t text, uint32_t background);
[[nodiscard]] bool FILEDIALOG_SETTEXTBOXCOLORS(WIDGET_STRUCT_* w, uint32_t text, uint32_t background);
[[nodiscard]] bool FILEDIALOG_SETLISTCOLORS(WIDGET_STRUCT_* w, uint32_t text, uint32_t background);
[[nodiscard]] bool FILEDIALOG_SETCHECKBOXCOLORS(WIDGET_STRUCT_* w, uint32_t text, uint32_t background);
[[nodiscard]] bool FILEDIALOG_SETBUTTONCOLOR(WIDGET_STRUCT_* w, uint32_t background);

// Layout and the per-frame callbacks. A layout runs only when the window's
// size or title height changed since the last one (or LAYOUTWIDTH was set
// to 0 or -1), so the window's update may ask for one every frame.
void FILEDIALOG_LAYOUT(WIDGET_STRUCT_* root);
void FILEDIALOG_LAYOUTTOUCH(WIDGET_STRUCT_* root);
void FILEDIALOG_SETTOUCHLAYOUT(WIDGET_STRUCT_* dialog, bool on);
void FILEDIALOG_UPDATE(WIDGET_STRUCT_* root);
void FILEDIALOG_WINDOWUPDATE(WIDGET_STRUCT_* window);
void FILEDIALOG_LISTUPDATE(WIDGET_STRUCT_* list);
void FILEDIALOG_TOUCHTEXTUPDATE(WIDGET_STRUCT_* box);

// The root and its record.
void FILEDIALOG_DESTROY(WIDGET_STRUCT_* root);
WIDGET_STRUCT_* FILEDIALOG_GETROOT(WIDGET_STRUCT_* w);

// Path and name rules; pure string work, the file system is not asked.
int64_t FILEDIALOG_ROOTLENGTH(std::string_view path);
std::string FILEDIALOG_GETPARENTPATH(std::string_view path);
std::string FILEDIALOG_JOINPATH(std::string_view folder, std::string_view name);
// The typed text as a clean absolute path against the base folder, without
// "." or ".." parts and never above the root; empty when refused (empty,
// over 4,096 bytes, or holding a control byte).
std::string FILEDIALOG_RESOLVEPATH(std::string_view text, std::string_view base);
[[nodiscard]] bool FILEDIALOG_ISSAFEFILENAME(std::string_view name);
std::string FILEDIALOG_DISPLAYNAME(std::string_view text);
[[nodiscard]] bool FILEDIALOG_ISSAFEFILTER(std::string_view filter);
[[nodiscard]] bool FILEDIALOG_FILTERMATCHES(std::string_view name, std::string_view filter);
void FILEDIALOG_STATUS(FILEDIALOGDATA* d, std::string_view text);
void FILEDIALOG_CLEARREPLACE(FILEDIALOGDATA* d);

// Listing and the view.
[[nodiscard]] bool FILEDIALOG_QUEUESEARCHDIRECTORY(FILEDIALOGDATA* d, std::string_view path, int64_t depth);
int64_t FILEDIALOG_ADDENTRY(const std::string& name, int64_t attributes, int64_t data);
std::string FILEDIALOG_ENTRYPATH(const FILEDIALOGDATA* d, int64_t index);
void FILEDIALOG_LOADDETAILS(FILEDIALOGDATA* d, int64_t index);
std::string FILEDIALOG_ROWTEXT(const FILEDIALOGDATA* d, int64_t index);
[[nodiscard]] bool FILEDIALOG_COMESAFTER(const FILEDIALOGDATA* d, int64_t a, int64_t b);
int64_t FILEDIALOG_SELECTEDENTRY(const FILEDIALOGDATA* d);
void FILEDIALOG_REBUILDVIEW(WIDGET_STRUCT_* root);
void FILEDIALOG_REFRESH(WIDGET_STRUCT_* root);
// The public filter: the dialog widget itself, or nothing happens.
[[nodiscard]] bool FILEDIALOG_SETFILTER(WIDGET_STRUCT_* dialog, std::string_view patterns);
std::string FILEDIALOG_GETFILTER(const WIDGET_STRUCT_* dialog);
// Where the details of an entry come from: SYSTEM_GETFILEDETAILS unless a
// test puts its own source in (none restores it).
using FILEDIALOGDETAILSSOURCE = void (*)(const std::string& path, int64_t* size, double* date);
void FILEDIALOG_SETDETAILSSOURCE(FILEDIALOGDETAILSSOURCE source);

// Navigation and the commands.
[[nodiscard]] bool FILEDIALOG_NAVIGATE(WIDGET_STRUCT_* root, std::string& path, bool addtohistory);
void FILEDIALOG_ONGO(WIDGET_STRUCT_* w);
void FILEDIALOG_ONHISTORY(WIDGET_STRUCT_* button);
void FILEDIALOG_ONUP(WIDGET_STRUCT_* w);
void FILEDIALOG_ONREFRESH(WIDGET_STRUCT_* w);
void FILEDIALOG_ONFINDFILES(WIDGET_STRUCT_* w);
void FILEDIALOG_ONSEARCHPATHS(WIDGET_STRUCT_* w);
void FILEDIALOG_ONOPTIONS(WIDGET_STRUCT_* w);
void FILEDIALOG_ONOPENFOLDER(WIDGET_STRUCT_* w);
void FILEDIALOG_ONNEWFOLDER(WIDGET_STRUCT_* w);
void FILEDIALOG_ENDNEWFOLDER(FILEDIALOGDATA* d);
void FILEDIALOG_ONOK(WIDGET_STRUCT_* w);
void FILEDIALOG_ONCANCEL(WIDGET_STRUCT_* w);
// The key-event handler of the path, filter, name and search boxes: Enter
// without modifiers only, which it takes (non-zero); any other key is left
// to the box.
int64_t FILEDIALOG_TEXTKEY(WIDGET_STRUCT_* box, int64_t scancode, int64_t modifiers);
