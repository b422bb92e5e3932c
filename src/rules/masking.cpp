// Signal masking: configuration, the effect bought each turn, absorption,
// reliability wear and the questions contacts and robots ask.
#include "rules/masking.h"

// Wide enough for any product of two 64-bit values; the effect's inputs come
// from a session file and are only bounded by their field width.
__extension__ typedef __int128 MASKINGWIDE;

static constexpr int64_t MASKINGLARGESTEFFECT = 2147483647;
static constexpr int64_t MASKINGCLASSBCOUNTED = 30;

// The damage bands: below 20 nothing, then 5, 5, 5, 10, 10, above 90 nothing.
struct MASKINGBAND {
  // LOWEST and HIGHEST are both inclusive. Each BIT is a separate power of two, and together they
  // make 31, the upper limit for PENALTYBANDS in SIGNALMASKINGSTATEISVALID; a further band needs
  // that limit raised too.
  int64_t LOWEST, HIGHEST, AMOUNT, BIT;
};
static constexpr MASKINGBAND MASKINGBANDS[] = {
    {20, 29, 5, 1}, {30, 44, 5, 2}, {45, 59, 5, 4}, {60, 69, 10, 8}, {70, 90, 10, 16},
};

void SIGNALMASKINGINITIALIZE(SIGNALMASKINGRECORD& record) {
  record = SIGNALMASKINGRECORD{};
  // 0 is a usable bank index, so -1 marks the absence of a bank.
  record.BANK = -1;
}

bool SIGNALMASKINGCONFIGURE(SIGNALMASKINGRECORD& record, int64_t bank, int64_t step, int64_t factor,
                            int64_t strength) {
  if (bank < 0 || step < 1 || factor < 1 || strength < 0 || strength > 100) return false;
  SIGNALMASKINGINITIALIZE(record);
  record.CONFIGURED = VDTRUE;
  record.BANK = bank;
  record.STEP = step;
  record.FACTOR = factor;
  record.STRENGTH = strength;
  return true;
}

bool SIGNALMASKINGISPOWERED(const SIGNALMASKINGRECORD& record, int64_t allocation) {
  // The test on STEP also guards the division in SIGNALMASKINGREFRESHEFFECT, which runs only after
  // this has returned true.
  return record.CONFIGURED != 0 && record.STEP >= 1 && allocation >= record.STEP;
}

bool SIGNALMASKINGREFRESHEFFECT(SIGNALMASKINGRECORD& record, int64_t allocation, int64_t damage, int64_t classB,
                                int64_t classX) {
  // Cleared before any check, so a refused or unpowered refresh cannot keep last turn's effect.
  // PENALTYBANDS is left alone, which is why a band's wear is not charged again each turn.
  record.EFFECT = 0;
  record.EFFECTSTART = 0;
  if (allocation < 0 || damage < 0 || damage > 100) return false;
  if (classX != 0 || !SIGNALMASKINGISPOWERED(record, allocation)) return true;
  // The cap applies after the power test, which sees the full allocation. With allocation 50,
  // factor 2 and step 5, class B gets 30 * 2 / 5 = 12 where another ship gets 20.
  const int64_t counted = (classB != 0 && allocation > MASKINGCLASSBCOUNTED) ? MASKINGCLASSBCOUNTED : allocation;
  // Computed wide, then compared with the limit: the product of an allocation
  // and a factor read from a file must be refused, not overflow.
  MASKINGWIDE e = static_cast<MASKINGWIDE>(counted) * record.FACTOR / record.STEP;
  if (damage > 0) {
    // Dividing by 4 first rounds early, and that shows in the result: effect 50 at damage 20 gives
    // 12 * 80 / 25 = 38, not 40. With any damage at all, an effect below 4 drops to 0.
    const MASKINGWIDE quarter = e / 4;
    const int64_t left = 100 - damage;
    // Total damage is settled here because the size test below relies on left being at least 1.
    if (quarter <= 0 || left == 0) {
      e = 0;
    } else if (quarter / 25 > MASKINGLARGESTEFFECT) {
      // quarter * left / 25 is at least quarter / 25: already too large.
      return false;
    } else {
      e = quarter * left / 25;
    }
  }
  // A negative factor in a damaged record ends as no effect.
  if (e < 0) e = 0;
  if (e > MASKINGLARGESTEFFECT) return false;
  record.EFFECT = static_cast<int64_t>(e);
  // Absorption lowers only EFFECT; EFFECTSTART keeps the starting value that
  // SIGNALMASKINGSHOWSWEAKENEDTRACE compares with.
  record.EFFECTSTART = record.EFFECT;
  return true;
}

bool SIGNALMASKINGABSORBDAMAGE(SIGNALMASKINGRECORD& record, int64_t allocation, int64_t damage,
                               int64_t& reliability, int64_t points, int64_t& pointsLeft, int64_t& absorbed) {
  pointsLeft = 0;
  absorbed = 0;
  if (points < 0 || allocation < 0) return false;
  if (damage < 0 || damage > 100) return false;
  if (reliability < 0 || reliability > 100) return false;
  pointsLeft = points;
  if (!SIGNALMASKINGISPOWERED(record, allocation) || record.EFFECT < 1 || points == 0) return true;
  // The share rounds down and is then held to the effect: 30 points at strength 50 ask for 15, but
  // with effect 10 only 10 are absorbed and 20 go on.
  MASKINGWIDE a = static_cast<MASKINGWIDE>(points) * record.STRENGTH / 100;
  if (a > record.EFFECT) a = record.EFFECT;
  if (a < 0) a = 0;  // a negative strength from a damaged record absorbs nothing
  absorbed = static_cast<int64_t>(a);
  pointsLeft = points - absorbed;
  record.EFFECT -= absorbed;
  // A hit that uses up the last of the effect costs no reliability.
  if (record.EFFECT > 0) SIGNALMASKINGAPPLYRELIABILITYPENALTY(record, damage, reliability);
  return true;
}

bool SIGNALMASKINGAFFECTSCONTACT(const SIGNALMASKINGRECORD& record, int64_t damage, int64_t reliability) {
  if (damage < 0 || damage > 100 || reliability < 0 || reliability > 100) return false;
  // The effect must still be worth at least one STEP, so masking can stop degrading contacts
  // before it is fully worn down.
  if (record.CONFIGURED == 0 || record.STEP < 1 || record.EFFECT < record.STEP) return false;
  return damage <= reliability / 2;
}

bool SIGNALMASKINGCONCEALSMAPICON(const SIGNALMASKINGRECORD& record) { return record.EFFECT > 10; }

bool SIGNALMASKINGCPUMAYDIRECTATTACK(const SIGNALMASKINGRECORD& record) { return record.EFFECT < 5; }

bool SIGNALMASKINGSHOWSWEAKENEDTRACE(const SIGNALMASKINGRECORD& record) {
  // From a start of 40 the trace shows at effects 11 to 19. A start below 24 never shows it, since
  // no whole number lies above 10 and below half the start.
  return SIGNALMASKINGCONCEALSMAPICON(record) && record.EFFECTSTART >= 1 && record.EFFECT < record.EFFECTSTART / 2;
}

int64_t SIGNALMASKINGPENALTYFORDAMAGE(int64_t damage, int64_t& bandBit) {
  bandBit = 0;
  for (const MASKINGBAND& band : MASKINGBANDS) {
    if (damage >= band.LOWEST && damage <= band.HIGHEST) {
      bandBit = band.BIT;
      return band.AMOUNT;
    }
  }
  return 0;
}

void SIGNALMASKINGAPPLYRELIABILITYPENALTY(SIGNALMASKINGRECORD& record, int64_t damage, int64_t& reliability) {
  int64_t bit = 0;
  const int64_t amount = SIGNALMASKINGPENALTYFORDAMAGE(damage, bit);
  // Reliability of 25 or less is not worn further, so the lowest result is 26 - 10 = 16. A skipped
  // penalty leaves its band bit unset, and the band can still be charged later.
  if (amount == 0 || reliability <= 25 || (record.PENALTYBANDS & bit) != 0) return;
  reliability -= amount;
  record.PENALTYBANDS |= bit;
}

bool SIGNALMASKINGSTATEISVALID(const SIGNALMASKINGRECORD& record, int64_t bankCount) {
  if (bankCount < 0) return false;
  if (record.CONFIGURED != 0 && record.CONFIGURED != -1) return false;
  // Refresh sets both values equal and absorption only lowers EFFECT, so a larger EFFECT cannot
  // come from play.
  if (record.EFFECT < 0 || record.EFFECTSTART < record.EFFECT) return false;
  if (record.PENALTYBANDS < 0 || record.PENALTYBANDS > 31) return false;
  if (record.CONFIGURED == 0)
    return record.BANK == -1 && record.STEP == 0 && record.FACTOR == 0 && record.STRENGTH == 0 &&
           record.EFFECT == 0 && record.EFFECTSTART == 0 && record.PENALTYBANDS == 0;
  return record.BANK >= 0 && record.BANK < bankCount && record.STEP >= 1 && record.FACTOR >= 1 &&
         record.STRENGTH >= 0 && record.STRENGTH <= 100;
}
