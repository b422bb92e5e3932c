// Test-only: what a match of each kind leaves behind when it is left, and
// the check that a match started afterwards reads none of it. LEAVEBEHIND
// puts the client in the state a match of that kind stands in while it is
// played (its flags, its lines and notices, a halt, a weapon order, a
// campaign action, a zoomed map, a map-only view, a departure waiting or a
// departure notice); the way out is then taken by the caller. NONEOF holds
// every field a later match reads against what a fresh match of the new
// kind starts with.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/clientstate.h"
#include "client/operations/departures.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/screens/leavematch.h"
#include "client/screens/operations.h"
#include "client/screens/screenstate.h"
#include "gui/core/widget.h"

struct LASTMATCH {
  // The kinds of match, first and next.
  enum : int64_t { SOLO, HOTSEAT, EARLIER, CAMPAIGN, STANDALONE, HOSTED, JOINED, KINDS };
  static const char* NAME(int64_t kind) {
    static const char* const names[KINDS] = {"solo",     "hot-seat",           "earlier content", "campaign mission",
                                             "standalone mission", "hosted", "joined"};
    return kind >= 0 && kind < KINDS ? names[kind] : "?";
  }

  // The client as a match of `kind` leaves it while it is played; the
  // departures of a hosted match and the notice of a joined one are real
  // entries of their records.
  static void LEAVEBEHIND(int64_t kind) {
    PRESENTATION.CONTENTSELECTION = kind == EARLIER ? 0 : 1;
    PRESENTATION.CAMPAIGNACTIVE = kind == CAMPAIGN || kind == STANDALONE ? -1 : 0;
    PRESENTATION.STANDALONEACTIVE = kind == STANDALONE ? -1 : 0;
    PRESENTATION.MULTIPLAYERMATCHACTIVE = kind == HOSTED || kind == JOINED ? -1 : 0;
    PRESENTATION.MULTIPLAYERHOSTROLE = kind == HOSTED ? -1 : 0;
    CLIENT.MATCHFROMLOBBY = kind == HOSTED || kind == JOINED ? -1 : 0;
    OPERATIONSSTATE.MATCHTITLE = std::string("The last match: ") + NAME(kind);
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "The last match's status line.";
    SCREENSTATE.OPERATIONSSAVENOTICE = "Saved campaign checkpoint: build/last.vdc";
    SCREENSTATE.OPERATIONSSAVEFAILED = true;
    OPERATIONSSTATE.MATCHRESULTSHOWN = MATCHOUTCOME_DRAW;
    OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT = 1;
    OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT = 1;
    OPERATIONSSTATE.OPERATIONSHALTED = -1;
    OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_PULSER;
    OPERATIONSSTATE.SCANTARGETING = -1;
    OPERATIONSSTATE.CAMPAIGNACTIONMODE = kind == CAMPAIGN || kind == STANDALONE ? CAMPAIGNACTIONSCAN : CAMPAIGNACTIONNONE;
    CLIENT.CAMPAIGNACTIONSOPEN = kind == CAMPAIGN || kind == STANDALONE ? -1 : 0;
    CLIENT.SELFDESTRUCTPROMPTSHIP = 1;
    CLIENT.ENERGYSHIPINDEX = 1;
    PRESENTATION.BRIDGEMAPONLY = -1;
    // The map zoomed to the last match's contacts, and fitted already.
    OPERATIONSSTATE.BRIDGECAMERA.ZOOM = 3.0;
    OPERATIONSSTATE.BRIDGECAMERA.CENTERX = 0.9;
    OPERATIONSSTATE.BRIDGECAMERA.CENTERY = 0.1;
    OPERATIONSSTATE.BRIDGECAMERA.FITPENDING = 0;
    CLIENTDEPARTURESCLEAR();
    if (kind == HOSTED) {
      // Player 2 left and waits for the host's decision.
      PRESENTATION.MULTIPLAYERLOBBY.SLOTCOUNT = 3;
      (void)CLIENTNOTEDEPARTURE(1);
    }
    if (kind == JOINED) {
      MULTIPLAYERLOBBYSTATE start, left;
      MULTIPLAYERLOBBYINITIALIZE(start);
      ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(start, 2, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0));
      left = start;
      ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(left, 2, MULTIPLAYERLOBBYHUMAN, 1, 0, 0, 0));
      CLIENTDEPARTURENOTICEHEARD(start, left);
      ASSERT_FALSE(CLIENTDEPARTURENOTICE().empty());
    }
  }

  // Nothing the last match left is read by the match of `kind` now
  // started under `title`, whose own status line is `status`.
  static void NONEOF(int64_t kind, const std::string& title, const std::string& status) {
    const bool mission = kind == CAMPAIGN || kind == STANDALONE;
    const bool network = kind == HOSTED || kind == JOINED;
    EXPECT_EQ(PRESENTATION.CAMPAIGNACTIVE, mission ? -1 : 0) << "the campaign";
    EXPECT_EQ(PRESENTATION.STANDALONEACTIVE, kind == STANDALONE ? -1 : 0) << "the standalone mission";
    EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, network ? -1 : 0) << "the network match";
    EXPECT_EQ(PRESENTATION.MULTIPLAYERHOSTROLE, kind == HOSTED ? -1 : 0) << "the host's role";
    EXPECT_EQ(CLIENT.MATCHFROMLOBBY, network ? -1 : 0) << "where leaving leads";
    EXPECT_EQ(CLIENTLEAVEMATCHKIND(), kind == HOSTED       ? LEAVEMATCHHOST
                                      : kind == JOINED     ? LEAVEMATCHJOINED
                                      : kind == STANDALONE ? LEAVEMATCHMISSION
                                      : kind == CAMPAIGN   ? LEAVEMATCHCAMPAIGN
                                      : kind == EARLIER    ? LEAVEMATCHEARLIER
                                                           : LEAVEMATCHLOCAL)
        << "what the leave and the save take the match for";
    EXPECT_EQ(OPERATIONSSTATE.MATCHTITLE, title);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, status);
    EXPECT_EQ(SCREENSTATE.OPERATIONSSAVENOTICE, "");
    EXPECT_FALSE(SCREENSTATE.OPERATIONSSAVEFAILED);
    EXPECT_EQ(OPERATIONSSTATE.MATCHRESULTSHOWN, MATCHOUTCOME_UNDECIDED);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT, 0);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT, 0);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSHALTED, 0);
    EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_NONE);
    EXPECT_EQ(OPERATIONSSTATE.SCANTARGETING, 0);
    EXPECT_EQ(OPERATIONSSTATE.CAMPAIGNACTIONMODE, CAMPAIGNACTIONNONE);
    EXPECT_EQ(CLIENT.CAMPAIGNACTIONSOPEN, 0);
    EXPECT_EQ(CLIENT.SCENARIOEXITSTEP, OPERATIONSEXITCLOSED);
    EXPECT_EQ(GUI_FINDWIDGET("ops_leave_question"), nullptr);
    EXPECT_EQ(CLIENT.SELFDESTRUCTPROMPTSHIP, -1);
    EXPECT_EQ(PRESENTATION.BRIDGEMAPONLY, 0) << "the controls are shown";
    // The map is shown whole and fitted to this match's contacts.
    const CLIENTMAPCAMERA& camera = OPERATIONSSTATE.BRIDGECAMERA;
    EXPECT_TRUE(camera.FITPENDING != 0 || camera.ZOOM != 3.0) << "the last match's zoom";
    EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT, 0) << "a departure of the last match";
    EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1) << "a departure of the last match";
    EXPECT_EQ(CLIENTDEPARTURENOTICE(), "") << "the last match's players";
    const WIDGET_STRUCT_* panel = GUI_FINDWIDGET("campaign_panel_fill");
    if (panel && !mission) {
      EXPECT_FALSE(panel->VISIBLE) << "the mission's side panel";
    }
  }
};
