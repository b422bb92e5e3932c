// The briefing (SCREENCAMPAIGNBRIEFING) and the debrief
// (SCREENCAMPAIGNDEBRIEF) share one set of report widgets and one set of
// geometry rules. Every frame in which one of them is current,
// CLIENTLAYOUTCAMPAIGNREPORT places the widgets in one of three layouts chosen
// from the logical drawing area:
//   desktop  (at least 1280 x 720): two label columns in a 1112-pixel panel,
//            centred horizontally;
//   compact  (smaller): the same labels from the top-left corner, the detail
//            column beside the main one in landscape and below it in portrait;
//   reading  (narrow or short): one column, the long contents shown whole in
//            the scrolling read-only text box "campaign_report_text".
// The pass is skipped while the size, the screen and the standalone state
// stay what they were at the last pass, so a widget moved by anything else
// keeps its place until one of them changes.
//
// Widget ids: the frames "campaign_report_panel" and "campaign_report_detail"
// (each a "_fill" and a "_border" widget), the text box, and P + suffix with P
// "campaign_briefing_" or "campaign_debrief_". Every operation on an id that
// names no widget does nothing. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "client/clientshared.h"

// Creates the report frames, the text box, then the briefing's and the
// debrief's labels and buttons, in that order (so the text box paints above
// the frames and below the labels), at their desktop places for 1280 x 720.
void CLIENTCREATECAMPAIGNREPORTWIDGETS();

// Places the report widgets of the briefing or the debrief for the current
// logical area.
void CLIENTLAYOUTCAMPAIGNREPORT(CLIENTSCREEN screen);

// Creates and registers the read-only report text box, empty, at (0, 0) with
// size 0 x 0; nothing is registered when it cannot be created.
void CLIENTCREATECAMPAIGNREPORTTEXT();

// Replaces the text box's text only when it differs, taking the caret and
// the view back to the top; an equal text changes nothing, so the reader's
// scroll position survives a refill with the same text.
void CLIENTSETCAMPAIGNREPORTTEXT(std::string_view text);

// The text box exists and its own visible flag is set.
[[nodiscard]] bool CLIENTCAMPAIGNREPORTTEXTVISIBLE();

// The text of the label with that id, "" when the id names no label.
std::string CLIENTCAMPAIGNREPORTCAPTION(std::string_view id);

// The briefing's room in the compact portrait layout, where its main column
// may grow down into the detail panel's place for a long SITUATION or
// MISSION ORDERS (client/campaign/briefing.cpp).
namespace campaignreport {
// The lowest the main column may end in a window H high: the detail panel
// below it keeps the room its rows need above the status line.
[[nodiscard]] int64_t briefingColumnFloor(int64_t H);
// The detail panel and its rows placed just below a main column that ends at
// `bottom`, no higher than their place for short texts.
void placeBriefingDetailBelow(int64_t bottom, int64_t W, int64_t H);
}  // namespace campaignreport
