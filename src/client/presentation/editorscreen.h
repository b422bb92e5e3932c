// The editor screen's presentation: one set of 36 widgets that shows either
// the map editor (own content) or the compatibility editor (the earlier
// game's data). Here: showing and hiding the screen, the captions that differ
// between the two editors, map units to logical pixels and back, the rule for
// compatibility file names, the text fields filled from the map editor, the
// selected object's line and the buttons that depend on it, the two lists,
// and the three layouts (desktop, compact, phone) with the map rectangle they
// hand back.
//
// Every procedure looks its widgets up by id: an id without a widget is
// skipped, and the two list procedures return at once when their list is
// missing. The layout keeps one cache (the canvas and mode it last placed
// for); nothing else keeps state. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "maps/clonepalette.h"
#include "maps/clonescenario.h"
#include "maps/mapeditor.h"
#include "maps/mapinspection.h"

// Shows and enables, or hides and disables, the screen's widgets; the
// template, team, tags and scan buttons only with own content. Hiding also
// hides the two phone page buttons; showing leaves them to the layout.
void SETEDITORPRESENTATIONWIDGETSACTIVE(bool active);
// The captions that differ between the map editor and the compatibility one.
void CONFIGUREEDITORWIDGETCAPTIONS(bool own);

// Map units to logical pixels and back, rounded halves to even; the way back
// gives 0 while the scale is 0 or below.
int64_t OPENEDITORSCREENX(const EDITORMAPTRANSFORM& transform, int64_t x);
int64_t OPENEDITORSCREENY(const EDITORMAPTRANSFORM& transform, int64_t y);
int64_t OPENEDITORMAPX(const EDITORMAPTRANSFORM& transform, int64_t x);
int64_t OPENEDITORMAPY(const EDITORMAPTRANSFORM& transform, int64_t y);

// "Ship", "Debris", "World", "Station", "Stellar hazard", a static hazard's
// caption for 6..11, "Unknown" otherwise (WORLDKIND_PROJECTILE too).
std::string OPENEDITORKINDCAPTION(WORLDKIND kind);
// 1 "Human", 2 "CPU", anything else "Unowned".
std::string_view OPENEDITORCONTROLLERCAPTION(int64_t controller);

// A compatibility file name: trimmed and upper-cased into `nameOut` (also on
// refusal), `pathOut` emptied; true for 1 to 8 of A-Z, 0-9, "_" and "-",
// and then `pathOut` is "build/" + the name in lower case + ".mvc". The
// folder is joined with "/" like every other path of the program; a "\" is
// refused with every other character outside the set.
[[nodiscard]] bool EDITORCOMPATIBILITYRESOLVEFILEPATH(std::string_view name, std::string& nameOut,
                                                      std::string& pathOut);

// The map editor's name, description and selected object's name into the
// three text boxes (the object's empty without a valid selection).
void SYNCOPENEDITORTEXTFIELDS(const VARDANEMAPEDITORSTATE& editor);
// The selected object's line, the cycle buttons' captions and which of the
// selection's buttons are enabled.
void UPDATEOPENEDITORPROPERTYWIDGETS(const VARDANEMAPEDITORSTATE& editor);

// The compatibility scenario's file name, description and selected object's
// name into the three text boxes.
void SYNCCOMPATIBILITYEDITORTEXTFIELDS(const CLONESCENARIO& scenario, const std::string& fileName, int64_t selected);
// Applies the three text boxes to a copy of the scenario: the file name by
// the rule above, the description, and the selected object's name (ignored
// without a selection). Only when all three pass do the scenario, the file
// name and the path change.
[[nodiscard]] bool APPLYCOMPATIBILITYEDITORTEXTFIELDS(CLONESCENARIO& scenario, std::string& fileName,
                                                      std::string& path, int64_t selected);
// The compatibility editor's selected-object line, controller caption and
// the buttons that depend on the selection.
void UPDATECOMPATIBILITYEDITORPROPERTYWIDGETS(const CLONESCENARIO& scenario, int64_t selected);

// Refills the palette list: the map editor's 13 entries, or the
// compatibility palette's. The index is held within the rows, -1 without
// rows, and selected.
void REFRESHEDITORPALETTELIST(bool own, const CLONESCENARIOPALETTE& palette, int64_t& paletteIndex);
// Brings the object list up to date with the mode's model: changed rows
// rewritten, new ones appended, surplus ones removed, the selection set to
// `selected` when it differs. Rows are "n. name", with the template (or
// kind), team and controller (map editor) or the code and "Robot" or
// "Human" while the list is at least 480 wide. The map editor's selection
// ends as it began.
void REFRESHEDITORSCENARIOLIST(bool own, VARDANEMAPEDITORSTATE& editor, const CLONESCENARIO& scenario,
                               int64_t selected);

// ---- Layouts ------------------------------------------------------------------

// Places the widgets for the canvas (desktop at 1280 x 720 and up, compact
// below, the phone layout when `phone` is set) and fills the map rectangle on
// every call. The desktop and compact layouts place nothing when the canvas
// and the mode are those of their last placement.
void CLIENTLAYOUTMAPEDITOR(bool own, bool phone, bool propertiesPage, EDITORMAPRECT& rectangle);
void CLIENTPLACEEDITORFIELDS(int64_t x, int64_t y, int64_t width, int64_t labelWidth, int64_t rowStep,
                             int64_t fieldHeight, int64_t applyWidth);
void CLIENTPLACEEDITORBUTTONS(bool own, int64_t x, int64_t y, int64_t buttonWidth, int64_t gap, int64_t rowStep,
                              int64_t buttonHeight, int64_t footerY, int64_t footerWidth, int64_t footerGap);
void CLIENTPLACEPHONEMAPEDITOR(bool own, bool propertiesPage, int64_t width, int64_t height,
                               EDITORMAPRECT& rectangle);
// Forgets the last placement (the tests start from a fresh program).
void CLIENTLAYOUTMAPEDITORFORGET();
