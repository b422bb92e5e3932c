// Session file costs: encoding and decoding a whole match to and from a
// memory buffer, for a two-ship duel and a full 30-ship match, beside a plain
// memcpy of the same bytes. The goal is save plus load of 30 ships in well
// under a millisecond, so a campaign save or a network snapshot never shows.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "multiplayer/snapshot.h"
#include "ships/session.h"
#include "ships/setup.h"

// A match as the game sets one up: the local duel for two ships, a robot
// fleet of `ships` on two teams otherwise. Null when the setup refuses.
static std::unique_ptr<GAMESTATE> benchMatch(int ships) {
  auto game = std::make_unique<GAMESTATE>();
  const bool ok = ships == 2 ? GAMEINITIALIZELOCALDUEL(*game) : MATCHSETUPROBOTFLEET(*game, ships, 2, 1999);
  return ok ? std::move(game) : nullptr;
}

// The match of the benchmark's size in session bytes; false, with the
// benchmark skipped, when it cannot be written.
static bool benchBytes(benchmark::State& state, std::unique_ptr<GAMESTATE>& game, std::vector<uint8_t>& bytes) {
  game = benchMatch(static_cast<int>(state.range(0)));
  if (game == nullptr || !SESSIONENCODE(*game, bytes)) {
    state.SkipWithError("the benchmark match cannot be written as a session");
    return false;
  }
  return true;
}

static void BM_SessionSave(benchmark::State& state) {
  std::unique_ptr<GAMESTATE> game;
  std::vector<uint8_t> bytes;
  bytes.reserve(SESSIONMAXBYTES);
  if (!benchBytes(state, game, bytes)) return;
  for (auto _ : state) {
    bytes.clear();
    benchmark::DoNotOptimize(SESSIONENCODE(*game, bytes));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SessionSave)->Arg(2)->Arg(30);

static void BM_SessionLoad(benchmark::State& state) {
  std::unique_ptr<GAMESTATE> game;
  std::vector<uint8_t> bytes;
  if (!benchBytes(state, game, bytes)) return;
  auto live = std::make_unique<GAMESTATE>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(SESSIONDECODE(*live, bytes.data(), bytes.size()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SessionLoad)->Arg(2)->Arg(30);

// A snapshot's trip: encoded on the host, decoded on a client. Beside
// BM_SessionSave and BM_SessionLoad, the difference is what the snapshot
// adds to the session codec (the bounds, the magic and the lock).
static void BM_SnapshotRoundTrip(benchmark::State& state) {
  std::unique_ptr<GAMESTATE> game;
  std::vector<uint8_t> bytes;
  if (!benchBytes(state, game, bytes)) return;
  auto live = std::make_unique<GAMESTATE>();
  std::vector<uint8_t> payload;
  payload.reserve(SESSIONMAXBYTES);
  for (auto _ : state) {
    benchmark::DoNotOptimize(MULTIPLAYERSNAPSHOTENCODE(*game, payload));
    benchmark::DoNotOptimize(MULTIPLAYERSNAPSHOTDECODE(payload, *live));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SnapshotRoundTrip)->Arg(2)->Arg(30);

// The floor: copying the same number of bytes.
static void BM_SessionBytesMemcpy(benchmark::State& state) {
  std::unique_ptr<GAMESTATE> game;
  std::vector<uint8_t> bytes;
  if (!benchBytes(state, game, bytes)) return;
  std::vector<uint8_t> copy(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SessionBytesMemcpy)->Arg(2)->Arg(30);

// The campaign save of the same matches: the save file's format, the
// crash-safe writer with its backup and read-back check, and the load with
// its checks, beside a bare write, fsync and rename of the same session
// bytes. Arg: the match's ship count.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "campaign/campaignsave.h"
#include "campaign/catalog.h"
#include "support/testcatalog.h"

static std::string benchFolder() {
  static const std::string folder = [] {
    char name[] = "/tmp/vardane-save-bench-XXXXXX";
    return mkdtemp(name) != nullptr ? std::string(name) : std::string();
  }();
  return folder;
}

static bool benchCampaign(CAMPAIGNSTATE& campaign) {
  static const bool installed = [] {
    const std::string text = TESTCATALOGTEXT();
    if (!CAMPAIGNCATALOGLOADBYTES(PRODUCTIONCATALOG, reinterpret_cast<const uint8_t*>(text.data()), text.size()))
      return false;
    PRODUCTIONCATALOGATTEMPTED = -1;
    return true;
  }();
  campaign = CAMPAIGNSTATE{};
  campaign.CALLSIGN = "Bench";
  campaign.CURRENTMISSION = 3;
  campaign.CHECKPOINTMISSION = 3;
  return installed && !benchFolder().empty();
}

static void BM_CampaignSaveLoad(benchmark::State& state) {
  std::unique_ptr<GAMESTATE> game;
  std::vector<uint8_t> bytes;
  CAMPAIGNSTATE campaign;
  if (!benchBytes(state, game, bytes) || !benchCampaign(campaign)) {
    state.SkipWithError("no campaign");
    return;
  }
  const std::string path = benchFolder() + "/campaign.vdc";
  auto loaded = std::make_unique<GAMESTATE>();
  for (auto _ : state) {
    CAMPAIGNSTATE back;
    const int64_t ok = CAMPAIGNSAVE(campaign, *game, path) != 0 && CAMPAIGNLOAD(back, *loaded, path) != 0;
    if (!ok) state.SkipWithError("the save or the load failed");
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_CampaignSaveLoad)->Arg(2)->Arg(30);

static void BM_BareWriteSyncRename(benchmark::State& state) {
  std::unique_ptr<GAMESTATE> game;
  std::vector<uint8_t> bytes;
  if (!benchBytes(state, game, bytes) || benchFolder().empty()) return;
  const std::string path = benchFolder() + "/bare.bin";
  const std::string temporary = path + ".tmp";
  for (auto _ : state) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) state.SkipWithError("the bare write failed");
  }
}
BENCHMARK(BM_BareWriteSyncRename)->Arg(2)->Arg(30);
