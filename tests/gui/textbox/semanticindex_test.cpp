// The index of the names a text defines: kind bits, one build per change,
// the switch, the 256-name capacity and the fall-back to the scanners.
#include <cstring>
#include <string>
#include <vector>

#include "gui/textbox/dialectwalk.h"
#include "textboxfixture.h"

namespace {

// The tests ask the semantic questions and also read the record D behind the box directly, because
// the answers alone cannot show whether they came from the index or from a scan of the text.
class TextBoxSemanticIndexTest : public TextBoxFixture {
 protected:
  // The name must already be in upper case, as the slot lookup does not fold it. A result of -1
  // means the name has no slot at all, which differs from a slot with no kind bits.
  int64_t KINDS(std::string_view upper) {
    const int64_t slot = TEXTBOX_SYNTAXINDEXFINDSLOT(D, upper);
    return slot < 0 ? -1 : D->SEMANTICKINDS[slot];
  }
  // Copies the raw memory of the whole record, so comparing two copies notices a change in any
  // field without naming the fields.
  std::vector<unsigned char> BYTES() const {
    std::vector<unsigned char> b(sizeof(TEXTBOXDATA));
    std::memcpy(b.data(), static_cast<const void*>(D), sizeof(TEXTBOXDATA));
    return b;
  }
};

TEST_F(TextBoxSemanticIndexTest, HashesAsTheProbeStart) {
  // The same 166 comes back in AddAndFindRefuseBadNames as the slot FOO takes in an empty index.
  EXPECT_EQ(textBoxSyntaxIndexHash("FOO"), 166);
  EXPECT_EQ(textBoxSyntaxIndexHash("A"), 65);
  EXPECT_EQ(textBoxSyntaxIndexHash(""), 0);
}

TEST_F(TextBoxSemanticIndexTest, KindBitsOfDefinitions) {
  struct Case { const char* text; const char* name; int64_t kinds; };
  // The kinds are bits: 1 for a #define, 2 for a TYPE, 4 for a DIM variable, 8 for a SUB. Foo is
  // both a type and a procedure, so it holds 2 + 8 = 10. A variable still gets its bit when its
  // type is defined further down, and the word PTR is recorded like a variable when AS comes
  // first.
  const Case cases[] = {
      {"TYPE Point\nDIM p AS Point", "POINT", 2},
      {"TYPE Point\nDIM p AS Point", "P", 4},
      {"#define MAX 10", "MAX", 1},
      {"SUB Main", "MAIN", 8},
      {"TYPE Foo\nSUB Foo", "FOO", 10},
      {"TYPE Point\nDIM AS Point PTR q", "PTR", 4},
      {"TYPE Point\nDIM AS Point PTR q", "Q", 4},
      {"DIM p AS Point\nTYPE Point", "P", 4},
      {"/' c\n#define M\n'/", "M", 1},
      {"x ' SUB Hidden", "HIDDEN", -1},
      // the procedure name is the identifier the type scanner meets next
      {"SUB TYPE Foo", "FOO", 2},
      {"SUB TYPE Foo", "TYPE", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.name);
    MAKE(c.text);
    // The build is called directly, without a question first, so that the stored bits are checked
    // rather than an answer the scanners could have given.
    TEXTBOX_SYNTAXINDEXBUILD(D, TEXTBOX_TEXT(D));
    EXPECT_EQ(D->SEMANTICBUILT, -1);
    EXPECT_EQ(D->SEMANTICCOMPLETE, -1);
    EXPECT_EQ(KINDS(c.name), c.kinds);
  }
}

TEST_F(TextBoxSemanticIndexTest, QuestionsAnsweredFromACompleteIndex) {
  MAKE("TYPE Point\nDIM p AS Point");
  // The question may come in any letter case, unlike the slot lookup behind KINDS.
  EXPECT_TRUE(TEXTBOX_HASVELMARSEMANTICKIND(D, "point", 2));
  EXPECT_TRUE(TEXTBOX_HASVELMARSEMANTICKIND(D, "P", 4));
  // Starts at 0 so that the -1 below must have been written by the call. With a complete index a
  // missing bit is a final no.
  int64_t decided = 0;
  EXPECT_FALSE(TEXTBOX_SYNTAXINDEXTRYKIND(D, "p", 8, decided));
  EXPECT_EQ(decided, -1);  // false without a scan
  EXPECT_FALSE(TEXTBOX_HASVELMARSEMANTICKIND(D, "p", 8));
  // POINT holds bit 2, which is also part of 3 and 6, yet a combined kind is answered with false
  // rather than matched on the shared bit.
  for (int64_t kind : {0, 3, 6, 16, -1}) EXPECT_FALSE(TEXTBOX_HASVELMARSEMANTICKIND(D, "point", kind)) << kind;
  EXPECT_FALSE(TEXTBOX_HASVELMARSEMANTICKIND(D, "", 2));
  EXPECT_FALSE(TEXTBOX_HASVELMARSEMANTICKIND(nullptr, "point", 2));
}

TEST_F(TextBoxSemanticIndexTest, KindOtherThanOneBitBuildsNothing) {
  MAKE("TYPE Point");
  EXPECT_FALSE(TEXTBOX_HASVELMARSEMANTICKIND(D, "Point", 3));
  // The kind is rejected before the index is touched, so the flag still has its starting value.
  EXPECT_EQ(D->SEMANTICBUILT, 0);
}

TEST_F(TextBoxSemanticIndexTest, OneBuildPerChangeOfTheText) {
  MAKE("SUB Main");
  EXPECT_TRUE(TEXTBOX_HASVELMARSEMANTICKIND(D, "main", 8));
  // a mark the build would clear shows whether the next question rebuilt
  const int64_t slot = TEXTBOX_SYNTAXINDEXFINDSLOT(D, "MAIN");
  ASSERT_GE(slot, 0);
  // Nothing in the text makes MAIN a type, so a later yes for kind 2 can come only from this
  // planted bit.
  D->SEMANTICKINDS[slot] |= 2;
  EXPECT_TRUE(TEXTBOX_HASVELMARSEMANTICKIND(D, "main", 2));
  // Position 8 is the end of "SUB Main". The space inserted there changes the text but no name, so
  // the rebuilt index must hold MAIN with 8 alone.
  TEXTBOX_COLLAPSESELECTION(D, 8);
  ASSERT_TRUE(TEXTBOX_INSERTTEXT(D, " "));
  EXPECT_FALSE(TEXTBOX_HASVELMARSEMANTICKIND(D, "main", 2));
  // The index remembers the change serial it was built for; a difference between the two is what
  // makes it stale.
  EXPECT_EQ(D->SEMANTICSERIAL, D->CHANGESERIAL);
  EXPECT_EQ(KINDS("MAIN"), 8);
}

TEST_F(TextBoxSemanticIndexTest, SwitchOffEmptiesAndOnRebuilds) {
  MAKE("#define MAX 10");
  EXPECT_EQ(TEXTBOX_GETSYNTAXSEMANTICLOOKUP(W), -1);
  EXPECT_TRUE(TEXTBOX_HASVELMARSEMANTICKIND(D, "MAX", 1));
  EXPECT_TRUE(TEXTBOX_SETSYNTAXSEMANTICLOOKUP(W, 0));
  EXPECT_EQ(TEXTBOX_GETSYNTAXSEMANTICLOOKUP(W), 0);
  EXPECT_EQ(D->SEMANTICCOUNT, 0);
  EXPECT_EQ(D->SEMANTICBUILT, 0);
  // Every slot has to be emptied, not only the count, since the lookup reads the slots themselves.
  for (int64_t i = 0; i < TEXTBOX_SEMANTICSLOTS; ++i) {
    EXPECT_EQ(D->SEMANTICUSED[i], 0);
    EXPECT_TRUE(GUITEXT_VIEW(D->SEMANTICNAMES[i]).empty());
  }
  // While the switch is off the answer is false even though the text defines MAX: neither the
  // index nor the scanners are consulted.
  EXPECT_FALSE(TEXTBOX_HASVELMARSEMANTICKIND(D, "MAX", 1));
  EXPECT_EQ(D->SEMANTICBUILT, 0);
  // Any non-zero value turns the switch on and is stored as -1. Turning it on builds nothing yet;
  // the next question does.
  EXPECT_TRUE(TEXTBOX_SETSYNTAXSEMANTICLOOKUP(W, 5));
  EXPECT_EQ(TEXTBOX_GETSYNTAXSEMANTICLOOKUP(W), -1);
  EXPECT_EQ(D->SEMANTICBUILT, 0);
  EXPECT_TRUE(TEXTBOX_HASVELMARSEMANTICKIND(D, "MAX", 1));
  EXPECT_EQ(D->SEMANTICBUILT, -1);
}

TEST_F(TextBoxSemanticIndexTest, SwitchToItsValueChangesNothing) {
  MAKE("#define MAX 10");
  EXPECT_TRUE(TEXTBOX_HASVELMARSEMANTICKIND(D, "MAX", 1));
  const std::vector<unsigned char> before = BYTES();
  // The 1 means the same as the stored -1, so the built index must survive. Emptying it would
  // change the bytes compared below.
  EXPECT_TRUE(TEXTBOX_SETSYNTAXSEMANTICLOOKUP(W, 1));
  EXPECT_EQ(BYTES(), before);
  EXPECT_FALSE(TEXTBOX_SETSYNTAXSEMANTICLOOKUP(nullptr, 1));
  EXPECT_EQ(TEXTBOX_GETSYNTAXSEMANTICLOOKUP(nullptr), 0);
}

TEST_F(TextBoxSemanticIndexTest, ThreeHundredNamesFallBackToTheScanners) {
  std::string text;
  // Defines N0 to N299. The index takes 256 of them, which leaves 300 - 256 = 44 without a slot.
  for (int i = 0; i < 300; ++i) text += "SUB N" + std::to_string(i) + "\n";
  MAKE(text);
  EXPECT_TRUE(TEXTBOX_HASVELMARSEMANTICKIND(D, "N0", 8));
  EXPECT_EQ(D->SEMANTICCOUNT, 256);
  EXPECT_EQ(D->SEMANTICCOMPLETE, 0);
  int dropped = 0;
  // A name without a slot must still be answered with yes, so an incomplete index may confirm a
  // name but not deny one.
  for (int i = 0; i < 300; ++i) {
    const std::string name = "N" + std::to_string(i);
    if (TEXTBOX_SYNTAXINDEXFINDSLOT(D, name) < 0) ++dropped;
    EXPECT_TRUE(TEXTBOX_HASVELMARSEMANTICKIND(D, name, 8)) << name;
  }
  EXPECT_EQ(dropped, 44);
  // N300 is not in the text, so here the no has to come from the scanners.
  EXPECT_FALSE(TEXTBOX_HASVELMARSEMANTICKIND(D, "N300", 8));
}

// A name too long for a slot leaves the index incomplete, so what depends on
// it still comes out as the scanners find it.
TEST_F(TextBoxSemanticIndexTest, NameTooLongForASlot) {
  const std::string longName(300, 'T');
  MAKE("TYPE " + longName + "\nDIM p AS " + longName);
  EXPECT_TRUE(TEXTBOX_HASVELMARSEMANTICKIND(D, "p", 4));
  EXPECT_EQ(D->SEMANTICCOMPLETE, 0);
  EXPECT_TRUE(TEXTBOX_HASVELMARSEMANTICKIND(D, longName, 2));
  // 255 characters is the longest name that fits a slot, so this index is complete again.
  // AddAndFindRefuseBadNames asks with 256.
  MAKE("TYPE " + std::string(255, 'U'));
  EXPECT_TRUE(TEXTBOX_HASVELMARSEMANTICKIND(D, std::string(255, 'u'), 2));
  EXPECT_EQ(D->SEMANTICCOMPLETE, -1);
}

TEST_F(TextBoxSemanticIndexTest, AddAndFindRefuseBadNames) {
  MAKE("");
  TEXTBOX_SYNTAXINDEXADD(D, "", 1);
  EXPECT_EQ(D->SEMANTICCOUNT, 0);
  TEXTBOX_SYNTAXINDEXADD(D, "foo", 1);
  // Adding folds the case, so both spellings share one slot and their bits are joined: 1 + 8 = 9.
  TEXTBOX_SYNTAXINDEXADD(D, "FOO", 8);
  EXPECT_EQ(D->SEMANTICCOUNT, 1);
  EXPECT_EQ(TEXTBOX_SYNTAXINDEXFINDSLOT(D, "FOO"), 166);
  EXPECT_EQ(D->SEMANTICKINDS[166], 9);
  EXPECT_EQ(TEXTBOX_SYNTAXINDEXFINDSLOT(D, "foo"), -1);  // the lookup takes upper case
  EXPECT_TRUE(TEXTBOX_SYNTAXINDEXHASKIND(D, "foo", 8));
  EXPECT_FALSE(TEXTBOX_SYNTAXINDEXHASKIND(D, "foo", 2));
  EXPECT_EQ(TEXTBOX_SYNTAXINDEXFINDSLOT(nullptr, "FOO"), -1);
  EXPECT_FALSE(TEXTBOX_SYNTAXINDEXHASKIND(D, std::string(256, 'F'), 1));
}

// The build that carries the block state line by line stores what the build
// scanning from byte 0 at every line start stores.
TEST_F(TextBoxSemanticIndexTest, CarriedBuildEqualsTheScannedBuild) {
  // The first text has a string left open at its line end, then a comment that hides one SUB and
  // closes just before another on the same line. The second opens and closes comments in mid-line
  // and mixes both line endings, so the carried state must be right at each line start.
  const char* texts[] = {
      "\"abc\n/' x\nSUB Hidden\n'/ SUB Shown\nTYPE T\nDIM v AS T",
      "/' a '/ TYPE A\n/'\nTYPE B\r\n'/ TYPE C /' TYPE D\nTYPE E\n'/\nTYPE F",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    MAKE(text);
    TEXTBOX_SYNTAXINDEXBUILD(D, TEXTBOX_TEXT(D));
    // Both builds write into the same record, so the first result is copied out before the second
    // build replaces it. The comparison goes slot by slot, which also requires the names to land
    // in the same places.
    std::vector<std::string> carried;
    for (int64_t i = 0; i < TEXTBOX_SEMANTICSLOTS; ++i)
      carried.push_back(std::string(GUITEXT_VIEW(D->SEMANTICNAMES[i])) + ":" + std::to_string(D->SEMANTICKINDS[i]));
    textBoxSyntaxIndexBuildFromStart(D, TEXTBOX_TEXT(D));
    for (int64_t i = 0; i < TEXTBOX_SEMANTICSLOTS; ++i)
      EXPECT_EQ(carried[static_cast<size_t>(i)],
                std::string(GUITEXT_VIEW(D->SEMANTICNAMES[i])) + ":" + std::to_string(D->SEMANTICKINDS[i]));
  }
  MAKE(texts[0]);
  EXPECT_TRUE(TEXTBOX_HASVELMARSEMANTICKIND(D, "Shown", 8));
  EXPECT_FALSE(TEXTBOX_HASVELMARSEMANTICKIND(D, "Hidden", 8));
  EXPECT_TRUE(TEXTBOX_HASVELMARSEMANTICKIND(D, "v", 4));
}

}  // namespace
