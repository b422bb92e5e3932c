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
// text. BYTES holds LENGTH bytes and one terminating zero.
struct GUITEXT {
  char* BYTES;
  int64_t LENGTH;
};

// Replaces the text with a copy of the bytes; false, and the text unchanged,
// when the copy cannot be allocated. An empty value releases the text.
[[nodiscard]] bool GUITEXT_ASSIGN(GUITEXT& text, std::string_view value);
void GUITEXT_RELEASE(GUITEXT& text);
inline std::string_view GUITEXT_VIEW(const GUITEXT& text) {
  return text.BYTES ? std::string_view(text.BYTES, static_cast<size_t>(text.LENGTH)) : std::string_view();
}
