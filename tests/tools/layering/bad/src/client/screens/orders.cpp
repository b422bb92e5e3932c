// Answers the operations shortcuts and confirmations in one pass, then turns mode, step and phase
// codes into short texts. The tests in shortcuts are separate ifs, not a chain, so several may act
// in one call, and none of them guards the closing cue and command. The text functions hand back
// string literals, which the caller must not free.
void shortcuts() {
  if (OPERATIONSSHORTCUTFIRES(OPERATIONSFRAME, SHORTCUTSKIP)) relinquish();
  OPERATIONSHANDOFFORDER(1);
  if (OPERATIONSFRAME.COMMANDSHORTCUT == 14) leave();
  if (OPERATIONSCONFIRMATIONOPEN(OPERATIONSCONFIRMATION, 2, ship)) ask();
  if (OPERATIONSFEEDBACKOPEN(OPERATIONSFEEDBACK, 3, ship)) tell();
  if (GAMEGETDAMAGECONTROLAVAILABILITY(match, ship) == 1) repair();
  if (availability != 4 && availability != AVAILABILITYREADY) refuse();
  if (CLIENT.WEAPONCONTROLMODE == 5) aim();
  if (OPERATIONSDISPLAY.TAGMODE == 3) hide();
  if (CLIENT.SCENARIOEXITSTEP != 2) wait();
  PLAYCUE(2);
  OPERATIONSSENDCOMMAND(COMMANDRELINQUISH, ship);
}
const char* instruction(long weaponMode) {  // meets WEAPONMODEAIM in its switch
  switch (weaponMode) {
    case 1: return "{";
    case WEAPONMODEAIM: return "aim";
  }
}
const char* step(const CLIENTSTATE& c) {
  switch (c.SCENARIOEXITSTEP) {
    case OPERATIONSEXITASKQUIT: return "quit";
    case 2: return "save";
    default: return "";
  }
}
const char* phase(const GAMESTATE& match) {
  switch (match.PHASE) {
    case 0:
      // Both inner cases return, so phase 0 cannot fall through into the text for phase 1.
      switch (match.SHIPCOUNT) {
        case 2: return "two";
        default: return "";
      }
    case 1: return "operations";
    default: return "";
  }
}
bool ready(long availability, long weaponMode) {
  return availability == AVAILABILITYDESTROYED || weaponMode == WEAPONMODEAIM;
}
