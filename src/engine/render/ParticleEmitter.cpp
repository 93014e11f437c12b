#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Display.h"
#include "engine/scene/ComponentConfig.h"

namespace engine {
namespace {

// A fixed number in [0, 1) for a particle index and a salt: the same star in the same place
// every frame.
float Hash(std::uint32_t index, std::uint32_t salt) {
  std::uint32_t h = index * 0x9E3779B1u ^ (salt * 0x85EBCA77u);
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void ParticleEmitter::Configure(ComponentConfig& config) {
  config.Field("startSpeed", startSpeed);
  config.Field("rate", rate);
  config.Field("area", area);
  config.Field("size", size);
  config.Field("color", color);
  config.Field("repeat", repeat);
  if (area.x < 0 || area.y < 0) config.Fail("area", "expected a width and height of 0 or more");
  if (size < 0) config.Fail("size", "expected a radius of 0 or more");
}

void ParticleEmitter::Update() {
  // Kept within one field's height, so a long run does not lose the float's precision.
  const float pace = Display::Current().ReducedMotion() ? kCalmPace : 1.0f;
  if (area.y > 0) fallen_ = std::fmod(fallen_ + std::max(0.0f, startSpeed) * pace * Time::DeltaTime(), area.y * 64);
}

void ParticleEmitter::Particles(std::vector<Particle>& out, float viewY) const {
  out.clear();
  if (!(rate > 0) || !(area.x > 0) || !(area.y > 0)) return;
  const float share = Display::Current().ReducedMotion() ? kCalmShare : 1.0f;
  const int count = std::min(kMaxParticles, static_cast<int>(std::ceil(rate * share * kLifetime)));
  const Vector3 origin = GetTransform().Position();
  std::uint32_t salt = 2166136261u;  // FNV-1a over the name: the same places on every run and build
  for (const char ch : GetGameObject().Name()) salt = (salt ^ static_cast<unsigned char>(ch)) * 16777619u;
  const float nearest = repeat ? std::round((viewY - origin.y) / area.y) : 0;
  for (int copy = repeat ? -1 : 0; copy <= (repeat ? 1 : 0); ++copy)
    Emit(out, count, {origin.x, origin.y + (nearest + static_cast<float>(copy)) * area.y}, salt);
}

void ParticleEmitter::Emit(std::vector<Particle>& out, int count, Vector2 centre, std::uint32_t salt) const {
  for (int i = 0; i < count; ++i) {
    const auto index = static_cast<std::uint32_t>(i) ^ (salt * 0x27D4EB2Fu);
    const float pace = 0.6f + 0.8f * Hash(index, 2);  // this star's share of the field's speed
    const float along = std::fmod(Hash(index, 1) * area.y + fallen_ * pace, area.y) / area.y;  // 0 top, 1 bottom
    const float x = centre.x + (Hash(index, 0) - 0.5f) * area.x;
    const float y = centre.y + (0.5f - along) * area.y;
    const float fade = std::min(1.0f, std::min(along, 1 - along) * 8);
    out.push_back({{x, y}, fade * (0.5f + 0.5f * Hash(index, 3))});
  }
}

}  // namespace engine
