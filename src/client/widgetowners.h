// Which screen a widget belongs to, and the frame's rule that a widget shows
// only while a screen that owns it is current.
//
// Every widget is marked, once, with its maker: the creation group that made
// it at start-up, the tactical prompts, the frame loop's own question (which
// stands over every screen), or the screen whose hooks made it. A screen owns
// the widgets of its own making and those of the creation groups it is built
// from (the table in widgetowners.cpp). Each frame CLIENTSHOWONLYSCREENWIDGETS
// hides every widget that would show and that the current screen does not
// own, so that no change of screen can leave another screen's widget behind,
// whatever that screen's own hiding forgot.
//
// Marks are kept as runs of registry ids, since a maker's widgets are made
// one after another: at most CLIENTOWNERRUNCAPACITY runs; when they are full
// the runs of widgets that are gone make room, and a widget that finds no
// room stays unmarked (no screen's rule hides it). Main thread only.
#pragma once
#include <cstdint>

#include "client/clienthooks.h"

struct WIDGET_STRUCT_;

constexpr int64_t CLIENTOWNERRUNCAPACITY = 256;

// The makers: the creation groups (CLIENTCREATE*), then these.
constexpr int64_t CLIENTMAKERNONE = -1;
constexpr int64_t CLIENTMAKERPROMPTS = CLIENTCREATEGROUPS;          // the halt and critical notice dialogs
constexpr int64_t CLIENTMAKERFRAMELOOP = CLIENTCREATEGROUPS + 1;    // the quit question, over any screen
constexpr int64_t CLIENTMAKERSCREEN = CLIENTCREATEGROUPS + 2;       // + the screen's row: made by its hooks
// The maker that stands for the screen's hooks.
constexpr int64_t CLIENTMAKEROFSCREEN(CLIENTSCREEN screen) { return CLIENTMAKERSCREEN + CLIENTSCREENINDEX(screen); }

// Forgets every mark (start-up, before the first widget is made).
void CLIENTRESETWIDGETOWNERS();

// Marks every widget registered since the last mark with the maker.
void CLIENTMARKNEWWIDGETS(int64_t maker);

// The widget's maker; CLIENTMAKERNONE for a widget never marked.
int64_t CLIENTWIDGETMAKER(const WIDGET_STRUCT_* w);

// True when widgets of the maker may show on the screen.
bool CLIENTSCREENOWNS(CLIENTSCREEN screen, int64_t maker);

// Hides (GUI_SETVISIBLE, which also lets go of a modal root, the focus and
// the pointer inside) every widget that would show on the screen and that
// the screen does not own, outermost first: a dialog goes with its backdrop,
// and the widgets inside it keep their own flags for when their screen shows
// it again. Unmarked widgets are left as they are.
void CLIENTSHOWONLYSCREENWIDGETS(CLIENTSCREEN screen);
