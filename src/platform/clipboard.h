// The text clipboard: plain byte strings between the text box's Copy, Cut
// and Paste and other programs, bounded to 2,097,152 bytes both ways. A local
// copy of the last text put is always kept, so Copy and Paste still work
// inside the program when the host clipboard is switched off or unusable.
// No failure is reported: a host that cannot be read reads as empty, a write
// it refuses still leaves the text in the local copy. Main thread only.
#pragma once
#include <cstdint>
#include <string>

constexpr size_t CLIPBOARDLIMIT = 2097152;

void CLIPBOARD_INITIALIZE();
void CLIPBOARD_SETHOSTENABLED(int64_t flag);
void CLIPBOARD_SETHOSTCLIPBOARDENABLED(int64_t flag);
std::string CLIPBOARD_GETTEXT();
void CLIPBOARD_SETTEXT(const std::string& text);
int64_t CLIPBOARD_REQUESTTEXT();
int64_t CLIPBOARD_POLLTEXT();
void CLIPBOARD_CANCELREAD();
void CLIPBOARD_CLEARLOCAL();
std::string CLIPBOARD_BOUNDEDTEXT(const std::string& text);

// The host clipboard itself (named after the first host the program ran on;
// here it is SDL's, which keeps a clipboard of its own where the video
// driver has none). Open answers 1 when the host clipboard can be used.
int64_t CLIPBOARD_WINDOWSOPEN();
std::string CLIPBOARD_WINDOWSGETTEXT();
int64_t CLIPBOARD_WINDOWSSETTEXT(const std::string& text);
