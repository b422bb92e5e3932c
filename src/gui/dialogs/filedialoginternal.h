// What the file dialog's files share and nobody else needs: the record of a
// root, the steps that empty the table and leave a search, and the status
// sentences of the listing and the commands.
#pragma once
#include <string>
#include <string_view>

#include "gui/dialogs/filedialogrecords.h"

// The record of the dialog whose root this widget is, or none.
inline FILEDIALOGDATA* fileDialogRecord(WIDGET_STRUCT_* root);

// Empties the entry table and the list box and clears the truncation flag;
// one more enumeration is counted by the caller.
void fileDialogEmptyTable(FILEDIALOGDATA* d);
// Back to a plain listing: no search results, no search folder, no visits.
void fileDialogLeaveSearch(FILEDIALOGDATA* d);
// The text with A-Z folded, as names and the search text are compared.
std::string fileDialogLowerCase(std::string_view text);
// True when a byte of the text is below 32 (no one can type such a name).
bool fileDialogHasControlByte(std::string_view text);
// The OK button's caption in a mode.
inline std::string_view fileDialogOkCaption(int64_t mode) {
  return mode == FILEDIALOGMODESAVE ? "Save" : (mode == FILEDIALOGMODESELECTFOLDER ? "Select" : "Open");
}

namespace filedialogtext {
constexpr std::string_view ITEMSSHOWN = " items shown";
constexpr std::string_view OF = " of ";
constexpr std::string_view LIMITREACHED = " (listing limit reached; use a narrower folder)";
constexpr std::string_view NOMATCHES = " - no matching items";
constexpr std::string_view UNREADABLE = "Could not read this directory.";
constexpr std::string_view NOTFOUND = "Directory not found or unavailable. Check the location.";
constexpr std::string_view HISTORYGONE = "That history location is no longer available.";
constexpr std::string_view FINDHINT = "Enter filename text in Search before using Find File.";
constexpr std::string_view FINDLIMIT = "Find File stopped at the search limit. Narrow the search and try again.";
constexpr std::string_view SUPPORTUNSET = "Set support paths in Options before searching them.";
constexpr std::string_view SUPPORTHINT = "Enter filename text in Search before searching support paths.";
constexpr std::string_view SUPPORTLIMIT = "Search stopped at the entry limit. Narrow the search and try again.";
constexpr std::string_view NEWFOLDERHINT = "Enter a new folder name. Escape returns to browsing.";
constexpr std::string_view BADFOLDERNAME = "Enter one valid folder name, without a path.";
constexpr std::string_view CANNOTCREATE = "Could not create the folder. Check its name and permissions.";
constexpr std::string_view FOLDERGONE = "Selected folder is no longer available.";
constexpr std::string_view ENTERNAME = "Enter a filename or select a file.";
constexpr std::string_view INVALIDNAME = "Invalid filename or unavailable parent directory.";
constexpr std::string_view TOOLONG = "The complete pathname is too long.";
constexpr std::string_view CONFIRMREPLACE = "File exists. Click Replace to confirm, or edit the filename.";
constexpr std::string_view FILENOTFOUND = "File not found. Check the filename or refresh the list.";
constexpr std::string_view FILTERHINT =
    "Use up to 16 patterns separated by semicolons (for example *.txt;*.md).";
}  // namespace filedialogtext

void FILEDIALOG_DESTROY(WIDGET_STRUCT_* root);

inline FILEDIALOGDATA* fileDialogRecord(WIDGET_STRUCT_* root) {
  return root && root->DESTROY == FILEDIALOG_DESTROY ? static_cast<FILEDIALOGDATA*>(root->DATA) : nullptr;
}
