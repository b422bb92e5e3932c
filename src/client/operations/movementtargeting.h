// Movement targeting: the move command arms a destination choice for the
// active ship; the tactical map shows the impulse ring (amber) and the warp
// ring (cyan), a prompt names both ranges, and a click inside a ring sends
// the move. Main thread only.
#pragma once
#include <cstdint>
#include <string>

struct GAMESTATE;
struct INTERFACETHEMEPROFILE;

constexpr uint32_t CLIENTIMPULSERINGCOLOUR = 0xFFFFCC66;
constexpr uint32_t CLIENTACTIONRINGCOLOUR = 0xFF66DFFF;

// Mode 0, ship -1.
void CLIENTCLEARMOVEMENTTARGETING();
// The active ship's largest impulse move and its warp action range; 0 for a
// move it cannot make now.
void CLIENTGETMOVEMENTRANGES(const GAMESTATE& match, int64_t& impulserange, int64_t& actionrange);
// Arms targeting for the active ship, or refuses when neither move is
// possible; the status names the outcome.
[[nodiscard]] bool CLIENTBEGINMOVEMENTTARGETING(const GAMESTATE& match, std::string& status);
// "Maneuver (amber) 20   Transit (cyan) 40", each part only for a ring that
// is drawn, in the content's wording.
std::string CLIENTMOVEMENTTARGETDETAIL(int64_t impulserange, int64_t actionrange, bool earlier);
// Colours and texts of the prompt, then shows its four widgets.
void UPDATEMOVEMENTTARGETWIDGETS(int64_t impulserange, int64_t actionrange, bool earlier,
                                 const INTERFACETHEMEPROFILE& profile, bool phone);
// A ring of 64 segments about the world point (cx, cy) on the tactical map.
void CLIENTDRAWMOVEMENTRING(double cx, double cy, double radius, uint32_t colour);
// Both rings about the ship as targeting shows them: the warp ring when it
// reaches beyond the impulse ring, then the impulse ring.
void CLIENTDRAWMOVEMENTRINGS(double cx, double cy, int64_t impulserange, int64_t actionrange);
