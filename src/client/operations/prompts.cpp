// The confirmation and feedback prompts' state and texts (see prompts.h).
#include "client/operations/prompts.h"

namespace {

// Ship indices run from 0 to 29 inclusive. The -1 of a closed record fails here, so a closed
// prompt cannot pass for an open one.
bool validShip(int64_t ship) { return ship >= 0 && ship <= 29; }

// Either prompt's record, closed, opened, armed: the two records differ only
// by their kinds.
template <typename STATE>
void clear(STATE& state) {
  // A fresh record brings back the member defaults (no kind, ARMED 0, SHIP -1), so both state
  // structs must keep "closed" as their default.
  state = STATE{};
}

template <typename STATE, typename KIND>
bool open(STATE& state, KIND kind, int64_t ship) {
  // Clearing comes before the checks, so a refused open also closes whatever prompt stood there.
  // Opening for ship 30 returns false and leaves SHIP at -1. A reopened prompt has to be armed
  // again.
  clear(state);
  // STATE{}.KIND is the "none" kind of whichever record is passed, which lets one template serve
  // both enums.
  if (kind == STATE{}.KIND || !validShip(ship)) return false;
  state.KIND = kind;
  state.SHIP = ship;
  return true;
}

template <typename STATE>
bool isActive(const STATE& state) {
  return state.KIND != STATE{}.KIND && validShip(state.SHIP);
}

// Arms the prompt on the first frame with nothing held; true once armed
// before this frame.
template <typename STATE>
bool armedBefore(STATE& state, bool anykey, int64_t mousebuttons) {
  // The frame that arms still returns false, so input counts from the next frame on. With a key
  // held in frames 1 and 2 and released in frame 3, frame 3 arms and a press in frame 4 is the
  // first that can answer.
  if (state.ARMED) return true;
  if (!anykey && mousebuttons == 0) state.ARMED = 255;
  return false;
}

}  // namespace

void OPERATIONSCONFIRMATIONINITIALIZE(OPERATIONSCONFIRMATIONSTATE& state) { clear(state); }

bool OPERATIONSCONFIRMATIONOPEN(OPERATIONSCONFIRMATIONSTATE& state, OPERATIONSCONFIRMATIONKIND kind, int64_t ship) {
  return open(state, kind, ship);
}

bool OPERATIONSCONFIRMATIONISACTIVE(const OPERATIONSCONFIRMATIONSTATE& state) { return isActive(state); }

OPERATIONSCONFIRMATIONRESULT OPERATIONSCONFIRMATIONPROCESSINPUT(OPERATIONSCONFIRMATIONSTATE& state, int64_t activeship,
                                                                bool earlier, bool anykey, int64_t mousebuttons,
                                                                bool keyy, bool keyn, bool keyesc, bool yespressed,
                                                                bool nopressed) {
  if (!OPERATIONSCONFIRMATIONISACTIVE(state)) return OPERATIONSCONFIRMATIONNOTHING;
  // Tested before arming, so a change of ship expires the prompt even while a key is still held.
  // No result closes the record here; it stays open until the caller initializes or reopens it.
  if (activeship != state.SHIP) return OPERATIONSCONFIRMATIONEXPIRED;
  if (!armedBefore(state, anykey, mousebuttons)) return OPERATIONSCONFIRMATIONNOTHING;
  // Yes is tested first and wins when both answers arrive in one frame.
  if (yespressed || keyy) return OPERATIONSCONFIRMATIONCONFIRMED;
  if (nopressed || keyn || keyesc) return OPERATIONSCONFIRMATIONCANCELLED;
  // Must follow the Y test, or a Y that also sets anykey would cancel. Mouse buttons alone do not
  // cancel.
  if (earlier && anykey) return OPERATIONSCONFIRMATIONCANCELLED;
  return OPERATIONSCONFIRMATIONNOTHING;
}

std::string OPERATIONSCONFIRMATIONPROMPT(OPERATIONSCONFIRMATIONKIND kind, bool earlier) {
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

void OPERATIONSFEEDBACKINITIALIZE(OPERATIONSFEEDBACKSTATE& state) { clear(state); }

bool OPERATIONSFEEDBACKOPEN(OPERATIONSFEEDBACKSTATE& state, OPERATIONSFEEDBACKKIND kind, int64_t ship) {
  return open(state, kind, ship);
}

bool OPERATIONSFEEDBACKISACTIVE(const OPERATIONSFEEDBACKSTATE& state) { return isActive(state); }

OPERATIONSFEEDBACKRESULT OPERATIONSFEEDBACKPROCESSINPUT(OPERATIONSFEEDBACKSTATE& state, int64_t activeship, bool anykey,
                                                        int64_t mousebuttons) {
  if (!OPERATIONSFEEDBACKISACTIVE(state)) return OPERATIONSFEEDBACKNOTHING;
  if (activeship != state.SHIP) return OPERATIONSFEEDBACKEXPIRED;
  if (!armedBefore(state, anykey, mousebuttons)) return OPERATIONSFEEDBACKNOTHING;
  // Only input in a frame after the arming one gets this far, so the opening press cannot close
  // the message.
  return anykey || mousebuttons != 0 ? OPERATIONSFEEDBACKCLOSED : OPERATIONSFEEDBACKNOTHING;
}

std::string OPERATIONSFEEDBACKMESSAGE(OPERATIONSFEEDBACKKIND kind, bool earlier) {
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
