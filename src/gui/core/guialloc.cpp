// The GUI's one allocation procedure and the owned text built on it.
#include "gui/core/guialloc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

static GUIALLOCATIONHOOK allocationHook = nullptr;
static int64_t liveBlocks = 0;

void GUI_SETALLOCATIONHOOK(GUIALLOCATIONHOOK hook) { allocationHook = hook; }

void* GUI_ALLOCATE(size_t bytes) {
  if (allocationHook && !allocationHook()) return nullptr;
  void* block = std::calloc(1, bytes ? bytes : 1);
  if (block) ++liveBlocks;
  return block;
}

void GUI_RELEASE(void* block) {
  if (!block) return;
  --liveBlocks;
  std::free(block);
}

int64_t GUI_LIVEBLOCKS() { return liveBlocks; }

namespace {

uint64_t writeClock = 0;

// Blocks of at least this many bytes are kept and grown with room to
// spare; smaller texts cost little to take anew and get a block of their
// exact size at every write.
constexpr int64_t KEPTBLOCK = 4096;

int64_t roomFor(int64_t bytes) { return bytes >= KEPTBLOCK ? bytes + bytes / 8 + 16 : bytes; }

bool keeps(const GUITEXT& text, int64_t bytes) {
  return text.BYTES && text.CAPACITY >= KEPTBLOCK && bytes <= text.CAPACITY && bytes >= text.CAPACITY / 4;
}

}  // namespace

void GUITEXT_TOUCH(GUITEXT& text) { text.STAMP = ++writeClock; }

bool GUITEXT_RESERVE(GUITEXT& text, int64_t capacity) {
  if (capacity < 0) return false;
  if (text.BYTES && capacity <= text.CAPACITY && text.CAPACITY >= KEPTBLOCK) return true;
  const int64_t room = std::max(roomFor(capacity), text.LENGTH);
  char* bytes = static_cast<char*>(GUI_ALLOCATE(static_cast<size_t>(room) + 1));
  if (!bytes) return false;
  if (text.LENGTH > 0) std::memcpy(bytes, text.BYTES, static_cast<size_t>(text.LENGTH));
  GUI_RELEASE(text.BYTES);
  text.BYTES = bytes;
  text.CAPACITY = room;
  return true;
}

bool GUITEXT_ASSIGN(GUITEXT& text, std::string_view value) {
  if (value.empty()) {
    GUITEXT_RELEASE(text);
    return true;
  }
  const int64_t n = static_cast<int64_t>(value.size());
  if (keeps(text, n)) {
    std::memmove(text.BYTES, value.data(), value.size());
  } else {
    const int64_t room = roomFor(n);
    char* bytes = static_cast<char*>(GUI_ALLOCATE(static_cast<size_t>(room) + 1));
    if (!bytes) return false;
    std::memcpy(bytes, value.data(), value.size());
    GUI_RELEASE(text.BYTES);
    text.BYTES = bytes;
    text.CAPACITY = room;
  }
  text.BYTES[n] = 0;
  text.LENGTH = n;
  GUITEXT_TOUCH(text);
  return true;
}

void GUITEXT_RELEASE(GUITEXT& text) {
  GUI_RELEASE(text.BYTES);
  text.BYTES = nullptr;
  text.LENGTH = 0;
  text.CAPACITY = 0;
}
