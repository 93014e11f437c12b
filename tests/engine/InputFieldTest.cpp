/*
 * Checks how text gets into an input field, by direct calls and by the script's type command. The
 * fixture's engine owns the world in which the fields are made, and TypingTarget searches that
 * world, so the answer depends on which fields a test has created, focused, hidden or locked so
 * far. The order of the steps matters for that reason.
 */
#include <gtest/gtest.h>

#include "engine/app/Script.h"
#include "engine/ui/InputField.h"
#include "support/TestEngine.h"

namespace {

using engine::InputField;

// The test framework builds a new fixture for each test, so no field of one test can be another's
// typing target.
class InputFieldTest : public ::testing::Test {
 protected:
  InputField* Field(const char* name) {
    engine::GameObject* o = engine_.World().CreateObject(name);
    return o->AddComponent<InputField>();
  }
  testing_support::TestEngine engine_;
};

TEST_F(InputFieldTest, TypingAppendsPrintableTextUpToTheLimit) {
  InputField* f = Field("Name");
  f->characterLimit = 5;
  struct Step {
    const char* typed;
    const char* text;
  };
  // The steps build on each other in one field. After the third the text is three code points in
  // four bytes, so the limit of 5 leaves room for "cd" and "ef" is dropped.
  const Step steps[] = {
      {"ab", "ab"},
      {"\t\n\x7f", "ab"},                  // control characters are left out
      {"\xC3\xA9", "ab\xC3\xA9"},          // one code point of two bytes
      {"\xFF\xC3", "ab\xC3\xA9"},          // bytes that are not UTF-8 are left out
      {"cdef", "ab\xC3\xA9" "cd"},         // the limit counts code points
  };
  for (const Step& s : steps) {
    // True means that the field takes typing, not that the text grew: the steps with control
    // characters and broken bytes change nothing and still return it.
    EXPECT_TRUE(f->Type(s.typed));
    EXPECT_EQ(f->text, s.text) << "after typing '" << s.typed << "'";
  }
  EXPECT_TRUE(f->Backspace());
  EXPECT_TRUE(f->Backspace());
  EXPECT_EQ(f->text, "ab\xC3\xA9");
  EXPECT_TRUE(f->Backspace());
  EXPECT_EQ(f->text, "ab") << "backspace removes a whole code point";

  f->interactable = false;
  EXPECT_FALSE(f->Type("zz"));
  EXPECT_FALSE(f->Backspace());
  EXPECT_EQ(f->text, "ab") << "a field that is not interactable keeps its text";
}

TEST_F(InputFieldTest, TypingGoesToTheFocusedFieldOrTheOnlyActiveOne) {
  InputField* first = Field("First");
  EXPECT_EQ(InputField::TypingTarget(engine_.World()), first) << "the only active field";

  InputField* second = Field("Second");
  EXPECT_EQ(InputField::TypingTarget(engine_.World()), nullptr) << "two fields and no focus";

  second->OnPointerDown();
  EXPECT_TRUE(second->HasFocus());
  EXPECT_EQ(InputField::TypingTarget(engine_.World()), second);

  // The focused field is hidden, which leaves the first as the only active one, so the rule for a
  // single field applies again.
  second->GetGameObject().SetActive(false);
  EXPECT_EQ(InputField::TypingTarget(engine_.World()), first) << "a hidden field loses its turn";

  first->interactable = false;
  first->OnPointerDown();
  EXPECT_FALSE(first->HasFocus()) << "a locked field takes no focus";
}

TEST(TypeCommand, TakesTheRestOfTheLine) {
  const auto parsed = engine::ParseScript("type  Ada Lovelace  # the name\ntype\n", "s.txt");
  EXPECT_EQ(parsed.error, "s.txt:2: expected 'type TEXT'");
  // The good line is parsed again by itself, since an error on a later line leaves no commands to
  // look at.
  const auto good = engine::ParseScript("type  Ada Lovelace  # the name\n", "s.txt");
  ASSERT_EQ(good.commands.size(), 1u);
  EXPECT_EQ(good.commands[0].kind, engine::ScriptCommand::Kind::Type);
  // The space inside the text stays; the spaces around it and the comment are cut.
  EXPECT_EQ(good.commands[0].name, "Ada Lovelace");
}

}  // namespace
