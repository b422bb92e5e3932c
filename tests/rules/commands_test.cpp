/*
 * Puts dirty values into command, result and presentation records, runs their initializers and
 * compares the fields with the defaults. Number conversion, repair totals and the sound switch are
 * checked through tables of accepted and refused inputs. The event batch tests fill a batch up to
 * its 32 slots and follow what is stored, displaced or counted in LOST. There a command and a
 * batch are initialized first, then effects or notices waiting in the match are copied into the
 * batch under that command.
 */
#include <gtest/gtest.h>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"

// A record used before: every field is set again, none kept.
TEST(Commands, FreshCommandRecord) {
  GAMECOMMAND c;
  c.SEQUENCE = 7;
  c.SLOT = 3;
  c.SHIP = 2;
  c.SHIPIDENTITY = 4;
  c.TARGET = 1;
  c.TARGETIDENTITY = 5;
  c.PHASE = PHASE_OPERATIONS;
  c.VALUE1 = 6;
  c.VALUE2 = 8;
  c.X = 9;
  c.Y = 10;
  c.SEEDWORDS.LOW = 9;
  c.SEEDWORDS.HIGH = 11;
  c.SEEDMARKER = 1;
  // A point deep in the plan is dirtied, so a reset that clears only the leading entries would
  // show.
  c.REPAIRPLAN.POINTS[16] = 5;
  GAMECOMMANDINITIALIZE(c, COMMAND_TRACTOR);
  EXPECT_EQ(c.KIND, COMMAND_TRACTOR);
  EXPECT_EQ(c.SEQUENCE, 0);
  EXPECT_EQ(c.SLOT, 0);
  // Ship and target go back to -1 rather than 0, because 0 is a ship number the event tests below
  // use.
  EXPECT_EQ(c.SHIP, -1);
  EXPECT_EQ(c.SHIPIDENTITY, 0);
  EXPECT_EQ(c.TARGET, -1);
  EXPECT_EQ(c.TARGETIDENTITY, 0);
  EXPECT_EQ(c.PHASE, PHASE_ANY);
  EXPECT_EQ(c.VALUE1, 0);
  EXPECT_EQ(c.VALUE2, 0);
  EXPECT_EQ(c.X, 0);
  EXPECT_EQ(c.Y, 0);
  // The expected seed words are computed from the pair 0, 0 instead of being written as literals,
  // so the test holds whatever words that pair gives.
  RANDOMWORDS zero;
  ORIGINALRANDOMSEEDWORDS(zero, 0, 0);
  EXPECT_EQ(c.SEEDWORDS.LOW, zero.LOW);
  EXPECT_EQ(c.SEEDWORDS.HIGH, zero.HIGH);
  EXPECT_EQ(c.SEEDMARKER, 0);
  EXPECT_EQ(c.REPAIRPLAN.POINTS[16], 0);
}

TEST(Commands, ResultInitialize) {
  GAMECOMMANDRESULT r;
  r.ACCEPTED = 1;
  r.CODE = GAMERESULT_REFUSED;
  // The message must really be filled here, or the EMPTY check after the reset would prove
  // nothing.
  EXPECT_TRUE(r.MESSAGE.SET("Command accepted."));
  GAMECOMMANDRESULTINITIALIZE(r);
  EXPECT_EQ(r.ACCEPTED, 0);
  // A reset result carries the accepted code while ACCEPTED is 0, so the code alone does not tell
  // whether a command was accepted.
  EXPECT_EQ(r.CODE, GAMERESULT_ACCEPTED);
  EXPECT_TRUE(r.MESSAGE.EMPTY());
}

TEST(Commands, RepairPlanTotal) {
  struct Case { const char* what; int64_t entries[GAMEDEVICEKINDS]; bool ok; int64_t total; };
  // The total may reach 2147483647 but not pass it: 2147483646 + 1 is taken, 2147483647 + 1 is
  // refused. Entries not listed are 0. With two INT64_MAX entries the limit has to be checked
  // before adding, since signed overflow is undefined.
  const Case cases[] = {
      {"empty", {}, true, 0},
      {"sum", {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10}, true, 16},
      {"negative", {1, -1}, false, 0},
      {"exactly the limit", {2147483646, 1}, true, 2147483647},
      {"running sum passes the limit", {2147483647, 1}, false, 0},
      {"huge entries never overflow", {INT64_MAX, INT64_MAX}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GAMEREPAIRPLAN plan;
    for (int k = 0; k < GAMEDEVICEKINDS; ++k) plan.POINTS[k] = c.entries[k];
    // No case expects -7, so the total must be written on each call; a refusal sets it to 0.
    int64_t total = -7;
    EXPECT_EQ(GAMEREPAIRPLANTOTAL(plan, total), c.ok);
    EXPECT_EQ(total, c.total);
  }
}

// A kind read back from its number: the first and the last kinds are taken,
// none (0) and past the last are refused and leave the kind as it was.
TEST(Commands, KindFromNumber) {
  struct Case { const char* what; int64_t number; bool ok; GAMECOMMANDKIND kind; };
  // GAMECOMMANDKINDS is itself the last valid kind, not one past it, so the upper bound is
  // inclusive.
  const Case cases[] = {
      {"the first kind", GAMECOMMANDKINDNUMBER(COMMAND_WARP), true, COMMAND_WARP},
      {"the last kind", GAMECOMMANDKINDNUMBER(GAMECOMMANDKINDS), true, GAMECOMMANDKINDS},
      {"no kind", 0, false, COMMAND_NONE},
      {"past the last kind", GAMECOMMANDKINDNUMBER(GAMECOMMANDKINDS) + 1, false, COMMAND_NONE},
      {"negative", -1, false, COMMAND_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GAMECOMMANDKIND kind = COMMAND_NONE;
    EXPECT_EQ(GAMECOMMANDKINDFROMNUMBER(c.number, kind), c.ok);
    EXPECT_EQ(kind, c.kind);
  }
}

TEST(EventBatch, InitializeSetsSentinels) {
  GAMEEVENTBATCH b;
  b.COUNT = 5;
  b.LOST = 2;
  // The last slot is dirtied although COUNT says 5: the reset has to clear all the slots, not just
  // the counted ones.
  b.EVENTS[31].VALUE4 = 8;
  GAMEEVENTBATCHINITIALIZE(b);
  EXPECT_EQ(b.COUNT, 0);
  EXPECT_EQ(b.LOST, 0);
  for (const GAMEEVENT& e : b.EVENTS) {
    EXPECT_EQ(e.KIND, 0);
    EXPECT_EQ(e.SHIP, -1);
    EXPECT_EQ(e.TARGET, -1);
    EXPECT_EQ(e.VALUE4, 0);
  }
}

TEST(EventBatch, AThirtyThirdEventIsCountedNotStored) {
  GAMECOMMAND c;
  GAMECOMMANDINITIALIZE(c, COMMAND_RELINQUISH);
  c.SEQUENCE = 41;
  GAMEEVENTBATCH b;
  GAMEEVENTBATCHINITIALIZE(b);
  // Each slot gets its own ship and value, so an overwritten or shifted slot would show. The
  // sequence number is not passed in; it comes from the command.
  for (int i = 0; i < 32; ++i) EXPECT_TRUE(GAMECOMMANDADDEVENT(b, GAMEEVENT_RELINQUISHED, c, i, -1, i * 2, 0));
  const GAMEEVENTBATCH full = b;
  // The refused event has ship 99, which no stored event has. COUNT stays at 32 and only LOST
  // moves.
  EXPECT_FALSE(GAMECOMMANDADDEVENT(b, GAMEEVENT_RELINQUISHED, c, 99, -1, 0, 0));
  EXPECT_EQ(b.COUNT, 32);
  EXPECT_EQ(b.LOST, 1);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(b.EVENTS[i].SHIP, full.EVENTS[i].SHIP);
    EXPECT_EQ(b.EVENTS[i].VALUE1, i * 2);
    EXPECT_EQ(b.EVENTS[i].SEQUENCE, 41);
  }
}

namespace {
// Fills the match with effects whose fields can be told apart after copying: effect 2 has source
// 2, target 27, X 102 and Y 202. The callers ask for 30, the highest index being 29.
void gatherEffects(GAMESTATE& game, int count) {
  GAMETACTICALEFFECTBATCHINITIALIZE(game.TACTICALEFFECTS);
  for (int i = 0; i < count; ++i) {
    GAMETACTICALEFFECT& f = game.TACTICALEFFECTS.EFFECTS[i];
    // Kinds run from 1 to 8 and then repeat, so effect 8 has kind 1 again and no effect has kind
    // 0.
    f.KIND = 1 + i % 8;
    f.SOURCE = i;
    f.TARGET = 29 - i;
    f.VALUE = i;
    f.X = 100 + i;
    f.Y = 200 + i;
    f.EXTRA = 1000 + i;
  }
  // The count is set after the initializer, which puts it back to 0.
  game.TACTICALEFFECTS.COUNT = count;
}
}  // namespace

// 30 effects with 3 events already in the batch: 28 are carried (the batch
// reaches 31), the closing event becomes the 32nd, two effects are lost.
TEST(EventBatch, EffectsLeaveRoomForTheClosingEvent) {
  auto game = FIXTUREMATCH();
  gatherEffects(*game, 30);
  GAMECOMMAND c;
  GAMECOMMANDINITIALIZE(c, COMMAND_WEAPON);
  GAMEEVENTBATCH b;
  GAMEEVENTBATCHINITIALIZE(b);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(GAMECOMMANDADDEVENT(b, GAMEEVENT_COMMAND, c, 0, -1, 0, 0));
  // The fixture match has no critical notices waiting, so this call must leave the three events
  // alone.
  GAMECOMMANDADDCRITICALNOTICES(*game, c, b);
  EXPECT_EQ(b.COUNT, 3);
  GAMECOMMANDADDTACTICALEFFECTS(*game, c, b);
  EXPECT_EQ(b.COUNT, 31);
  EXPECT_EQ(b.LOST, 2);
  // Slot 3 holds effect 0 and shows where the fields go: source to SHIP, target to TARGET, kind to
  // VALUE1, X to VALUE3, Y to VALUE4 and EXTRA to MASK.
  const GAMEEVENT& e = b.EVENTS[3];
  EXPECT_EQ(e.KIND, GAMEEVENT_TACTICALEFFECT);
  EXPECT_EQ(e.SHIP, 0);
  EXPECT_EQ(e.TARGET, 29);
  EXPECT_EQ(e.VALUE1, 1);
  EXPECT_EQ(e.VALUE3, 100);
  EXPECT_EQ(e.VALUE4, 200);
  EXPECT_EQ(e.MASK, 1000);
  // Slot 30 is effect 27 (3 + 27), so the effects are carried from the front and numbers 28 and 29
  // are the ones lost.
  EXPECT_EQ(b.EVENTS[30].SHIP, 27);
  EXPECT_TRUE(GAMECOMMANDADDEVENT(b, GAMEEVENT_COMMAND, c, 0, -1, 0, 0));
  EXPECT_EQ(b.COUNT, 32);
}

TEST(EventBatch, NoticesComeAsKind29) {
  auto game = FIXTUREMATCH();
  // The type, object, device and value all differ, so two swapped fields would show in the event:
  // object goes to SHIP, type to VALUE1, device to VALUE2 and value to VALUE3.
  GAMECRITICALNOTICE& n = game->CRITICALNOTICES.NOTICES[0];
  n.TYPE = 2;
  n.OBJECT = 4;
  n.DEVICE = 7;
  n.VALUE = 3;
  n.EXTRA = 0;
  game->CRITICALNOTICES.COUNT = 1;
  GAMECOMMAND c;
  GAMECOMMANDINITIALIZE(c, COMMAND_WEAPON);
  GAMEEVENTBATCH b;
  GAMEEVENTBATCHINITIALIZE(b);
  GAMECOMMANDADDCRITICALNOTICES(*game, c, b);
  ASSERT_EQ(b.COUNT, 1);
  EXPECT_EQ(b.EVENTS[0].KIND, GAMEEVENT_CRITICALNOTICE);
  EXPECT_EQ(b.EVENTS[0].SHIP, 4);
  EXPECT_EQ(b.EVENTS[0].TARGET, -1);
  EXPECT_EQ(b.EVENTS[0].VALUE1, 2);
  EXPECT_EQ(b.EVENTS[0].VALUE2, 7);
  EXPECT_EQ(b.EVENTS[0].VALUE3, 3);
}

// A layer's event in a full batch takes the place of the last presentation
// event; with no presentation event left it is counted as lost.
TEST(EventBatch, LayerEventsDisplacePresentationEvents) {
  auto game = FIXTUREMATCH();
  gatherEffects(*game, 30);
  GAMECOMMAND c;
  GAMECOMMANDINITIALIZE(c, COMMAND_WEAPON);
  GAMEEVENTBATCH b;
  GAMEEVENTBATCHINITIALIZE(b);
  // One move, 30 effects and one closing event make exactly 32, so the batch is full with nothing
  // lost yet. The effects stand in slots 1 to 30.
  EXPECT_TRUE(GAMECOMMANDADDEVENT(b, GAMEEVENT_MOVED, c, 0, -1, 0, 0));
  GAMECOMMANDADDTACTICALEFFECTS(*game, c, b);
  EXPECT_TRUE(GAMECOMMANDADDEVENT(b, GAMEEVENT_COMMAND, c, 0, -1, 0, 0));
  ASSERT_EQ(b.COUNT, 32);
  ASSERT_EQ(b.LOST, 0);
  const int64_t lostBefore = b.LOST;
  EXPECT_TRUE(GAMEEVENTBATCHADDLAYEREVENT(b, 14, c, 0, -1, 1, 0));
  EXPECT_EQ(b.COUNT, 32);
  // The call succeeds, yet LOST still grows: it counts the effect that was pushed out.
  EXPECT_EQ(b.LOST, lostBefore + 1);
  // Taking out the effect in slot 30 moves the closing event down from slot 31, which frees the
  // last slot for the new event.
  EXPECT_EQ(b.EVENTS[30].KIND, GAMEEVENT_COMMAND);  // the last effect gave way
  EXPECT_EQ(b.EVENTS[31].KIND, 14);
  EXPECT_EQ(b.EVENTS[29].SHIP, 28);  // the effects before it stay in order

  // A batch full of moves has nothing that may give way, so the new event is refused and the last
  // move stays.
  GAMEEVENTBATCH plain;
  GAMEEVENTBATCHINITIALIZE(plain);
  for (int i = 0; i < 32; ++i) EXPECT_TRUE(GAMECOMMANDADDEVENT(plain, GAMEEVENT_MOVED, c, i, -1, 0, 0));
  EXPECT_FALSE(GAMEEVENTBATCHADDLAYEREVENT(plain, 14, c, 0, -1, 1, 0));
  EXPECT_EQ(plain.COUNT, 32);
  EXPECT_EQ(plain.LOST, 1);
  EXPECT_EQ(plain.EVENTS[31].KIND, GAMEEVENT_MOVED);

  // The one presentation event may stand first or last in the batch.
  for (const int64_t at : {0, 31}) {
    SCOPED_TRACE(at);
    GAMEEVENTBATCH one;
    GAMEEVENTBATCHINITIALIZE(one);
    for (int64_t i = 0; i < 32; ++i)
      EXPECT_TRUE(GAMECOMMANDADDEVENT(one, i == at ? GAMEEVENT_TACTICALEFFECT : GAMEEVENT_MOVED, c, i, -1, 0, 0));
    // With the effect at 0 the 31 moves behind it shift down one slot; with it at 31 nothing
    // shifts. Both must end as 31 moves followed by the new event.
    EXPECT_TRUE(GAMEEVENTBATCHADDLAYEREVENT(one, 14, c, 0, -1, 1, 0));
    EXPECT_EQ(one.COUNT, 32);
    EXPECT_EQ(one.LOST, 1);
    EXPECT_EQ(one.EVENTS[31].KIND, 14);
    for (int64_t i = 0; i < 31; ++i) EXPECT_EQ(one.EVENTS[i].KIND, GAMEEVENT_MOVED) << i;
  }
}

TEST(Commands, OriginalSoundSwitch) {
  struct Case { GAMERULESMODE mode; int64_t enabled; bool ok; GAMERULESMODE after; };
  // The switch is kept in the rules mode itself: -1 turns RULESMODE_EARLIER into
  // RULESMODE_EARLIERSOUND and 0 turns it back. Switching on twice is accepted and changes
  // nothing, while RULESMODE_OWN refuses both values and stays.
  const Case cases[] = {{RULESMODE_OWN, -1, false, RULESMODE_OWN}, {RULESMODE_OWN, 0, false, RULESMODE_OWN}, {RULESMODE_EARLIER, -1, true, RULESMODE_EARLIERSOUND}, {RULESMODE_EARLIERSOUND, 0, true, RULESMODE_EARLIER}, {RULESMODE_EARLIERSOUND, -1, true, RULESMODE_EARLIERSOUND}};
  for (const Case& c : cases) {
    GAMESTATE game;
    game.RULESMODE = c.mode;
    EXPECT_EQ(GAMESETORIGINALSOUNDENABLED(game, c.enabled), c.ok) << GAMERULESMODENUMBER(c.mode);
    EXPECT_EQ(game.RULESMODE, c.after);
    EXPECT_EQ(GAMEORIGINALSOUNDISENABLED(game), c.after == RULESMODE_EARLIERSOUND);
  }
}

TEST(Commands, PresentationBatchesClear) {
  GAMETACTICALEFFECTBATCH e;
  e.COUNT = 4;
  e.DROPPED = 1;
  // Only the last effect is examined, as a reset that stops early would miss it. Its source and
  // target return to -1, its extra value to 0.
  e.EFFECTS[29].EXTRA = 3;
  GAMETACTICALEFFECTBATCHINITIALIZE(e);
  EXPECT_EQ(e.COUNT, 0);
  EXPECT_EQ(e.DROPPED, 0);
  EXPECT_EQ(e.EFFECTS[29].SOURCE, -1);
  EXPECT_EQ(e.EFFECTS[29].TARGET, -1);
  EXPECT_EQ(e.EFFECTS[29].EXTRA, 0);
  GAMECRITICALNOTICEBATCH n;
  n.NOTICES[0].VALUE = 5;
  GAMECRITICALNOTICEBATCHINITIALIZE(n);
  EXPECT_EQ(n.NOTICES[0].OBJECT, -1);
  EXPECT_EQ(n.NOTICES[0].DEVICE, -1);
  EXPECT_EQ(n.NOTICES[0].VALUE, 0);
}
