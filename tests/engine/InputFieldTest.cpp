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

// The caret blinks on the field typing goes to, half a second on and half off, starting again (on)
// with each edit; a field typing does not reach, or a locked one, shows none.
TEST_F(InputFieldTest, TheCaretBlinksOnTheFieldTypingReachesAndRestartsWithEachEdit) {
  InputField* name = Field("Name");
  struct Step {
    int frames;         // of 0.1 s, run before the look
    const char* typed;  // before those frames; nullptr: nothing
    bool shown;
    const char* why;
  };
  const Step steps[] = {
      {1, nullptr, true, "on at first"},
      {3, nullptr, true, "0.3 s on: still in the first half second"},
      {3, nullptr, false, "0.6 s: off in the second half"},
      {3, nullptr, false, "0.9 s: still off"},
      {2, nullptr, true, "1.1 s: on again"},
      {5, nullptr, false, "1.6 s: off"},
      {1, "a", true, "an edit brings it back at once"},
      {3, nullptr, true, "and keeps it on for a half second"},
      {3, nullptr, false, "then it blinks again"},
  };
  for (const Step& s : steps) {
    if (s.typed) name->Type(s.typed);
    engine_.Frames(s.frames, 0.1f);
    EXPECT_EQ(name->CaretShown(), s.shown) << s.why;
  }

  InputField* other = Field("Other");
  engine_.Frames(5, 0.1f);
  EXPECT_FALSE(name->CaretShown() || other->CaretShown()) << "two fields and none focused: typing reaches neither";
  other->OnPointerDown();
  name->Type("b");  // an edit of a field typing does not reach brings no caret
  engine_.Frames(1, 0.1f);
  EXPECT_TRUE(other->CaretShown()) << "the focused field, at once";
  EXPECT_FALSE(name->CaretShown());
  other->interactable = false;
  engine_.Frames(1, 0.1f);
  EXPECT_FALSE(other->CaretShown()) << "a locked field takes no typing";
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
