/*
 * Checks the mission script parser and the calls that build, validate and share a script, where -1
 * means accepted and 0 refused. The parser splits a text into lines and fields, turns keywords and
 * integers into numbers and adds each rule to a MISSIONSCRIPT, which the tests read back through
 * its counts and arrays. Other tests call the pieces directly. A refused text can leave earlier
 * rules in place, so the count is checked along with the result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "campaign/missionscript.h"

namespace {

// The ids must differ, because a repeated id is refused and would end the parse before the rule
// limit is reached. The newline after the last line adds no rule: 64 lines give a RULECOUNT of 64.
std::string manyRules(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "r" + std::to_string(i) + "|hail||complete|0|0|x\n";
  return text;
}

// Walks just the entries the counts cover, so whatever is left in unused slots does not make two
// scripts differ.
bool sameScript(const MISSIONSCRIPT& a, const MISSIONSCRIPT& b) {
  if (a.RULECOUNT != b.RULECOUNT) return false;
  for (int64_t i = 0; i < a.RULECOUNT; ++i) {
    const MISSIONSCRIPTRULE& x = a.RULES[i];
    const MISSIONSCRIPTRULE& y = b.RULES[i];
    // The counts have to be compared before the loops below, which use x's counts to index y's
    // arrays as well.
    if (x.ID != y.ID || x.TRIGGER != y.TRIGGER || x.REPEAT != y.REPEAT || x.CONDITIONCOUNT != y.CONDITIONCOUNT ||
        x.ACTIONCOUNT != y.ACTIONCOUNT)
      return false;
    for (int64_t c = 0; c < x.CONDITIONCOUNT; ++c)
      if (x.CONDITIONS[c].KIND != y.CONDITIONS[c].KIND || x.CONDITIONS[c].A != y.CONDITIONS[c].A ||
          x.CONDITIONS[c].B != y.CONDITIONS[c].B)
        return false;
    for (int64_t c = 0; c < x.ACTIONCOUNT; ++c)
      if (x.ACTIONS[c].KIND != y.ACTIONS[c].KIND || x.ACTIONS[c].A != y.ACTIONS[c].A ||
          x.ACTIONS[c].B != y.ACTIONS[c].B || x.ACTIONS[c].TEXT != y.ACTIONS[c].TEXT)
        return false;
  }
  return true;
}

}  // namespace

// The grammar as one table: each row a text, whether it parses, and for an
// accepted text the rule count and what the first rule became.
TEST(MissionScript, Grammar) {
  struct Case {
    const char* what;
    std::string text;
    // ok is the parse result, -1 or 0. rules matters for refused texts too: 0 means the first line
    // was turned away before its rule was added, 1 that its rule was in place when a later field,
    // a later line or validation failed.
    int64_t ok, rules;
    int64_t trigger = 0, repeat = 0, action = 0, a = 0, b = 0;
    const char* actionText = "";
    int64_t conditions = 0, conditionKind = 0, conditionA = 0, conditionB = 0;
  };
  // The text limit is 192 bytes, and these sit on either side of it. t192 must outlive cases,
  // since its row keeps the pointer from c_str().
  const std::string t193(193, 'x'), t192(192, 'x');
  // A line is id|trigger|repeat|action|a|b|text, then an optional condition|a|b. Rows that want an
  // empty text add a none condition: a line ending at the sixth bar has no seventh field and is
  // refused, while in 0||none|0|0 the text is present and empty. Spaces are trimmed around a line
  // and around integers but not around a trigger; a tab or CR is kept.
  const Case cases[] = {
      {"empty text", "", -1, 0},
      {"comments and blanks only", "# a comment\n\n   \n  # indented comment\n", -1, 0},
      {"one rule", "greet|mission_start|once|dialogue|0|0|Welcome aboard.", -1, 1, 1, 0, 1, 0, 0, "Welcome aboard."},
      {"HAIL in capitals is hail", "h|HAIL||complete|0|0|x", -1, 1, 5, 0, 9, 0, 0, "x"},
      {"Repeat with a capital R", "h|hail|Repeat|complete|0|0|x", -1, 1, 5, 1, 9, 0, 0, "x"},
      {"any other repeat word", "h|hail|always|complete|0|0|x", -1, 1, 5, 0, 9, 0, 0, "x"},
      {"spaces around integers and signs", "h|hail||set_objective| +5 | -0 |x", -1, 1, 5, 0, 2, 5, 0, "x"},
      {"signed integers", "h|hail||adjust_counter|+5|-5|x", -1, 1, 5, 0, 4, 5, -5, "x"},
      {"spaced integers", "h|hail||unlock_control| -5 |  7|x", -1, 1, 5, 0, 5, -5, 7, "x"},
      {"32-bit bounds", "h|hail||unlock_control|-2147483648|2147483647|x", -1, 1, 5, 0, 5, -2147483648LL,
       2147483647, "x"},
      {"above 32 bits", "h|hail||unlock_control|2147483648|0|x", 0, 0},
      {"exponent", "h|hail||complete|1e3|0|x", 0, 0},
      {"trailing letter", "h|hail||complete|5x|0|x", 0, 0},
      {"empty integer", "h|hail||complete||0|x", 0, 0},
      {"sign alone", "h|hail||complete|-|0|x", 0, 0},
      {"id with a space", "a b|hail||complete|0|0|x", 0, 0},
      {"trigger with a leading space", "h| hail||complete|0|0|x", 0, 0},
      {"unknown trigger", "h|hailing||complete|0|0|x", 0, 0},
      {"a trigger wrong in its first letter", "h|xail||complete|0|0|x", 0, 0},
      {"line with spaces around it", "   h|hail||complete|0|0|x   ", -1, 1, 5, 0, 9, 0, 0, "x"},
      {"ends right after the sixth field's bar", "h|hail||complete|0|0|", 0, 0},
      {"only six fields", "h|hail||complete|0|0", 0, 0},
      {"empty text then a condition", "h|hail||complete|0|0||flag_set|3|0", -1, 1, 5, 0, 9, 0, 0, "", 1, 1, 3, 0},
      {"one bar after the text", "h|hail||complete|0|0|x|", -1, 1, 5, 0, 9, 0, 0, "x"},
      {"two bars after the text", "h|hail||complete|0|0|x||", 0, 1},
      {"condition without its integers", "h|hail||complete|0|0|x|none", 0, 1},
      {"condition none", "h|hail||complete|0|0|x|NONE|-9|9", -1, 1, 5, 0, 9, 0, 0, "x", 1, 0, -9, 9},
      {"unknown condition", "h|hail||complete|0|0|x|flagged|1|1", 0, 1},
      {"condition integer with a letter", "h|hail||complete|0|0|x|flag_set|1|1b", 0, 1},
      {"fields after the tenth ignored", "h|hail||complete|0|0|x|counter_at_least|2|5|junk|more", -1, 1, 5, 0, 9,
       0, 0, "x", 1, 2, 2, 5},
      {"CR stays in the last field", "h|hail||complete|0|0|x|counter_at_least|2|5\r\n", 0, 1},
      {"CR in the text is kept", "h|hail||complete|0|0|x\r\n", -1, 1, 5, 0, 9, 0, 0, "x\r"},
      {"tab is part of the line", "\th|hail||complete|0|0|x", 0, 0},
      {"unknown action parses", "h|hail||wave|1|2|anything", -1, 1, 5, 0, 0, 1, 2, "anything"},
      {"set_flag 70 fails validation", "f|hail||set_flag|70|1|x", 0, 1},
      {"empty dialogue fails validation", "d|hail||dialogue|0|0||none|0|0", 0, 1},
      {"dialogue of 192", "d|hail||dialogue|0|0|" + t192, -1, 1, 5, 0, 1, 0, 0, t192.c_str()},
      {"dialogue of 193", "d|hail||dialogue|0|0|" + t193, 0, 1},
      {"activate with a text", "o|hail||activate_object|4|0|x", 0, 1},
      {"activate with b 1", "o|hail||activate_object|4|1||none|0|0", 0, 1},
      {"activate object 29", "o|hail||activate_object|29|0||none|0|0", -1, 1, 5, 0, 11, 29, 0, "", 1, 0, 0, 0},
      {"activate object 30", "o|hail||activate_object|30|0||none|0|0", 0, 1},
      {"spawn kind 2", "s|hail||spawn_object|2|1|Rock", 0, 1},
      {"spawn kind 5 team 7", "s|hail||spawn_object|5|7|Star", -1, 1, 5, 0, 12, 5, 7, "Star"},
      {"spawn without a name", "s|hail||spawn_object|1|1||none|0|0", 0, 1},
      {"relationship team 8", "s|hail||change_relationship|3|8||none|0|0", 0, 1},
      {"promote 6", "p|hail||promote|6|0|x", 0, 1},
      {"objective state 4", "p|hail||set_objective|1|4|x", 0, 1},
      {"condition objective state 4", "p|hail||complete|0|0||objective_state|1|4", 0, 1},
      {"condition flag 64", "p|hail||complete|0|0||flag_set|64|0", 0, 1},
      {"event value condition any values", "p|hail||complete|0|0||event_value_at_least|-7|99", -1, 1, 5, 0, 9, 0,
       0, "", 1, 4, -7, 99},
      {"duplicate id", "a|hail||complete|0|0|x\na|scan_progress||complete|0|0|x", 0, 1},
      {"ids differing in case", "a|hail||complete|0|0|x\nA|hail||complete|0|0|x", -1, 2, 5, 0, 9, 0, 0, "x"},
      {"id of 32", std::string(32, 'i') + "|hail||complete|0|0|x", -1, 1, 5, 0, 9, 0, 0, "x"},
      {"id of 33", std::string(33, 'i') + "|hail||complete|0|0|x", 0, 0},
      {"id with dot and underscore", "a.b_C9|hail||complete|0|0|x", -1, 1, 5, 0, 9, 0, 0, "x"},
      {"64 rules", manyRules(64), -1, 64, 5, 0, 9, 0, 0, "x"},
      {"65 rules", manyRules(65), 0, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto script = std::make_unique<MISSIONSCRIPT>();
    EXPECT_EQ(MISSIONSCRIPTPARSE(*script, c.text), c.ok);
    EXPECT_EQ(script->RULECOUNT, c.rules);
    // Whatever the parser accepts must also validate, including a script with no rules.
    if (c.ok) { EXPECT_EQ(MISSIONSCRIPTVALIDATE(*script), -1); }
    if (!c.ok || c.rules == 0) continue;
    const MISSIONSCRIPTRULE& r = script->RULES[0];
    EXPECT_EQ(r.TRIGGER, c.trigger);
    EXPECT_EQ(r.REPEAT, c.repeat);
    // ASSERT rather than EXPECT, since the next lines read ACTIONS[0]. A wrong count ends the
    // whole test here, with the remaining rows not tried.
    ASSERT_EQ(r.ACTIONCOUNT, 1);
    EXPECT_EQ(r.ACTIONS[0].KIND, c.action);
    EXPECT_EQ(r.ACTIONS[0].A, c.a);
    EXPECT_EQ(r.ACTIONS[0].B, c.b);
    EXPECT_EQ(r.ACTIONS[0].TEXT, c.actionText);
    ASSERT_EQ(r.CONDITIONCOUNT, c.conditions);
    // A none condition is stored and counted like the others, values included: NONE|-9|9 gives a
    // count of 1, kind 0, A -9 and B 9.
    if (c.conditions) {
      EXPECT_EQ(r.CONDITIONS[0].KIND, c.conditionKind);
      EXPECT_EQ(r.CONDITIONS[0].A, c.conditionA);
      EXPECT_EQ(r.CONDITIONS[0].B, c.conditionB);
    }
  }
}

TEST(MissionScript, KeywordsAndFields) {
  EXPECT_EQ(MISSIONSCRIPTPARSETRIGGER("Objective_Changed"), 11);
  EXPECT_EQ(MISSIONSCRIPTPARSETRIGGER("mission_start"), 1);
  EXPECT_EQ(MISSIONSCRIPTPARSETRIGGER("none"), 0);
  EXPECT_EQ(MISSIONSCRIPTPARSEACTION("CHANGE_RELATIONSHIP"), 13);
  EXPECT_EQ(MISSIONSCRIPTPARSEACTION("dialogue"), 1);
  EXPECT_EQ(MISSIONSCRIPTPARSEACTION("dialog"), 0);
  // For conditions, 0 is both the kind of none and the answer for an unknown word such as flag.
  // The parser needs more than this result to tell them apart, because it takes NONE but refuses
  // flagged.
  EXPECT_EQ(MISSIONSCRIPTPARSECONDITION("none"), 0);
  EXPECT_EQ(MISSIONSCRIPTPARSECONDITION("Event_Value_At_Least"), 4);
  EXPECT_EQ(MISSIONSCRIPTPARSECONDITION("flag_set"), 1);
  EXPECT_EQ(MISSIONSCRIPTPARSECONDITION("flag"), 0);
  int64_t value = 5;
  // The value is limited, not the length: forty leading zeros still read as 7, while forty nines
  // are refused and set value to 0.
  EXPECT_EQ(MISSIONSCRIPTPARSEINTEGER(std::string(40, '0') + "7", value), -1);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(MISSIONSCRIPTPARSEINTEGER(std::string(40, '9'), value), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(MISSIONSCRIPTPARSEINTEGER("-2147483649", value), 0);

  std::string_view field;
  // Positions count from 1 and move to just after the bar that ended the field. In ab||c the first
  // bar is at 3, so the next position is 4, where the second bar closes an empty field. c runs to
  // the end of the text and leaves 6, one past its length.
  int64_t position = 1;
  ASSERT_EQ(MISSIONSCRIPTNEXTFIELD("ab||c", position, field), -1);
  EXPECT_EQ(field, "ab");
  EXPECT_EQ(position, 4);
  ASSERT_EQ(MISSIONSCRIPTNEXTFIELD("ab||c", position, field), -1);
  EXPECT_EQ(field, "");
  ASSERT_EQ(MISSIONSCRIPTNEXTFIELD("ab||c", position, field), -1);
  EXPECT_EQ(field, "c");
  EXPECT_EQ(position, 6);
  // Past the end there is no field, which is not the same as an empty one. The table agrees: a
  // line may end with one spare bar after its text, but not with the bar before it.
  EXPECT_EQ(MISSIONSCRIPTNEXTFIELD("ab||c", position, field), 0);
  position = 0;
  EXPECT_EQ(MISSIONSCRIPTNEXTFIELD("ab", position, field), 0);
}

TEST(MissionScript, RefusedAddsLeaveTheScriptUnchanged) {
  auto script = std::make_unique<MISSIONSCRIPT>();
  ASSERT_EQ(MISSIONSCRIPTPARSE(*script, "a|hail||complete|0|0|x\nb|hail||complete|0|0||none|0|0"), -1);
  auto before = std::make_unique<MISSIONSCRIPT>(*script);
  // Starts away from -1, so the first refusal has to write it.
  int64_t index = 7;
  struct Rule { const char* what; std::string id; int64_t trigger, repeat; };
  // Triggers run from 1 to 11 and repeat is 0 or 1, so these rows step just outside. The hyphen
  // makes a-b a bad id, while dots and underscores are allowed.
  const Rule rules[] = {{"duplicate id", "a", 5, 0},      {"bad id", "a-b", 5, 0}, {"trigger 0", "c", 0, 0},
                        {"trigger 12", "c", 12, 0},       {"repeat 2", "c", 5, 2}, {"empty id", "", 5, 0}};
  for (const Rule& r : rules) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(MISSIONSCRIPTADDRULE(*script, r.id, r.trigger, r.repeat, index), 0);
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(sameScript(*script, *before));
  }
  // Two rules make 0 and 1 the valid indexes, so 2 is the first past the end. Condition kinds stop
  // at 4 and action kinds at 13.
  EXPECT_EQ(MISSIONSCRIPTADDCONDITION(*script, 2, 0, 0, 0), 0);
  EXPECT_EQ(MISSIONSCRIPTADDCONDITION(*script, -1, 0, 0, 0), 0);
  EXPECT_EQ(MISSIONSCRIPTADDCONDITION(*script, 0, 5, 0, 0), 0);
  EXPECT_EQ(MISSIONSCRIPTADDACTION(*script, 0, 14, 0, 0, ""), 0);
  EXPECT_EQ(MISSIONSCRIPTADDACTION(*script, 0, -1, 0, 0, ""), 0);
  EXPECT_EQ(MISSIONSCRIPTADDACTION(*script, 0, 1, 0, 0, std::string(193, 'x')), 0);
  EXPECT_EQ(MISSIONSCRIPTADDACTION(*script, 5, 1, 0, 0, "x"), 0);
  EXPECT_TRUE(sameScript(*script, *before));
  // Eight of each fit; the ninth is refused.
  for (int i = 1; i < 8; ++i) ASSERT_EQ(MISSIONSCRIPTADDACTION(*script, 0, 9, 0, 0, ""), -1) << i;
  // Starts at 1 because rule b was parsed with one condition, so seven more make eight. The loop
  // above does the same for rule a's one action.
  for (int i = 1; i < 8; ++i) ASSERT_EQ(MISSIONSCRIPTADDCONDITION(*script, 1, 0, 0, 0), -1) << i;
  auto full = std::make_unique<MISSIONSCRIPT>(*script);
  EXPECT_EQ(MISSIONSCRIPTADDACTION(*script, 0, 9, 0, 0, ""), 0);
  EXPECT_EQ(MISSIONSCRIPTADDCONDITION(*script, 1, 0, 0, 0), 0);
  EXPECT_TRUE(sameScript(*script, *full));
  EXPECT_EQ(MISSIONSCRIPTVALIDATE(*script), -1);
  // A rule with no action does not validate; one built with an added rule.
  ASSERT_EQ(MISSIONSCRIPTADDRULE(*script, "c", MISSIONTRIGGERSTART, MISSIONRULEREPEATS, index), -1);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(MISSIONSCRIPTVALIDATE(*script), 0);
  ASSERT_EQ(MISSIONSCRIPTADDACTION(*script, 2, 3, 63, 1, ""), -1);
  EXPECT_EQ(MISSIONSCRIPTVALIDATE(*script), -1);
  // Written by hand to get past the limit of 64 that adding a rule keeps. Validation and a further
  // add both have to refuse it.
  script->RULECOUNT = 65;
  EXPECT_EQ(MISSIONSCRIPTVALIDATE(*script), 0);
  EXPECT_EQ(MISSIONSCRIPTADDRULE(*script, "d", MISSIONTRIGGERSTART, MISSIONRULEONCE, index), 0);
}

// Copying a holder and then setting the copy must leave the first holder with the script it had.
TEST(MissionScript, SharedScriptsNeverSeeAnotherHoldersChange) {
  auto script = std::make_unique<MISSIONSCRIPT>();
  ASSERT_EQ(MISSIONSCRIPTPARSE(*script, "a|hail||dialogue|0|0|first"), -1);
  MISSIONSCRIPTSHARED one;
  // A holder that has not been set reads as a script with no rules.
  EXPECT_EQ(MISSIONSCRIPTSHAREDGET(one).RULECOUNT, 0);
  MISSIONSCRIPTSHAREDSET(one, *script);
  MISSIONSCRIPTSHARED two = one;
  // Parsing into a script that already holds a rule replaces it: the count becomes 2, not 3.
  ASSERT_EQ(MISSIONSCRIPTPARSE(*script, "b|hail||dialogue|0|0|second\nc|hail||complete|0|0|x"), -1);
  MISSIONSCRIPTSHAREDSET(two, *script);
  EXPECT_EQ(MISSIONSCRIPTSHAREDGET(one).RULECOUNT, 1);
  EXPECT_EQ(MISSIONSCRIPTSHAREDGET(one).RULES[0].ACTIONS[0].TEXT, "first");
  EXPECT_EQ(MISSIONSCRIPTSHAREDGET(two).RULECOUNT, 2);
  // Changing the source after the set reaches neither holder.
  script->RULES[0].ACTIONS[0].TEXT = "changed";
  EXPECT_EQ(MISSIONSCRIPTSHAREDGET(two).RULES[0].ACTIONS[0].TEXT, "second");
}

// An action stands only with a known kind and a text within the limit:
// either alone refuses it, whatever the other holds.
TEST(MissionScript, AnActionNeedsAKnownKindAndATextThatFits) {
  // text is a length. Kind 99 is refused, unlike kind 0, which an unknown action word parses to
  // and which validates.
  struct Case { const char* what; int64_t kind; size_t text; int64_t ok; };
  const Case cases[] = {
      {"a dialogue line", MISSIONACTIONDIALOGUE, 5, -1},
      {"a dialogue line of the longest text", MISSIONACTIONDIALOGUE, MISSIONSCRIPTMAXTEXT, -1},
      {"a dialogue line one byte longer", MISSIONACTIONDIALOGUE, MISSIONSCRIPTMAXTEXT + 1, 0},
      {"an unknown kind, a text that fits", 99, 5, 0},
      {"an unknown kind, no text", 99, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MISSIONSCRIPTACTION action;
    action.KIND = c.kind;
    action.TEXT = std::string(c.text, 'x');
    EXPECT_EQ(MISSIONSCRIPTVALIDATEACTION(action), c.ok);
  }
}
