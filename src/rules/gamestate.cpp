// Snapshots and the phase/sub-turn bookkeeping of the match state.
#include "rules/gamestate.h"
#include "rules/gamestateinternal.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

// A snapshot is born by a block copy and dies without a destructor; both are
// only sound while the record stays flat.
static_assert(std::is_trivially_copyable_v<GAMESTATE> && std::is_trivially_destructible_v<GAMESTATE>,
              "snapshots copy and drop GAMESTATE as a plain block");
static_assert(alignof(GAMESTATE) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "snapshot blocks use the default alignment");
static_assert(std::is_standard_layout_v<GAMESTATE>, "the held copy is cut along the record's fields");

#if defined(__SANITIZE_ADDRESS__)
#define VDSNAPSHOTPOISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VDSNAPSHOTPOISON 1
#endif
#endif
#ifndef VDSNAPSHOTPOISON
#define VDSNAPSHOTPOISON 0
#endif
#if VDSNAPSHOTPOISON
#include <sanitizer/asan_interface.h>
#endif

static GAMESNAPSHOTALLOCATIONHOOK snapshotHook = nullptr;

// The whole-match copies this thread has made, snapshots and restores alike,
// and the bytes they moved.
static thread_local int64_t snapshotCopies = 0;
static thread_local int64_t snapshotBytes = 0;

// The copy a step holds leaves out the ship slots at and beyond the ship
// count: in a small match they are most of the record, and no rules step
// writes them (ships join a match only in its setup, which holds no copy).
// So the held copy is the record up to the last ship in play and the record
// from the per-command batches on; a restore puts back the same two ranges.
constexpr size_t HELDSHIPSSTART = offsetof(GAMESTATE, SHIPS);
constexpr size_t HELDREST = offsetof(GAMESTATE, TACTICALEFFECTS);
static_assert(HELDREST == HELDSHIPSSTART + sizeof(CLONESHIP) * GAMEMAXSHIPS, "the batches follow the ship slots");

static size_t heldHead(const GAMESTATE& game) {
  const int64_t ships = game.SHIPCOUNT >= 0 && game.SHIPCOUNT <= GAMEMAXSHIPS ? game.SHIPCOUNT : GAMEMAXSHIPS;
  return HELDSHIPSSTART + sizeof(CLONESHIP) * static_cast<size_t>(ships);
}

static void copyHeld(void* to, const void* from, size_t head) {
  std::memcpy(to, from, head);
  std::memcpy(static_cast<char*>(to) + HELDREST, static_cast<const char*>(from) + HELDREST,
              sizeof(GAMESTATE) - HELDREST);
  snapshotCopies += 1;
  snapshotBytes += static_cast<int64_t>(head + sizeof(GAMESTATE) - HELDREST);
}

// A step that holds one copy of the match for everything it calls: while it
// is open, a snapshot of that same match is the held copy itself, and a
// restore puts the match back to where the step began and marks the step for
// a second run (see withOneSnapshot).
namespace {
constexpr int SNAPSHOTANSWERS = 256;

struct SNAPSHOTSCOPE {
  const GAMESTATE* GAME = nullptr;
  GAMESTATE* BASE = nullptr;
  size_t HEAD = 0;  // the bytes of the record up to the last ship in play
  bool RESTORED = false;
  // What the allocation hook answered until the restore, so the second run
  // meets the same answers at the same snapshots the first run met.
  bool ANSWERS[SNAPSHOTANSWERS] = {};
  int ANSWERCOUNT = 0;
};
thread_local SNAPSHOTSCOPE scope;

// A step running the second time runs the copying way throughout: no step
// inside it opens a copy of its own.
struct SNAPSHOTREPLAY {
  bool ACTIVE = false;
  bool ANSWERS[SNAPSHOTANSWERS] = {};
  int COUNT = 0;
  int NEXT = 0;
};
thread_local SNAPSHOTREPLAY replay;

// Whether a snapshot may be had, as the hook answers it (or answered it in
// the first run of a step that runs again).
bool allocationAllowed() {
  if (snapshotHook == nullptr) return true;
  if (replay.NEXT < replay.COUNT) return replay.ANSWERS[replay.NEXT++];
  const bool allowed = snapshotHook();
  if (scope.GAME != nullptr && !scope.RESTORED && scope.ANSWERCOUNT < SNAPSHOTANSWERS)
    scope.ANSWERS[scope.ANSWERCOUNT++] = allowed;
  return allowed;
}

bool heldBy(const GAMESTATE* snapshot) { return snapshot != nullptr && snapshot == scope.BASE; }
}  // namespace

int64_t snapshotCopyCount() { return snapshotCopies; }
int64_t snapshotCopyBytes() { return snapshotBytes; }

void GAMESNAPSHOTSETALLOCATIONHOOK(GAMESNAPSHOTALLOCATIONHOOK hook) { snapshotHook = hook; }

// Every state-changing rules call takes a snapshot, and a whole match block
// is far above what the allocator keeps at hand: freed, it goes back to the
// system and the next snapshot faults every page in again, which costs many
// times the copy itself. So a thread keeps the last few released blocks for
// its next snapshots; nested operations seldom hold more than a few at once.
// Under the address sanitizer a kept block is poisoned until it is handed out
// again, so a snapshot used after its release is still caught there.
namespace {
constexpr int SNAPSHOTSPARES = 4;

void poisonBlock(void* block) {
#if VDSNAPSHOTPOISON
  __asan_poison_memory_region(block, sizeof(GAMESTATE));
#else
  (void)block;
#endif
}

void unpoisonBlock(void* block) {
#if VDSNAPSHOTPOISON
  __asan_unpoison_memory_region(block, sizeof(GAMESTATE));
#else
  (void)block;
#endif
}

struct SNAPSHOTSPARELIST {
  void* BLOCKS[SNAPSHOTSPARES] = {};
  int COUNT = 0;
  ~SNAPSHOTSPARELIST() {
    while (COUNT > 0) {
      void* block = BLOCKS[--COUNT];
      unpoisonBlock(block);
      ::operator delete(block);
    }
  }
};

thread_local SNAPSHOTSPARELIST spares;

void* snapshotBlock() {
  if (spares.COUNT > 0) {
    void* block = spares.BLOCKS[--spares.COUNT];
    unpoisonBlock(block);
    return block;
  }
  return ::operator new(sizeof(GAMESTATE), std::nothrow);
}

void dropSnapshotBlock(void* block) {
  if (spares.COUNT < SNAPSHOTSPARES) {
    poisonBlock(block);
    spares.BLOCKS[spares.COUNT++] = block;
    return;
  }
  ::operator delete(block);
}
}  // namespace

GAMESTATE* GAMESNAPSHOTTAKE(const GAMESTATE& game) {
  if (!allocationAllowed()) return nullptr;
  if (scope.GAME == &game) {
    // Once a step inside has been put back, the rest refuse at once: the
    // whole step runs again from its start anyway.
    return scope.RESTORED ? nullptr : scope.BASE;
  }
  void* block = snapshotBlock();
  if (block == nullptr) return nullptr;
  // The copy constructs the snapshot straight from the live record: nothing
  // is zero-filled first only to be overwritten.
  snapshotCopies += 1;
  snapshotBytes += static_cast<int64_t>(sizeof(GAMESTATE));
  return ::new (block) GAMESTATE(game);
}

void GAMESNAPSHOTRELEASE(GAMESTATE*& snapshot) {
  if (snapshot != nullptr && !heldBy(snapshot)) dropSnapshotBlock(snapshot);
  snapshot = nullptr;
}

bool GAMERESTORESNAPSHOT(GAMESTATE& game, GAMESTATE*& snapshot) {
  if (snapshot == nullptr) return false;
  if (heldBy(snapshot)) {
    if (scope.GAME == &game) scope.RESTORED = true;
    copyHeld(&game, snapshot, scope.HEAD);
  } else if (snapshot != &game) {
    std::memcpy(static_cast<void*>(&game), snapshot, sizeof(GAMESTATE));
    snapshotCopies += 1;
    snapshotBytes += static_cast<int64_t>(sizeof(GAMESTATE));
  }
  GAMESNAPSHOTRELEASE(snapshot);
  return false;
}

bool snapshotScopeOpen(GAMESTATE& game) {
  if (scope.GAME != nullptr || replay.ACTIVE) return false;
  if (!allocationAllowed()) return false;
  void* block = snapshotBlock();
  if (block == nullptr) return false;
  const size_t head = heldHead(game);
#if VDSNAPSHOTPOISON
  // A sanitizer build keeps the whole record, so that closing can prove no
  // step wrote a ship slot the held copy leaves out.
  std::memcpy(block, &game, sizeof(GAMESTATE));
  snapshotCopies += 1;
  snapshotBytes += static_cast<int64_t>(head + sizeof(GAMESTATE) - HELDREST);
#else
  copyHeld(block, &game, head);
#endif
  scope = {&game, static_cast<GAMESTATE*>(block), head, false};
  return true;
}

bool snapshotScopeClose(GAMESTATE& game) {
  const bool restored = scope.RESTORED;
  GAMESTATE* base = scope.BASE;
#if VDSNAPSHOTPOISON
  {
    const char* now = reinterpret_cast<const char*>(&game);
    const char* then = reinterpret_cast<const char*>(base);
    if (std::memcmp(now + scope.HEAD, then + scope.HEAD, HELDREST - scope.HEAD) != 0) {
      std::fputs("a rules step wrote a ship slot beyond the ship count\n", stderr);
      std::abort();
    }
  }
#endif
  if (restored) {
    copyHeld(&game, base, scope.HEAD);
    std::memcpy(replay.ANSWERS, scope.ANSWERS, sizeof replay.ANSWERS);
    replay.COUNT = scope.ANSWERCOUNT;
    replay.NEXT = 0;
    replay.ACTIVE = true;
  }
  scope = {};
  dropSnapshotBlock(base);
  return restored;
}

void snapshotReplayEnd() { replay = {}; }

void SIMULATIONINITIALIZE(GAMESTATE& game) {
  game.PHASE = PHASE_ALLOCATION;
  game.SUBTURN = 0;
  game.OBJECTCOUNT = 0;
}

bool SIMULATIONSETOBJECTCOUNT(GAMESTATE& game, int64_t count) {
  if (count < 0 || count > GAMEMAXOBJECTS) return false;
  game.OBJECTCOUNT = count;
  return true;
}

bool SIMULATIONBEGINOPERATIONS(GAMESTATE& game) {
  if (game.PHASE != PHASE_ALLOCATION) return false;
  game.PHASE = PHASE_OPERATIONS;
  game.SUBTURN = 0;
  return true;
}

bool SIMULATIONADVANCESUBTURN(GAMESTATE& game) {
  if (game.PHASE != PHASE_OPERATIONS) return false;
  game.SUBTURN += 1;
  if (game.SUBTURN > 9) {
    game.PHASE = PHASE_ALLOCATION;
    game.SUBTURN = 0;
  }
  return true;
}

int64_t SIMULATIONGETORIGINALSUBTURNNUMBER(const GAMESTATE& game) {
  if (game.PHASE != PHASE_OPERATIONS || game.SUBTURN < 0 || game.SUBTURN > 9) return 0;
  return 10 - game.SUBTURN;
}

int64_t GAMEEFFECTIVESCANLIMIT(const GAMESTATE& game, int64_t slot) {
  if (slot < 0 || slot >= GAMEMAXOBJECTS) return 1;
  const int64_t limit = game.SCANLIMIT[slot];
  if (limit == 0) return 1;
  return limit > 3 ? 3 : limit;
}

// Equality compares the visible bytes of every field and never a padding
// byte: texts by their content, doubles by their bits (a match is compared for
// bit-identical replay), runs of 64-bit fields as blocks.
namespace {
template <typename T>
bool sameBytes(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

bool sameRange(const void* a, const void* b, const void* aBegin, const void* aEnd) {
  const auto* pa = static_cast<const unsigned char*>(aBegin);
  const auto offset = pa - static_cast<const unsigned char*>(a);
  const auto length = static_cast<const unsigned char*>(aEnd) - pa;
  return std::memcmp(pa, static_cast<const unsigned char*>(b) + offset, static_cast<size_t>(length)) == 0;
}

bool sameTerrain(const TERRAINRECORD& a, const TERRAINRECORD& b) {
  return a.STATE == b.STATE && a.EROSION == b.EROSION && a.DEBRIS == b.DEBRIS &&
         std::memcmp(a.CELLS, b.CELLS, sizeof a.CELLS) == 0;
}

bool sameEffect(const GAMETACTICALEFFECT& a, const GAMETACTICALEFFECT& b) {
  return a.KIND == b.KIND && a.SOURCE == b.SOURCE && a.TARGET == b.TARGET && a.VALUE == b.VALUE &&
         a.X == b.X && a.Y == b.Y && a.EXTRA == b.EXTRA;
}

bool sameShip(const CLONESHIP& a, const CLONESHIP& b) {
  // Everything from DEFINED to the end is 8-byte fields and records of them.
  return a.NAME == b.NAME && a.CLASSCODE == b.CLASSCODE &&
         sameRange(&a, &b, &a.DEFINED, reinterpret_cast<const unsigned char*>(&a) + sizeof(CLONESHIP));
}
}  // namespace

bool GAMESTATEEQUAL(const GAMESTATE& a, const GAMESTATE& b) {
  if (!sameRange(&a, &b, &a.PHASE, &a.RANDOMWORDS)) return false;
  if (!sameRange(&a, &b, &a.RANDOMWORDS, &a.INTERACTIONBYTE + 1)) return false;
  for (int i = 0; i < GAMEMAXOBJECTS; ++i)
    if (!(a.OBJECTNAME[i] == b.OBJECTNAME[i])) return false;
  if (!sameBytes(a.CLASSCHAR, b.CLASSCHAR) || !sameBytes(a.COMBATSCORE, b.COMBATSCORE)) return false;
  for (int i = 0; i < GAMEMAXOBJECTS; ++i)
    if (!sameTerrain(a.TERRAIN[i], b.TERRAIN[i])) return false;
  if (!sameBytes(a.DRONES, b.DRONES) || !sameBytes(a.PLASMAS, b.PLASMAS) || !sameBytes(a.HAZARDS, b.HAZARDS))
    return false;
  for (int i = 0; i < GAMEMAXSHIPS; ++i)
    if (!sameShip(a.SHIPS[i], b.SHIPS[i])) return false;
  if (a.TACTICALEFFECTS.COUNT != b.TACTICALEFFECTS.COUNT || a.TACTICALEFFECTS.DROPPED != b.TACTICALEFFECTS.DROPPED)
    return false;
  for (int i = 0; i < GAMEMAXEFFECTS; ++i)
    if (!sameEffect(a.TACTICALEFFECTS.EFFECTS[i], b.TACTICALEFFECTS.EFFECTS[i])) return false;
  return sameBytes(a.CRITICALNOTICES, b.CRITICALNOTICES) && sameBytes(a.CAMPAIGNHITS, b.CAMPAIGNHITS) &&
         a.PLAYERKILLMASK == b.PLAYERKILLMASK && a.PLAYERSELFDESTRUCTMASK == b.PLAYERSELFDESTRUCTMASK;
}
