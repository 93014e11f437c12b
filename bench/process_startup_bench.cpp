// The headless program from its start to its first frame, beside the same program asked only for
// its version (which loads every library the program links and reads no data: the yardstick of what
// the start-up adds), each run to its exit; and the heap the designers' templates keep once parsed,
// beside their text.
//
// Times count from the child's exec (the moment posix_spawn returns), not from before the spawn.
// The first frame is seen as the state dump a one-frame run writes right after that frame, watched
// every fifth of a millisecond. Wall times on a shared machine are noisy: each run's processor time
// (user and system, from the kernel's account of the child) is reported too, medians of the runs.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "SpawnQuiet.h"
#include "engine/scene/DataLibrary.h"

namespace {

struct Timing {
  double firstFrameMs = -1;  // until the mark appeared; -1 without one
  double exitMs = -1;
  double processorMs = -1;
};

Timing TimeRun(const std::vector<std::string>& args, const std::filesystem::path* mark) {
  if (mark) std::filesystem::remove(*mark);
  Timing timing;
  const pid_t pid = bench::SpawnQuiet(args);
  if (pid <= 0) return {};
  // The clock starts when the child has been made and execs the program: posix_spawn returns once
  // the child's exec has begun, so what this benchmark takes to prepare and start a child (its
  // environment, the clone) is not counted as the program's start.
  const auto t0 = std::chrono::steady_clock::now();
  auto since = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(); };
  int status = -1;
  rusage usage{};
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (mark && timing.firstFrameMs < 0 && std::filesystem::exists(*mark)) timing.firstFrameMs = since();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  timing.exitMs = since();
  if (mark && timing.firstFrameMs < 0 && std::filesystem::exists(*mark)) timing.firstFrameMs = timing.exitMs;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || (mark && timing.firstFrameMs < 0)) return {};
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3; };
  timing.processorMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  return timing;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void Measure(benchmark::State& state, std::vector<std::string> args, bool marked) {
  const std::filesystem::path mark = std::filesystem::temp_directory_path() / "updraft-process-startup-bench.json";
  if (marked) {
    args.push_back("--dump");
    args.push_back(mark.string());
  }
  std::vector<double> first, exit, processor;
  for (auto _ : state) {
    const Timing t = TimeRun(args, marked ? &mark : nullptr);
    if (t.exitMs < 0) {
      state.SkipWithError("the program failed");
      return;
    }
    first.push_back(marked ? t.firstFrameMs : t.exitMs);
    exit.push_back(t.exitMs);
    processor.push_back(t.processorMs);
    state.SetIterationTime(first.back() / 1000);
  }
  state.counters["median_ms"] = Median(first);
  state.counters["median_exit_ms"] = Median(exit);
  state.counters["median_processor_ms"] = Median(processor);
}

void BM_HeadlessVersionOnly(benchmark::State& state) { Measure(state, {UPDRAFT_BINARY, "--version"}, false); }
BENCHMARK(BM_HeadlessVersionOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

void BM_HeadlessFirstFrame(benchmark::State& state) {
  const std::string dataDir = (std::filesystem::temp_directory_path() / "updraft-process-startup-bench").string();
  Measure(state, {UPDRAFT_BINARY, "--headless", "--frames", "1", "--data-dir", dataDir}, true);
}
BENCHMARK(BM_HeadlessFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

// The heap a library of the shipped templates alone holds (glibc's count of bytes in use), beside
// the bytes of their files.
void BM_TemplatesKept(benchmark::State& state) {
  const std::filesystem::path source = std::filesystem::path(UPDRAFT_DATA_DIR) / "templates";
  const std::filesystem::path copy = std::filesystem::temp_directory_path() / "updraft-templates-kept-bench";
  std::error_code ec;
  std::filesystem::remove_all(copy, ec);
  std::filesystem::create_directories(copy / "templates");
  double text = 0;
  for (const auto& entry : std::filesystem::directory_iterator(source)) {
    if (entry.path().extension() != ".json") continue;
    std::filesystem::copy_file(entry.path(), copy / "templates" / entry.path().filename());
    text += static_cast<double>(entry.file_size());
  }
  double kept = 0;
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    auto library = std::make_unique<engine::DataLibrary>();
    library->LoadDirectory(copy);
    kept = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
    benchmark::DoNotOptimize(library.get());
  }
  std::filesystem::remove_all(copy, ec);
  state.counters["text_bytes"] = text;
  state.counters["kept_bytes"] = kept;
  state.counters["kept_per_text_byte"] = kept / text;
}
BENCHMARK(BM_TemplatesKept)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
