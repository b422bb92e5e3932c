// The HTML engine's parse driver: one resumable, time-limited pass over the
// document's source that finds text runs, comments and tags, keeps the
// document state the layout does not (head, title, skipped elements, table
// routing), and hands text to the flow layout, table tags to the tables and
// every other tag to the tag vocabulary. No document tree is built: the
// source position and the layout state are the whole parse state.
//
// A step runs until its budget (1..100 ms) is spent, reading the clock every
// pass and beginning another pass only while one as long as its longest so
// far still fits; a long text run is laid out in pieces of about 2 KiB, a
// pass each, so that no run holds a step (the text after an unterminated tag
// too), and a data table's measurement ahead is read a tag a pass, over as
// many steps as it takes, before anything after its start tag. An image's file is decoded before its tag is dispatched, a few
// rows until the step's budget is spent, the step ending at the tag until
// the picture is in; a picture finished in the second half of a step is
// placed (scaled) by the next one. A parse stops after 3 seconds in all with "HTML layout exceeded the 3-second
// safety budget" (LAYOUTFAILED set); the finishing steps still run. The
// limits of the layout are reported by the layout and never stop the parse.
#pragma once
#include <cstdint>

#include "gui/viewers/htmllayout.h"

constexpr double HTMLVIEW_PARSEBUDGETSECONDS = 3.0;

struct HTMLVIEWPARSECONTEXT {
  HTMLVIEWLAYOUTSTATE LAYOUT;
  int32_t POSITION;   // 1-based byte of the source where the next step resumes
  int32_t STEPCOUNT;  // loop passes so far
  double ELAPSEDSECONDS;
  int64_t DONE;
  // A run of text longer than this is laid out in pieces cut after white
  // space (after a line feed in preformatted text), a piece a pass, so that
  // a step can stop inside it; 0 lays every run out whole. The output is
  // the same either way.
  int64_t PIECEBYTES;
  // Set by an unterminated tag: the rest of the source, from its "<" on, is
  // flow text.
  int64_t RESTISTEXT;
  // The image file of the tag the step stopped at, decoded a piece a step
  // before the tag is dispatched, so that a large picture does not hold a
  // step; the same tag is read again when the next step begins.
  HTMLVIEWIMAGEDECODE IMAGEDECODE;
};

constexpr int64_t HTMLVIEW_TEXTPIECEBYTES = 2048;

// The whole document in 100 ms steps.
void HTMLVIEW_PARSEANDLAYOUT(HTMLVIEWDATA* d, int64_t width);
void HTMLVIEW_INITIALIZEPARSECONTEXT(HTMLVIEWPARSECONTEXT& c, HTMLVIEWDATA* d, int64_t width);
// One step; true once the parse has finished.
[[nodiscard]] bool HTMLVIEW_PARSECONTEXTSTEP(HTMLVIEWPARSECONTEXT& c, int64_t budgetms);
// Seconds since a reading of the clock, across midnight.
double HTMLVIEW_PARSEELAPSEDSECONDS(double start);
// Whether a piece of work of a step (a pass, a tag of a table's look-ahead,
// a batch of items freed) may begin `elapsed` seconds in: one as long as the
// longest so far, and a quarter more (pieces of one kind vary by about
// that), still ends within `budget`.
inline bool HTMLVIEW_ANOTHERPIECEFITS(double elapsed, double longest, double budget) {
  return elapsed + longest * 1.25 < budget;
}
