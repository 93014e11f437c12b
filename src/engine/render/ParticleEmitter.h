#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A simple emitter of particles (a star field, say): particles fall through a field of `area` world
// units centred on the emitter's object, newly emitted ones at `startSpeed` world units per second
// (some a little faster, some slower), `rate` of them per second. Where each particle is follows from
// its index and the distance the field has fallen, so the emitter draws no random numbers and a
// change of speed moves the stars on smoothly rather than making them jump. Each emitter's stars lie
// in places of their own (they follow from its object's name). A repeating field is laid end to end
// up and down the world, so a camera climbing any distance keeps seeing stars.
//
// When the player asked for reduced motion (the display's setting) the field is calmer: it shows
// `kCalmShare` of its particles, falling at `kCalmPace` of their speed.
class ParticleEmitter : public Component {
  UPDRAFT_COMPONENT(ParticleEmitter)
 public:
  struct Particle {
    Vector2 position;  // in world units
    float brightness;  // 0 to 1: faint near the ends of its fall
  };
  static constexpr float kLifetime = 2.5f;      // seconds a particle stays at the start speed
  static constexpr int kMaxParticles = 256;
  static constexpr float kCalmShare = 0.5f;
  static constexpr float kCalmPace = 0.35f;

  float startSpeed = 1;
  float rate = 10;      // particles per second
  Vector2 area{12, 20};  // the field the particles fall through
  float size = 0.08f;   // a particle's radius in world units
  Color color{1, 1, 1, 0.9f};
  bool repeat = false;

  void Configure(ComponentConfig& config) override;
  // The particles alive now, replacing `out`'s contents; of a repeating field, those of the three
  // copies nearest the height `viewY`.
  void Particles(std::vector<Particle>& out, float viewY = 0) const;
  // How far the field has fallen so far, in world units.
  float Fallen() const { return fallen_; }

 protected:
  void Update() override;

 private:
  void Emit(std::vector<Particle>& out, int count, Vector2 centre, std::uint32_t salt) const;

  float fallen_ = 0;
};

}  // namespace engine
