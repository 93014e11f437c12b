// The parse of the shipped designers' data (every .json under data/: templates, screens, their
// parts, the sound recipes) from text in memory, beside the general JSON parser reading the same
// texts: the data tree the engine keeps, and the yardstick it replaced.
//
// UPDRAFT_PARSES=N runs each exactly N times (for a count of instructions under callgrind, which a
// loaded machine does not change: collect bench::ParseAllAsTrees or bench::ParseAllAsGeneralJson).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/DataTree.h"

namespace bench {

struct Text {
  std::string name;
  std::string text;
};

const std::vector<Text>& ShippedData() {
  static const std::vector<Text> texts = [] {
    std::vector<Text> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(UPDRAFT_DATA_DIR)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      out.push_back({entry.path().string(), text.str()});
    }
    std::sort(out.begin(), out.end(), [](const Text& a, const Text& b) { return a.name < b.name; });
    return out;
  }();
  return texts;
}

// Each returns a figure of what it parsed, so that nothing is optimised away.
__attribute__((noinline)) std::size_t ParseAllAsTrees(const std::vector<Text>& texts) {
  std::size_t values = 0;
  for (const Text& t : texts) values += engine::DataTree::Parse(t.text, t.name).Root().Size();
  return values;
}

__attribute__((noinline)) std::size_t ParseAllAsGeneralJson(const std::vector<Text>& texts) {
  std::size_t values = 0;
  for (const Text& t : texts) values += nlohmann::json::parse(t.text).size();
  return values;
}

}  // namespace bench

namespace {

void Measure(benchmark::State& state, std::size_t (*parse)(const std::vector<bench::Text>&)) {
  const auto& texts = bench::ShippedData();
  double bytes = 0;
  for (const auto& t : texts) bytes += static_cast<double>(t.text.size());
  for (auto _ : state) benchmark::DoNotOptimize(parse(texts));
  state.counters["text_bytes"] = bytes;
  state.counters["files"] = static_cast<double>(texts.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

void BM_ParseShippedData(benchmark::State& state) { Measure(state, bench::ParseAllAsTrees); }
void BM_ParseShippedDataGeneralJson(benchmark::State& state) { Measure(state, bench::ParseAllAsGeneralJson); }

}  // namespace

int main(int argc, char** argv) {
  const char* parses = std::getenv("UPDRAFT_PARSES");
  auto* tree = benchmark::RegisterBenchmark("BM_ParseShippedData", BM_ParseShippedData);
  auto* general = benchmark::RegisterBenchmark("BM_ParseShippedDataGeneralJson", BM_ParseShippedDataGeneralJson);
  for (auto* b : {tree, general}) {
    b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
    if (parses) b->Iterations(std::max(1L, std::atol(parses)))->Repetitions(1);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
