// Signal masking: energy in the masking bank buys an effect when operations
// begin; while it lasts it degrades other ships' contacts with the ship, hides
// its map icon, keeps robots from attacking it directly and absorbs a share of
// every hit, each absorbed point wearing the effect down. Absorbed hits wear
// the device's reliability once per damage band. Refusals are false; the
// effect refresh then leaves the effect at 0.
#pragma once
#include "rules/records.h"

// Unconfigured: CONFIGURED 0, BANK -1, everything else 0.
void SIGNALMASKINGINITIALIZE(SIGNALMASKINGRECORD& record);
// A ship whose definition has masking. False for bank < 0, step < 1,
// factor < 1 or strength outside 0..100.
[[nodiscard]] bool SIGNALMASKINGCONFIGURE(SIGNALMASKINGRECORD& record, int64_t bank, int64_t step, int64_t factor,
                            int64_t strength);
[[nodiscard]] bool SIGNALMASKINGISPOWERED(const SIGNALMASKINGRECORD& record, int64_t allocation);
// EFFECT = EFFECTSTART = (allocation * FACTOR) / STEP, lowered by the
// device's damage; class B counts at most 30 of its allocation, class X buys
// nothing. False (effect 0) for a negative allocation, a damage outside 0..100
// or an effect beyond 2147483647.
[[nodiscard]] bool SIGNALMASKINGREFRESHEFFECT(SIGNALMASKINGRECORD& record, int64_t allocation, int64_t damage, int64_t classB,
                                int64_t classX);
// Absorbs STRENGTH percent of a hit, at most the effect; pointsLeft is what
// goes on to the deflectors.
[[nodiscard]] bool SIGNALMASKINGABSORBDAMAGE(SIGNALMASKINGRECORD& record, int64_t allocation, int64_t damage,
                               int64_t& reliability, int64_t points, int64_t& pointsLeft, int64_t& absorbed);
// The masking degrades contacts while damage <= reliability / 2.
[[nodiscard]] bool SIGNALMASKINGAFFECTSCONTACT(const SIGNALMASKINGRECORD& record, int64_t damage, int64_t reliability);
[[nodiscard]] bool SIGNALMASKINGCONCEALSMAPICON(const SIGNALMASKINGRECORD& record);     // EFFECT > 10
[[nodiscard]] bool SIGNALMASKINGCPUMAYDIRECTATTACK(const SIGNALMASKINGRECORD& record);  // EFFECT < 5
[[nodiscard]] bool SIGNALMASKINGSHOWSWEAKENEDTRACE(const SIGNALMASKINGRECORD& record);
// The reliability cost of the device's damage band, and the band's bit.
int64_t SIGNALMASKINGPENALTYFORDAMAGE(int64_t damage, int64_t& bandBit);
// Wears reliability by the band's amount once per band for the life of the record.
void SIGNALMASKINGAPPLYRELIABILITYPENALTY(SIGNALMASKINGRECORD& record, int64_t damage, int64_t& reliability);
// The session-file check against the ship's bank count.
[[nodiscard]] bool SIGNALMASKINGSTATEISVALID(const SIGNALMASKINGRECORD& record, int64_t bankCount);
