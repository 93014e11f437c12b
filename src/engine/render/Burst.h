#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class ShapeRenderer;

// Throws its object's children out from its centre once per activation, as a burst of sparks or
// debris: over `duration` seconds of game time each child flies from the centre to its template
// position, fast at first and slowing (an ease-out), and sinks by up to `fall` world units more
// (growing with the square of the time, as if it dropped; a negative fall lifts it); its scale
// goes from its template scale to `endScale` times that, and the tint alpha of its own shape
// renderers holds for the first `hold` share of the time, then fades to none. After the end the
// children stay hidden until the next activation, which throws them again from the centre.
class Burst : public Component {
  UPDRAFT_COMPONENT(Burst)
 public:
  float duration = 0.5f;
  float fall = 0;
  float endScale = 1;
  float hold = 0.3f;

  void Configure(ComponentConfig& config) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  struct Piece {
    Transform* transform;
    Vector3 restPosition;
    Vector3 restScale;
  };
  struct Tint {
    ShapeRenderer* shape;
    float restAlpha;
  };
  static constexpr std::size_t kRoom = 24;  // pieces (and their shapes) of a large burst
  void Pose();

  std::vector<Piece> pieces_;
  std::vector<Tint> tints_;
  float elapsed_ = 0;
};

}  // namespace engine
