// Memory of the GUI libraries: every widget record, per-kind record and text
// they own is taken through GUI_ALLOCATE and given back through GUI_RELEASE,
// so that a test can make any one allocation fail. Allocation never throws:
// a refused or failed request answers none, and the caller leaves its records
// as they were.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// Asked before every allocation; false refuses it. None (the default) lets
// every request through to the allocator.
using GUIALLOCATIONHOOK = bool (*)();
void GUI_SETALLOCATIONHOOK(GUIALLOCATIONHOOK hook);

// A zero-filled block of the given size, or none when the hook refuses or
// memory is exhausted. A size of 0 is served as one byte.
void* GUI_ALLOCATE(size_t bytes);
void GUI_RELEASE(void* block);
// How many blocks GUI_ALLOCATE has handed out that GUI_RELEASE has not yet
// taken back, so that a test can see a failed creation leave nothing behind.
// The GUI runs on one thread; the count is not guarded.
[[nodiscard]] int64_t GUI_LIVEBLOCKS();

// A variable-length byte string owned by a GUI record; all zeros is the empty
// text. BYTES holds LENGTH bytes and one terminating zero in a block of
// CAPACITY + 1 bytes, so that a text written again and again (an edited
// document, a cache key) keeps its block instead of taking a new one each
// time. STAMP is the GUI's write clock at the text's last write: every write
// through these procedures takes a new value, unique across all texts, so a
// cache that remembers a text's stamp knows its bytes are the ones it saw
// while the stamp is the same. Code that writes BYTES in place calls
// GUITEXT_TOUCH afterwards; 0 is never a stamp of a write.
struct GUITEXT {
  char* BYTES;
  int64_t LENGTH;
  int64_t CAPACITY;
  uint64_t STAMP;
};

// Replaces the text with a copy of the bytes (which may lie inside the text
// itself); false, and the text unchanged, when the copy cannot be allocated.
// An empty value releases the text. A block of 4 KiB or more is kept while
// the value fits it and would fill at least a quarter of it, and a new one
// of that size takes an eighth more than it needs; a smaller text gets a
// new block of its exact size at every write, as a small block costs
// little to take anew.
[[nodiscard]] bool GUITEXT_ASSIGN(GUITEXT& text, std::string_view value);
// Makes room for at least `capacity` bytes, keeping the text; false, and the
// text unchanged, when the block cannot be allocated. The same rule of
// blocks kept and blocks taken anew holds as for GUITEXT_ASSIGN, so that a
// long text grown a byte at a time is not copied at every byte.
[[nodiscard]] bool GUITEXT_RESERVE(GUITEXT& text, int64_t capacity);
// Marks an in-place write of BYTES (or LENGTH) with a new stamp.
void GUITEXT_TOUCH(GUITEXT& text);
void GUITEXT_RELEASE(GUITEXT& text);
inline std::string_view GUITEXT_VIEW(const GUITEXT& text) {
  return text.BYTES ? std::string_view(text.BYTES, static_cast<size_t>(text.LENGTH)) : std::string_view();
}
