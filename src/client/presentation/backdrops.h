// Backdrop dialogs: a backdrop widget that adopts every widget whose id
// begins with the dialog's prefix, so that showing, hiding, raising and making
// modal the backdrop does it for the whole dialog; and the one-time anchoring
// that keeps each backdrop over the whole canvas with its contents centred,
// and the bands around the canvas under a backdrop.
// Main thread only.
#pragma once
#include <cstdint>
#include <string_view>

// Gives every registered widget other than the backdrop whose name begins
// with prefix (or, when secondprefix is not empty, with secondprefix) the
// backdrop as its parent, then hides the backdrop. An id without a widget
// does nothing.
void CLIENTATTACHBACKDROPDIALOG(std::string_view backdropid, std::string_view prefix, std::string_view secondprefix);

// Creates a transparent dialog of the size (a bare widget that paints nothing
// and takes no pointer), attaches the prefix's widgets to it (hidden) and
// anchors it to all four edges. False, and nothing registered, when the
// widget record cannot be allocated.
[[nodiscard]] bool CLIENTADDTRANSPARENTDIALOG(std::string_view dialogid, std::string_view prefix, int64_t width, int64_t height);

// Shows (in front, and as the modal root when modal) or hides the backdrop;
// nothing when the id names no widget or the backdrop is already in the asked
// state. Hiding goes through GUI_SETVISIBLE, which drops the modal root.
void CLIENTSETBACKDROPDIALOGACTIVE(std::string_view backdropid, bool show, bool modal);

// While a shown backdrop covers the whole canvas, the bands a larger window
// shows around the canvas take its colour too, so that the dialog dims the
// whole window (the frame calls it after painting the widgets); else the
// bands keep the screen's background.
void CLIENTFILLBANDSUNDERBACKDROP();

// The backdrops anchored to all four edges, then the dialog contents.
void CLIENTCONFIGURERESPONSIVELAYOUT();
// Every dialog content widget (not the backdrops) gets anchors 0.
void CLIENTANCHORTACTICALDIALOGS();
