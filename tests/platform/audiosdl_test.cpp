// The SDL audio device under SDL's own stand-in drivers: the dummy driver,
// the disk driver (which writes what the callback rendered into a file), and
// no driver at all. No test opens a real sound card.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/synth.h"
#include "support/scratch.h"

namespace {

class AudioSdl : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    SYNTH_INIT(1);
  }
  void TearDown() override {
    SYNTH_CLOSEDEVICE();
    SYNTH_INIT(1);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    ScratchTest::TearDown();
  }
};

}  // namespace

TEST_F(AudioSdl, OpensUnderTheDummyDriverAndClosesOnlyItsOwnSubsystem) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  ASSERT_TRUE(SYNTH_OPENDEVICE());
  EXPECT_TRUE(SYNTH_DEVICEOPEN());
  EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
  EXPECT_TRUE(SYNTH_OPENDEVICE());  // a second open keeps the device it has
  // The device's own thread takes the tone off the queue and mixes it.
  EXPECT_TRUE(SYNTH_PLAYTONE(0, 740, 2.0, 0.2));
  for (int i = 0; i < 300 && SYNTH_ACTIVEVOICES() == 0; ++i) SDL_Delay(10);
  EXPECT_EQ(SYNTH_ACTIVEVOICES(), 1);
  SYNTH_CLOSEDEVICE();
  EXPECT_FALSE(SYNTH_DEVICEOPEN());
  // The window's subsystem stays up; only the sound's went.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
  unsetenv("SDL_VIDEODRIVER");
}

// What the disk driver wrote for `file`, as interleaved stereo floats, once
// it has written (boundedly waited for) well past a 4,320-frame tone.
static std::vector<float> diskRecording(const std::string& file) {
  const uintmax_t wanted = 12000 * 2 * sizeof(float);
  for (int i = 0; i < 500; ++i) {
    std::error_code error;
    if (std::filesystem::file_size(file, error) >= wanted && !error) break;
    SDL_Delay(10);
  }
  SYNTH_CLOSEDEVICE();
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_GE(bytes.size(), wanted);
  std::vector<float> mix(bytes.size() / sizeof(float));
  std::memcpy(mix.data(), bytes.data(), mix.size() * sizeof(float));
  return mix;
}

// The first and last frames that are not silent (-1 when all are), and the
// energy on either side.
struct HEARD {
  int64_t FIRST = -1, LAST = -1;
  double LEFT = 0, RIGHT = 0;
};
static HEARD heard(const std::vector<float>& mix) {
  HEARD h;
  for (size_t f = 0; f + 1 < mix.size(); f += 2) {
    if (mix[f] != 0.0f || mix[f + 1] != 0.0f) {
      if (h.FIRST < 0) h.FIRST = static_cast<int64_t>(f / 2);
      h.LAST = static_cast<int64_t>(f / 2);
    }
    h.LEFT += double(mix[f]) * double(mix[f]);
    h.RIGHT += double(mix[f + 1]) * double(mix[f + 1]);
  }
  return h;
}

// One 4,320-frame tone, louder on the left.
static void expectOnlyTheAcknowledgeTone(const HEARD& h) {
  ASSERT_GE(h.FIRST, 0) << "the file holds only silence";
  EXPECT_EQ(h.LAST - h.FIRST + 1, 4320);
  EXPECT_GT(h.LEFT, h.RIGHT);
}

// The disk driver writing to `file`, and channel 0 set up for the acknowledge
// tone: a triangle wave, its envelope, a little to the left.
static void acknowledgeOnTheDiskDriver(const std::string& file) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  EXPECT_TRUE(SYNTH_DEFINEWAVEFORM(1, SYNTH_TRIANGLE));
  EXPECT_TRUE(SYNTH_DEFINEENVELOPE(1, 0.002, 0.025, 0.32, 0.035));
  EXPECT_TRUE(SYNTH_SETPAN(0, -0.12));
}

TEST_F(AudioSdl, DiskDriverRecordsTheAcknowledgeTone) {
  const std::string file = scratchPath("audio.raw");
  acknowledgeOnTheDiskDriver(file);
  ASSERT_TRUE(SYNTH_OPENDEVICE());
  ASSERT_TRUE(SYNTH_PLAYTONE(0, 740, 0.055, 0.20));
  expectOnlyTheAcknowledgeTone(heard(diskRecording(file)));
}

// Start-up opens the device after the first frame: the cues of the frames
// before it are dropped, while the set-up made before it serves the device.
TEST_F(AudioSdl, CuesPlayedBeforeTheDeviceOpensAreDropped) {
  const std::string file = scratchPath("audio.raw");
  acknowledgeOnTheDiskDriver(file);
  // Longer than the acknowledge tone, and on the other side: heard, it would
  // stretch the sound and shift its balance.
  ASSERT_TRUE(SYNTH_PLAYTONE(1, 300, 0.4, 0.2));
  ASSERT_TRUE(SYNTH_SETPAN(1, 0.9));
  ASSERT_TRUE(SYNTH_PLAYTONE(1, 300, 0.4, 0.2));
  ASSERT_TRUE(SYNTH_PLAYNOISE(4, 4200, 0.3, 0.18));
  ASSERT_TRUE(SYNTH_OPENDEVICE());
  ASSERT_TRUE(SYNTH_PLAYTONE(0, 740, 0.055, 0.20));
  expectOnlyTheAcknowledgeTone(heard(diskRecording(file)));
  EXPECT_EQ(SYNTH_DROPPEDCOMMANDS(), 0) << "dropping at the open is no queue overflow";
}

TEST_F(AudioSdl, WithoutAnyDriverEveryCallIsAcceptedAndNothingFails) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(SYNTH_OPENDEVICE());
  EXPECT_FALSE(SYNTH_DEVICEOPEN());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_TRUE(SYNTH_DEFINEWAVEFORM(1, SYNTH_TRIANGLE));
  EXPECT_TRUE(SYNTH_DEFINEENVELOPE(1, 0.002, 0.025, 0.32, 0.035));
  EXPECT_TRUE(SYNTH_DEFINEINSTRUMENT(1, 1, 1));
  EXPECT_TRUE(SYNTH_ASSIGNINSTRUMENT(0, 1));
  EXPECT_TRUE(SYNTH_SETPAN(0, -0.12));
  EXPECT_TRUE(SYNTH_PLAYTONE(0, 740, 0.055, 0.20));
  EXPECT_TRUE(SYNTH_PLAYNOISE(4, 4200, 0.055, 0.18));
  EXPECT_TRUE(SYNTH_PLAYMACRO(1, "MB T240 O4 L32 C G >C"));
  SYNTH_CLOSEDEVICE();
  EXPECT_FALSE(SYNTH_DEVICEOPEN());
}
