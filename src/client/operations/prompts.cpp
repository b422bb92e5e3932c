// The confirmation and feedback prompts' state and texts (see prompts.h).
#include "client/operations/prompts.h"

namespace {

bool validShip(int64_t ship) { return ship >= 0 && ship <= 29; }

void clear(OPERATIONSPROMPTSTATE& state) { state = OPERATIONSPROMPTSTATE{}; }

bool open(OPERATIONSPROMPTSTATE& state, int64_t kind, int64_t firstkind, int64_t lastkind, int64_t ship) {
  clear(state);
  if (kind < firstkind || kind > lastkind || !validShip(ship)) return false;
  state.KIND = static_cast<int8_t>(kind);
  state.SHIP = ship;
  return true;
}

// Arms the prompt on the first frame with nothing held; true once armed
// before this frame.
bool armedBefore(OPERATIONSPROMPTSTATE& state, bool anykey, int64_t mousebuttons) {
  if (state.ARMED) return true;
  if (!anykey && mousebuttons == 0) state.ARMED = 255;
  return false;
}

}  // namespace

void OPERATIONSCONFIRMATIONINITIALIZE(OPERATIONSPROMPTSTATE& state) { clear(state); }

bool OPERATIONSCONFIRMATIONOPEN(OPERATIONSPROMPTSTATE& state, int64_t kind, int64_t ship) {
  return open(state, kind, OPERATIONSPROMPTRELINQUISH, OPERATIONSPROMPTWATCH, ship);
}

bool OPERATIONSCONFIRMATIONISACTIVE(const OPERATIONSPROMPTSTATE& state) {
  return state.KIND >= OPERATIONSPROMPTRELINQUISH && state.KIND <= OPERATIONSPROMPTWATCH && validShip(state.SHIP);
}

int64_t OPERATIONSCONFIRMATIONPROCESSINPUT(OPERATIONSPROMPTSTATE& state, int64_t activeship, bool earlier,
                                           bool anykey, int64_t mousebuttons, bool keyy, bool keyn, bool keyesc,
                                           bool yespressed, bool nopressed) {
  if (!OPERATIONSCONFIRMATIONISACTIVE(state)) return OPERATIONSCONFIRMATIONNOTHING;
  if (activeship != state.SHIP) return OPERATIONSCONFIRMATIONEXPIRED;
  if (!armedBefore(state, anykey, mousebuttons)) return OPERATIONSCONFIRMATIONNOTHING;
  if (yespressed || keyy) return OPERATIONSCONFIRMATIONCONFIRMED;
  if (nopressed || keyn || keyesc) return OPERATIONSCONFIRMATIONCANCELLED;
  if (earlier && anykey) return OPERATIONSCONFIRMATIONCANCELLED;
  return OPERATIONSCONFIRMATIONNOTHING;
}

std::string OPERATIONSCONFIRMATIONPROMPT(int64_t kind, bool earlier) {
  switch (kind) {
    case OPERATIONSPROMPTRELINQUISH:
      return earlier ? "CONFIRM Relinquish Ops" : "Confirm ending this ship's current action?";
    case OPERATIONSPROMPTSKIP:
      return earlier ? "CONFIRM Skip remainder of turn" : "Confirm skipping this ship's remaining turn?";
    case OPERATIONSPROMPTWATCH:
      return "End the watch? Every ship gives up the rest of its turn.";
    default:
      return "";
  }
}

void OPERATIONSFEEDBACKINITIALIZE(OPERATIONSPROMPTSTATE& state) { clear(state); }

bool OPERATIONSFEEDBACKOPEN(OPERATIONSPROMPTSTATE& state, int64_t kind, int64_t ship) {
  return open(state, kind, OPERATIONSPROMPTNOREPAIRCONTROL, OPERATIONSPROMPTREPAIRDAMAGED, ship);
}

bool OPERATIONSFEEDBACKISACTIVE(const OPERATIONSPROMPTSTATE& state) {
  return state.KIND >= OPERATIONSPROMPTNOREPAIRCONTROL && state.KIND <= OPERATIONSPROMPTREPAIRDAMAGED &&
         validShip(state.SHIP);
}

int64_t OPERATIONSFEEDBACKPROCESSINPUT(OPERATIONSPROMPTSTATE& state, int64_t activeship, bool anykey,
                                       int64_t mousebuttons) {
  if (!OPERATIONSFEEDBACKISACTIVE(state)) return OPERATIONSFEEDBACKNOTHING;
  if (activeship != state.SHIP) return OPERATIONSFEEDBACKEXPIRED;
  if (!armedBefore(state, anykey, mousebuttons)) return OPERATIONSFEEDBACKNOTHING;
  return anykey || mousebuttons != 0 ? OPERATIONSFEEDBACKCLOSED : OPERATIONSFEEDBACKNOTHING;
}

std::string OPERATIONSFEEDBACKMESSAGE(int64_t kind, bool earlier) {
  switch (kind) {
    case OPERATIONSPROMPTNOREPAIRCONTROL:
      return earlier ? "Player ship not equipped with Damage Control..." : "Repair control is not installed on this ship.";
    case OPERATIONSPROMPTNOREPAIRCAPACITY:
      return earlier ? "No energy allocated to Damage Control..."
                     : "Repair crews have no powered or transferred capacity.";
    case OPERATIONSPROMPTREPAIRDAMAGED:
      return earlier ? "Damage Control not responding..." : "Repair control is too damaged to respond.";
    default:
      return "";
  }
}

std::string OPERATIONSFEEDBACKFOOTER(bool earlier) { return earlier ? "" : "ANY KEY OR CLICK TO RETURN"; }
