#include "engine/app/Application.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "engine/ads/SimulatedAdService.h"
#include "engine/app/DesktopHost.h"
#include "engine/app/FrameStep.h"
#include "engine/app/HeadlessHost.h"
#include "engine/app/ProcessEnd.h"
#include "engine/app/RunOptions.h"
#include "engine/app/ScreenDump.h"
#include "engine/app/Script.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/BuildInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/NetworkOptions.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/platform/WindowSettings.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Burst.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ScaleFade.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/Twinkle.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Pilot.h"
#include "engine/runtime/RunInBackground.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DataError.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

// The network play screen: nothing in the single-player game leads there, and it opens only with
// --network.
constexpr const char* kNetworkScreen = "Network";

// Gives back the exit status, so that callers can report and leave in one return statement.
int Usage(const std::string& message) {
  std::cerr << "updraft: " << message << '\n';
  return 2;
}

// The designers' data: data/ beside the executable in a build tree, else where the install put it
// relative to the executable's folder (bin/../share/updraft), so an installed tree works from any
// prefix.
std::filesystem::path DefaultDataPath(const char* argv0) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (!ec && std::filesystem::is_directory(exe.parent_path() / "data", ec)) return exe.parent_path() / "data";
  std::filesystem::path installed;
  if (!exe.empty()) {
    installed = (exe.parent_path() / std::filesystem::path(BuildInfo::InstalledDataFromExecutable())).lexically_normal();
    if (std::filesystem::is_directory(installed, ec)) return installed;
  }
  const std::filesystem::path beside = std::filesystem::path(argv0).parent_path() / "data";
  if (std::filesystem::is_directory(beside, ec)) return beside;
  if (std::filesystem::is_directory("data", ec) || installed.empty()) return "data";
  return installed;  // not there either: the error names where an installed game keeps its data
}

// Builds every template and screen once, without running a hook, so that a mistake in data is
// reported at start-up with its file, object and field, not in the middle of a run.
void CheckData(const DataLibrary& library) {
  World scratch;
  ObjectBuilder::CheckAll(scratch, library);
}

}  // namespace

// Several shapes may be drawn on one object, one over the other; the effects that fade an object
// fade each of them.
constexpr int kShapesPerObject = 8;

void RegisterEngineComponents() {
  ComponentRegistry::Register<Widget>();
  ComponentRegistry::Register<Image>();
  ComponentRegistry::Register<Text>();
  ComponentRegistry::Register<Slider>();
  ComponentRegistry::Register<Button>();
  ComponentRegistry::Register<InputField>();
  ComponentRegistry::Register<Camera>();
  ComponentRegistry::Register<RunInBackground>();
  ComponentRegistry::Register<AudioSource>();
  ComponentRegistry::Register<ShapeRenderer>(kShapesPerObject);
  ComponentRegistry::Register<MaterialRenderer>();
  ComponentRegistry::Register<ParticleEmitter>();
  ComponentRegistry::Register<ScaleFade>();
  ComponentRegistry::Register<Burst>();
  ComponentRegistry::Register<Twinkle>();
  RegisterPhysicsComponents();
}

LaunchedGame::LaunchedGame(RunOptions options)
    : options_(std::move(options)), headless_(std::make_unique<HeadlessPlatform>()) {}

LaunchedGame::~LaunchedGame() { Finish(); }

int LaunchedGame::Finish(Teardown teardown) {
  if (finished_) return status_;
  finished_ = true;
  if (step_) status_ = step_->Close();
  step_.reset();
  if (engine_ && teardown == Teardown::LeaveEngineToProcessEnd) {
    // The hooks still run: what they write is written before the log closes.
    engine_->DestroyAllObjects();
    static_cast<void>(engine_.release());
  }
  engine_.reset();
  Log::CloseFile();
  return status_;
}

Launch LaunchApplication(int argc, char** argv, const std::function<void()>& registerGame, WindowPlatform* windows) {
  const auto fail = [](int status) { return Launch{nullptr, status}; };
  const auto usage = [&](const std::string& message) { return fail(Usage(message)); };
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ParsedOptions parsed = ParseRunOptions(args);
  if (!parsed.error.empty()) return usage(parsed.error);
  auto game = std::unique_ptr<LaunchedGame>(new LaunchedGame(parsed.options));
  const RunOptions& options = game->options_;
  if (options.help) {
    std::cout << RunOptionsHelp("updraft");
    return fail(0);
  }
  if (options.version) {
    std::cout << "updraft " << BuildInfo::Version() << '\n';
    return fail(0);
  }
  if (const std::string problem = CheckRunFiles(options); !problem.empty()) return usage(problem);
  RegisterEngineComponents();
  RegisterScreenDumpSections();
  registerGame();

  DataLibrary library;
  try {
    library.LoadDirectory(options.data ? *options.data : DefaultDataPath(argv[0]));
    if (library.BuildList().empty()) throw DataError(library.Root().string() + "/screens/build.json: no screens");
    CheckData(library);
  } catch (const DataError& e) {
    return usage(e.what());
  }

  std::string startScreen = library.BuildList().front();
  if (options.screen) {
    const std::string& s = *options.screen;
    if (library.FindScreen(s)) {
      startScreen = s;
    } else if (!s.empty() && s.find_first_not_of("0123456789") == std::string::npos && s.size() < 6 &&
               std::stoul(s) < library.BuildList().size()) {
      startScreen = library.BuildList()[std::stoul(s)];
    } else {
      return usage("--screen: no screen named or numbered '" + s + "'");
    }
  }

  if (options.network) {
    if (!library.FindScreen(kNetworkScreen)) return usage(std::string("--network: there is no screen named '") + kNetworkScreen + "'");
    startScreen = kNetworkScreen;
  } else if (startScreen == kNetworkScreen) {
    return usage(std::string("the ") + kNetworkScreen + " screen opens only with --network");
  }
  NetworkOptions::SetServer(options.server);

  std::vector<ScriptCommand> script;
  if (options.script) {
    ParsedScript loaded = LoadScript(*options.script);
    if (!loaded.error.empty()) return usage(loaded.error);
    if (const int line = FirstWindowOnlyLine(loaded.commands); line && options.headless)
      return usage(options.script->string() + ":" + std::to_string(line) +
                   ": screenshot needs the window build (a headless run draws nothing); run without --headless, "
                   "with SDL_VIDEODRIVER=dummy where there is no display");
    for (const ScriptCommand& c : loaded.commands) {
      if (c.kind != ScriptCommand::Kind::Dump) continue;
      if (const std::string problem = CheckWritableFile(c.name); !problem.empty())
        return usage(options.script->string() + ":" + std::to_string(c.line) + ": dump: " + problem);
    }
    script = std::move(loaded.commands);
  }

  std::unique_ptr<Pilot> pilot;
  if (options.autoplay && !(pilot = Pilot::Make())) return usage("--autoplay: this build has no pilot");

  // One game per data directory: a second one plays, but keeps nothing and writes no file there,
  // its log included (the storage notice tells the player why).
  Result<DataDirectory> directory = DataDirectory::Open(options.dataDir ? *options.dataDir : std::filesystem::path{},
                                                        DataDirectory::Claim::ThisProcess);
  if (!directory) return usage("data directory: " + directory.Error());
  if (!directory->InUseElsewhere()) Log::OpenFile(directory->Path());

  const auto clockSeed = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  Random::Seed(options.seed ? *options.seed : (options.headless ? 1u : clockSeed));

  game->engine_ = std::make_unique<Engine>(std::move(library), std::move(*directory));
  Engine& engine = *game->engine_;
  if (const auto mode = SimulatedAdService::ParseMode(options.ads))
    engine.SetAdService(std::make_unique<SimulatedAdService>(*mode));
  WindowPlatform* platform = options.headless ? game->headless_.get() : windows;
  if (!platform) {
    Log::Error("This build has no window; run it with --headless");
    game->Finish();
    return fail(1);
  }
  game->pilot_ = std::move(pilot);
  game->step_ = std::make_unique<FrameStep>(engine, *platform, options, std::move(script), game->pilot_.get());
  // The devices come first, so the first screen's sounds and its look of reduced motion are the
  // platform's from its first frame.
  if (!game->step_->Open()) return fail(game->Finish());
  try {
    engine.LoadNow(startScreen);
  } catch (const DataError& e) {
    // Nothing ran: no dump, no settings written.
    game->step_.reset();
    game->Finish();
    return usage(e.what());
  }
  return Launch{std::move(game), 0};
}

int RunApplication(int argc, char** argv, const std::function<void()>& registerGame, WindowPlatform* windows) {
  Launch launch = LaunchApplication(argc, argv, registerGame, windows);
  if (!launch.game) return launch.status;
  FrameStep& step = launch.game->Step();
  if (launch.game->Options().headless) RunUnpaced(step, launch.game->Options());
  else RunPaced(step, launch.game->Options());
  if (!kLeaveHeapToProcessEnd) return launch.game->Finish();
  const int status = launch.game->Finish(LaunchedGame::Teardown::LeaveEngineToProcessEnd);
  static_cast<void>(launch.game.release());
  return status;
}

}  // namespace engine
