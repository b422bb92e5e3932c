// Mission scripts: the rules a campaign mission carries ("when this happens,
// and these conditions hold, do this"), the text grammar and the validator.
// The parsed form is missionscriptrecords.h; running a parsed script is
// missionscriptrun.h.
//
// Script text is one rule a line: id|trigger|repeat|action|a|b|text, then
// optionally |condition|condition a|condition b. Lines lose their leading and
// trailing spaces; blank lines and lines starting with "#" are skipped.
// Keywords are compared in lower case; ids exactly. The integer fields are
// 32-bit; a text is at most 192 bytes. Argument limits are checked by the
// validator only, which every accepted parse passes.
//
// Fixed capacities: 64 rules, 8 conditions and 8 actions a rule. Every
// procedure answers -1 or 0 and shows no message; an add operation that
// refuses leaves the script as it was.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "campaign/missionscriptrecords.h"

MISSIONSCRIPT& MISSIONSCRIPTINITIALIZE(MISSIONSCRIPT& script);

// Appends a rule with no conditions and no actions; index is -1 first and the
// new rule's index on success.
[[nodiscard]] int64_t MISSIONSCRIPTADDRULE(MISSIONSCRIPT& script, std::string_view id, int64_t trigger, int64_t repeat,
                             int64_t& index);
[[nodiscard]] int64_t MISSIONSCRIPTADDCONDITION(MISSIONSCRIPT& script, int64_t rule, int64_t kind, int64_t a, int64_t b);
[[nodiscard]] int64_t MISSIONSCRIPTADDACTION(MISSIONSCRIPT& script, int64_t rule, int64_t kind, int64_t a, int64_t b,
                               std::string_view text);

// Every rule in use within its limits (ids, triggers, counts, arguments).
[[nodiscard]] int64_t MISSIONSCRIPTVALIDATE(const MISSIONSCRIPT& script);

// Parses a whole text into the script (emptied first); true when every line
// was accepted and the result validates. On failure the script holds what was
// read so far and the caller discards it.
[[nodiscard]] int64_t MISSIONSCRIPTPARSE(MISSIONSCRIPT& script, std::string_view text);

[[nodiscard]] int64_t MISSIONSCRIPTVALIDTRIGGER(int64_t trigger);
[[nodiscard]] int64_t MISSIONSCRIPTVALIDCONDITION(int64_t kind);
[[nodiscard]] int64_t MISSIONSCRIPTVALIDACTION(int64_t kind);
[[nodiscard]] int64_t MISSIONSCRIPTVALIDRULEID(std::string_view id);
[[nodiscard]] int64_t MISSIONSCRIPTVALIDATECONDITION(const MISSIONSCRIPTCONDITION& condition);
[[nodiscard]] int64_t MISSIONSCRIPTVALIDATEACTION(const MISSIONSCRIPTACTION& action);

// Keyword to number in any letter case; 0 when unknown ("none" is 0 too).
[[nodiscard]] int64_t MISSIONSCRIPTPARSETRIGGER(std::string_view keyword);
[[nodiscard]] int64_t MISSIONSCRIPTPARSEACTION(std::string_view keyword);
[[nodiscard]] int64_t MISSIONSCRIPTPARSECONDITION(std::string_view keyword);

// A 32-bit integer with an optional sign, spaces around it allowed; out is 0
// on failure.
[[nodiscard]] int64_t MISSIONSCRIPTPARSEINTEGER(std::string_view field, int64_t& out);

// The field from the 1-based position up to the next "|" or the end of the
// line; the position moves past it. False once the position is beyond the end.
int64_t MISSIONSCRIPTNEXTFIELD(std::string_view line, int64_t& position, std::string_view& field);

// The held script, or an empty one when nothing is held.
const MISSIONSCRIPT& MISSIONSCRIPTSHAREDGET(const MISSIONSCRIPTSHARED& shared);
void MISSIONSCRIPTSHAREDSET(MISSIONSCRIPTSHARED& shared, const MISSIONSCRIPT& script);
