// The 28 cues, their two renderings and priorities, and the ways a command or
// an event batch picks one.
#include "client/presentation/soundeffects.h"

#include "campaign/missionevents.h"

// Turns a command or a batch of game events into at most one cue and starts that cue's sounds on a
// synthesizer driver. A batch is reduced to its highest-priority cue, and SOUNDEFFECTSPLAYCUE,
// where the playing paths meet, checks the cue, initialises on first use, tests the on/off flag
// and then plays the rendering of the current style. The flags, the style and the driver pointer
// are shared by these functions without locking. A cue relies on the channel setup left by the
// last configuration, so a change of style or a switch-on has to configure the driver before the
// next cue.
bool SOUNDEFFECTSINITIALIZED = false;
bool SOUNDEFFECTSENABLED = false;
int64_t SOUNDEFFECTSPLAYEDCOUNT = 0;
int64_t SOUNDEFFECTSPRESENTATIONSTYLE = 0;

namespace {

// Never null: it starts at the mixer and SOUNDEFFECTSSELECTSYNTHESIZER replaces null with the
// mixer, so the functions below dereference it without a check.
const SYNTHDRIVER* SOUNDEFFECTSSYNTH = &SYNTH_MIXER;

// Two event kinds that no layer appends today, kept by the cue table so that
// a later one sounds as it should.
constexpr int64_t EVENTFANFARE = 15;
constexpr int64_t EVENTMISSIONCOMPLETE = 16;

// One part of a style-0 rendering.
enum SOUNDPARTKIND : int64_t { PART_NONE = 0, PART_TONE, PART_NOISE, PART_STRING };
// KIND decides which fields count. Tones and noise use HZ, SECONDS and VOLUME and leave TEXT null;
// a string uses only CHANNEL and TEXT.
struct SOUNDPART {
  int64_t KIND;
  int64_t CHANNEL;
  int64_t HZ;
  double SECONDS;
  double VOLUME;
  const char* TEXT;
};
struct SOUNDCUESOUND {
  // Compared only when choosing among the events of a batch. SOUNDEFFECTSPLAYCUE does not look at
  // it, so a low cue played directly still sounds after a high one.
  int64_t PRIORITY;
  SOUNDPART PARTS[2];
  int64_t SPEAKERHZ;
  double SPEAKERSECONDS;
};

constexpr SOUNDPART tone(int64_t channel, int64_t hz, double seconds, double volume) {
  return {PART_TONE, channel, hz, seconds, volume, nullptr};
}
// The channel is fixed here, so no table entry can put noise on an instrument's channel by
// mistake.
constexpr SOUNDPART noise(int64_t hz, double seconds, double volume) {
  return {PART_NOISE, SYNTH_NOISECHANNEL, hz, seconds, volume, nullptr};
}
constexpr SOUNDPART string(int64_t channel, const char* text) { return {PART_STRING, channel, 0, 0, 0, text}; }
// Fills the second place of a one-part cue; playback passes over it in its default branch.
constexpr SOUNDPART NONE = {PART_NONE, 0, 0, 0, 0, nullptr};

// Cue k is entry k - 1; the parts of a cue start in this order, together.
const SOUNDCUESOUND SOUNDCUES[SOUNDEFFECTSCUES] = {
    /* 1 acknowledge */ {20, {tone(0, 740, 0.055, 0.20), NONE}, 500, 0.02},
    /* 2 refuse */ {0, {tone(3, 185, 0.12, 0.34), noise(4200, 0.055, 0.18)}, 250, 0.02},
    /* 3 cancel */ {20, {tone(0, 310, 0.055, 0.20), NONE}, 250, 0.02},
    /* 4 */ {40, {tone(1, 560, 0.055, 0.24), NONE}, 500, 0.02},
    /* 5 */ {60, {string(1, "MB T240 O4 L32 C G >C"), NONE}, 500, 0.02},
    /* 6 */ {40, {tone(2, 105, 0.22, 0.30), noise(140, 0.22, 0.18)}, 300, 0.05},
    /* 7 */ {50, {tone(1, 660, 0.12, 0.24), NONE}, 700, 0.05},
    /* 8 */ {84, {string(1, "MB T260 O5 L32 C E G >C"), NONE}, 700, 0.05},
    /* 9 */ {50, {tone(0, 880, 0.12, 0.20), tone(1, 660, 0.12, 0.24)}, 700, 0.05},
    /* 10 */ {50, {tone(1, 520, 0.055, 0.24), NONE}, 700, 0.05},
    /* 11 */ {70, {tone(2, 145, 0.22, 0.30), tone(1, 290, 0.22, 0.24)}, 300, 0.05},
    /* 12 */ {70, {string(1, "MB T280 O5 L32 G >C E"), NONE}, 500, 0.02},
    /* 13 */ {70, {string(1, "MB T260 O4 L32 C E G"), NONE}, 500, 0.02},
    /* 14 */ {70, {tone(2, 165, 0.12, 0.30), tone(1, 330, 0.12, 0.24)}, 300, 0.05},
    /* 15 */ {65, {tone(2, 420, 0.055, 0.30), NONE}, 500, 0.02},
    /* 16 */ {65, {tone(2, 980, 0.055, 0.30), NONE}, 1000, 0.05},
    /* 17 */ {65, {tone(2, 245, 0.22, 0.30), NONE}, 2000, 0.1},
    /* 18 */ {65, {tone(2, 390, 0.12, 0.30), noise(800, 0.055, 0.18)}, 1000, 0.05},
    /* 19 */ {65, {string(2, "MB T300 O3 L32 C G >C"), NONE}, 500, 0.02},
    /* 20 */ {65, {tone(2, 92, 0.22, 0.30), noise(90, 0.22, 0.18)}, 500, 0.02},
    /* 21 */ {90, {noise(5200, 0.12, 0.34), tone(3, 120, 0.22, 0.34)}, 200, 0.1},
    /* 22 */ {91, {string(3, "MB T210 O3 L32 C >C C >C"), noise(3200, 0.055, 0.18)}, 200, 0.1},
    /* 23 */ {92, {string(3, "MB T180 O3 L16 G E C"), noise(2400, 0.22, 0.18)}, 200, 0.1},
    /* 24 */ {80, {string(1, "MB T260 O5 L32 C G"), NONE}, 500, 0.02},
    /* 25 */ {82, {string(0, "MB T280 O5 L32 E G >C"), NONE}, 500, 0.02},
    /* 26 mission completed */ {100, {string(0, "MB T220 O4 L16 C E G >C"), NONE}, 500, 0.02},
    /* 27 mission failed */ {98, {string(3, "MB T160 O3 L16 G F E C"), NONE}, 200, 0.1},
    /* 28 player disconnected */ {94, {tone(3, 220, 0.12, 0.34), noise(3600, 0.055, 0.18)}, 200, 0.1},
};

// Style 0's four instruments: instrument k on channel k - 1.
struct SOUNDINSTRUMENT {
  int64_t WAVEFORM;
  double ATTACK, DECAY, SUSTAIN, RELEASE, PAN;
};
// The row follows from a part's channel: cue 4 plays on channel 1, so it sounds with the second
// row, a triangle wave with sustain 0.42.
const SOUNDINSTRUMENT SOUNDINSTRUMENTS[4] = {
    {SYNTH_TRIANGLE, 0.002, 0.025, 0.32, 0.035, -0.12},
    {SYNTH_TRIANGLE, 0.006, 0.045, 0.42, 0.075, 0.12},
    {SYNTH_SQUARE, 0.001, 0.035, 0.28, 0.06, -0.06},
    {SYNTH_SAWTOOTH, 0.001, 0.06, 0.25, 0.12, 0.06},
};

// Style 1's speaker voice.
constexpr double SOUNDSPEAKERVOLUME = 0.28;

// An enum with a fixed underlying type can hold any int64_t, so this range test is what keeps a
// cue inside the table. It also rejects SOUNDCUENONE.
bool cueValid(SOUNDCUE cue) { return cue >= SOUNDCUEACKNOWLEDGE && cue <= SOUNDCUEDISCONNECT; }

// Where a valid cue's sound lies in the table.
const SOUNDCUESOUND& soundOf(SOUNDCUE cue) { return SOUNDCUES[SOUNDCUENUMBER(cue) - 1]; }

}  // namespace

// Writes all four slots, channels and pans, including slot 1 and channel 0, which the speaker
// setup overwrites. That makes a change back from style 1 complete.
static void SOUNDEFFECTSCONFIGURESYNTHESIZER() {
  const SYNTHDRIVER& s = *SOUNDEFFECTSSYNTH;
  for (int64_t k = 1; k <= 4; ++k) {
    const SOUNDINSTRUMENT& i = SOUNDINSTRUMENTS[k - 1];
    s.DEFINEWAVEFORM(k, i.WAVEFORM);
    s.DEFINEENVELOPE(k, i.ATTACK, i.DECAY, i.SUSTAIN, i.RELEASE);
    s.DEFINEINSTRUMENT(k, k, k);
  }
  // Channels count from 0 and instruments from 1, so channel 2 gets instrument 3, the square wave.
  for (int64_t channel = 0; channel < 4; ++channel) s.ASSIGNINSTRUMENT(channel, channel + 1);
  for (int64_t channel = 0; channel < 4; ++channel) s.SETPAN(channel, SOUNDINSTRUMENTS[channel].PAN);
}

// Slot, envelope and instrument 1 on channel 0, centred; the other slots and
// channels keep what they held.
static void SOUNDEFFECTSCONFIGUREORIGINALSPEAKER() {
  const SYNTHDRIVER& s = *SOUNDEFFECTSSYNTH;
  s.DEFINEWAVEFORM(1, SYNTH_SQUARE);
  s.DEFINEENVELOPE(1, 0.001, 0.001, 0.9, 0.002);
  s.DEFINEINSTRUMENT(1, 1, 1);
  s.ASSIGNINSTRUMENT(0, 1);
  s.SETPAN(0, 0.0);
}

// The cue must already be valid. Only channel 0 is used, which is why the speaker setup can leave
// the other channels alone. Cues with the same pair of values sound alike here, such as 1 and 4,
// both 500 Hz for 0.02 seconds.
static void SOUNDEFFECTSPLAYORIGINALSPEAKERCUE(SOUNDCUE cue) {
  const SOUNDCUESOUND& c = soundOf(cue);
  SOUNDEFFECTSSYNTH->PLAYTONE(0, c.SPEAKERHZ, c.SPEAKERSECONDS, SOUNDSPEAKERVOLUME);
}

void SOUNDEFFECTSCONFIGUREFORPRESENTATION() {
  // Any value but the speaker style counts as the synthesizer, the same test SOUNDEFFECTSPLAYCUE
  // makes, so setup and rendering agree.
  if (SOUNDEFFECTSPRESENTATIONSTYLE == SOUNDSTYLESPEAKER) {
    SOUNDEFFECTSCONFIGUREORIGINALSPEAKER();
  } else {
    SOUNDEFFECTSCONFIGURESYNTHESIZER();
  }
}

// Leaves the style as it is, so a style chosen before initialisation takes effect here.
void SOUNDEFFECTSINITIALIZE(bool enabled) {
  SOUNDEFFECTSINITIALIZED = true;
  SOUNDEFFECTSENABLED = enabled;
  SOUNDEFFECTSPLAYEDCOUNT = 0;
  if (enabled) SOUNDEFFECTSCONFIGUREFORPRESENTATION();
}

void SOUNDEFFECTSSETENABLED(bool enabled) {
  if (!SOUNDEFFECTSINITIALIZED) {
    SOUNDEFFECTSINITIALIZE(enabled);
    return;
  }
  // Worked out before the flag is overwritten; afterwards the old state is lost and the change
  // from off to on could not be seen.
  const bool switchedOn = enabled && !SOUNDEFFECTSENABLED;
  SOUNDEFFECTSENABLED = enabled;
  if (switchedOn) SOUNDEFFECTSCONFIGUREFORPRESENTATION();
}

bool SOUNDEFFECTSISENABLED() { return SOUNDEFFECTSENABLED; }

bool SOUNDEFFECTSSETPRESENTATIONSTYLE(int64_t style) {
  if (style != SOUNDSTYLESYNTHESIZER && style != SOUNDSTYLESPEAKER) return false;
  SOUNDEFFECTSPRESENTATIONSTYLE = style;
  // Without this, a change from style 1 to 0 while sound is on would play channel 0's parts with
  // the speaker's square wave.
  if (SOUNDEFFECTSINITIALIZED && SOUNDEFFECTSENABLED) SOUNDEFFECTSCONFIGUREFORPRESENTATION();
  return true;
}

int64_t SOUNDEFFECTSGETPRESENTATIONSTYLE() { return SOUNDEFFECTSPRESENTATIONSTYLE; }
int64_t SOUNDEFFECTSPLAYEDCUECOUNT() { return SOUNDEFFECTSPLAYEDCOUNT; }

void SOUNDEFFECTSPLAYCUE(SOUNDCUE cue) {
  // Comes first so that an invalid cue does not initialise the module. Callers can therefore pass
  // on SOUNDCUENONE without testing for it.
  if (!cueValid(cue)) return;
  // Applies only when nothing has initialised the module yet. Sound switched off earlier has
  // already set the flag, so a cue does not turn it back on.
  if (!SOUNDEFFECTSINITIALIZED) SOUNDEFFECTSINITIALIZE(true);
  if (!SOUNDEFFECTSENABLED) return;
  if (SOUNDEFFECTSPRESENTATIONSTYLE == SOUNDSTYLESPEAKER) {
    SOUNDEFFECTSPLAYORIGINALSPEAKERCUE(cue);
  } else {
    const SYNTHDRIVER& s = *SOUNDEFFECTSSYNTH;
    for (const SOUNDPART& p : soundOf(cue).PARTS) {
      switch (p.KIND) {
        case PART_TONE: s.PLAYTONE(p.CHANNEL, p.HZ, p.SECONDS, p.VOLUME); break;
        case PART_NOISE: s.PLAYNOISE(p.CHANNEL, p.HZ, p.SECONDS, p.VOLUME); break;
        case PART_STRING: s.PLAYMACRO(p.CHANNEL, p.TEXT); break;
        default: break;
      }
    }
  }
  // Counts cues, not parts: cue 9 starts two tones and adds one. Cues dropped above are not
  // counted.
  ++SOUNDEFFECTSPLAYEDCOUNT;
}

SOUNDCUE SOUNDEFFECTSFIRECUE(WEAPONKIND weapon) {
  SOUNDCUE cue = SOUNDCUENONE;
  // Relies on the fire cues being consecutive and in the weapon kinds' order: weapon number 2
  // gives 16 + 2 = 18, SOUNDCUEFIREPHOTON. Only five numbers are set aside, so a weapon number of
  // 5 would reach 21, the explosion cue.
  return SOUNDCUEFROMNUMBER(SOUNDCUENUMBER(SOUNDCUEFIRE) + WEAPONKINDNUMBER(weapon), cue) ? cue : SOUNDCUENONE;
}

SOUNDCUE SOUNDEFFECTSCUEFORCOMMAND(const GAMECOMMAND& command) {
  switch (command.KIND) {
    case COMMAND_WARP:
    case COMMAND_IMPULSE: return SOUNDCUEMOVE;
    case COMMAND_RELINQUISH: return SOUNDCUEACKNOWLEDGE;
    case COMMAND_SKIP: return SOUNDCUECANCEL;
    case COMMAND_CONTINUE:
    case COMMAND_FINISHALLOCATION: return SOUNDCUECOMPLETE;
    case COMMAND_ALLOCATE: return SOUNDCUEALLOCATE;
    case COMMAND_SCAN: return SOUNDCUESCAN;
    case COMMAND_HAIL: return command.VALUE1 < 0 ? SOUNDCUEHAIL : SOUNDCUEDIALOGUE;  // a negative first integer hails
    case COMMAND_TOW:
    case COMMAND_TRACTOR: return SOUNDCUETOW;
    case COMMAND_TRANSFER:
    case COMMAND_DEPLOY:
    case COMMAND_SABOTAGE: return SOUNDCUETRANSFER;
    case COMMAND_REPAIR:
    case COMMAND_DAMCONTRANSFER: return SOUNDCUEREPAIR;
    case COMMAND_DOCK: return SOUNDCUEDOCK;
    case COMMAND_TRAININGHAZARD: return SOUNDCUEEXPLOSION;
    case COMMAND_WEAPON:
      // For a weapon command VALUE2 is the action; VALUE1 is read as the weapon kind only on
      // commit.
      switch (command.VALUE2) {
        case WEAPONACTION_BEGIN: return SOUNDCUEFIRECONTROL;
        case WEAPONACTION_CANCEL: return SOUNDCUECANCEL;
        case WEAPONACTION_ALLOCATE:
        case WEAPONACTION_REMOVE: return SOUNDCUEACKNOWLEDGE;
        case WEAPONACTION_COMMIT:
          // The starting value only gives the conversion something to write to. A number that is
          // no weapon kind yields no cue, not the pulser's.
          if (WEAPONKIND weapon = WEAPON_PULSER; WEAPONKINDFROMNUMBER(command.VALUE1, weapon))
            return SOUNDEFFECTSFIRECUE(weapon);
          return SOUNDCUENONE;
        default: return SOUNDCUENONE;
      }
    default: return SOUNDCUENONE;  // robot sub-turns, self-destruct and anything unknown
  }
}

void SOUNDEFFECTSPLAYCOMMAND(const GAMECOMMAND& command) { SOUNDEFFECTSPLAYCUE(SOUNDEFFECTSCUEFORCOMMAND(command)); }

SOUNDCUE SOUNDEFFECTSCUEFOREVENT(const GAMEEVENT& event) {
  switch (event.KIND) {
    case GAMEEVENT_MOVED: return SOUNDCUEMOVE;
    case GAMEEVENT_RELINQUISHED: return SOUNDCUEACKNOWLEDGE;
    case GAMEEVENT_SKIPPED: return SOUNDCUECANCEL;
    case GAMEEVENT_CONTINUED:
    case GAMEEVENT_ALLOCATIONFINISHED: return SOUNDCUECOMPLETE;
    case GAMEEVENT_SCANSTAGE: return SOUNDCUESCAN;
    case GAMEEVENT_SCANCOMPLETE: return SOUNDCUESCANCOMPLETE;
    case GAMEEVENT_HAIL: return SOUNDCUEHAIL;
    case GAMEEVENT_CHOICE: return SOUNDCUEDIALOGUE;
    case GAMEEVENT_TOWLOCK:
    case GAMEEVENT_TRACTORED: return SOUNDCUETOW;
    case GAMEEVENT_TRANSFERLOCK:
    case GAMEEVENT_SABOTAGE: return SOUNDCUETRANSFER;
    case GAMEEVENT_TRAININGHAZARD: return SOUNDCUEEXPLOSION;
    case CAMPAIGNEVENTOBJECTREMOVED: return SOUNDCUEALARM;
    case CAMPAIGNEVENTOBJECTIVECHANGED:
    case CAMPAIGNEVENTOBJECTACTIVATED:
    case GAMEEVENT_DEPLOYED:
    case GAMEEVENT_CAPTURED: return SOUNDCUEDEPLOYED;
    case EVENTFANFARE: return SOUNDCUEFANFARE;
    case EVENTMISSIONCOMPLETE: return SOUNDCUEMISSIONCOMPLETE;
    case GAMEEVENT_ENERGYALLOCATED: return SOUNDCUEALLOCATE;
    case GAMEEVENT_REPAIRED:
    case GAMEEVENT_TEAMSTRANSFERRED: return SOUNDCUEREPAIR;
    case GAMEEVENT_DOCKED: return SOUNDCUEDOCK;
    // Shares cue 28, whose priority of 94 puts it above an explosion's 90 in the same batch.
    case CAMPAIGNEVENTLOCALHAZARDHIT: return SOUNDCUEDISCONNECT;
    case GAMEEVENT_TACTICALEFFECT:
      // By the tactical effect's kind.
      switch (event.VALUE1) {
        case GAMEEFFECT_PHOTONSHOT: return SOUNDCUEFIREPHOTON;
        case GAMEEFFECT_DISRUPTORSHOT: return SOUNDCUEFIREDISRUPTOR;
        case GAMEEFFECT_PULSERROUND:
        case GAMEEFFECT_CLASSBPULSERROUND: return SOUNDCUEFIRE;
        case GAMEEFFECT_EXPLOSION:
        case GAMEEFFECT_BLASTHIT:
        case GAMEEFFECT_IMPACTBURST:
        case GAMEEFFECT_ORIGINALEXPLOSION: return SOUNDCUEEXPLOSION;
        default: return SOUNDCUENONE;
      }
    case GAMEEVENT_CRITICALNOTICE: return SOUNDCUECRITICAL;
    default: return SOUNDCUENONE;  // the accepted command, campaign hits and anything unknown
  }
}

// Tests the range before the table is read, so an event without a cue simply weighs 0 in the batch
// search.
int64_t SOUNDEFFECTSCUEPRIORITY(SOUNDCUE cue) { return cueValid(cue) ? soundOf(cue).PRIORITY : 0; }

// For example, a move (40), a blast hit (90) and a repair (70) take best from 0 to 40 to 90, where
// it stays, and the result is SOUNDCUEEXPLOSION.
SOUNDCUE SOUNDEFFECTSCUEFOREVENTBATCH(const GAMEEVENTBATCH& batch) {
  int64_t n = batch.COUNT;
  if (n < 0) n = 0;
  if (n > GAMEMAXEVENTS) n = GAMEMAXEVENTS;
  // Starting at 0 with a strict comparison means a cue of priority 0 cannot win, so events without
  // a cue leave the result at SOUNDCUENONE.
  int64_t best = 0;
  SOUNDCUE cue = SOUNDCUENONE;
  for (int64_t i = 0; i < n; ++i) {
    const SOUNDCUE c = SOUNDEFFECTSCUEFOREVENT(batch.EVENTS[i]);
    const int64_t p = SOUNDEFFECTSCUEPRIORITY(c);
    // Strictly higher: a tie keeps the earlier event.
    if (p > best) {
      best = p;
      cue = c;
    }
  }
  return cue;
}

void SOUNDEFFECTSPLAYEVENTBATCH(const GAMEEVENTBATCH& batch) {
  SOUNDEFFECTSPLAYCUE(SOUNDEFFECTSCUEFOREVENTBATCH(batch));
}

void SOUNDEFFECTSPLAYCOMMANDRESULT(const GAMECOMMAND& command, const GAMEEVENTBATCH& batch) {
  const SOUNDCUE cue = SOUNDEFFECTSCUEFOREVENTBATCH(batch);
  // Only one of the two sounds. A committed photon shot whose batch holds an explosion plays cue
  // 21 and not the fire cue.
  SOUNDEFFECTSPLAYCUE(cue != SOUNDCUENONE ? cue : SOUNDEFFECTSCUEFORCOMMAND(command));
}

// Swaps the pointer only. The new driver receives its instruments at the next configuration, for
// instance when the first cue after SOUNDEFFECTSRESET initialises the module.
void SOUNDEFFECTSSELECTSYNTHESIZER(const SYNTHDRIVER* synth) { SOUNDEFFECTSSYNTH = synth ? synth : &SYNTH_MIXER; }

// Makes no driver call and keeps the selected driver, so a fake installed by a test stays in place
// across a reset.
void SOUNDEFFECTSRESET() {
  SOUNDEFFECTSINITIALIZED = false;
  SOUNDEFFECTSENABLED = false;
  SOUNDEFFECTSPLAYEDCOUNT = 0;
  SOUNDEFFECTSPRESENTATIONSTYLE = 0;
}
