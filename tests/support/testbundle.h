// A test mission-script bundle: one section for each of the 24 missions that
// opens objective 0 at the start, opens each next objective when the one
// before is done, and completes the mission when the last is done. The
// objective counts are those the mission build gives the test catalog's
// missions (two ships or more from mission 12 on, so a fleet objective).
// Pure text, no campaign code.
#pragma once
#include <cstdint>
#include <string>

// The number of objectives mission m is built with over the test catalog.
int64_t TESTBUNDLEOBJECTIVECOUNT(int64_t mission);
// Mission m's script text (its rules, one a line).
std::string TESTBUNDLESECTION(int64_t mission);
// The whole bundle: a comment line, then each mission's marker and section.
std::string TESTBUNDLETEXT();
