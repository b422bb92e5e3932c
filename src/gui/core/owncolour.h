// A widget's own colour: a truth flag in its record that says the colour is
// set, and the colour kept beside it. Clearing the flag keeps the stored
// colour, so setting it again is needed before it shows. Every step answers
// false (and a null record changes nothing) when the widget has no record of
// the kind; an out-colour of null is allowed.
#pragma once
#include <cstdint>

template <class RECORD>
[[nodiscard]] bool ownColourSet(RECORD* d, int64_t RECORD::*has, uint32_t RECORD::*stored, uint32_t colour) {
  if (!d) return false;
  d->*stored = colour;
  d->*has = -1;
  return true;
}

template <class RECORD>
[[nodiscard]] bool ownColourClear(RECORD* d, int64_t RECORD::*has) {
  if (!d) return false;
  d->*has = 0;
  return true;
}

// True and the colour while it is set; false and 0 otherwise.
template <class RECORD>
[[nodiscard]] bool ownColourGet(const RECORD* d, int64_t RECORD::*has, uint32_t RECORD::*stored, uint32_t* colour) {
  const bool set = d && d->*has;
  if (colour) *colour = set ? d->*stored : 0;
  return set;
}
