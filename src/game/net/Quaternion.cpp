/*
 * Decides whether a received rotation can be used and turns it into Euler angles in degrees. The
 * sums run in double, where the square of even the largest float does not overflow.
 */
#include "game/net/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace game {

bool Quaternion::IsUsable() const {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(w)) return false;
  const double lengthSquared = double(x) * x + double(y) * y + double(z) * z + double(w) * w;
  return lengthSquared > 1e-12 && std::isfinite(lengthSquared);
}

engine::Vector3 Quaternion::ToEulerAngles() const {
  const double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
  if (!(n > 0) || !std::isfinite(n)) return {};
  const double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
  constexpr double kDegrees = 180.0 / 3.14159265358979323846;
  // Rounding can push the sine slightly past 1, for which asin would give NaN.
  const double sinX = std::clamp(2.0 * (qw * qx - qy * qz), -1.0, 1.0);
  const double ax = std::asin(sinX);
  double ay = 0, az = 0;
  // Near 90 degrees of x both arguments of these atan2 calls approach zero and the angles lose
  // their meaning.
  if (std::abs(sinX) < 0.999999) {
    ay = std::atan2(2.0 * (qw * qy + qx * qz), 1.0 - 2.0 * (qx * qx + qy * qy));
    az = std::atan2(2.0 * (qw * qz + qx * qy), 1.0 - 2.0 * (qx * qx + qz * qz));
  } else {
    // Looking straight up or down: y and z turn about the same axis, so z takes it all.
    az = std::atan2(2.0 * (qw * qz - qx * qy), 1.0 - 2.0 * (qy * qy + qz * qz));
  }
  // Negative angles are raised by a full turn: -90 comes out as 270.
  auto wrap = [&](double radians) {
    double d = radians * kDegrees;
    if (d < 0) d += 360.0;
    if (d >= 360.0) d -= 360.0;
    return static_cast<float>(d);
  };
  return {wrap(ax), wrap(ay), wrap(az)};
}

}  // namespace game
