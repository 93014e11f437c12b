#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Drawing's scene side: cameras, shapes, the display the reference screen is laid out on, the
// widgets' painter and looks, and the Renderer that paints a frame onto a Canvas. The pixels are the
// platform's (platform/sdl has an SDL canvas). Depends on core, scene, ui (the widgets it paints),
// input (the screen size), storage (the PNG and icon files it writes) and ads (the advertisement
// that covers a frame); never includes the runtime, a platform or SDL, and ui never includes it.
//
// An orthographic camera looking down the z axis at its object's x and y. `orthographicSize` is
// half the visible height in world units; the width follows the screen's aspect.
class Camera : public Component {
  UPDRAFT_COMPONENT(Camera)
 public:
  float orthographicSize = 5;
  Color background{0.05f, 0.07f, 0.15f, 1};

  // The main camera: the first live camera on an object tagged "MainCamera", else the first live one,
  // in hierarchy order. The answer is kept until a camera or the scene's layout changes.
  static Camera* Main();

  float Aspect() const;
  Vector2 HalfExtents() const { return {orthographicSize * Aspect(), orthographicSize}; }
  // Screen units (origin top left) to world, at z = 0, and back.
  Vector3 ScreenToWorldPoint(Vector2 screen) const;
  Vector2 WorldToScreenPoint(Vector3 world) const;

  void Configure(ComponentConfig& config) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static void DropMainCache();
};

}  // namespace engine
