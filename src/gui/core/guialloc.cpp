// The GUI's one allocation procedure and the owned text built on it.
#include "gui/core/guialloc.h"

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

bool GUITEXT_ASSIGN(GUITEXT& text, std::string_view value) {
  if (value.empty()) {
    GUITEXT_RELEASE(text);
    return true;
  }
  char* bytes = static_cast<char*>(GUI_ALLOCATE(value.size() + 1));
  if (!bytes) return false;
  std::memcpy(bytes, value.data(), value.size());
  GUI_RELEASE(text.BYTES);
  text.BYTES = bytes;
  text.LENGTH = static_cast<int64_t>(value.size());
  return true;
}

void GUITEXT_RELEASE(GUITEXT& text) {
  GUI_RELEASE(text.BYTES);
  text.BYTES = nullptr;
  text.LENGTH = 0;
}
