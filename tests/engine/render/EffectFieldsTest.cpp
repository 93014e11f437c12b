/*
 * Configures effect components from small pieces of JSON and checks that sound fields are accepted
 * and faulty ones refused with an error naming both the object and the field. Each table row pairs
 * a component's factory with its fields, and Problem turns the outcome into a string that the loop
 * compares.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Burst.h"
#include "engine/render/ScaleFade.h"
#include "engine/render/Twinkle.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/scene/DataError.h"
#include "engine/scene/DataTree.h"

namespace {

using nlohmann::json;

// Finds nothing, which is enough here because the fields under test are plain numbers and refer to
// no other object.
struct NoObjects : engine::ObjectResolver {
  engine::GameObject* FindObject(std::string_view) const override { return nullptr; }
  const engine::Template* FindTemplate(std::string_view) const override { return nullptr; }
};

// Reads `fields` into a fresh component made by `make`; the error's text, or "" when accepted.
std::string Problem(std::unique_ptr<engine::Component> (*make)(), const char* fields) {
  NoObjects none;
  const engine::DataTree parsed = engine::DataTree::Parse(fields, "world.json");
  engine::ComponentConfig config(parsed.Root(), none, "world.json, object 'FxShockWave'");
  try {
    make()->Configure(config);
    // Has to follow Configure, which does the reading: a field nobody asked for, such as "scale"
    // on a ScaleFade, is an error only once the known ones have been read.
    config.CheckAllRead();
  } catch (const engine::DataError& e) {
    return e.what();
  }
  return "";
}

// Gives every component type a factory with the same signature, so one table column can hold them
// all as plain function pointers.
template <class T>
std::unique_ptr<engine::Component> Make() {
  return std::make_unique<T>();
}

// Each faulty row sets a single field, so a failure points to one rule. The bounds differ by
// field: a Burst takes a `fall` of -0.6 but no negative `duration`, and a `hold` of 0.3 but not
// 1.5.
TEST(EffectFieldsTest, FieldsThatCannotPlayAreNamedErrors) {
  struct Case {
    std::unique_ptr<engine::Component> (*make)();
    const char* fields;
    const char* field;  // named in the error; null where the fields are sound
  } cases[] = {
      {Make<engine::ScaleFade>, R"({"duration": 0.4, "startScale": 0.3, "endScale": 2, "calmEndScale": 0.5})", nullptr},
      {Make<engine::ScaleFade>, R"({"duration": -1})", "duration"},
      {Make<engine::ScaleFade>, R"({"delay": -0.1})", "delay"},
      {Make<engine::ScaleFade>, R"({"startScale": 0})", "startScale"},
      {Make<engine::ScaleFade>, R"({"endScale": -2})", "endScale"},
      {Make<engine::ScaleFade>, R"({"calmEndScale": 0})", "calmEndScale"},
      {Make<engine::ScaleFade>, R"({"scale": 2})", "scale"},
      {Make<engine::Burst>, R"({"duration": 0.5, "fall": -0.6, "endScale": 0.4, "hold": 0.3})", nullptr},
      {Make<engine::Burst>, R"({"duration": -0.5})", "duration"},
      {Make<engine::Burst>, R"({"hold": 1.5})", "hold"},
      {Make<engine::Burst>, R"({"endScale": 0})", "endScale"},
      {Make<engine::Twinkle>, R"({"period": 0.7, "minAlpha": 0.6, "maxScale": 1.2})", nullptr},
      {Make<engine::Twinkle>, R"({"period": 0})", "period"},
      {Make<engine::Twinkle>, R"({"minScale": 0})", "minScale"},
      {Make<engine::Twinkle>, R"({"maxScale": -1})", "maxScale"},
  };
  for (const Case& c : cases) {
    const std::string problem = Problem(c.make, c.fields);
    if (!c.field) {
      EXPECT_EQ(problem, "") << c.fields;
      continue;
    }
    EXPECT_NE(problem.find("object 'FxShockWave'"), std::string::npos) << c.fields << ": " << problem;
    // The search is case-sensitive, so a message that mentions only "startScale" does not satisfy
    // the row expecting "scale".
    EXPECT_NE(problem.find(c.field), std::string::npos) << c.fields << ": " << problem;
  }
}

}  // namespace
