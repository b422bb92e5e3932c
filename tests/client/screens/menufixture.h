// The main menu and options tests' fixture: the client started on the
// headless host with the menu's hooks, a fake campaign store of three
// factions and a fake checkpoint file behind the seam's names, whose answers
// on the start and resume steps a test sets, a recording of those calls, and
// a recording synthesizer that tells which cue was played. The first
// mission of a new campaign is prepared by the real campaign on whatever
// catalog the test installs.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/catalogrecords.h"
#include "client/clientseam.h"
#include "client/clientstate.h"
#include "client/presentation/cuerecorder.h"
#include "client/presentation/soundeffects.h"
#include "client/screens/mainmenu.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
// The record itself: the checks below compare the fields a screen set up.
#include "gui/textbox/textboxinternal.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/themeframe.h"
#include "platform/display.h"
#include "platform/synth.h"
#include "support/fakeinputhost.h"
#include "client/clientfixture.h"

struct MENUFAKES {
  static inline std::vector<std::string> CALLS;
  static inline int64_t FACTIONS = 3;
  static inline std::string BACKSTORY = "A short story.";
  static inline std::string SPECIALIZATION = "Rescue.";
  static inline int64_t PLAYEREDITION = 0;
  // The answers of the start and resume steps (true: success).
  static inline bool INITIALIZE = true, MISSION = true, SAVE = true, LOAD = true;
  // What the loaded checkpoint holds: a finished campaign, a mission whose
  // repair assignment cannot be prepared (repairs still owed on a match with
  // no ship to take them), a mission with every order done.
  static inline bool COMPLETE = false, REPAIRS = true, MISSIONCOMPLETE = false;
  static inline std::string SEENCALLSIGN;
  // The reason a refused save gives (empty: a refused state, no file reason).
  static inline std::string SAVEREASON;
  // What the last checkpoint save was handed: its mission and its ships.
  static inline int64_t SAVEDMISSION = -1, SAVEDSHIPS = -1;

  static void RESET() {
    CALLS.clear();
    FACTIONS = 3;
    BACKSTORY = "A short story.";
    SPECIALIZATION = "Rescue.";
    PLAYEREDITION = 0;
    INITIALIZE = MISSION = SAVE = LOAD = REPAIRS = true;
    COMPLETE = MISSIONCOMPLETE = false;
    SEENCALLSIGN.clear();
    SAVEREASON.clear();
    SAVEDMISSION = SAVEDSHIPS = -1;
  }
  static std::string NAME(int64_t faction) { return "Faction" + std::to_string(faction); }
  static void INSTALL() {
    CLIENTSEAMS& s = CLIENTSEAM;
    s.CAMPAIGNCATALOGINSTALLEDFACTIONCOUNT = [] { return FACTIONS; };
    s.CAMPAIGNGETFACTIONNAME = [](int64_t f) { return f >= 0 && f < FACTIONS ? NAME(f) : std::string("Unknown"); };
    s.CAMPAIGNGETFACTIONPROFILE = [](int64_t f, CAMPAIGNFACTIONPROFILE& p) -> int64_t {
      CALLS.push_back("profile " + std::to_string(f));
      if (f < 0 || f >= FACTIONS) return 0;
      p.KEY = "key" + std::to_string(f);
      p.CAMPAIGNNAME = NAME(f);
      p.PROTAGONIST = "Hero";
      p.ORGANIZATION = "Guild";
      p.STORYTITLE = "Tale";
      p.TIER = f + 1;
      p.COMPLEXITYLABEL = "Plain";
      p.SPECIALIZATION = SPECIALIZATION;
      p.BACKSTORY = BACKSTORY;
      return -1;
    };
    s.CAMPAIGNGETSAVEPATH = [](int64_t f) { return "save" + std::to_string(f) + ".vdc"; };
    s.CAMPAIGNCATALOGUSINGPLAYEREDITION = [] { return PLAYEREDITION; };
    s.CAMPAIGNCATALOGUSEPLAYEREDITION = [](int64_t on) { PLAYEREDITION = on ? -1 : 0; };
    s.CAMPAIGNCATALOGCLOSESTANDALONE = [] { CALLS.push_back("CAMPAIGNCATALOGCLOSESTANDALONE"); };
    s.CAMPAIGNINITIALIZE = [](CAMPAIGNSTATE& state, std::string_view callsign, int64_t faction) -> int64_t {
      CALLS.push_back("CAMPAIGNINITIALIZE");
      SEENCALLSIGN = std::string(callsign);
      state.FACTION = faction;
      state.CURRENTMISSION = 0;
      return INITIALIZE ? -1 : 0;
    };
    s.CAMPAIGNGETMISSIONFORFACTION = [](int64_t, int64_t, CAMPAIGNMISSIONDEFINITION& d) -> int64_t {
      d.TITLE = "First Light";
      return MISSION ? -1 : 0;
    };
    s.SEEDGAMERANDOMFROMHOSTCLOCK = [](GAMESTATE&) {
      CALLS.push_back("SEEDGAMERANDOMFROMHOSTCLOCK");
      return true;
    };
    s.CAMPAIGNSAVERUNTIME = [](const CAMPAIGNSTATE&, const GAMESTATE& game, const CAMPAIGNMISSIONRUNTIME& runtime,
                               std::string_view, std::string* message) -> int64_t {
      SAVEDMISSION = runtime.MISSION;
      SAVEDSHIPS = game.SHIPCOUNT;
      if (message != nullptr) *message = SAVE ? "" : SAVEREASON;
      return SAVE ? -1 : 0;
    };
    s.CAMPAIGNLOADRUNTIME = [](CAMPAIGNSTATE& campaign, GAMESTATE& game, CAMPAIGNMISSIONRUNTIME& runtime,
                               std::string_view) -> int64_t {
      if (!LOAD) return 0;
      if (COMPLETE) campaign.CURRENTMISSION = CAMPAIGNMISSIONCOUNT;
      if (!REPAIRS) {
        runtime.OBJECTIVECOUNT = 1;
        runtime.OBJECTIVES[0].EVENTKIND = GAMEEVENT_REPAIRED;
        runtime.OBJECTIVES[0].REQUIRED = 5;
        runtime.PROGRESS[0] = 0;
        campaign.OBJECTIVES[0] = CAMPAIGNOBJECTIVEOPEN;
        game.SHIPCOUNT = 0;
      }
      if (MISSIONCOMPLETE) {
        runtime.SUCCEEDED = -1;
        runtime.OBJECTIVECOUNT = 1;
        campaign.OBJECTIVES[0] = CAMPAIGNOBJECTIVEDONE;
      }
      return -1;
    };
  }
};

struct MENURECT {
  int64_t X, Y, WIDTH, HEIGHT;
  bool operator==(const MENURECT&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const MENURECT& r) {
  return os << "(" << r.X << ", " << r.Y << ", " << r.WIDTH << ", " << r.HEIGHT << ")";
}

// One row of a screen's golden widget table.
struct GOLDENWIDGET {
  std::string ID;
  char KIND;  // F frame, R rectangle, L label, B button, S list, T text box
  int64_t X, Y, WIDTH, HEIGHT;
  std::string CAPTION;
  uint32_t COLOUR;
  int64_t FILLED;
  std::optional<std::string> PLACEHOLDER = std::nullopt;  // a text box's, when given
  std::optional<int64_t> ROWHEIGHT = std::nullopt;         // a list's, when given
};

// What a golden check asks beyond the rows: a label whose colour is
// THEMECOLOUR follows the theme (when THEMED), labels keep their full
// rectangle and not only their position, and frames and lists are of their
// kind (their destroy procedure).
struct GOLDENCHECKS {
  bool THEMED = false;
  uint32_t THEMECOLOUR = 0;
  bool LABELBOUNDS = false;
  bool KINDS = false;
};

class MenuTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    MAINMENUINSTALL();
    MENUFAKES::RESET();
    MENUFAKES::INSTALL();
    CUERECORDER::PLAYED.clear();
    SOUNDEFFECTSSELECTSYNTHESIZER(&CUERECORDER::DRIVER);
  }
  void TearDown() override {
    ClientTest::TearDown();
    SOUNDEFFECTSSELECTSYNTHESIZER(nullptr);
    MAINMENURESET();
    CLIENTSEAMRESET();
  }
  static WIDGET_STRUCT_* W(std::string_view id) { return GUI_FINDWIDGET(id); }
  static bool visible(std::string_view id) {
    const WIDGET_STRUCT_* w = W(id);
    return w && w->VISIBLE && w->ENABLED;
  }
  static bool shown(std::string_view id) {
    const WIDGET_STRUCT_* w = W(id);
    return w && w->VISIBLE;
  }
  static bool enabled(std::string_view id) {
    const WIDGET_STRUCT_* w = W(id);
    return w && w->ENABLED;
  }
  static std::string caption(std::string_view id) {
    const WIDGET_STRUCT_* w = W(id);
    if (!w) return "<none>";
    if (BUTTON_ISBUTTON(w)) return std::string(BUTTON_GETTEXT(w));
    if (LABEL_ISLABEL(w)) return LABEL_GETTEXT(w);
    return "<kind>";
  }
  // The button reports one press to the next poll.
  static void press(std::string_view id) {
    WIDGET_STRUCT_* w = W(id);
    ASSERT_NE(w, nullptr) << id;
    ASSERT_TRUE(BUTTON_ISBUTTON(w)) << id;
    static_cast<BUTTONDATA*>(w->DATA)->CLICKED = -1;
  }
  static void selectFaction(int64_t row) { EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(W("campaign_faction_list"), row)); }
  // A logical canvas of W x H for the layouts.
  static void canvas(int64_t width, int64_t height) {
    ZIBGUI_NAV_LOGICAL_W = width;
    ZIBGUI_NAV_LOGICAL_H = height;
  }
  using RECT = MENURECT;
  static RECT bounds(std::string_view id) {
    const WIDGET_STRUCT_* w = W(id);
    if (!w) return {-1, -1, -1, -1};
    return {w->X, w->Y, w->WIDTH, w->HEIGHT};
  }
  // Every row exists, in the table's order, at the top level, with its kind's
  // rectangle (a label's position only, unless asked), caption and colours,
  // and what `checks` asks beyond that.
  static void checkGoldenWidgets(const std::vector<GOLDENWIDGET>& rows, const GOLDENCHECKS& checks = {}) {
    int64_t previous = -1;
    for (const GOLDENWIDGET& g : rows) {
      SCOPED_TRACE(g.ID);
      WIDGET_STRUCT_* w = W(g.ID);
      ASSERT_NE(w, nullptr);
      EXPECT_GT(w->REGISTRYID, previous) << "created in the table's order";
      previous = w->REGISTRYID;
      EXPECT_EQ(w->PARENT, nullptr);
      if (g.KIND == 'L' && !checks.LABELBOUNDS) {
        EXPECT_EQ((MENURECT{w->X, w->Y, 0, 0}), (MENURECT{g.X, g.Y, 0, 0}));
      } else {
        EXPECT_EQ(bounds(g.ID), (MENURECT{g.X, g.Y, g.WIDTH, g.HEIGHT}));
      }
      switch (g.KIND) {
        case 'F':
        case 'R': {
          if (checks.KINDS && g.KIND == 'F') {
            ASSERT_EQ(w->DESTROY, THEMEFRAME_DESTROY);
          }
          const auto* d = static_cast<const THEMEFRAMEDATA*>(w->DATA);
          ASSERT_NE(d, nullptr);
          EXPECT_EQ(d->COLOR, g.COLOUR);
          EXPECT_EQ(d->FILLED, g.FILLED);
          break;
        }
        case 'L': {
          ASSERT_TRUE(LABEL_ISLABEL(w));
          const auto* d = static_cast<const LABELDATA*>(w->DATA);
          EXPECT_EQ(LABEL_GETTEXT(w), g.CAPTION);
          EXPECT_EQ(d->TEXTCOLOR, g.COLOUR);
          EXPECT_EQ(d->USETHEMECOLOR, checks.THEMED && g.COLOUR == checks.THEMECOLOUR ? -1 : 0);
          EXPECT_EQ(d->FONT, 0);
          break;
        }
        case 'B':
          ASSERT_TRUE(BUTTON_ISBUTTON(w));
          EXPECT_EQ(caption(g.ID), g.CAPTION);
          EXPECT_EQ(static_cast<const BUTTONDATA*>(w->DATA)->ONCLICK, nullptr);
          break;
        case 'S':
          if (checks.KINDS) {
            ASSERT_EQ(w->DESTROY, LISTBOX_DESTROY);
          }
          ASSERT_NE(LISTBOX_DATA(w), nullptr);
          if (g.ROWHEIGHT) {
            EXPECT_EQ(LISTBOX_DATA(w)->ROWHEIGHT, *g.ROWHEIGHT);
          }
          break;
        case 'T': {
          const TEXTBOXDATA* d = TEXTBOX_DATA(w);
          ASSERT_NE(d, nullptr);
          EXPECT_EQ(TEXTBOX_TEXT(d), g.CAPTION);
          EXPECT_EQ(d->MULTILINE, 0);
          EXPECT_EQ(d->WORDWRAP, 0);
          EXPECT_EQ(d->VSCROLLBARMODE, 1);
          if (g.PLACEHOLDER) {
            EXPECT_EQ(std::string_view(d->PLACEHOLDER.BYTES, d->PLACEHOLDER.LENGTH), *g.PLACEHOLDER);
          }
          break;
        }
      }
    }
  }
};

