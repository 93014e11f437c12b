/*
 * Checks how screens and templates described in JSON become live objects, and how bad descriptions
 * are refused. The loading tests put the small data set from Library() into a TestEngine, load a
 * screen and look at the world's roots. The refusing tests fill a DataLibrary of their own, run
 * ObjectBuilder's checks on a scratch World, compare the text of the DataError, and mostly see
 * that no root is left over. Both rest on the fixture registering the component types first, since
 * data may only name types that are registered.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DataError.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/ShownValue.h"
#include "support/QuietLog.h"
#include "support/TestEngine.h"

namespace {

// Has one field for each way data is looked up: an object by its path, a plain number, and a
// template by its name.
class Pointer : public engine::Component {
  UPDRAFT_COMPONENT(Pointer)
 public:
  engine::ObjectRef target;
  float speed = 1;
  const engine::Template* copyOf = nullptr;
  // The names given here are both the keys that data may use and what an error line quotes. A key
  // without a field here, such as "sped", is refused as an unknown field.
  void Configure(engine::ComponentConfig& c) override {
    c.Field("target", target);
    c.Field("speed", speed);
    c.Field("copyOf", copyOf);
  }
};

// Offers one field for each kind of number check: a whole number, a list of them, a float and a
// colour. The tables below pick a field by its key, so a renamed key has to change there too.
class Numbers : public engine::Component {
  UPDRAFT_COMPONENT(Numbers)
 public:
  int count = 0;
  std::vector<int> counts;
  float size = 0;
  engine::Color colour{};
  void Configure(engine::ComponentConfig& c) override {
    c.Field("count", count);
    c.Field("counts", counts);
    c.Field("size", size);
    c.Field("colour", colour);
  }
};

// A component made to be repeated, up to three on one object.
class Layer : public engine::Component {
  // How many may sit on one object is not said here but where the type is registered.
  UPDRAFT_COMPONENT(Layer)
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ComponentRegistry::Register<Pointer>();
    engine::ComponentRegistry::Register<Numbers>();
    // The argument is how many of the type one object may hold. The two types registered without
    // it are held to one.
    engine::ComponentRegistry::Register<Layer>(3);
  }

  // The order in here matters to the tests: Menu's roots are reached by position, with Music at 0,
  // Canvas at 1 and Driver at 2.
  static engine::DataLibrary Library() {
    engine::DataLibrary lib;
    // nlohmann::json guesses from the shape of the braces: a list made only of pairs that start
    // with a string becomes an object, anything else an array. The extra braces around Glow make
    // `children` an array of one object.
    lib.AddTemplate("Spark", {{"name", "Spark"}, {"children", {{{"name", "Glow"}}}}});
    lib.AddScreen("Menu", {{"objects",
                            {{{"name", "Music"}},
                             {{"name", "Canvas"}, {"children", {{{"name", "Panel"}, {"active", false}}}}},
                             {{"name", "Driver"},
                              {"components", {{{"type", "Pointer"}, {"target", "Canvas/Panel"}, {"speed", 2.5}, {"copyOf", "Spark"}}}}}}}});
    lib.AddScreen("Game", {{"objects", {{{"name", "Ship"}}}}});
    // Gives the screens their numbers for loading by index: Menu is 0 and Game is 1.
    lib.SetBuildList({"Menu", "Game"});
    return lib;
  }
};

TEST_F(SceneTest, FieldsAndReferencesComeFromData) {
  testing_support::TestEngine e(Library());
  e->LoadNow("Menu");
  Pointer* p = e.World().Roots()[2]->GetComponent<Pointer>();
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  ASSERT_TRUE(p->target);
  EXPECT_EQ(p->target->Name(), "Panel");
  // Panel is inactive in the data, so this shows that a path also finds objects that are switched
  // off.
  EXPECT_FALSE(p->target->ActiveInHierarchy());
  ASSERT_NE(p->copyOf, nullptr);
  // The copy is built from the whole template, child Glow included, and stands at the top level
  // because no parent is given.
  engine::GameObject* copy = engine::Instantiate(p->copyOf, {1, 2, 0}, {0, 0, 90});
  EXPECT_EQ(copy->GetTransform().Position(), (engine::Vector3{1, 2, 0}));
  EXPECT_EQ(copy->Children().size(), 1u);
  EXPECT_EQ(copy->Parent(), nullptr);
}

TEST_F(SceneTest, ALoadByIndexReplacesTheScreenButKeepsSurvivors) {
  testing_support::TestEngine e(Library());
  e->LoadNow("Menu");
  engine::GameObject* music = e.World().Roots()[0];
  // Has to come before the load, which destroys the roots that are not marked.
  engine::DontDestroyOnLoad(music);
  // Held as an ObjectRef because the object dies in the load: the reference then tests false,
  // where a plain pointer would dangle. `music` can be a plain pointer since it survives.
  const engine::ObjectRef panel = e.World().Roots()[1]->Find("Panel");
  engine::SceneManager::LoadScene(1);
  // Runs a frame before looking, so the checks do not depend on the switch happening inside
  // LoadScene itself.
  e.Frames(1);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Game");
  EXPECT_EQ(engine::SceneManager::GetActiveSceneIndex(), 1);
  EXPECT_FALSE(panel);
  ASSERT_EQ(e.World().Roots().size(), 2u);
  // The survivor is the very same object, not a rebuilt one, and stays ahead of the new screen's
  // roots.
  EXPECT_EQ(e.World().Roots()[0], music);
  EXPECT_EQ(e.World().Roots()[1]->Name(), "Ship");
}

TEST_F(SceneTest, UnnamedObjectsTakeTheirTemplatesNameOrAPlainOne) {
  engine::DataLibrary lib = Library();
  // The third object has neither a name nor a template, and its child is an empty description,
  // written as json::object() because bare braces would not reliably give an object.
  lib.AddScreen("Named", {{"objects", {{{"template", "Spark"}}, {{"template", "Spark"}, {"name", "Big"}}, {{"children", {nlohmann::json::object()}}}}}});
  testing_support::TestEngine e(std::move(lib));
  e->LoadNow("Named");
  const auto& roots = e.World().Roots();
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(roots[0]->Name(), "Spark");
  EXPECT_EQ(roots[0]->Children()[0]->Name(), "Glow");
  EXPECT_EQ(roots[1]->Name(), "Big");
  EXPECT_EQ(roots[2]->Name(), "Object");
  EXPECT_EQ(roots[2]->Children()[0]->Name(), "Object");
}

TEST_F(SceneTest, TheTimeScaleSurvivesALoad) {
  testing_support::TestEngine e(Library());
  e->LoadNow("Menu");
  engine::Time::SetTimeScale(0);
  engine::SceneManager::LoadScene("Game");
  e.Frames(1);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  // The scale is static and would otherwise stay at 0 for the tests that run after this one.
  engine::Time::SetTimeScale(1);
}

TEST_F(SceneTest, UnknownScreensAreLoggedAndIgnored) {
  testing_support::TestEngine e(Library());
  e->LoadNow("Menu");
  {
    testing_support::QuietLog quiet;
    engine::SceneManager::LoadScene("Nowhere");
    // The build list has two entries, so only 0 and 1 are valid.
    engine::SceneManager::LoadScene(7);
    e.Frames(1);
  }
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Menu");
  // One line for each refused load.
  EXPECT_EQ(engine::Log::ErrorLines().size(), 2u);
}

TEST_F(SceneTest, BadDataIsReportedWithFileObjectAndField) {
  struct Case {
    nlohmann::json objects;
    std::string expected;
  };
  // The expected texts are fragments, to be found anywhere in the line. In the last row the name
  // holds a line feed and the key a DEL character; both have to come out as visible escapes, so
  // the report stays on one line.
  const Case cases[] = {
      {{{{"name", "D"}, {"components", {{{"type", "Pointer"}, {"sped", 1}}}}}}, "object 'D', component 'Pointer', field 'sped': unknown field"},
      {{{{"name", "D"}, {"components", {{{"type", "Pointer"}, {"speed", "fast"}}}}}}, "field 'speed': expected a number"},
      {{{{"name", "D"}, {"components", {{{"type", "Pointer"}, {"target", "No/Such"}}}}}}, "field 'target': no object \"No/Such\""},
      {{{{"name", "D"}, {"components", {{{"type", "Pointer"}, {"copyOf", "Nope"}}}}}}, "field 'copyOf': no template \"Nope\""},
      {{{{"name", "D"}, {"components", {{{"type", "Nothing"}}}}}}, "unknown component type 'Nothing'"},
      {{{{"name", "D"}, {"colour", 1}}}, "object 'D': unknown key 'colour'"},
      {{{{"name", "D\n"}, {"col\x7Four", 1}}}, "object 'D\\x0A': unknown key 'col\\x7Four'"},
  };
  for (const Case& c : cases) {
    engine::DataLibrary lib;
    // The third argument is the file name that errors about this screen begin with.
    lib.AddScreen("Bad", {{"objects", c.objects}}, "bad.json");
    engine::World scratch;
    try {
      engine::ObjectBuilder::Check(scratch, lib, *lib.FindScreen("Bad"), true);
      // Reached only when Check returns without throwing, which for these cases is the failure.
      ADD_FAILURE() << "no error for " << c.objects.dump();
    } catch (const engine::DataError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
    EXPECT_TRUE(scratch.Roots().empty()) << "a failed check leaves nothing behind";
  }
}

// Templates that each hold four copies of the next: under a kilobyte of data that once made the
// start-up check build millions of objects.
TEST_F(SceneTest, TemplatesThatMultiplyAreStoppedAtTheObjectCap) {
  // Makes a chain in which level i places four copies of level i + 1 and the last level places
  // none. The data grows by one template for each level, while the objects to build grow fourfold.
  auto nested = [](int levels) {
    engine::DataLibrary lib;
    for (int i = 0; i < levels; ++i) {
      nlohmann::json children = nlohmann::json::array();
      if (i + 1 < levels)
        for (int k = 0; k < 4; ++k) children.push_back({{"template", "L" + std::to_string(i + 1)}});
      lib.AddTemplate("L" + std::to_string(i), {{"name", "L" + std::to_string(i)}, {"children", children}}, "nest.json");
    }
    return lib;
  };
  struct Case {
    int levels;
    // Rests on the cap lying between the two sums worked out below; a cap moved outside them needs
    // other level counts.
    bool fits;
  };
  // 4^0 + ... + 4^5 = 1365 objects fit; 4^0 + ... + 4^12, some 22 million, do not.
  for (const Case c : {Case{6, true}, Case{13, false}}) {
    const engine::DataLibrary lib = nested(c.levels);
    engine::World scratch;
    try {
      engine::ObjectBuilder::Check(scratch, lib, *lib.FindTemplate("L0"), false);
      EXPECT_TRUE(c.fits) << c.levels << " levels";
    } catch (const engine::DataError& error) {
      EXPECT_FALSE(c.fits) << error.what();
      const std::string message = error.what();
      // The text stops before the level's number, which leaves open at which template the cap is
      // reached.
      EXPECT_NE(message.find("nest.json (template 'L"), std::string::npos) << message;
      // Takes the number from the constant, so the expected line follows a changed cap.
      EXPECT_NE(message.find("more than " + std::to_string(engine::ObjectBuilder::MaxObjectsPerBuild) + " objects"),
                std::string::npos)
          << message;
    }
    EXPECT_TRUE(scratch.Roots().empty()) << "a check leaves nothing behind";
  }
}

// Numbers that do not fit their field once came through changed: a huge whole number as -1, an
// item of a list cut to 32 bits, a float overflowing to infinity, colours with signs or stray
// letters. Each is refused, naming the file, the object and the field.
TEST_F(SceneTest, NumbersThatDoNotFitTheirFieldAreRefused) {
  struct Case {
    const char* field;
    nlohmann::json value;
    const char* error;  // empty: accepted
  };
  // The values sit at the edges of their types. Cut to 32 bits, 18446744073709551615 would become
  // -1 and 4294967297, which is 2^32 + 1, would become 1; 3.4e38 is just under the largest float.
  // Each bad colour has six characters after the #, so a check of the length alone would let it
  // through, and a lenient hex reader could take its signs, spaces or 0x.
  const Case cases[] = {
      {"count", 18446744073709551615ull, "out of range for a whole number"},
      {"count", 2147483648ll, "out of range for a whole number"},
      {"count", -2147483649ll, "out of range for a whole number"},
      {"count", 2147483647, ""},
      {"count", -2147483648ll, ""},
      {"count", 1.5, "expected a whole number"},
      {"counts", {1, 4294967297ll}, "out of range for a whole number"},
      {"counts", {1, 18446744073709551615ull}, "out of range for a whole number"},
      {"counts", {1, -3}, ""},
      {"size", 1e39, "out of range for a float"},
      {"size", -1e39, "out of range for a float"},
      {"size", 3.4e38, ""},
      {"size", 1e-50, ""},  // rounds to zero, which is a float
      {"colour", "#-1+f-f", "expected \"#rrggbb\""},
      {"colour", "#1z2y3x", "expected \"#rrggbb\""},
      {"colour", "# 1 2 3", "expected \"#rrggbb\""},
      {"colour", "#0x1234", "expected \"#rrggbb\""},
      {"colour", "#A0b1C2", ""},
      {"colour", "#00000080", ""},
      {"colour", {1, 1e39, 0}, "out of range for a float"},
  };
  for (const Case& c : cases) {
    engine::DataLibrary lib;
    lib.AddScreen("S", {{"objects", {{{"name", "Dial"}, {"components", {{{"type", "Numbers"}, {c.field, c.value}}}}}}}},
                  "numbers.json");
    engine::World scratch;
    const std::string shown = std::string(c.field) + " = " + c.value.dump();
    try {
      engine::ObjectBuilder::Check(scratch, lib, *lib.FindScreen("S"), true);
      // Wrapped in std::string because EXPECT_EQ on two char pointers would compare addresses, not
      // text.
      EXPECT_EQ(std::string(c.error), "") << shown << " was accepted";
    } catch (const engine::DataError& error) {
      const std::string message = error.what();
      // Catches a refusal where none was expected. The search for c.error further down cannot,
      // since an empty text is found in every message.
      EXPECT_NE(std::string(c.error), "") << shown << ": " << message;
      EXPECT_NE(message.find("numbers.json: object 'Dial', component 'Numbers', field '" + std::string(c.field) + "'"),
                std::string::npos)
          << message;
      EXPECT_NE(message.find(c.error), std::string::npos) << shown << ": " << message;
    }
  }

  // Transforms are numbers of the same kind.
  engine::DataLibrary lib;
  // Only the second of the three coordinates is too large for a float, so each of them has to be
  // checked, not just the first.
  lib.AddScreen("S", {{"objects", {{{"name", "Far"}, {"position", {0, 1e39, 0}}}}}}, "numbers.json");
  engine::World scratch;
  EXPECT_THROW(engine::ObjectBuilder::Check(scratch, lib, *lib.FindScreen("S"), true), engine::DataError);
}

// One component repeated 200,001 times on one object was once accepted, and built, at 5 GB. An
// object holds one component of each type, counted with those its template gave it, unless the
// type is made to be repeated, and then up to its number.
TEST_F(SceneTest, AComponentTypeIsRepeatedOnOneObjectOnlyAsFarAsItAllows) {
  // Gives an array of n equal component descriptions. Going through a vector keeps it an array for
  // n = 1 as well.
  auto times = [](const char* type, int n) {
    return nlohmann::json(std::vector<nlohmann::json>(static_cast<std::size_t>(n), {{"type", type}}));
  };
  struct Case {
    const char* what;
    nlohmann::json object;
    const char* error;  // empty: accepted
  };
  // The count is kept for each object and type. Dial brings one Numbers, so a single further one
  // in the data makes two and is refused, while the same type on a parent and on its child is
  // fine.
  const Case cases[] = {
      {"two of a type", {{"name", "D"}, {"components", times("Numbers", 2)}}, "object 'D': more than 1 component 'Numbers' on one object"},
      {"a thousand of a type", {{"name", "D"}, {"components", times("Pointer", 1000)}}, "more than 1 component 'Pointer'"},
      {"one more than its template gave",
       {{"name", "D"}, {"template", "Dial"}, {"components", times("Numbers", 1)}},
       "object 'D': more than 1 component 'Numbers' on one object"},
      {"one of each of two types", {{"name", "D"}, {"components", {{{"type", "Numbers"}}, {{"type", "Pointer"}}}}}, ""},
      {"one on the object and one on its child",
       {{"name", "D"}, {"components", times("Numbers", 1)}, {"children", {{{"name", "E"}, {"components", times("Numbers", 1)}}}}},
       ""},
      {"a repeated type as often as it allows", {{"name", "D"}, {"components", times("Layer", 3)}}, ""},
      {"a repeated type once more than it allows", {{"name", "D"}, {"components", times("Layer", 4)}},
       "object 'D': more than 3 components 'Layer' on one object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::DataLibrary lib;
    // Added for every case, though only one of them places it; it is valid by itself.
    lib.AddTemplate("Dial", {{"name", "Dial"}, {"components", times("Numbers", 1)}}, "dial.json");
    lib.AddScreen("S", {{"objects", {c.object}}}, "repeats.json");
    engine::World scratch;
    try {
      engine::ObjectBuilder::Check(scratch, lib, *lib.FindScreen("S"), true);
      EXPECT_EQ(std::string(c.error), "") << "accepted";
    } catch (const engine::DataError& error) {
      const std::string message = error.what();
      EXPECT_NE(std::string(c.error), "") << message;
      // rfind from position 0 matches at the very start only. The line has to blame the screen's
      // file even when one of the two components came from the template in dial.json.
      EXPECT_EQ(message.rfind("repeats.json: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.error), std::string::npos) << message;
    }
    EXPECT_TRUE(scratch.Roots().empty());
  }
}

// A bad `size` of 200,002 numbers once gave one line of 800,000 characters. The line quotes a bad
// value up to a hundred characters, marked as cut past that, and never grows past its own cap.
// What the start-up check says of screen "S" of `lib`; a failure of the test when it accepts it.
std::string RefusalOfScreen(const engine::DataLibrary& lib) {
  engine::World scratch;
  try {
    engine::ObjectBuilder::Check(scratch, lib, *lib.FindScreen("S"), true);
  } catch (const engine::DataError& error) {
    // The text is copied into the returned string here, before the exception that owns it is gone.
    return error.what();
  }
  // Marks the test as failed but does not leave the function, so callers get an empty string and
  // go on to their own checks.
  ADD_FAILURE() << "accepted";
  return {};
}

TEST_F(SceneTest, AnErrorLineCutsTheValueItQuotes) {
  struct Case {
    const char* field;
    nlohmann::json value;
    std::string shown;  // what the line ends with
  };
  const std::string longText(5000, 'a');
  // Starts with 1 character and grows by 2 a round, so it reaches 99 after 49 rounds; the last "0"
  // makes it 100.
  std::string zeros = "[";
  while (zeros.size() < 99) zeros += "0,";
  zeros += "0";  // the first 100 characters of [0,0,0 ...]
  // The opening quote counts towards the hundred characters, which is why only 99 letters of the
  // long text are kept. For a list with one bad item the line quotes that item, not the list.
  const Case cases[] = {
      {"size", std::vector<int>(200002, 0), "expected a number, got " + zeros + " [cut]"},
      {"colour", longText, "got \"" + longText.substr(0, 99) + " [cut]"},
      {"size", "fast", "expected a number, got \"fast\""},
      {"counts", {1, 2, "three"}, "expected a whole number, got \"three\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    engine::DataLibrary lib;
    lib.AddScreen("S", {{"objects", {{{"name", "Dial"}, {"components", {{{"type", "Numbers"}, {c.field, c.value}}}}}}}},
                  "numbers.json");
    const std::string message = RefusalOfScreen(lib);
    EXPECT_EQ(message.rfind("numbers.json: object 'Dial', component 'Numbers', field '" + std::string(c.field) + "': ", 0), 0u)
        << message;
    // Stops the test here if the line is too short: the subtraction below is unsigned and would
    // wrap round to a huge start, on which substr throws.
    ASSERT_GE(message.size(), c.shown.size());
    EXPECT_EQ(message.substr(message.size() - c.shown.size()), c.shown);
  }

  // A key is quoted as it is, but the whole line stops at its cap.
  engine::DataLibrary lib;
  lib.AddScreen("S", {{"objects", {{{"name", "Dial"}, {longText, 1}}}}}, "keys.json");
  // The text before the key, from "keys.json" to the opening quote, is 39 characters long, so
  // kMaxChars - 39 letters of the key fill the line up to the cap. The mark is added after that.
  // longText has to stay longer than this for the case to mean anything.
  EXPECT_EQ(RefusalOfScreen(lib), "keys.json: object 'Dial': unknown key '" +
                                     longText.substr(0, engine::DataError::kMaxChars - 39) + " [cut]");
}

// The start-up check reads each template's fields once, where it is checked on its own, not again
// where another template or a screen places it; it still refuses what it did when every template
// and screen was checked whole, with the same line, and what a screen adds to a placed copy.
TEST_F(SceneTest, TheWholeCheckReadsEachTemplateOnceAndRefusesWhatTheOneByOneCheckRefuses) {
  using nlohmann::json;
  const json pointer = {{"type", "Pointer"}, {"speed", 2}};
  // Wrong in its value only: the field exists, but text stands where a number belongs.
  const json slow = {{"type", "Pointer"}, {"speed", "slow"}};
  auto object = [](const char* name, json components, json children = json::array()) {
    return json{{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
  };
  // Places a template without a name of its own; the children given here are added to those the
  // template brings.
  auto placed = [](const char* templateName, json children = json::array()) {
    return json{{"template", templateName}, {"children", std::move(children)}};
  };
  auto aim = [](const char* path) { return json::array({json{{"type", "Pointer"}, {"target", path}}}); };
  struct Case {
    const char* what;
    json templates;  // name to description
    json objects;    // screen S
    std::string refusal;  // the start of the line; empty when accepted
  };
  // The first case buries the fault two levels deep, and the line still has to name the template
  // that holds it, not Holder or the screen. In the second the fault is the screen's own, so
  // s.json is named; the line calls the placed copy 'Object', whereas the references in the last
  // two cases reach such a copy as Good.
  const Case cases[] = {
      {"a broken template placed in another, placed in a screen",
       {{"Broken", object("Broken", json::array({slow}))},
        {"Holder", object("Holder", json::array(), json::array({placed("Broken")}))}},
       json::array({placed("Holder")}),
       "t.json (template 'Broken'): object 'Broken', component 'Pointer', field 'speed'"},
      {"a screen's component added to a placed copy",
       {{"Good", object("Good", json::array({pointer}))}},
       json::array({placed("Good", json::array({object("Extra", json::array({slow}))}))}),
       "s.json: object 'Object/Extra', component 'Pointer', field 'speed'"},
      {"a screen's reference into a placed copy",
       {{"Good", object("Good", json::array(), json::array({object("Inner", json::array({pointer}))}))}},
       json::array({placed("Good"), object("Aim", aim("Good/Inner"))}),
       ""},
      {"a screen's reference to a missing object of a placed copy",
       {{"Good", object("Good", json::array({pointer}))}},
       json::array({placed("Good"), object("Aim", aim("Good/Gone"))}),
       "s.json: object 'Aim', component 'Pointer', field 'target'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::DataLibrary lib;
    for (const auto& [name, description] : c.templates.items()) lib.AddTemplate(name, description, "t.json");
    lib.AddScreen("S", {{"objects", c.objects}}, "s.json");
    // Runs one of the two ways of checking on a new world and gives back the error line, or an
    // empty string when the data is accepted.
    auto refusal = [&](bool whole) -> std::string {
      engine::World scratch;
      try {
        if (whole) {
          engine::ObjectBuilder::CheckAll(scratch, lib);
        } else {
          // Templates come before the screen, so a broken template is reported under its own file
          // and not through the screen that places it. CheckAll has to find the same fault first
          // for the lines to agree.
          for (const auto& [name, t] : lib.Templates()) engine::ObjectBuilder::Check(scratch, lib, t, false);
          engine::ObjectBuilder::Check(scratch, lib, *lib.FindScreen("S"), true);
        }
      } catch (const engine::DataError& error) {
        EXPECT_TRUE(scratch.Roots().empty()) << "the refused build is thrown away";
        return error.what();
      }
      return {};
    };
    const std::string whole = refusal(true);
    // Compares the whole text, so the two ways must agree on the wording as well as on whether to
    // refuse.
    EXPECT_EQ(whole, refusal(false));
    if (c.refusal.empty()) {
      EXPECT_EQ(whole, "");
    } else {
      EXPECT_EQ(whole.rfind(c.refusal, 0), 0u) << whole;
    }
  }
}

// A value cut in the middle of a character of several bytes would leave half of it in the line.
TEST(ShownValueTest, AValueIsCutOnACharacterBoundary) {
  std::string accents;
  // Each of the 80 characters takes two bytes, 160 in all, which is well past the limit of 100.
  for (int i = 0; i < 80; ++i) accents += "\xC3\xA9";  // é
  const std::string shown = engine::ShownValue(accents);
  // Keeps the subtractions of 6 below from wrapping when the text is too short.
  ASSERT_GE(shown.size(), 6u);
  EXPECT_EQ(shown.substr(shown.size() - 6), " [cut]");
  const std::string kept = shown.substr(0, shown.size() - 6);
  // The quote and 49 characters make 1 + 98 = 99 bytes. The 50th would need bytes 100 and 101, so
  // it is left out whole and the kept part ends one byte short of the limit.
  EXPECT_EQ(kept, "\"" + accents.substr(0, 98)) << "the quote and 49 whole characters";
  EXPECT_EQ(engine::ShownValue(nlohmann::json{1, 2}), "[1,2]");
  // 98 letters and two quotes come to exactly 100, so the limit itself still fits and only longer
  // values are marked.
  EXPECT_EQ(engine::ShownValue(std::string(98, 'b')), "\"" + std::string(98, 'b') + "\"") << "100 characters stay whole";
}

}  // namespace
