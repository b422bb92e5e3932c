// Included only by the rules, weapons and robots themselves and by their tests:
// nothing outside the rules may change a match past the command executor.
//
// Internal to the command executor: the messages of every refusal and of the
// accepted branches that set their own, what the frame hands the branch of a
// kind. executor.cpp holds the frame and the turn-driving kinds,
// executoractions.cpp the kinds that act on other objects.
#pragma once
#include <cstdint>

#include "rules/commands.h"
#include "rules/records.h"

// Clears what one command gathers: the tactical effects and critical notices,
// both player masks, and the count (only) of both campaign-hit slots.
void GAMECLEARPERCOMMANDFIELDS(GAMESTATE& game);

enum EXECUTORMESSAGE : int {
  MSG_BADKIND,
  MSG_BADSEEDMARKER,
  MSG_SEEDNOTUSED,
  MSG_BADSLOT,
  MSG_WRONGPHASE,
  MSG_NOTACTIVE,
  MSG_ACCEPTED,
  MSG_WARPPHASE,
  MSG_WARPZERO,
  MSG_WARPRANGE,
  MSG_WARPREJECTED,
  MSG_IMPULSEPHASE,
  MSG_IMPULSEZERO,
  MSG_IMPULSERANGE,
  MSG_IMPULSEREJECTED,
  MSG_RELINQUISHPHASE,
  MSG_RELINQUISHREJECTED,
  MSG_SKIPPHASE,
  MSG_SKIPREJECTED,
  MSG_NOCOMPLETEDTURN,
  MSG_CONTINUEREJECTED,
  MSG_ALLOCATIONPHASE,
  MSG_NOTALLOCATING,
  MSG_ALLOCATIONREJECTED,
  MSG_FINISHPHASE,
  MSG_MASKINGCONFLICT,
  MSG_FINISHREJECTED,
  MSG_SCANPHASE,
  MSG_SCANTARGET,
  MSG_SCANRANGE,
  MSG_SCANUNPOWERED,
  MSG_SCANORDER,
  MSG_HAILPHASE,
  MSG_HAILTARGET,
  MSG_HAILREACH,
  MSG_HAILUNPOWERED,
  MSG_HAILCHOICE,
  MSG_HAILNOSESSION,
  MSG_TOWPHASE,
  MSG_TOWTARGET,
  MSG_TOWOWNSHIP,
  MSG_TOWKIND,
  MSG_TOWRANGE,
  MSG_TOWUNPOWERED,
  MSG_TOWLOCK,
  MSG_TRANSFERPHASE,
  MSG_TRANSFERTARGET,
  MSG_TRANSFEROWNSHIP,
  MSG_TRANSFERREACH,
  MSG_TRANSFERUNPOWERED,
  MSG_TRANSFERLOCK,
  MSG_REPAIRPHASE,
  MSG_REPAIRSHIP,
  MSG_REPAIRPLANTOTAL,
  MSG_REPAIRMODE,
  MSG_REPAIRREJECTED,
  MSG_WEAPONPHASE,
  MSG_WEAPONKIND,
  MSG_WEAPONSEED,
  MSG_WEAPONALLOCATETARGET,
  MSG_WEAPONREMOVETARGET,
  MSG_WEAPONACTION,
  MSG_WEAPONREJECTED,
  MSG_DOCKPHASE,
  MSG_DOCKTARGET,
  MSG_DOCKPORT,
  MSG_DOCKOWNSHIP,
  MSG_DOCKRANGE,
  MSG_ROBOTPHASE,
  MSG_ROBOTSHIP,
  MSG_ROBOTSEED,
  MSG_ROBOTREJECTED,
  MSG_HAZARDPHASE,
  MSG_HAZARDSHIP,
  MSG_HAZARDREJECTED,
  MSG_DEPLOYPHASE,
  MSG_DEPLOYKIND,
  MSG_DEPLOYREJECTED,
  MSG_DAMCONPHASE,
  MSG_DAMCONTARGET,
  MSG_DAMCONREJECTED,
  MSG_DAMCONTRANSFERRED,  // followed by the capacity and "."
  MSG_SABOTAGEPHASE,
  MSG_SABOTAGETARGET,
  MSG_SABOTAGEREJECTED,
  MSG_SABOTAGETEAMCAPTURED,
  MSG_SABOTAGETEAMFAILED,
  MSG_SABOTAGEDISRUPTORS,
  MSG_SABOTAGEPHOTONS,
  MSG_SABOTAGEPLASMA,
  MSG_SABOTAGEDRONES,
  MSG_SABOTAGEPULSERS,
  MSG_SABOTAGESENSORS,
  MSG_SABOTAGEWARP,
  MSG_SABOTAGESHIPCAPTURED,
  MSG_SABOTAGEFAILED,
  MSG_TRACTORPHASE,
  MSG_TRACTORTARGET,
  MSG_TRACTORMOVED,
  MSG_TRACTORNOSHIP,
  MSG_TRACTORNORANGE,
  MSG_TRACTORNOCONTACT,
  MSG_TRACTOROUTOFRANGE,
  MSG_TRACTORNOTCLEAR,
  MSG_TRACTORDEFLECTORS,
  MSG_TRACTORIMMOVABLE,
  MSG_TRACTORBADPOINT,
  MSG_TRACTORTOOFAR,
  MSG_TRACTORREJECTED,
  MSG_COUNT
};

// Every text the executor shows, in the order of EXECUTORMESSAGE.
inline constexpr const char* EXECUTORMESSAGES[MSG_COUNT] = {
    "The command kind is not recognized.",
    "The resolver random seed marker is invalid.",
    "This command does not use a resolver random seed.",
    "The player slot is outside the bounded team range.",
    "The command is not valid in the current phase.",
    "The selected ship is not the active participant.",
    "Command accepted.",
    "Movement requires Operations.",
    "Movement requires a non-zero destination delta.",
    "The movement destination is outside the available range.",
    "The simulation rejected the movement.",
    "Maneuver movement requires Operations.",
    "Maneuver movement requires a non-zero destination delta.",
    "The maneuver destination is outside the available range.",
    "The simulation rejected the maneuver movement.",
    "Relinquish requires Operations.",
    "The simulation rejected relinquishing the active ship.",
    "Skipping requires Operations.",
    "The simulation rejected skipping the active ship.",
    "There is no completed turn awaiting continuation.",
    "The simulation rejected continuing the turn.",
    "Energy allocation requires the allocation phase.",
    "The selected ship is not allocating energy.",
    "The simulation rejected the energy allocation.",
    "Finishing allocation requires the allocation phase.",
    "Shields cancel signal masking. Set one allocation to zero.",
    "The simulation rejected finishing energy allocation.",
    "Science scans require Operations.",
    "A scan requires a valid target and stage one through three.",
    "The survey target is outside array range.",
    "The survey array is not powered.",
    "Scan stages must advance in order.",
    "Communications require Operations.",
    "A hail requires a valid contact.",
    "The communications array cannot reach that contact.",
    "The communications array is not powered.",
    "The dialogue choice is outside the bounded range.",
    "A dialogue choice requires an open session with that contact.",
    "Towing requires Operations.",
    "A tow requires a valid contact.",
    "The tow field cannot lock onto its own ship.",
    "The tow field holds only ships and asteroids.",
    "That target is beyond the tow field's reach.",
    "The tow field is not powered.",
    "That target is already held by a tow field.",
    "Transfers require Operations.",
    "A transfer requires a valid contact.",
    "The transfer shuttle cannot go to its own ship.",
    "The transfer shuttle cannot reach that target.",
    "The transfer shuttle is not powered.",
    "That target is already held by a transfer.",
    "Repairs require Operations.",
    "A repair requires the active ship and positive points.",
    "The repair plan total does not match its command.",
    "The repair command mode is invalid.",
    "The simulation rejected the repair.",
    "Weapon planning requires Operations.",
    "The weapon kind is not recognized.",
    "The resolver seed does not apply to this weapon action.",
    "Weapon allocation requires a valid target.",
    "Weapon removal requires a valid target.",
    "The weapon planning action is not recognized.",
    "The simulation rejected the weapon plan.",
    "Docking requires Operations.",
    "Docking requires an active ship and valid port.",
    "The selected object has no docking port: only a starbase has one.",
    "A ship cannot dock with itself.",
    "The starbase is beyond docking reach.",
    "Robot actions require Operations.",
    "The selected ship is not a CPU-controlled actor.",
    "Only imported compatibility Robots use resolver reseeding.",
    "The CPU actor could not complete its action.",
    "Hazard resolution requires Operations.",
    "The training hazard must apply one point to the active ship.",
    "The simulation rejected the hazard.",
    "Environmental deployment requires Operations.",
    "The environmental deployment kind is not recognized.",
    "The simulation rejected the environmental deployment.",
    "Repair-team transfer requires Operations.",
    "Repair-team transfer requires a target and positive capacity.",
    "The transporter rejected the repair-team transfer.",
    "Repair capacity transferred: ",
    "Transporter sabotage requires Operations.",
    "Transporter sabotage requires a valid target ship.",
    "The transporter rejected the sabotage attempt.",
    "Boarding team captured.",
    "Boarding team failed.",
    "Target arc-cannon systems sabotaged.",
    "Target burst-missile systems sabotaged.",
    "Target plasma systems sabotaged.",
    "Target seeker-drone racks sabotaged.",
    "Target pulse-cannon systems sabotaged.",
    "Target survey arrays sabotaged.",
    "Target transit drive sabotaged.",
    "Target ship captured.",
    "Transporter sabotage failed.",
    "Tractor movement requires Operations.",
    "Tractor movement requires a valid contact.",
    "Tractor move completed.",
    "Tractor control has no active ship.",
    "The tractor system is not powered and operational.",
    "Tractor control requires a valid contact.",
    "The selected contact is outside tractor range.",
    "The selected contact does not have a clear survey return.",
    "The selected contact has too much shield reserve.",
    "The selected contact cannot be moved by a tractor field.",
    "The tractor destination is invalid.",
    "The tractor destination is more than forty units away.",
    "The simulation rejected the tractor move.",
};

// What the frame hands a kind's branch. A branch either refuses (false, with
// the result filled by EXECUTORREFUSE) or adds its events, may set its own
// message, and returns true for the common completion.
struct EXECUTORCOMMAND {
  GAMESTATE& GAME;
  const GAMECOMMAND& COMMAND;
  GAMECOMMANDRESULT& RESULT;
  GAMEEVENTBATCH& EVENTS;
  int64_t BRIDGE;
  bool SEEDTRUSTED;  // the command's seed words may be drawn from
};

// A ship index the match holds, whatever a corrupted ship count says.
[[nodiscard]] inline bool EXECUTORSHIPINMATCH(const GAMESTATE& game, int64_t ship) {
  return ship >= 0 && ship < game.SHIPCOUNT && ship < GAMEMAXSHIPS;
}
[[nodiscard]] inline bool EXECUTORINOPERATIONS(const EXECUTORCOMMAND& c) { return c.GAME.PHASE == PHASE_OPERATIONS; }
// The command's ship is the acting participant and in play, so its index and
// world slot are valid from this test on.
[[nodiscard]] bool EXECUTORISACTIVE(const EXECUTORCOMMAND& c);

// Fills a refusal and returns false.
bool EXECUTORREFUSE(EXECUTORCOMMAND& c, GAMERESULTCODE code, EXECUTORMESSAGE message);
// Appends an event of the command's sequence. A batch that is already full
// counts the event in LOST instead; the command stands all the same, since
// the match has already changed and the batch says what it lost.
void EXECUTORADDEVENT(EXECUTORCOMMAND& c, int64_t kind, int64_t ship, int64_t target, int64_t value1, int64_t value2);

// The branches of the action kinds, in executoractions.cpp.
[[nodiscard]] bool EXECUTORSCAN(EXECUTORCOMMAND& c);
[[nodiscard]] bool EXECUTORHAIL(EXECUTORCOMMAND& c);
[[nodiscard]] bool EXECUTORTOW(EXECUTORCOMMAND& c);
[[nodiscard]] bool EXECUTORTRANSFER(EXECUTORCOMMAND& c);
[[nodiscard]] bool EXECUTORREPAIR(EXECUTORCOMMAND& c);
[[nodiscard]] bool EXECUTORWEAPON(EXECUTORCOMMAND& c);
[[nodiscard]] bool EXECUTORDOCK(EXECUTORCOMMAND& c);
[[nodiscard]] bool EXECUTORROBOT(EXECUTORCOMMAND& c);
[[nodiscard]] bool EXECUTORTRAININGHAZARD(EXECUTORCOMMAND& c);
[[nodiscard]] bool EXECUTORDEPLOY(EXECUTORCOMMAND& c);
[[nodiscard]] bool EXECUTORDAMCONTRANSFER(EXECUTORCOMMAND& c);
[[nodiscard]] bool EXECUTORSABOTAGE(EXECUTORCOMMAND& c);
[[nodiscard]] bool EXECUTORTRACTOR(EXECUTORCOMMAND& c);
