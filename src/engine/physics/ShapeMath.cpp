#include "engine/physics/ShapeMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine::detail {
namespace {

// Points closer than this are one corner: a shorter edge has no reliable direction.
constexpr double kWeldDistance = 1e-5;
constexpr double kMinArea = 1e-10;
// The push beyond the exact depth: large enough that Box2D's overlap test, which counts gaps below
// kTouchDistance as contact, then reports the shapes apart.
constexpr float kMinPush = 1e-4f;
// The caller moves by the difference of two float points and adds it to a float position, each
// rounded to the last place of the coordinates. A fixed 1e-4 left some moves still overlapping from
// a height of about 500 on (one in twenty at 4000); four units in the last place never did.
constexpr float kPushUlps = 4;

struct P {
  double x = 0, y = 0;
};

P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator*(P a, double s) { return {a.x * s, a.y * s}; }
double Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
double Cross(P o, P a, P b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
double Length(P a) { return std::sqrt(Dot(a, a)); }
Vector2 ToVector(P p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// A shape in world coordinates, in double precision: a circle is one centre and a radius.
struct WorldConvex {
  bool circle = false;
  int count = 0;
  std::array<P, b2_maxPolygonVertices> v{};
  std::array<P, b2_maxPolygonVertices> n{};  // outward unit normal of the edge v[i] -> v[i+1]
  double radius = 0;
  double magnitude = 0;  // largest absolute coordinate, for the push
};

WorldConvex ToWorld(const PlacedShape& s) {
  WorldConvex w;
  const P p{s.xf.p.x, s.xf.p.y};
  const double c = s.xf.q.c, sn = s.xf.q.s;
  auto place = [&](b2Vec2 local) { return P{p.x + c * local.x - sn * local.y, p.y + sn * local.x + c * local.y}; };
  if (s.shape->m_type == b2Shape::e_circle) {
    const auto* circle = static_cast<const b2CircleShape*>(s.shape);
    w.circle = true;
    w.count = 1;
    w.v[0] = place(circle->m_p);
    w.radius = circle->m_radius;
  } else {
    const auto* polygon = static_cast<const b2PolygonShape*>(s.shape);
    w.count = polygon->m_count;
    for (int i = 0; i < w.count; ++i) {
      w.v[i] = place(polygon->m_vertices[i]);
      const b2Vec2 ln = polygon->m_normals[i];
      const P rn{c * ln.x - sn * ln.y, sn * ln.x + c * ln.y};
      const double len = Length(rn);
      w.n[i] = len > 0 ? rn * (1 / len) : P{};
    }
  }
  for (int i = 0; i < w.count; ++i) w.magnitude = std::max({w.magnitude, std::fabs(w.v[i].x), std::fabs(w.v[i].y)});
  w.magnitude += w.radius;
  return w;
}

P ClosestOnSegment(P a, P b, P c) {
  const P ab = b - a;
  const double len2 = Dot(ab, ab);
  if (len2 <= 0) return a;
  const double t = std::clamp(Dot(c - a, ab) / len2, 0.0, 1.0);
  return a + ab * t;
}

// The way out of a polygon for a circle (centre c, radius r): the direction the circle moves, the
// length of the move, and `q`, the point of the polygon's boundary the move is measured from.
struct CircleExit {
  P normal;
  double depth = 0;
  P q;
};

CircleExit CircleOutOfPolygon(const WorldConvex& polygon, P c, double r) {
  int face = 0;
  double maxSeparation = -std::numeric_limits<double>::infinity();
  for (int i = 0; i < polygon.count; ++i) {
    const double s = Dot(polygon.n[i], c - polygon.v[i]);
    if (s > maxSeparation) {
      maxSeparation = s;
      face = i;
    }
  }
  CircleExit e;
  if (maxSeparation <= 0) {
    // The centre is inside: the nearest face is the way out.
    e.normal = polygon.n[face];
    e.depth = r - maxSeparation;
    e.q = c - e.normal * maxSeparation;
    return e;
  }
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < polygon.count; ++i) {
    const P q = ClosestOnSegment(polygon.v[i], polygon.v[(i + 1) % polygon.count], c);
    const double d = Length(c - q);
    if (d < best) {
      best = d;
      e.q = q;
    }
  }
  e.normal = best > 0 ? (c - e.q) * (1 / best) : polygon.n[face];
  e.depth = r - best;
  return e;
}

struct Result {
  P normal;
  double depth = 0;
  P pointA, pointB;  // before the push
};

// For convex polygons the shortest way out lies along one of the edge normals of either shape:
// for each such direction n, B must move along n by max(A . n) - min(B . n).
Result PolygonPolygon(const WorldConvex& a, const WorldConvex& b) {
  Result best;
  best.depth = std::numeric_limits<double>::infinity();
  for (int i = 0; i < a.count; ++i) {
    const P n = a.n[i];
    const double maxA = Dot(a.v[i], n);
    int deepest = 0;
    double minB = std::numeric_limits<double>::infinity();
    for (int k = 0; k < b.count; ++k)
      if (const double d = Dot(b.v[k], n); d < minB) {
        minB = d;
        deepest = k;
      }
    if (maxA - minB < best.depth) {
      best.depth = maxA - minB;
      best.normal = n;
      best.pointB = b.v[deepest];
      best.pointA = b.v[deepest] + n * best.depth;
    }
  }
  for (int j = 0; j < b.count; ++j) {
    const P n = b.n[j] * -1.0;
    const double minB = Dot(b.v[j], n);
    int deepest = 0;
    double maxA = -std::numeric_limits<double>::infinity();
    for (int k = 0; k < a.count; ++k)
      if (const double d = Dot(a.v[k], n); d > maxA) {
        maxA = d;
        deepest = k;
      }
    if (maxA - minB < best.depth) {
      best.depth = maxA - minB;
      best.normal = n;
      best.pointA = a.v[deepest];
      best.pointB = a.v[deepest] - n * best.depth;
    }
  }
  return best;
}

Result Separate(const WorldConvex& a, const WorldConvex& b) {
  Result r;
  if (!a.circle && !b.circle) return PolygonPolygon(a, b);
  if (a.circle && b.circle) {
    const P d = b.v[0] - a.v[0];
    const double len = Length(d);
    r.normal = len > 0 ? d * (1 / len) : P{0, 1};
    r.depth = a.radius + b.radius - len;
    r.pointB = b.v[0] - r.normal * b.radius;
    r.pointA = a.v[0] + r.normal * a.radius;
    return r;
  }
  if (!a.circle) {
    const CircleExit e = CircleOutOfPolygon(a, b.v[0], b.radius);
    r.normal = e.normal;
    r.depth = e.depth;
    r.pointB = b.v[0] - e.normal * b.radius;
    r.pointA = e.q;
    return r;
  }
  // A circle A and a polygon B: the circle's way out of B, taken the other way round.
  const CircleExit e = CircleOutOfPolygon(b, a.v[0], a.radius);
  r.normal = e.normal * -1.0;
  r.depth = e.depth;
  r.pointB = e.q;
  r.pointA = a.v[0] + r.normal * a.radius;
  return r;
}

// Corners closer than kWeldDistance are merged first, so that every hull edge has a direction.
int ConvexHull(const Vector2* points, int count, std::array<P, b2_maxPolygonVertices>& hull) {
  std::array<P, b2_maxPolygonVertices> unique{};
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const P p{points[i].x, points[i].y};
    const bool near =
        std::any_of(unique.begin(), unique.begin() + n, [&](P q) { return Length(p - q) < kWeldDistance; });
    if (!near) unique[n++] = p;
  }
  if (n < 3) return 0;
  // At most 8 points: an insertion sort, left to right, then bottom to top.
  for (int i = 1; i < n; ++i)
    for (int j = i;
         j > 0 && (unique[j].x < unique[j - 1].x || (unique[j].x == unique[j - 1].x && unique[j].y < unique[j - 1].y));
         --j)
      std::swap(unique[j], unique[j - 1]);
  // Andrew's monotone chain, counter-clockwise, dropping points on edges.
  std::array<P, 2 * b2_maxPolygonVertices> chain{};
  int k = 0;
  for (int i = 0; i < n; ++i) {
    while (k >= 2 && Cross(chain[k - 2], chain[k - 1], unique[i]) <= 0) --k;
    chain[k++] = unique[i];
  }
  for (int i = n - 2, lower = k + 1; i >= 0; --i) {
    while (k >= lower && Cross(chain[k - 2], chain[k - 1], unique[i]) <= 0) --k;
    chain[k++] = unique[i];
  }
  const int corners = k - 1;  // the last point repeats the first
  if (corners < 3) return 0;
  std::copy(chain.begin(), chain.begin() + corners, hull.begin());
  return corners;
}

double Area(const std::array<P, b2_maxPolygonVertices>& v, int n) {
  double twice = 0;
  for (int i = 0; i < n; ++i) {
    const P a = v[i], b = v[(i + 1) % n];
    twice += a.x * b.y - a.y * b.x;
  }
  return twice / 2;
}

}  // namespace

ShapeGap Gap(const PlacedShape& a, const PlacedShape& b) {
  b2DistanceInput input;
  input.proxyA.Set(a.shape, 0);
  input.proxyB.Set(b.shape, 0);
  input.transformA = a.xf;
  input.transformB = b.xf;
  input.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return {output.distance, {output.pointA.x, output.pointA.y}, {output.pointB.x, output.pointB.y}};
}

bool Overlaps(const PlacedShape& a, const PlacedShape& b) { return Gap(a, b).distance < kTouchDistance; }

float ExtraPush(float magnitude) {
  const float m = std::fabs(magnitude);
  const float ulp = std::nextafter(m, std::numeric_limits<float>::infinity()) - m;
  return std::max(kMinPush, kPushUlps * ulp);
}

Translation MinimumTranslation(const PlacedShape& a, const PlacedShape& b) {
  const WorldConvex wa = ToWorld(a), wb = ToWorld(b);
  const Result r = Separate(wa, wb);
  const double push = ExtraPush(static_cast<float>(std::max(wa.magnitude, wb.magnitude)));
  Translation t;
  t.normal = ToVector(r.normal);
  t.depth = static_cast<float>(r.depth);
  t.pointB = ToVector(r.pointB);
  t.pointA = ToVector(r.pointA + r.normal * push);
  return t;
}

void MakeUprightBox(float hx, float hy, Vector2 center, b2PolygonShape& out) {
  out.m_count = 4;
  out.m_vertices[0].Set(-hx + center.x, -hy + center.y);
  out.m_vertices[1].Set(hx + center.x, -hy + center.y);
  out.m_vertices[2].Set(hx + center.x, hy + center.y);
  out.m_vertices[3].Set(-hx + center.x, hy + center.y);
  out.m_normals[0].Set(0.0f, -1.0f);
  out.m_normals[1].Set(1.0f, 0.0f);
  out.m_normals[2].Set(0.0f, 1.0f);
  out.m_normals[3].Set(-1.0f, 0.0f);
  out.m_centroid.Set(center.x, center.y);
  out.m_radius = 0;
}

bool MakeConvexPolygon(const Vector2* points, int count, b2PolygonShape& out) {
  if (count < 3 || count > b2_maxPolygonVertices) return false;
  std::array<P, b2_maxPolygonVertices> hull{};
  const int n = ConvexHull(points, count, hull);
  if (n < 3) return false;
  const double area = Area(hull, n);
  if (area <= kMinArea) return false;
  P centroid{};
  for (int i = 0; i < n; ++i) {
    const P a = hull[i], b = hull[(i + 1) % n];
    const double w = a.x * b.y - a.y * b.x;
    centroid = centroid + (a + b) * w;
  }
  centroid = centroid * (1 / (6 * area));
  out.m_count = n;
  for (int i = 0; i < n; ++i) {
    const P e = hull[(i + 1) % n] - hull[i];
    const double len = Length(e);
    out.m_vertices[i].Set(static_cast<float>(hull[i].x), static_cast<float>(hull[i].y));
    out.m_normals[i].Set(static_cast<float>(e.y / len), static_cast<float>(-e.x / len));
  }
  out.m_centroid.Set(static_cast<float>(centroid.x), static_cast<float>(centroid.y));
  out.m_radius = 0;
  return true;
}

bool IsConvex(const Vector2* points, int count) {
  if (count > b2_maxPolygonVertices) return false;
  std::array<P, b2_maxPolygonVertices> hull{};
  const int n = ConvexHull(points, count, hull);
  if (n < 3) return false;
  for (int i = 0; i < count; ++i) {
    const P p{points[i].x, points[i].y};
    double outermost = -std::numeric_limits<double>::infinity();
    for (int e = 0; e < n; ++e) {
      const P edge = hull[(e + 1) % n] - hull[e];
      const P normal = P{edge.y, -edge.x} * (1 / Length(edge));
      outermost = std::max(outermost, Dot(normal, p - hull[e]));
    }
    // A point strictly inside the hull would be a dent in the outline.
    if (outermost < -kWeldDistance) return false;
  }
  return true;
}

}  // namespace engine::detail
