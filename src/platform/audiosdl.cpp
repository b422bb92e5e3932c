// The SDL audio device: SDL's audio subsystem and one 48 kHz float stereo
// device whose callback runs the synthesizer's mixer. Like the window host it
// starts only its own subsystem, and on close quits only that one (SDL itself
// only when no other part of it is in use), so that closing the window never
// cuts the sound and closing the sound never takes the window.
//
// SDL converts to whatever the sound card wants; the mixer always sees its
// own format. When no device can be opened the synthesizer stays silent and
// the game runs on.
#include <SDL.h>

#include "platform/synth.h"
#include "platform/synthinternal.h"

static SDL_AudioDeviceID AUDIOSDL_DEVICE = 0;
static bool AUDIOSDL_SUBSYSTEM = false;

// 512 frames: 10.7 ms at 48 kHz, short enough that a cue starts with the
// frame that asked for it.
static constexpr int AUDIOSDL_BUFFERFRAMES = 512;

static void audioSdlCallback(void*, Uint8* stream, int bytes) {
  SYNTH_RENDER(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

static void audioSdlQuit() {
  if (AUDIOSDL_SUBSYSTEM) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  AUDIOSDL_SUBSYSTEM = false;
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool SYNTH_OPENDEVICE() {
  if (AUDIOSDL_DEVICE) return true;
  if (!AUDIOSDL_SUBSYSTEM) {
    AUDIOSDL_SUBSYSTEM = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!AUDIOSDL_SUBSYSTEM) {
      audioSdlQuit();
      return false;
    }
  }
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = static_cast<int>(SYNTH_RATE);
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = AUDIOSDL_BUFFERFRAMES;
  want.callback = audioSdlCallback;
  SDL_AudioSpec have;
  AUDIOSDL_DEVICE = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!AUDIOSDL_DEVICE) {
    audioSdlQuit();
    return false;
  }
  // The callback has not run yet: what was played without a device is
  // dropped, as with the sound off, and the device starts from silence.
  SYNTH_DISCARDQUEUED();
  SDL_PauseAudioDevice(AUDIOSDL_DEVICE, 0);
  return true;
}

void SYNTH_CLOSEDEVICE() {
  // Closing waits for a callback under way, so the mixer is idle afterwards.
  if (AUDIOSDL_DEVICE) SDL_CloseAudioDevice(AUDIOSDL_DEVICE);
  AUDIOSDL_DEVICE = 0;
  if (AUDIOSDL_SUBSYSTEM) audioSdlQuit();
}

bool SYNTH_DEVICEOPEN() { return AUDIOSDL_DEVICE != 0; }
