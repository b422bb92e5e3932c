// Command captions and status lines; see captions.h.
#include "client/operations/captions.h"

#include "client/presentation/vocabulary.h"
#include "rules/rules.h"

namespace {
// One text in both wordings: this game's own first.
struct TERM {
  // The two wordings share one type, so a swapped pair still compiles and shows the wrong game's
  // text. CLIENTPRESENTATIONTERM takes them in this same order.
  const char* OWN;
  const char* EARLIER;
};

// One weapon kind's texts; the last row is the generic wording.
struct WEAPONTEXTS {
  // Each row of WEAPONS fills these eight members by position, so a new member needs its text at
  // the same place in all rows. RESOLVED and OUTOFREACH are sentence tails that begin with a
  // blank, because a round count or a target's name is put straight in front of them.
  TERM CAPTION, CANCELCAPTION, ACTIVE, UNAVAILABLE, CANCELLED, RESOLVED, NOTARGET, OUTOFREACH;
};
// The row number is the weapon kind's number, so the rows must stay in the rules' order: kind 2
// reads the third row, "Burst Missiles" or "Photon Torpedoes".
constexpr WEAPONTEXTS WEAPONS[] = {
    {{"Pulse Cannons", "Pulsers"},
     {"Cancel Pulse", "Cancel Pulser"},
     {"Pulse cannon control active: select direct-fire targets on the map.",
      "Pulser control active: select direct-fire targets on the map."},
     {"No armed pulse cannon rounds are available.", "No armed pulser shots are available."},
     {"Pulse cannon control cancelled.", "Pulser control cancelled."},
     {" pulse cannon round(s) resolved.", " pulser shot(s) resolved."},
     {"No target is within reach of the pulse cannons.", "No target is within reach of the pulsers."},
     {" is out of reach of the pulse cannons.", " is out of reach of the pulsers."}},
    {{"Arc Cannons", "Disruptors"},
     {"Cancel Arc", "Cancel Disruptor"},
     {"Arc cannon control active: select direct-fire targets on the map.",
      "Disruptor control active: select direct-fire targets on the map."},
     {"No armed arc cannon shots are available.", "No armed disruptor shots are available."},
     {"Arc cannon control cancelled.", "Disruptor control cancelled."},
     {" arc cannon shot(s) resolved.", " disruptor shot(s) resolved."},
     {"No target is within reach of the arc cannons.", "No target is within reach of the disruptors."},
     {" is out of reach of the arc cannons.", " is out of reach of the disruptors."}},
    {{"Burst Missiles", "Photon Torpedoes"},
     {"Cancel Missiles", "Cancel Photon"},
     {"Burst missile control active: select targets on the map.",
      "Photon torpedo control active: select targets on the map."},
     {"No armed burst missiles are available.", "No armed photon torpedoes are available."},
     {"Burst missile control cancelled.", "Photon torpedo control cancelled."},
     {" burst missile round(s) resolved.", " photon torpedo round(s) resolved."},
     {"No target is within reach of the burst missiles.", "No target is within reach of the photon torpedoes."},
     {" is out of reach of the burst missiles.", " is out of reach of the photon torpedoes."}},
    {{"Seeker Drones", "Drones"},
     {"Cancel Drones", "Cancel Drones"},
     {"Seeker drone control active: select targets on the map.", "Drone control active: select targets on the map."},
     {"No ready seeker drones are available.", "No ready drones are available."},
     {"Seeker drone control cancelled.", "Drone control cancelled."},
     {" seeker drone(s) launched.", " drone(s) launched."},
     {"No target is within reach of the seeker drones.", "No target is within reach of the drones."},
     {" is out of reach of the seeker drones.", " is out of reach of the drones."}},
    {{"Plasma Launcher", "Plasma Torpedoes"},
     {"Cancel Plasma", "Cancel Plasma"},
     {"Plasma launcher control active: select targets on the map.",
      "Plasma torpedo control active: select targets on the map."},
     {"No armed plasma launcher rounds are available.", "No armed plasma torpedoes are available."},
     {"Plasma launcher control cancelled.", "Plasma torpedo control cancelled."},
     {" plasma launcher round(s) launched.", " plasma torpedo(s) launched."},
     {"No target is within reach of the plasma launcher.", "No target is within reach of the plasma torpedoes."},
     {" is out of reach of the plasma launcher.", " is out of reach of the plasma torpedoes."}},
    {{"Weapon", "Weapon"},
     {"Cancel", "Cancel"},
     {"Weapon control active.", "Weapon control active."},
     {"No armed weapon rounds are available.", "No armed weapon rounds are available."},
     {"Weapon control cancelled.", "Weapon control cancelled."},
     {" weapon round(s) resolved.", " weapon round(s) resolved."},
     {"No target is within reach of the weapon.", "No target is within reach of the weapon."},
     {" is out of reach of the weapon.", " is out of reach of the weapon."}},
};
// Six rows give 6 - 1 = 5, the index of the last row. A row for a further weapon kind must go in
// before the generic one, or that kind's texts would become the fallback.
constexpr int64_t GENERICWEAPON = sizeof WEAPONS / sizeof WEAPONS[0] - 1;

// The kind is checked before its number is used as an index, since an invalid one could read
// outside the table. Each kind that WEAPONKINDISVALID accepts therefore needs a row of its own.
// The reference is to constant static data and stays valid for the whole run.
const WEAPONTEXTS& weaponTexts(WEAPONKIND weapon) {
  return WEAPONS[WEAPONKINDISVALID(weapon) ? WEAPONKINDNUMBER(weapon) : GENERICWEAPON];
}

// Taking the pair by constant reference lets the functions below pass a braced pair in place for
// sentences that do not depend on the weapon kind.
std::string term(const TERM& text) { return CLIENTPRESENTATIONTERM(text.OWN, text.EARLIER); }
}  // namespace

std::string CLIENTWEAPONCAPTION(WEAPONKIND weapon) { return term(weaponTexts(weapon).CAPTION); }
std::string CLIENTWEAPONCANCELCAPTION(WEAPONKIND weapon) { return term(weaponTexts(weapon).CANCELCAPTION); }
std::string CLIENTWEAPONACTIVESTATUS(WEAPONKIND weapon) { return term(weaponTexts(weapon).ACTIVE); }
std::string CLIENTWEAPONUNAVAILABLESTATUS(WEAPONKIND weapon) { return term(weaponTexts(weapon).UNAVAILABLE); }
std::string CLIENTWEAPONNOTARGETSTATUS(WEAPONKIND weapon) { return term(weaponTexts(weapon).NOTARGET); }
// The name is used as given and nothing stands in for an empty one, which would leave a sentence
// starting with a blank.
std::string CLIENTWEAPONOUTOFREACHSTATUS(WEAPONKIND weapon, const std::string& target) {
  return target + term(weaponTexts(weapon).OUTOFREACH);
}
std::string CLIENTWEAPONCANCELLEDSTATUS(WEAPONKIND weapon) { return term(weaponTexts(weapon).CANCELLED); }

// The empty result is a signal as well as a text: CLIENTWEAPONREFUSALSTATUS tests it to learn that
// there is no cause to report. It also cuts the last character from the other results, so each
// sentence here must end in exactly one full stop.
std::string CLIENTSENSORSTATESTATUS(SENSORSTATE state) {
  switch (state) {
    case SENSORS_UNPOWERED: return term({"The survey array is not powered.", "The sensors are not powered."});
    case SENSORS_DAMAGED:
      return term({"The survey array is too damaged to see.", "The sensors are too damaged to see."});
    case SENSORS_ABSENT: return term({"This ship has no survey array.", "This ship has no sensors."});
    default: return {};
  }
}

// A refusal with its own sentence returns from inside the switch, and whatever breaks out gets the
// general line at the end. The sensor state is read only for WEAPONTARGET_NOSENSORS, and the
// target's name only for the out of range, masked and covered cases.
std::string CLIENTWEAPONREFUSALSTATUS(WEAPONKIND weapon, int64_t refusal, SENSORSTATE sensors, const std::string& target) {
  switch (refusal) {
    case WEAPONTARGET_NOSHIP: return "No ship is acting now.";
    case WEAPONTARGET_NOSENSORS: {
      // Blind sensors show no contact at all: the sentence says so after
      // their own cause.
      std::string cause = CLIENTSENSORSTATESTATUS(sensors);
      // Refusal and sensor state are separate arguments and may disagree. With no cause the
      // general line is used, and the test must come before pop_back, which is undefined on an
      // empty string.
      if (cause.empty()) break;
      // Removes the full stop so that the sentence can run on: "The sensors are not powered."
      // becomes "The sensors are not powered: there is no contact to aim at."
      cause.pop_back();
      return cause + ": there is no contact to aim at.";
    }
    case WEAPONTARGET_OUTOFRANGE: return CLIENTWEAPONOUTOFREACHSTATUS(weapon, target);
    case WEAPONTARGET_MASKED:
      return target + term({" is masked from the survey array.", " is masked from the sensors."});
    case WEAPONTARGET_COVERED:
      return target + term({" is covered by a countermeasure pod or a guided round.",
                            " is covered by an EW pod or a guided torpedo."});
    default: break;
  }
  return "No target is close enough to that selection.";
}
// The count is not checked: 0 is printed as "0" and a negative one keeps its sign. The verb comes
// from the kind's row, so 3 rounds of kind 3 read "3 seeker drone(s) launched." where cannons say
// "resolved".
std::string CLIENTWEAPONRESOLVEDSTATUS(WEAPONKIND weapon, int64_t rounds) {
  return std::to_string(rounds) + term(weaponTexts(weapon).RESOLVED);
}

std::string CLIENTSCANCAPTION() { return CLIENTPRESENTATIONTERM("Survey Scan", "Sensor Scan"); }
std::string CLIENTSCANCANCELCAPTION() { return CLIENTPRESENTATIONTERM("Cancel Survey", "Cancel Sensor"); }
std::string CLIENTSCANACTIVESTATUS() {
  return CLIENTPRESENTATIONTERM("Survey scan active: select a target within effective array range.",
                                "Sensor scan active: select a target within effective sensor range.");
}
std::string CLIENTSCANCANCELLEDSTATUS() {
  return CLIENTPRESENTATIONTERM("Survey scan cancelled.", "Sensor scan cancelled.");
}
std::string CLIENTMINEDEPLOYMENTCAPTION() { return CLIENTPRESENTATIONTERM("Deploy Mine", "Drop Mine"); }
std::string CLIENTCOUNTERMEASUREDEPLOYMENTCAPTION() {
  // The command bar shortens both of these captions on a narrow canvas by comparing the whole text
  // (SHORTCAPTIONS in commandbar.cpp). Reword one here and its entry there must follow, or the
  // long caption stays and widens the minimum button width.
  return CLIENTPRESENTATIONTERM("Deploy CM Pod", "Drop EW Pod");
}
// Both wordings would be the same, so no term is looked up.
std::string CLIENTDEPLOYMENTCANCELCAPTION() { return "Cancel Deploy"; }
