// The session file's byte helpers that its readers and writers share and no
// other subsystem calls: a double as its raw 8 bytes, a run of longs, and a
// long held to a range. Internal to src/ships.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "ships/session.h"

// The 8 bytes of a binary64, little-endian, as they are.
void sessionWriteDouble(SESSIONWRITER& writer, double value);
// One long into each of the fields, in order; stops at the first that fails,
// with the position at that field.
bool sessionReadLongs(SESSIONREADER& reader, std::initializer_list<int64_t*> fields);
// A long that must lie in lo..hi; the position advances only when it does.
bool sessionReadLongInRange(SESSIONREADER& reader, int64_t lo, int64_t hi, int64_t& value);
