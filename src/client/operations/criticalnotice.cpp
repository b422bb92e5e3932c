// The critical notice dialog (see criticalnotice.h).
#include "client/operations/criticalnotice.h"

#include <cctype>
#include <string>
#include <string_view>

#include "client/operations/dialogselect.h"
#include "client/operations/labelwrap.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/shiplook.h"
#include "client/presentation/shiptheme.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "platform/display.h"
#include "rules/rules.h"
#include "ships/interfacetheme.h"
#include "ships/shipvisual.h"

namespace {

// Turns the front entry of the shared notice queue into label texts, colours and positions. The
// update resolves the notice's world object to a ship, lets that ship's faction choose the theme,
// then writes the labels and leaves the queue itself untouched. The layout does not depend on the
// match: it reads the canvas size and picks one of three arrangements. Both find the widgets by
// names that share one prefix.
constexpr int64_t MESSAGEWIDTH = 48;
const char* const SUFFIXES[] = {"title", "ship", "message_1", "message_2", "footer"};
// Entry i is the y of SUFFIXES[i], so both lists must keep the same order and length.
constexpr int64_t DESIGNY[] = {260, 284, 312, 332, 358};

std::string id(std::string_view suffix) { return "ops_critical_" + std::string(suffix); }

void wrapOff(std::string_view label) {
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(label)) LABEL_SETWORDWRAP(w, 0, 1);
}

std::string capitals(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF, which a signed char can hold.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

int64_t CLIENTCRITICALNOTICESHIPINDEX(const GAMESTATE& match, int64_t object) {
  // Rejecting a negative object first also keeps it from matching a ship whose WORLDOBJECT holds
  // the same negative value.
  if (object < 0 || object >= match.WORLD.COUNT) return -1;
  for (int64_t s = 0; s < match.SHIPCOUNT; ++s)
    if (match.SHIPS[s].WORLDOBJECT == object) return s;
  return -1;
}

void UPDATECRITICALNOTICEWIDGETS(const GAMESTATE& match, bool earlier, const INTERFACETHEMEPROFILE& profile) {
  std::string contact = "Unknown contact";
  if (OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT <= 0) return;
  const OPERATIONSCRITICALNOTICE& cue = OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.CUES[0];
  const int64_t s = CLIENTCRITICALNOTICESHIPINDEX(match, cue.OBJECT);
  if (s >= 0) contact = match.SHIPS[s].NAME.STR();
  INTERFACETHEMEPROFILE look = profile;
  if (earlier) {
    INTERFACETHEMEBUILDCOMPATIBILITYPROFILE(look);
  } else if (s >= 0) {
    // Built in a separate copy, so that a failed build leaves the caller's profile in use. A
    // contact without a ship keeps that profile too.
    INTERFACETHEMEPROFILE faction = profile;
    if (INTERFACETHEMEBUILDPROFILE(CLIENTSHIPLOOKFACTION(match, s), faction)) look = faction;
  }
  for (const char* suffix : {"panel_fill", "panel_border", "title", "ship", "message_1", "message_2", "footer"})
    CLIENTSETWIDGETTHEME(id(suffix), look);
  SETLABELCOLOR("ops_critical_title", CLIENTTHEMEACCENT(look));
  SETLABELCOLOR("ops_critical_ship", look.HEADINGTEXT);
  SETLABELCOLOR("ops_critical_message_1", look.BODYTEXT);
  SETLABELCOLOR("ops_critical_message_2", look.BODYTEXT);
  SETLABELCOLOR("ops_critical_footer", look.SECONDARYTEXT);
  SETLABELCAPTION("ops_critical_title", earlier ? std::string("CRITICAL DAMAGE")
                                                : "CRITICAL DAMAGE // " + capitals(SHIPVISUALFACTIONNAME(look.FACTION)));
  SETLABELCAPTION("ops_critical_ship", "CONTACT: " + contact);
  std::string first, second;
  CLIENTWRAPLABELTEXT(OPERATIONSCRITICALNOTICEMESSAGE(cue, earlier), MESSAGEWIDTH, first, second);
  SETLABELCAPTION("ops_critical_message_1", first);
  SETLABELCAPTION("ops_critical_message_2", second);
  SETLABELCAPTION("ops_critical_footer", earlier ? "COMMAND INPUT HELD FOR ORIGINAL ALERT TIMING"
                                                 : "COMMAND INPUT PAUSED WHILE ALERT IS DISPLAYED");
}

void CLIENTLAYOUTCRITICALNOTICE(int64_t mapwidth, int64_t maptop, int64_t mapheight) {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  // At 1280 by 720 or more the labels stay where they are. Only wrapping is turned off, since the
  // compact layout may have left it on; the title is never placed as a wrapped label.
  if (W >= 1280 && H >= 720) {
    for (const char* suffix : {"ship", "message_1", "message_2", "footer"}) wrapOff(id(suffix));
    return;
  }
  // Only the width decides this: a canvas 1280 wide but 600 high takes the one-line arrangement at
  // the end, in a panel 138 high instead of 184.
  const bool compact = W < 460;
  int64_t x = 0, y = 0, w = 0;
  CLIENTPLACETACTICALPROMPT("ops_critical_panel", W, H, mapwidth, maptop, mapheight, compact ? 184 : 138, x, y, w);
  const int64_t L = x + 18;
  if (compact) {
    SETWIDGETBOUNDS("ops_critical_title", L, y + 14, 0, 0);
    const struct {
      const char* SUFFIX;
      int64_t DY;
    } lower[] = {{"ship", 36}, {"message_1", 72}, {"message_2", 101}, {"footer", 140}};
    // The label starts 18 pixels inside the panel, so a width of w - 36 leaves the same margin on
    // the right.
    for (const auto& l : lower) CLIENTPLACEWRAPPEDLABEL(id(l.SUFFIX), L, y + l.DY, w - 36, 2);
    return;
  }
  for (int64_t i = 0; i < 5; ++i) {
    wrapOff(id(SUFFIXES[i]));
    // Subtracting 246 turns a design y into an offset from the panel top: the title lands at 260 -
    // 246 = 14, as in the compact layout, and the footer at 112 of the 138 pixels.
    SETWIDGETBOUNDS(id(SUFFIXES[i]), L, y + DESIGNY[i] - 246, 0, 0);
  }
}
