// Command, result and event-batch records and the copying of the gathered
// presentation batches into events.
#include "rules/commands.h"

#include "rules/random.h"

// Fills command, result, event and notice records with their starting values, and turns what a
// match gathered while a command ran into events. Every append ends in GAMECOMMANDADDEVENT, which
// writes the slot at COUNT and then raises COUNT, so the event just added sits at COUNT - 1 for a
// caller to complete. The two copying procedures read the match without emptying its gathered
// batches and draw on the same 31 places, so whichever runs first takes the room it needs.
static constexpr int64_t REPAIRPLANLIMIT = 2147483647;
// The executor's closing event must always find room after the copied batches.
static constexpr int64_t EVENTSBEFORECLOSING = GAMEMAXEVENTS - 1;

void GAMEREPAIRPLANINITIALIZE(GAMEREPAIRPLAN& plan) {
  for (int64_t& p : plan.POINTS) p = 0;
}

// The test compares with the room left under the limit: at a sum of 2147483640 an entry of 7 still
// passes and 8 is refused. Negative entries are refused too, so one cannot offset another.
bool GAMEREPAIRPLANTOTAL(const GAMEREPAIRPLAN& plan, int64_t& total) {
  int64_t sum = 0;
  for (int64_t p : plan.POINTS) {
    // Each entry is tested before it is added, so the sum never overflows.
    if (p < 0 || p > REPAIRPLANLIMIT - sum) {
      total = 0;
      return false;
    }
    sum += p;
  }
  total = sum;
  return true;
}

bool GAMECOMMANDKINDFROMNUMBER(int64_t number, GAMECOMMANDKIND& kind) {
  // The range test is enough only because the kinds run from 1 to 21 without a gap; a new kind
  // must follow on and GAMECOMMANDKINDS must move with it.
  if (number < GAMECOMMANDKINDNUMBER(COMMAND_WARP) || number > GAMECOMMANDKINDNUMBER(GAMECOMMANDKINDS)) return false;
  kind = static_cast<GAMECOMMANDKIND>(number);
  return true;
}

// Not the same as a default-constructed GAMECOMMAND, which has ship and target 0 and
// PHASE_ALLOCATION. Here both are -1, since 0 is a usable index, and the phase is PHASE_ANY.
void GAMECOMMANDINITIALIZE(GAMECOMMAND& command, GAMECOMMANDKIND kind) {
  command.KIND = kind;
  command.SEQUENCE = 0;
  command.SLOT = 0;
  command.SHIP = -1;
  command.SHIPIDENTITY = 0;
  command.TARGET = -1;
  command.TARGETIDENTITY = 0;
  command.PHASE = PHASE_ANY;
  command.VALUE1 = 0;
  command.VALUE2 = 0;
  command.X = 0;
  command.Y = 0;
  ORIGINALRANDOMSEEDWORDS(command.SEEDWORDS, 0, 0);
  command.SEEDMARKER = 0;
  GAMEREPAIRPLANINITIALIZE(command.REPAIRPLAN);
}

void GAMECOMMANDRESULTINITIALIZE(GAMECOMMANDRESULT& result) {
  // A fresh result pairs ACCEPTED 0 with the code GAMERESULT_ACCEPTED, so the code alone does not
  // tell that a command was accepted.
  result.ACCEPTED = 0;
  result.CODE = GAMERESULT_ACCEPTED;
  result.MESSAGE.CLEAR();
  result.ROUNDS = 0;
}

static void eventInitialize(GAMEEVENT& event) {
  event = GAMEEVENT{};
  event.SHIP = -1;
  event.TARGET = -1;
}

void GAMEEVENTBATCHINITIALIZE(GAMEEVENTBATCH& batch) {
  batch.COUNT = 0;
  batch.LOST = 0;
  for (GAMEEVENT& e : batch.EVENTS) eventInitialize(e);
}

bool GAMECOMMANDADDEVENT(GAMEEVENTBATCH& batch, int64_t kind, const GAMECOMMAND& command, int64_t ship,
                         int64_t target, int64_t value1, int64_t value2) {
  if (batch.COUNT < 0 || batch.COUNT >= GAMEMAXEVENTS) {
    batch.LOST += 1;
    return false;
  }
  GAMEEVENT& e = batch.EVENTS[batch.COUNT];
  e.KIND = kind;
  e.SEQUENCE = command.SEQUENCE;
  e.SHIP = ship;
  e.TARGET = target;
  e.VALUE1 = value1;
  e.VALUE2 = value2;
  // The slot may hold an older event, so the fields without a parameter are cleared as well.
  e.VALUE3 = 0;
  e.VALUE4 = 0;
  e.MASK = 0;
  batch.COUNT += 1;
  return true;
}

bool GAMEEVENTBATCHADDLAYEREVENT(GAMEEVENTBATCH& batch, int64_t kind, const GAMECOMMAND& command, int64_t ship,
                                 int64_t target, int64_t value1, int64_t value2) {
  if (batch.COUNT >= GAMEMAXEVENTS) {
    int64_t victim = -1;
    // Searching from the end gives up the latest presentation event: with candidates at 3 and 30,
    // the one at 30 goes.
    for (int64_t i = GAMEMAXEVENTS - 1; i >= 0 && victim < 0; --i) {
      const int64_t k = batch.EVENTS[i].KIND;
      if (k == GAMEEVENT_TACTICALEFFECT || k == GAMEEVENT_CRITICALNOTICE) victim = i;
    }
    if (victim < 0) {
      batch.LOST += 1;
      return false;
    }
    // Closing the gap keeps the remaining events in order; a closing event at 31 moves to 30 and
    // the new one lands behind it.
    for (int64_t i = victim; i < GAMEMAXEVENTS - 1; ++i) batch.EVENTS[i] = batch.EVENTS[i + 1];
    eventInitialize(batch.EVENTS[GAMEMAXEVENTS - 1]);
    batch.COUNT -= 1;
    // The event given up counts as lost, so LOST can rise even when the call returns true.
    batch.LOST += 1;
  }
  return GAMECOMMANDADDEVENT(batch, kind, command, ship, target, value1, value2);
}

void GAMECOMMANDADDCRITICALNOTICES(const GAMESTATE& game, const GAMECOMMAND& command, GAMEEVENTBATCH& batch) {
  const GAMECRITICALNOTICEBATCH& notices = game.CRITICALNOTICES;
  // A count outside the array's range is clamped so the loop stays inside NOTICES.
  const int64_t count = notices.COUNT < 0 ? 0 : (notices.COUNT > GAMEMAXNOTICES ? GAMEMAXNOTICES : notices.COUNT);
  for (int64_t i = 0; i < count; ++i) {
    if (batch.COUNT >= EVENTSBEFORECLOSING) {
      // With 29 events in the batch and 5 notices, two are copied and the stop at i = 2 counts the
      // other 3.
      batch.LOST += count - i;
      return;
    }
    const GAMECRITICALNOTICE& n = notices.NOTICES[i];
    // The room was checked above; should the batch still refuse, the rest
    // are counted as lost rather than written over the last event.
    if (!GAMECOMMANDADDEVENT(batch, GAMEEVENT_CRITICALNOTICE, command, n.OBJECT, -1, n.TYPE, n.DEVICE)) {
      batch.LOST += count - i - 1;
      return;
    }
    GAMEEVENT& e = batch.EVENTS[batch.COUNT - 1];
    e.VALUE3 = n.VALUE;
    e.VALUE4 = n.EXTRA;
  }
}

void GAMECOMMANDADDTACTICALEFFECTS(const GAMESTATE& game, const GAMECOMMAND& command, GAMEEVENTBATCH& batch) {
  const GAMETACTICALEFFECTBATCH& effects = game.TACTICALEFFECTS;
  const int64_t count = effects.COUNT < 0 ? 0 : (effects.COUNT > GAMEMAXEFFECTS ? GAMEMAXEFFECTS : effects.COUNT);
  for (int64_t i = 0; i < count; ++i) {
    if (batch.COUNT >= EVENTSBEFORECLOSING) {
      batch.LOST += count - i;
      return;
    }
    const GAMETACTICALEFFECT& f = effects.EFFECTS[i];
    // The room was checked above; should the batch still refuse, the rest
    // are counted as lost rather than written over the last event.
    if (!GAMECOMMANDADDEVENT(batch, GAMEEVENT_TACTICALEFFECT, command, f.SOURCE, f.TARGET, f.KIND, f.VALUE)) {
      // The refused append has already counted this effect, hence the - 1.
      batch.LOST += count - i - 1;
      return;
    }
    GAMEEVENT& e = batch.EVENTS[batch.COUNT - 1];
    e.VALUE3 = f.X;
    e.VALUE4 = f.Y;
    e.MASK = f.EXTRA;
  }
}

void GAMETACTICALEFFECTBATCHINITIALIZE(GAMETACTICALEFFECTBATCH& effects) {
  effects.COUNT = 0;
  effects.DROPPED = 0;
  for (GAMETACTICALEFFECT& f : effects.EFFECTS) {
    f = GAMETACTICALEFFECT{};
    f.SOURCE = -1;
    f.TARGET = -1;
  }
}

void GAMECRITICALNOTICEBATCHINITIALIZE(GAMECRITICALNOTICEBATCH& notices) {
  notices.COUNT = 0;
  notices.DROPPED = 0;
  for (GAMECRITICALNOTICE& n : notices.NOTICES) {
    n = GAMECRITICALNOTICE{};
    // Set after the whole-record reset, which would otherwise overwrite it; device kinds start at
    // 0, so -1 marks none.
    n.OBJECT = -1;
    n.DEVICE = -1;
  }
}

bool GAMESETORIGINALSOUNDENABLED(GAMESTATE& game, int64_t enabled) {
  if (game.RULESMODE != RULESMODE_EARLIER && game.RULESMODE != RULESMODE_EARLIERSOUND) return false;
  // Any nonzero value switches the sound on, and asking for the current setting still returns
  // true.
  game.RULESMODE = enabled != 0 ? RULESMODE_EARLIERSOUND : RULESMODE_EARLIER;
  return true;
}

bool GAMEORIGINALSOUNDISENABLED(const GAMESTATE& game) { return game.RULESMODE == RULESMODE_EARLIERSOUND; }
