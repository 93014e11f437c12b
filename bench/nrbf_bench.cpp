// Encode and decode of each save record. The records are those the Mono comparison times
// (tests/interop/UpdraftInterop.cs, "bench" mode): a 12-challenge list and the 18-glider catalogue.
#include <benchmark/benchmark.h>

#include "game/save/SaveRecords.h"

namespace {

using namespace game;

// Each record type gets its fixed sample from a specialisation of Sample, and the two benchmark
// templates turn that one value into bytes or back, so both directions of a type work on the same
// contents. The primary template has no body: registering a type without its own specialisation
// fails to build. R appears only in the return type, so callers must name it, as in Sample<R>().
template <class R>
R Sample();

template <>
LevelData Sample() { return {7, 0, 1234}; }
template <>
GoldAmount Sample() { return {250, 12, 480}; }
template <>
GameStatsData Sample() { return {40, 900, 0, 3, 0, 17, 5, 6}; }
template <>
ChallengeTotalsData Sample() { return {120, 9, 0, 0}; }
template <>
ChallengeData Sample() {
  ChallengeData data;
  // The type wraps at ten, so entries 10 and 11 repeat types 0 and 1.
  for (int i = 0; i < 12; ++i) data.challengesList.push_back({i, i == 5, i < 5, static_cast<ChallengeTypes>(i % 10)});
  return data;
}
template <>
Skins Sample() {
  Skins skins;
  skins.currentSkin = 3;
  // Ship types start at 1, so the entry flagged by i == 3 has type 4, and the last has 18.
  for (int i = 0; i < 18; ++i) skins.gliderShips.push_back({static_cast<ShipType>(i + 1), i == 3, i < 6});
  return skins;
}

template <class R>
void BM_Encode(benchmark::State& state) {
  // Built before the loop, so that only encoding is timed.
  const R record = Sample<R>();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto encoded = Encode(record);
    // Overwritten, not summed: the counter gives the size of one encoding.
    bytes = encoded.size();
    benchmark::DoNotOptimize(encoded.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

template <class R>
void BM_Decode(benchmark::State& state) {
  // Encoded once, outside the timing; every iteration decodes the same bytes.
  const std::vector<std::uint8_t> encoded = Encode(Sample<R>());
  for (auto _ : state) {
    auto decoded = Decode<R>(encoded);
    if (!decoded) state.SkipWithError(decoded.Error().c_str());
    benchmark::DoNotOptimize(decoded);
  }
  state.counters["bytes"] = static_cast<double>(encoded.size());
}

BENCHMARK_TEMPLATE(BM_Encode, LevelData);
BENCHMARK_TEMPLATE(BM_Decode, LevelData);
BENCHMARK_TEMPLATE(BM_Encode, GoldAmount);
BENCHMARK_TEMPLATE(BM_Decode, GoldAmount);
BENCHMARK_TEMPLATE(BM_Encode, GameStatsData);
BENCHMARK_TEMPLATE(BM_Decode, GameStatsData);
BENCHMARK_TEMPLATE(BM_Encode, ChallengeTotalsData);
BENCHMARK_TEMPLATE(BM_Decode, ChallengeTotalsData);
BENCHMARK_TEMPLATE(BM_Encode, ChallengeData);
BENCHMARK_TEMPLATE(BM_Decode, ChallengeData);
BENCHMARK_TEMPLATE(BM_Encode, Skins);
BENCHMARK_TEMPLATE(BM_Decode, Skins);

}  // namespace

BENCHMARK_MAIN();
