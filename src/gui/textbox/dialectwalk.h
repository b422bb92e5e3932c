// What the dialect scanners, the name index and their tests and benchmarks
// share inside the text box: the code walk over the lines of a text and the
// small word tests built on the word tables.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/textbox/textboxinternal.h"

// Every line of the text in order, with the identifiers of its code (outside
// comments and strings; an unterminated string ends with its line).
// ONLINE(linestart, lineend) starts each line, also one inside a block
// comment; ONIDENTIFIER(lineend, start, end) answers the position the walk
// goes on from (end, or later on the line), or -1 to stop the walk. The
// block-comment state at each line start is carried from the line before;
// with fromStart it is scanned from byte 0 at every line start instead, the
// quadratic form kept as the reference of the tests and benchmarks.
struct TEXTBOXVELMARWALK {
  void* CONTEXT;
  void (*ONLINE)(void* context, std::string_view text, int64_t linestart, int64_t lineend);
  int64_t (*ONIDENTIFIER)(void* context, std::string_view text, int64_t lineend, int64_t start, int64_t end);
};
void textBoxVelmarCodeWalk(std::string_view text, const TEXTBOXVELMARWALK& walk, bool fromStart);

// Entry i of the type, keyword, command or constant table (0..3); empty past
// the end.
std::string_view textBoxVelmarTableWord(int64_t table, int64_t index);
[[nodiscard]] bool textBoxVelmarIsProcedureWord(std::string_view word);
[[nodiscard]] bool textBoxVelmarIsTypeDefiningWord(std::string_view word);
[[nodiscard]] bool textBoxVelmarSameWord(std::string_view a, std::string_view b);
// The word with the letters a-z in upper case.
std::string textBoxVelmarUpper(std::string_view word);
// The end of the string whose opening quote stands at p: after its closing
// quote, or the line end when it has none (doubled quotes stay inside).
int64_t textBoxVelmarStringEnd(std::string_view text, int64_t p, int64_t lineend);
// The macro name of a "#DEFINE" line as [from, to) (possibly empty).
[[nodiscard]] bool textBoxVelmarMacroName(std::string_view text, int64_t linestart, int64_t lineend, int64_t& from, int64_t& to);
// The name a procedure keyword at [start, end) introduces on its line.
[[nodiscard]] bool textBoxVelmarProcedureName(std::string_view text, int64_t lineend, int64_t start, int64_t end, int64_t& from,
                                int64_t& to);

// The slot of a name already in upper case.
int64_t textBoxSyntaxIndexHash(std::string_view upper);
// The index build with each line's block state scanned from byte 0.
void textBoxSyntaxIndexBuildFromStart(TEXTBOXDATA* d, std::string_view text);
