// The start-up work of the window build's media: synthesising the game's clips from their recipes
// (the music is the long one) and rasterising a glider-sized sprite at a phone-like density.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "engine/audio/ClipRecipeReader.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/ComposedStream.h"
#include "engine/render/SpriteRasterizer.h"

namespace {

// Times three pieces of asset work: turning a clip recipe into samples, resampling a finished
// clip, and drawing a vector sprite into pixels. The two audio benchmarks look their recipe up by
// name in clips.json before the timed loop, so file reading and JSON parsing stay out of the
// figures. The sprite is built in code and needs no data file. Results go to DoNotOptimize, which
// keeps the compiler from dropping the work.
std::vector<engine::ClipRecipe> GameRecipes() {
  std::ifstream in(std::string(UPDRAFT_DATA_DIR) + "/audio/clips.json");
  return engine::ClipRecipeReader::Read(nlohmann::json::parse(in), "audio/clips.json");
}

void BM_SynthesizeClip(benchmark::State& state, const std::string& name) {
  engine::ClipRecipe recipe;
  for (auto& r : GameRecipes())
    if (r.name == name) recipe = r;
  std::size_t samples = 0;
  for (auto _ : state) {
    engine::PcmClip clip = engine::ClipSynth::Synthesize(recipe, 44100);
    samples = clip.samples.size();
    benchmark::DoNotOptimize(clip.samples.data());
  }
  // Divides by the same 44100 asked of the synthesiser, counting one sample per tick: 88,200
  // samples read as 2 seconds.
  state.counters["seconds"] = static_cast<double>(samples) / 44100;
}
BENCHMARK_CAPTURE(BM_SynthesizeClip, theme, std::string("theme"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, crash, std::string("crash"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, gold, std::string("gold"))->Unit(benchmark::kMillisecond);

void BM_ResampleEffect(benchmark::State& state) {
  engine::ClipRecipe recipe;
  for (auto& r : GameRecipes())
    if (r.name == "gold") recipe = r;
  // Made once ahead of the loop, so that only the resampling is timed.
  const engine::PcmClip clip = engine::ClipSynth::Synthesize(recipe, 44100);
  for (auto _ : state) benchmark::DoNotOptimize(engine::ClipSynth::Resample(clip, 1.13f).samples.data());
}
BENCHMARK(BM_ResampleEffect)->Unit(benchmark::kMicrosecond);

engine::ClipRecipe Theme() {
  for (engine::ClipRecipe& r : GameRecipes())
    if (r.name == "theme") return r;
  return {};
}

// The composed music as the mixer's player pulls it: a second of samples at 44.1 kHz per
// iteration, going on through the piece. "realtime" is seconds of music made per second of CPU.
void BM_ComposedMusicSecond(benchmark::State& state) {
  const engine::ClipRecipe recipe = Theme();
  engine::ComposedStream stream(recipe, 44100);
  std::vector<std::int16_t> block(4096);
  for (auto _ : state) {
    for (std::size_t made = 0; made < 44100;) {
      if (stream.Position() + block.size() >= stream.Length()) stream.Seek(0);
      made += stream.Read(block.data(), std::min<std::size_t>(block.size(), 44100 - made));
    }
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposedMusicSecond)->Unit(benchmark::kMillisecond);

// What the music costs before its first sound: the stream made and its first block read.
void BM_ComposedMusicStart(benchmark::State& state) {
  const engine::ClipRecipe recipe = Theme();
  std::vector<std::int16_t> block(4096);
  for (auto _ : state) {
    engine::ComposedStream stream(recipe, 44100);
    benchmark::DoNotOptimize(stream.Read(block.data(), block.size()));
  }
}
BENCHMARK(BM_ComposedMusicStart)->Unit(benchmark::kMicrosecond);

void BM_RasterizeGlider(benchmark::State& state) {
  engine::VectorShape body;
  body.kind = engine::VectorShape::Kind::Polygon;
  // A triangle 0.52 wide and 0.56 high: about 50 by 54 pixels at 96 a unit and 100 by 108 at 192,
  // leaving the outline aside.
  body.points = {{0, 0.32f}, {0.26f, -0.24f}, {-0.26f, -0.24f}};
  body.fill.kind = engine::Paint::Kind::Linear;
  body.fill.from = {0, 0.32f};
  body.fill.to = {0, -0.24f};
  body.fill.stops = {{0, {1, 1, 1, 1}}, {1, {0.5f, 0.6f, 0.9f, 1}}};
  body.outlineWidth = 0.02f;
  body.highlight = 0.4f;
  const float pixelsPerUnit = static_cast<float>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::SpriteRasterizer::Rasterize({body}, pixelsPerUnit).image.pixels.data());
}
// 96 pixels a unit is the 540x960 window's scale; 192 that of a 2x display.
BENCHMARK(BM_RasterizeGlider)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
