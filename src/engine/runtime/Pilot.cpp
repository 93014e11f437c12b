/*
 * Keeps the game's pilot factory and calls it on request.
 */
#include "engine/runtime/Pilot.h"

namespace engine {
namespace {

Pilot::Maker& TheMaker() {
  // Built on first use, so SetMaker may run during static initialization.
  static Pilot::Maker maker;
  return maker;
}

}  // namespace

void Pilot::SetMaker(Maker maker) { TheMaker() = std::move(maker); }

std::unique_ptr<Pilot> Pilot::Make() { return TheMaker() ? TheMaker()() : nullptr; }

}  // namespace engine
