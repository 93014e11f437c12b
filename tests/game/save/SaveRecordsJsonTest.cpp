/*
 * Checks the JSON form of save records in both directions: what ToJson writes, what FromJson
 * accepts or refuses, and how EncodeFromJson and DecodeToJson join that form to the binary stream.
 * Results carry either a value or an error text, so the tests look at Ok before they use one or
 * the other, except where a wrong default would fail anyway. Refusals are matched by a fragment of
 * the message, which lets the wording around it change but keeps the path to the faulty member
 * fixed.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/save/SaveRecords.h"
#include "game/save/SaveSamples.h"

namespace {

using namespace game;
using Json = nlohmann::json;

TEST(SaveRecordsJsonTest, RecordsShowClassMembersListsAndEnumerations) {
  Skins skins;
  skins.currentSkin = 1;
  // Number 0 belongs to no ShipType, so its name is written as null while the number is kept;
  // nothing is lost on the way back.
  skins.gliderShips = {{ShipType::Kite, true, false}, {static_cast<ShipType>(0), false, true}};
  EXPECT_EQ(ToJson(skins), Json::parse(R"({
    "class": "Skins",
    "members": {
      "currentSkin": 1,
      "gliderShips": [
        {"shipType": {"name": "Kite", "value": 3}, "isEquipped": true, "isUnlocked": false},
        {"shipType": {"name": null, "value": 0}, "isEquipped": false, "isUnlocked": true}
      ]
    }
  })"));

  ChallengeData challenges;
  challenges.m_currentChallengeName = "x";
  challenges.challengesList = {{4, false, true, ChallengeTypes::TotalScores}};
  EXPECT_EQ(ToJson(challenges), Json::parse(R"({
    "class": "ChallengeData",
    "members": {
      "m_currentChallengeName": "x", "m_currentChallenge": 0, "m_nextChallenge": 0,
      "m_isChallengeCompleted": false, "m_isChallengeActive": false,
      "challengesList": [
        {"challengeNumber": 4, "isActive": false, "isCompleted": true,
         "challengeType": {"name": "TotalScores", "value": 4}}
      ]
    }
  })"));
}

TEST(SaveRecordsJsonTest, EverySampleSurvivesToJsonAndBack) {
  for (const auto& sample : testing_support::SaveSamples()) {
    std::visit(
        [&](const auto& record) {
          using R = std::decay_t<decltype(record)>;
          // R has to be named because JSON alone does not select the C++ type. The assertion below
          // returns from the lambda, not from the test, so the remaining samples still run.
          auto back = FromJson<R>(ToJson(record));
          ASSERT_TRUE(back.Ok()) << sample.name << ": " << back.Error();
          EXPECT_EQ(*back, record) << sample.name;
        },
        sample.record);
  }
}

TEST(SaveRecordsJsonTest, MissingMembersTakeTheRecordsDefaults) {
  // Neither "class" nor "members" is required; an empty object already reads as a default record.
  EXPECT_EQ(*FromJson<LevelData>(Json::object()), LevelData{});
  EXPECT_EQ(*FromJson<LevelData>(Json{{"class", "LevelData"}}), LevelData{});
  EXPECT_EQ(*FromJson<LevelData>(Json::parse(R"({"members": {"totalDistance": 40}})")), (LevelData{0, 0, 40}));
  // Defaults apply inside list items as well: {} becomes a default item, and the second item
  // changes nothing but isActive.
  const auto items = FromJson<ChallengeData>(Json::parse(R"({"members": {"challengesList": [{}, {"isActive": true}]}})"));
  ASSERT_TRUE(items.Ok()) << items.Error();
  EXPECT_EQ(items->challengesList, (std::vector<SaveChallengeItem>{{}, {0, true, false, ChallengeTypes::Coins}}));
}

TEST(SaveRecordsJsonTest, EnumerationsByNameNumberOrBoth) {
  // The form with a null name and the value 99 is what ToJson writes for an unnamed number, so it
  // has to be readable. A bare -5 shows that numbers need not name a value.
  const std::pair<const char*, std::int32_t> cases[] = {
      {R"("Kite")", 3}, {"3", 3}, {R"({"value": 3})", 3}, {R"({"name": "Kite"})", 3},
      {R"({"name": "Kite", "value": 3})", 3}, {R"({"name": null, "value": 99})", 99}, {"-5", -5},
  };
  for (const auto& [text, value] : cases) {
    // The extra pair of braces around shipType makes gliderShips an array holding one object
    // instead of an object.
    const auto skins = FromJson<Skins>(Json{{"members", {{"gliderShips", {{{"shipType", Json::parse(text)}}}}}}});
    ASSERT_TRUE(skins.Ok()) << text << ": " << skins.Error();
    EXPECT_EQ(static_cast<std::int32_t>(skins->gliderShips.at(0).shipType), value) << text;
  }
}

TEST(SaveRecordsJsonTest, WrongShapesAreErrorsThatSayWhere) {
  // The two large numbers lie one step outside Int32 on either side. Member names are matched by
  // case, so currentlevel is unknown, and 1.5 is refused rather than rounded.
  const std::pair<const char*, const char*> levelCases[] = {
      {"[]", "expected a JSON object"},
      {R"({"class": "GoldAmount"})", "\"class\" is \"GoldAmount\", expected \"LevelData\""},
      {R"({"klass": "LevelData"})", "unknown key 'klass'"},
      {R"({"members": []})", "LevelData: expected an object"},
      {R"({"members": {"currentlevel": 1}})", "LevelData has no member 'currentlevel'"},
      {R"({"members": {"currentLevel": "1"}})", "LevelData.currentLevel: expected an integer, found string"},
      {R"({"members": {"currentLevel": 1.5}})", "LevelData.currentLevel: expected an integer, found number"},
      {R"({"members": {"currentLevel": 2147483648}})", "2147483648 is outside the Int32 range"},
      {R"({"members": {"currentLevel": -2147483649}})", "-2147483649 is outside the Int32 range"},
      {R"({"members": {"currentLevel": true}})", "expected an integer, found boolean"},
  };
  for (const auto& [text, error] : levelCases) {
    const auto r = FromJson<LevelData>(Json::parse(text));
    ASSERT_FALSE(r.Ok()) << text;
    // The fragment may stand anywhere in the message; both the input and the full message are
    // printed when it is missing.
    EXPECT_NE(r.Error().find(error), std::string::npos) << text << ": " << r.Error();
  }

  // These texts are the contents of "members" and are wrapped below. In the "Jump" case the empty
  // first item is accepted, so the reported index is 1, counted from zero. A name and a number
  // given together must belong to the same value, which Coins and 1 do not.
  const std::pair<const char*, const char*> challengeCases[] = {
      {R"({"m_isChallengeActive": 1})", "ChallengeData.m_isChallengeActive: expected a boolean"},
      {R"({"m_currentChallengeName": 5})", "m_currentChallengeName: expected a string"},
      {R"({"challengesList": {}})", "challengesList: expected an array"},
      {R"({"challengesList": [3]})", "challengesList[0]: expected an object"},
      {R"({"challengesList": [{}, {"challengeType": "Jump"}]})", "challengesList[1].challengeType: 'Jump' is not a ChallengeTypes"},
      {R"({"challengesList": [{"challengeType": {"name": "Coins", "value": 1}}]})", "disagree"},
      {R"({"challengesList": [{"challengeType": {}}]})", "needs a name or a value"},
      {R"({"challengesList": [{"challengeType": {"name": 1}}]})", "name: expected a string"},
      {R"({"challengesList": [{"challengeType": {"value": 1, "extra": 0}}]})", "unknown key 'extra'"},
      {R"({"challengesList": [{"challengeType": [1]}]})", "expected a ChallengeTypes value, found array"},
      {R"({"challengesList": [{"shipType": 1}]})", "SaveChallengeItem has no member 'shipType'"},
  };
  for (const auto& [members, error] : challengeCases) {
    const auto r = FromJson<ChallengeData>(Json{{"members", Json::parse(members)}});
    ASSERT_FALSE(r.Ok()) << members;
    EXPECT_NE(r.Error().find(error), std::string::npos) << members << ": " << r.Error();
  }
}

TEST(SaveRecordsJsonTest, ClassIsChosenByNameOrByTheFile) {
  // The class is named on the way in, but DecodeToJson receives nothing except bytes and has to
  // find it in the stream.
  auto bytes = EncodeFromJson("GoldAmount", Json::parse(R"({"members": {"goldCount": 12}})"));
  ASSERT_TRUE(bytes.Ok()) << bytes.Error();
  auto json = DecodeToJson(*bytes);
  ASSERT_TRUE(json.Ok()) << json.Error();
  EXPECT_EQ(*json, ToJson(GoldAmount{12, 0, 0}));

  // An empty object is good input for a known class, so the failure can come from the name alone.
  const auto unknown = EncodeFromJson("Gold", Json::object());
  ASSERT_FALSE(unknown.Ok());
  EXPECT_NE(unknown.Error().find("unknown record class 'Gold'"), std::string::npos) << unknown.Error();
  // A "class" key inside the JSON must agree with the class asked for by name.
  EXPECT_FALSE(EncodeFromJson("LevelData", Json::parse(R"({"class": "Skins"})")).Ok());
  EXPECT_FALSE(DecodeToJson(std::vector<std::uint8_t>{0, 1, 2}).Ok());
}

}  // namespace
