#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "support/TestEngine.h"

namespace physics_test {

using engine::Vector2;

// One collider on its own object, as a row of a table: the shape in local units and the object's
// place, z angle (degrees) and scale.
struct ShapeSpec {
  enum Kind { Box, Circle, Polygon } kind = Box;
  Vector2 size{1, 1};           // box
  float radius = 0.5f;          // circle
  std::vector<Vector2> points;  // polygon
  Vector2 position{};
  float angle = 0;
  Vector2 scale{1, 1};
  Vector2 offset{};
};

inline ShapeSpec BoxAt(Vector2 position, Vector2 size, float angle = 0) {
  ShapeSpec s;
  s.kind = ShapeSpec::Box;
  s.size = size;
  s.position = position;
  s.angle = angle;
  return s;
}

inline ShapeSpec CircleAt(Vector2 position, float radius) {
  ShapeSpec s;
  s.kind = ShapeSpec::Circle;
  s.radius = radius;
  s.position = position;
  return s;
}

// A regular hexagon with corners at distance `r` from its centre, the first on the +x axis (so
// unturned it has a flat top and bottom, `r` * sqrt(3) / 2 from the centre).
inline ShapeSpec HexagonAt(Vector2 position, float r, float angle = 0) {
  ShapeSpec s;
  s.kind = ShapeSpec::Polygon;
  for (int i = 0; i < 6; ++i) {
    const double a = i * std::numbers::pi / 3;
    s.points.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))});
  }
  s.position = position;
  s.angle = angle;
  return s;
}

inline ShapeSpec Scaled(ShapeSpec s, Vector2 scale) {
  s.scale = scale;
  return s;
}

inline ShapeSpec WithOffset(ShapeSpec s, Vector2 offset) {
  s.offset = offset;
  return s;
}

// An engine with helpers to place colliders on fresh root objects.
class PhysicsFixture : public ::testing::Test {
 protected:
  engine::World& World() { return engine_.World(); }

  engine::GameObject* ObjectAt(Vector2 p, float angle = 0, engine::GameObject* parent = nullptr,
                               const std::string& name = "Object") {
    engine::GameObject* o = World().CreateObject(name, parent);
    o->GetTransform().SetLocalPosition({p.x, p.y, 0});
    o->GetTransform().SetLocalEulerAngles({0, 0, angle});
    return o;
  }

  engine::Collider2D* Make(const ShapeSpec& s, engine::GameObject* parent = nullptr,
                           const std::string& name = "Object") {
    engine::GameObject* o = ObjectAt(s.position, s.angle, parent, name);
    o->GetTransform().SetLocalScale({s.scale.x, s.scale.y, 1});
    engine::Collider2D* c = nullptr;
    switch (s.kind) {
      case ShapeSpec::Box: {
        auto* box = o->AddComponent<engine::BoxCollider2D>();
        box->size = s.size;
        c = box;
        break;
      }
      case ShapeSpec::Circle: {
        auto* circle = o->AddComponent<engine::CircleCollider2D>();
        circle->radius = s.radius;
        c = circle;
        break;
      }
      case ShapeSpec::Polygon: {
        auto* polygon = o->AddComponent<engine::PolygonCollider2D>();
        polygon->points = s.points;
        c = polygon;
        break;
      }
    }
    c->offset = s.offset;
    return c;
  }

  engine::BoxCollider2D* Box(Vector2 p, Vector2 size, float angle = 0) {
    return static_cast<engine::BoxCollider2D*>(Make(BoxAt(p, size, angle)));
  }
  engine::CircleCollider2D* Circle(Vector2 p, float r) {
    return static_cast<engine::CircleCollider2D*>(Make(CircleAt(p, r)));
  }

  // Moves a collider's object the way the game's push-out does: through its world position.
  static void Move(engine::Collider2D& c, Vector2 by) {
    engine::Transform& t = c.GetTransform();
    const engine::Vector3 p = t.Position();
    t.SetPosition({p.x + by.x, p.y + by.y, p.z});
  }

  static bool Found(const std::vector<engine::Collider2D*>& found, const engine::Collider2D* c) {
    return std::find(found.begin(), found.end(), c) != found.end();
  }

  testing_support::TestEngine engine_;
};

}  // namespace physics_test
