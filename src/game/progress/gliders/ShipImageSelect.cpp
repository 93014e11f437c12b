/*
 * Reads a glider picture's unlock condition, given by name, and its threshold from the scene data.
 */
#include "game/progress/gliders/ShipImageSelect.h"

#include <string>

#include "engine/scene/ComponentConfig.h"

namespace game {

void ShipImageSelect::Configure(engine::ComponentConfig& config) {
  if (config.Has("shipCondition")) {
    const engine::DataNode v = config.At("shipCondition");
    const auto condition = v.IsString() ? EnumFromName<ShipImageConditions>(std::string(v.String())) : std::nullopt;
    if (!condition) config.Fail("shipCondition", "expected Levels, Distance, Skins or GoldAmount");
    shipCondition = *condition;
  }
  // Field gets a local int preset to the present value, which then survives if Field leaves it
  // untouched.
  int n = conditionLength;
  config.Field("conditionLength", n);
  conditionLength = n;
}

}  // namespace game
