// Test-only: recording fakes for what the order path reaches through the
// client's seam (the network routes, the checkpoint saver) and a fixture
// that installs them, hears the sound layer's cues through a recording
// synthesizer, resets the program-wide flags and the queues, and sends
// orders with the client's own status line and counter. A running mission
// takes the orders' events through the real campaign.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/clientseam.h"
#include "client/clientstate.h"
#include "client/operations/capture.h"
#include "client/operations/orderpath.h"
#include "client/presentation/cuerecorder.h"
#include "client/presentation/soundeffects.h"
#include "platform/clock.h"

struct ORDERPATHFAKES {
  // The host route.
  static inline bool HOSTACCEPTS = true;
  static inline int64_t HOSTCALLS = 0;
  static inline GAMECOMMAND HOSTCOMMAND;
  static inline int64_t HOSTNEXTSEQUENCE = 41;
  static inline GAMEEVENTBATCH HOSTEVENTS;
  static inline int64_t HOSTROUNDS = 3;  // what an accepted weapon commit fired
  // The client route.
  static inline bool CLIENTQUEUES = true;
  static inline int64_t CLIENTCALLS = 0;
  static inline GAMECOMMANDKIND CLIENTKIND = COMMAND_NONE;
  static inline int64_t CLIENTSHIP = 0;
  static inline bool CLIENTHADWORDS = false;
  static inline RANDOMWORDS CLIENTWORDS;
  // The campaign's checkpoint saver.
  static inline int64_t SAVES = 0;
  static inline int64_t SAVEWORKS = -1;
  static inline std::string SAVEREASON;  // what a failing save says
  // The clock's reading.
  static inline double NOW = 3600.5;
  static inline int64_t CLOCKREADS = 0;

  static void RESET() {
    CUERECORDER::PLAYED.clear();
    HOSTACCEPTS = true;
    HOSTCALLS = 0;
    HOSTCOMMAND = GAMECOMMAND{};
    HOSTNEXTSEQUENCE = 41;
    GAMEEVENTBATCHINITIALIZE(HOSTEVENTS);
    HOSTROUNDS = 3;
    CLIENTQUEUES = true;
    CLIENTCALLS = 0;
    CLIENTKIND = COMMAND_NONE;
    CLIENTSHIP = 0;
    CLIENTHADWORDS = false;
    CLIENTWORDS = RANDOMWORDS{};
    SAVES = 0;
    SAVEWORKS = -1;
    SAVEREASON.clear();
    NOW = 3600.5;
    CLOCKREADS = 0;
  }

  static bool HOST(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER&, GAMECOMMAND command) {
    ++HOSTCALLS;
    HOSTCOMMAND = command;
    if (!HOSTACCEPTS) {
      EXPECT_TRUE(match.RESULT.MESSAGE.SET("The ship does not belong to this player."));
      match.STATE.INTERACTIONBYTE = 99;  // the host's copy may change; the local match must not
      return false;
    }
    match.STATE.INTERACTIONBYTE = 42;
    match.EVENTS = HOSTEVENTS;
    match.AUTHORITY.NEXTSEQUENCE = HOSTNEXTSEQUENCE;
    // The authority's result counts a commit's rounds, as the executor's does.
    GAMECOMMANDRESULTINITIALIZE(match.RESULT);
    match.RESULT.ACCEPTED = 1;
    if (command.KIND == COMMAND_WEAPON && command.VALUE2 == WEAPONACTION_COMMIT) match.RESULT.ROUNDS = HOSTROUNDS;
    return true;
  }
  static bool CLIENT(MULTIPLAYERCLIENTMATCH&, MULTIPLAYERNETWORKWORKER&, GAMECOMMANDKIND kind, int64_t ship, double, double,
                     int64_t, int64_t, int64_t, const GAMEREPAIRPLAN*, const RANDOMWORDS* words) {
    ++CLIENTCALLS;
    CLIENTKIND = kind;
    CLIENTSHIP = ship;
    CLIENTHADWORDS = words != nullptr;
    if (words != nullptr) CLIENTWORDS = *words;
    return CLIENTQUEUES;
  }
  static int64_t SAVE(const CAMPAIGNSTATE&, const GAMESTATE&, const CAMPAIGNMISSIONRUNTIME&, std::string_view,
                      std::string* message) {
    ++SAVES;
    if (message != nullptr) *message = SAVEWORKS ? "" : SAVEREASON;
    return SAVEWORKS;
  }
  static double CLOCK() {
    ++CLOCKREADS;
    return NOW;
  }
  static void SLEEP(int64_t) {}

  // The network routes and the saver in the seam (CLIENTSEAMRESET puts the
  // real ones back).
  static void INSTALL() {
    CLIENTSEAM.MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND = HOST;
    CLIENTSEAM.MULTIPLAYERCLIENTMATCHSUBMITCOMMAND = CLIENT;
    CLIENTSEAM.CAMPAIGNSAVERUNTIME = SAVE;
  }
};

class OrderPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CLIENTSTATESETSTARTVALUES();
    ORDERPATHFAKES::RESET();
    ORDERPATHFAKES::INSTALL();
    SOUNDEFFECTSRESET();
    SOUNDEFFECTSSELECTSYNTHESIZER(&CUERECORDER::DRIVER);
    SOUNDEFFECTSINITIALIZE(true);
    CUERECORDER::PLAYED.clear();
    BACKEND_SETCLOCKSOURCE(ORDERPATHFAKES::CLOCK, ORDERPATHFAKES::SLEEP);
    OPERATIONSPRESENTATIONQUEUESCLEAR();
    savepath = "unused.sav";
  }
  void TearDown() override {
    CLIENTSEAMRESET();
    SOUNDEFFECTSSELECTSYNTHESIZER(nullptr);
    SOUNDEFFECTSRESET();
    BACKEND_SETCLOCKSOURCE(nullptr, nullptr);
    OPERATIONSPRESENTATIONQUEUESCLEAR();
    CLIENTSTATESETSTARTVALUES();
  }

  // One order from the test's match; the campaign flag is the record's, so
  // the one given here is written into it first.
  bool send(GAMESTATE& match, GAMECOMMANDKIND kind, int64_t ship, int64_t target = -1, int64_t value1 = 0,
            int64_t value2 = 0, int64_t* attention = nullptr, int64_t campaignactive = 0, double x = 0,
            double y = 0) {
    PRESENTATION.CAMPAIGNACTIVE = campaignactive;
    return APPLYCLIENTCOMMAND(match, {kind, ship, x, y, target, value1, value2}, status, sequence, nullptr, attention);
  }

  std::string status = "before";
  int64_t sequence = 7;
  // The campaign's books the order path reads: the program's own records.
  std::string& savepath = OPERATIONSSTATE.CAMPAIGNSAVEPATH;
  CAMPAIGNSTATE* const campaign = &PRESENTATION.PLAYERCAMPAIGN;
  CAMPAIGNMISSIONRUNTIME* const mission = &PRESENTATION.MISSIONRUNTIME;
};
