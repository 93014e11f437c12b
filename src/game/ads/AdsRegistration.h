#pragma once

namespace game {

// Registers the advertising adapter, its start-up helpers and the adapter's dump section.
void RegisterAdsTypes();

}  // namespace game
