#pragma once

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Math.h"

namespace game {

// The camera that climbs the course, as the floors below the craft see it: the course places its
// pieces from the camera's position. The climbing camera registers itself as `Current` and keeps
// `CamPos` current whenever it moves; read `CamPos` only while `Current` exists: it keeps the last
// camera's place after that camera is gone.
class CourseCamera : public engine::Component {
 public:
  static inline engine::InstanceRef<CourseCamera> Current;
  static inline engine::Vector3 CamPos{};
};

}  // namespace game
