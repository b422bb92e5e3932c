// Sound cues: what happens in the game turned into one of 28 short cues and
// played through the platform's synthesizer. A cue is an integer 1 to 28 (0
// is none and is never played); it is chosen by number, from a command, or
// from the event batch a command produced (the event of highest priority).
// Every cue has two renderings: style 0, a four-instrument arrangement with
// a noise channel for this game's own content, and style 1, one square-wave
// speaker voice for the earlier game's data.
//
// The module keeps no queue and no per-cue state: a cue starts its sounds and
// returns at once (the synthesizer never holds its caller). Main thread only.
// Sound starts on at every program start and is stored nowhere. What the
// synthesizer answers is never examined: a missing sound card changes nothing
// here.
#pragma once
#include <cstdint>

#include "common/codenumber.h"
#include "platform/synth.h"
#include "rules/rules.h"

// Program-wide state, all zero (false) at load.
extern bool SOUNDEFFECTSINITIALIZED;
extern bool SOUNDEFFECTSENABLED;
extern int64_t SOUNDEFFECTSPLAYEDCOUNT;        // cues played since initialisation, both styles
extern int64_t SOUNDEFFECTSPRESENTATIONSTYLE;  // SOUNDSTYLE*

// How the cues sound: through the synthesizer, or as the earlier game's
// speaker tones when its content is in use.
constexpr int64_t SOUNDSTYLESYNTHESIZER = 0;
constexpr int64_t SOUNDSTYLESPEAKER = 1;

constexpr int64_t SOUNDEFFECTSCUES = 28;

// The cues by what they answer. Callers play the first ones directly (an
// acknowledgement, a refusal, a cancel, ...); the others come from commands
// and event batches. A cue is never written to bytes; it becomes a number
// only as the place of its sound in the cue table and in the tests' tables,
// through SOUNDCUEFROMNUMBER and SOUNDCUENUMBER.
enum class SOUNDCUE : int64_t {
  SOUNDCUENONE = 0,
  SOUNDCUEACKNOWLEDGE = 1,  // sound on, a menu choice, a command sent to the host
  SOUNDCUEREFUSED = 2,      // an action or command refused
  SOUNDCUECANCEL = 3,       // something cancelled, sound switched off
  SOUNDCUEALLOCATE = 4,
  SOUNDCUECOMPLETE = 5,  // a turn continued, allocation finished, a campaign order done
  SOUNDCUEMOVE = 6,
  SOUNDCUESCAN = 7,
  SOUNDCUESCANCOMPLETE = 8,
  SOUNDCUEHAIL = 9,
  SOUNDCUEDIALOGUE = 10,
  SOUNDCUETOW = 11,
  SOUNDCUETRANSFER = 12,
  SOUNDCUEREPAIR = 13,
  SOUNDCUEDOCK = 14,
  SOUNDCUEFIRECONTROL = 15,  // a weapon's fire control opened
  // A weapon's fire, one cue per rules weapon kind in the kinds' order: a
  // pulser's, a disruptor's, a photon torpedo's, a drone's, a plasma
  // torpedo's.
  SOUNDCUEFIRE = 16,
  SOUNDCUEFIREDISRUPTOR = 17,
  SOUNDCUEFIREPHOTON = 18,
  SOUNDCUEFIREDRONE = 19,
  SOUNDCUEFIREPLASMA = 20,
  SOUNDCUEEXPLOSION = 21,  // hazards, explosions, blasts and bursts
  SOUNDCUECRITICAL = 22,   // a critical notice
  SOUNDCUEALARM = 23,
  SOUNDCUEDEPLOYED = 24,  // deployed, captured
  SOUNDCUEFANFARE = 25,
  SOUNDCUEMISSIONCOMPLETE = 26,
  SOUNDCUEMISSIONFAILED = 27,
  SOUNDCUEDISCONNECT = 28,  // a network player disconnected
};
using enum SOUNDCUE;
static_assert(sizeof(SOUNDCUE) == sizeof(int64_t));
// The cue a number stands for, none among them: false, cue untouched, for a
// number no cue has.
[[nodiscard]] constexpr bool SOUNDCUEFROMNUMBER(int64_t number, SOUNDCUE& cue) {
  return CODEFROMNUMBER(number, SOUNDCUENONE, SOUNDCUEDISCONNECT, cue);
}
constexpr int64_t SOUNDCUENUMBER(SOUNDCUE cue) { return CODENUMBER(cue); }

// Marks the module initialised, sets the enabled flag, resets the played
// count and, when enabled, configures the synthesizer for the current style.
void SOUNDEFFECTSINITIALIZE(bool enabled);
// Before initialisation it is SOUNDEFFECTSINITIALIZE(enabled); afterwards it
// stores the flag and configures the synthesizer only when sound goes from
// off to on. Switching off stops nothing already sounding.
void SOUNDEFFECTSSETENABLED(bool enabled);
[[nodiscard]] bool SOUNDEFFECTSISENABLED();
// False and no change for a style other than 0 or 1. Otherwise stores it and
// configures the synthesizer at once when initialised and enabled (else at
// the next switch-on).
[[nodiscard]] bool SOUNDEFFECTSSETPRESENTATIONSTYLE(int64_t style);
int64_t SOUNDEFFECTSGETPRESENTATIONSTYLE();
int64_t SOUNDEFFECTSPLAYEDCUECOUNT();
// The speaker voice for style 1, else the four instruments and their pans.
void SOUNDEFFECTSCONFIGUREFORPRESENTATION();

// Plays a cue: outside 1 to 28 nothing at all happens; the first valid cue
// initialises the module with sound on; with sound off nothing more happens.
void SOUNDEFFECTSPLAYCUE(SOUNDCUE cue);

// The fire cue of a rules weapon kind.
SOUNDCUE SOUNDEFFECTSFIRECUE(WEAPONKIND weapon);
SOUNDCUE SOUNDEFFECTSCUEFORCOMMAND(const GAMECOMMAND& command);
void SOUNDEFFECTSPLAYCOMMAND(const GAMECOMMAND& command);
SOUNDCUE SOUNDEFFECTSCUEFOREVENT(const GAMEEVENT& event);
// 0 to 100; SOUNDCUEREFUSED and anything outside SOUNDCUEACKNOWLEDGE to
// SOUNDCUEDISCONNECT have priority 0.
int64_t SOUNDEFFECTSCUEPRIORITY(SOUNDCUE cue);
// The cue of the batch's first event of strictly highest priority among at
// most 32 events (a negative count reads none); none when no event counts.
SOUNDCUE SOUNDEFFECTSCUEFOREVENTBATCH(const GAMEEVENTBATCH& batch);
void SOUNDEFFECTSPLAYEVENTBATCH(const GAMEEVENTBATCH& batch);
// The batch's cue, or the command's own when the batch yields none.
void SOUNDEFFECTSPLAYCOMMANDRESULT(const GAMECOMMAND& command, const GAMEEVENTBATCH& batch);

// The synthesizer the cues play through: the platform's mixer unless a test
// installs a recording fake (null puts the mixer back).
void SOUNDEFFECTSSELECTSYNTHESIZER(const SYNTHDRIVER* synth);
// Back to the state at load (tests only: the program never leaves the
// initialised state).
void SOUNDEFFECTSRESET();
