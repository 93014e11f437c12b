/*
 * Keeps the enabled flag here and passes sequences, update holds and changes of that flag on to
 * the world of the component's object.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void Component::Configure(ComponentConfig&) {}

void Component::Describe(nlohmann::json&) const {}

Transform& Component::GetTransform() const { return object_->GetTransform(); }

void Component::SetEnabled(bool enabled) {
  // Setting the same value again tells the world nothing, and a destroyed component's flag stays
  // as it was.
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  if (object_) object_->GetWorld().OnEnabledChanged(*this);  // not yet attached: the flag is enough
}

bool Component::IsActiveAndEnabled() const {
  // Precondition: an enabled, undestroyed component must already be attached, as `object_` is
  // followed without a null test.
  return !destroyed_ && enabled_ && object_->ActiveInHierarchy();
}

std::uint64_t Component::StartSequence(Sequence sequence) {
  return object_->GetWorld().StartSequence(*this, std::move(sequence));
}

void Component::StopSequence(std::uint64_t handle) { object_->GetWorld().StopSequence(handle); }

void Component::HoldUpdateUntil(double since, double length) { object_->GetWorld().HoldUpdate(*this, since, length); }

}  // namespace engine
