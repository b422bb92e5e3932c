// The operations screen's tactical roster: up to eleven ships with a summary
// line and a footer, filled every frame from the match (the rows stay hidden;
// their content is always current). A match of more than eleven ships shows
// a window that keeps the acting ship in view. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct GAMESTATE;
struct INTERFACETHEMEPROFILE;

// Unchanged up to 45 bytes, else the first 42 (whole characters) and "...".
std::string CLIENTBOUNDROSTERTEXT(std::string_view text);
// The first ship of the window for a match of n ships with acting ship p.
int64_t CLIENTROSTERFIRSTSHIP(int64_t shipcount, int64_t acting);
// Fills the roster's captions and colours with the screen's theme profile:
// with own content each ship in its faction's colours (the acting ship in
// its accent, other active ships in its heading colour, their details in its
// muted colour), inactive ships muted in the screen's colour. Nothing for a
// ship count outside 0..30.
void UPDATEOPERATIONSROSTERWIDGETS(const GAMESTATE& game, const INTERFACETHEMEPROFILE& profile);
