// Rounding shared by the JPEG transform and its colour conversion.
#pragma once

// The nearest integer, ties to the even one, as std::nearbyint gives it in
// the default rounding mode, for |value| below 2^51 (adding and taking away
// 1.5 x 2^52 leaves no fraction bits to keep); larger values come back as
// they are, being integers already.
inline double rasterRoundEven(double value) {
  const double magic = 6755399441055744.0;
  if (!(value < 2251799813685248.0 && value > -2251799813685248.0)) return value;
  return (value + magic) - magic;
}
