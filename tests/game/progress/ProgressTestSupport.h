#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/runtime/Engine.h"
#include "game/GameRegistration.h"
#include "game/save/SaveFiles.h"
#include "support/TestEngine.h"

namespace progress_testing {

inline void RegisterAll() {
  engine::RegisterEngineComponents();
  game::RegisterGame();
}

// What a save file in the engine's data directory holds: its record, or nothing when it is absent
// or cannot be decoded (the test fails in that case, as no code of ours writes a damaged file).
template <class Record>
std::optional<Record> Stored(engine::Engine& e) {
  auto loaded = game::LoadSaveFile<Record>(e.Data());
  EXPECT_NE(loaded.state, game::SaveFileState::Damaged) << loaded.error;
  return loaded.record;
}

template <class Record>
void Store(engine::Engine& e, const Record& record) {
  ASSERT_TRUE(game::WriteSaveFile(e.Data(), record));
}

// Bytes that are not an MS-NRBF stream at all: a file from elsewhere, or one cut short.
inline void StoreDamaged(engine::Engine& e, std::string_view fileName) {
  const std::vector<std::uint8_t> junk = {0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0x13};
  ASSERT_TRUE(e.Data().WriteBytes(fileName, junk).Ok());
}

}  // namespace progress_testing
