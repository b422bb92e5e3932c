// The text clipboard over SDL's, with the local copy beside it.
#include "platform/clipboard.h"

#include <SDL.h>

#include <cstring>

namespace {

constexpr int OPENATTEMPTS = 5;

int64_t CLIPBOARD_HOSTENABLED = -1;
std::string CLIPBOARD_FALLBACKTEXT;

}  // namespace

void CLIPBOARD_INITIALIZE() {}

void CLIPBOARD_SETHOSTENABLED(int64_t flag) { CLIPBOARD_HOSTENABLED = flag != 0 ? -1 : 0; }
void CLIPBOARD_SETHOSTCLIPBOARDENABLED(int64_t flag) { CLIPBOARD_SETHOSTENABLED(flag); }

std::string CLIPBOARD_BOUNDEDTEXT(const std::string& text) {
  return text.size() <= CLIPBOARDLIMIT ? text : text.substr(0, CLIPBOARDLIMIT);
}

std::string CLIPBOARD_GETTEXT() {
  if (CLIPBOARD_HOSTENABLED) return CLIPBOARD_WINDOWSGETTEXT();
  return CLIPBOARD_BOUNDEDTEXT(CLIPBOARD_FALLBACKTEXT);
}

void CLIPBOARD_SETTEXT(const std::string& text) {
  CLIPBOARD_FALLBACKTEXT = CLIPBOARD_BOUNDEDTEXT(text);
  if (CLIPBOARD_HOSTENABLED) CLIPBOARD_WINDOWSSETTEXT(CLIPBOARD_FALLBACKTEXT);
}

int64_t CLIPBOARD_REQUESTTEXT() { return 1; }
int64_t CLIPBOARD_POLLTEXT() { return 1; }
void CLIPBOARD_CANCELREAD() {}

void CLIPBOARD_CLEARLOCAL() {
  CLIPBOARD_CANCELREAD();
  CLIPBOARD_FALLBACKTEXT.clear();
}

int64_t CLIPBOARD_WINDOWSOPEN() {
  // SDL's clipboard is there exactly while its video is up; the attempts and
  // the 1 ms pauses remain for a host whose clipboard another program can hold.
  for (int attempt = 0; attempt < OPENATTEMPTS; ++attempt) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Delay(1);
  }
  return 0;
}

std::string CLIPBOARD_WINDOWSGETTEXT() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return std::string();
  if (!CLIPBOARD_WINDOWSOPEN()) return std::string();
  char* data = SDL_GetClipboardText();
  if (data == nullptr) return std::string();
  // The text ends at its first NUL, and at the limit at the latest.
  const size_t n = strnlen(data, CLIPBOARDLIMIT);
  std::string text(data, n);
  SDL_free(data);
  return text;
}

int64_t CLIPBOARD_WINDOWSSETTEXT(const std::string& text) {
  if (!CLIPBOARD_WINDOWSOPEN()) return 0;
  // SDL takes a C string: the host sees the text up to its first NUL.
  return SDL_SetClipboardText(text.c_str()) == 0 ? 1 : 0;
}
