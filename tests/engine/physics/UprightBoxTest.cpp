#include <gtest/gtest.h>

#include "engine/physics/ShapeMath.h"

namespace {

// The upright box queries and box colliders are built from must be the very box Box2D's own
// SetAsBox makes at angle 0, corner for corner, so no query's answer moves by a bit.
TEST(UprightBox, MatchesBox2dsBoxAtAngleZero) {
  struct Case {
    float hx, hy, cx, cy;
  };
  const Case cases[] = {
      {1, 2, 0, 0},           {0.5f, 0.25f, 3, -7},       {0, 0, 0, 0},
      {0, 1, -0.0f, 5},       {1e-3f, 4e3f, 5e4f, -5e4f}, {0.3f, 0.7f, 12345.678f, 0.1f},
  };
  for (const Case& c : cases) {
    b2PolygonShape theirs;
    theirs.SetAsBox(c.hx, c.hy, b2Vec2(c.cx, c.cy), 0);
    theirs.m_radius = 0;
    b2PolygonShape ours;
    engine::detail::MakeUprightBox(c.hx, c.hy, {c.cx, c.cy}, ours);
    SCOPED_TRACE(testing::Message() << c.hx << " x " << c.hy << " about " << c.cx << ", " << c.cy);
    ASSERT_EQ(ours.m_count, theirs.m_count);
    for (int i = 0; i < theirs.m_count; ++i) {
      EXPECT_EQ(ours.m_vertices[i].x, theirs.m_vertices[i].x) << "corner " << i;
      EXPECT_EQ(ours.m_vertices[i].y, theirs.m_vertices[i].y) << "corner " << i;
      EXPECT_EQ(ours.m_normals[i].x, theirs.m_normals[i].x) << "normal " << i;
      EXPECT_EQ(ours.m_normals[i].y, theirs.m_normals[i].y) << "normal " << i;
    }
    EXPECT_EQ(ours.m_centroid.x, theirs.m_centroid.x);
    EXPECT_EQ(ours.m_centroid.y, theirs.m_centroid.y);
    EXPECT_EQ(ours.m_radius, theirs.m_radius);
  }
}

}  // namespace
