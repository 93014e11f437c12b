#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/scene/ComponentRegistry.h"
#include "support/TestEngine.h"

namespace {

std::vector<std::string> journal;

// Writes every hook it gets into the journal as "NAME:Hook".
class Recorder : public engine::Component {
  UPDRAFT_COMPONENT(Recorder)
 public:
  std::string label = "?";
  // What to do when Update runs, for tests that change the world from inside a frame.
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onFixedUpdate;
  std::function<void(Recorder&)> onStart;

  void Configure(engine::ComponentConfig& c) override { c.Field("label", label); }

 protected:
  void Note(const char* hook) { journal.push_back(label + ":" + hook); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void FixedUpdate() override {
    Note("FixedUpdate");
    if (onFixedUpdate) onFixedUpdate(*this);
  }
  void OnDestroy() override { Note("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    engine::ComponentRegistry::Register<Recorder>();
  }

  Recorder* Make(const std::string& label, engine::GameObject* parent = nullptr) {
    engine::GameObject* o = engine_.World().CreateObject(label, parent);
    auto owned = std::make_unique<Recorder>();
    Recorder* r = owned.get();
    r->label = label;
    o->Attach(std::move(owned));
    return r;
  }

  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  testing_support::TestEngine engine_;
};

using Hooks = std::vector<std::string>;

TEST_F(LifecycleTest, ScreenObjectsAllWakeBeforeAnyStartAndInactiveOnesWakeWhenShown) {
  engine::DataLibrary library;
  library.AddScreen("S", {{"objects",
                           {{{"name", "A"}, {"components", {{{"type", "Recorder"}, {"label", "A"}}}}},
                            {{"name", "B"}, {"active", false}, {"components", {{{"type", "Recorder"}, {"label", "B"}}}}},
                            {{"name", "C"}, {"components", {{{"type", "Recorder"}, {"label", "C"}}}}}}}});
  testing_support::TestEngine e(std::move(library));
  journal.clear();
  e->LoadNow("S");
  EXPECT_EQ(journal, (Hooks{"A:Awake", "A:OnEnable", "C:Awake", "C:OnEnable"}));
  journal.clear();
  e.Frames(1);
  EXPECT_EQ(journal, (Hooks{"A:Start", "C:Start", "A:Update", "C:Update"}));
  journal.clear();
  e.World().Roots()[1]->SetActive(true);
  EXPECT_EQ(journal, (Hooks{"B:Awake", "B:OnEnable"}));
}

TEST_F(LifecycleTest, PhysicsStepsRunBeforeTheFramesPerFrameSteps) {
  Make("X");
  Take();
  engine_.Frames(1, 0.02f);  // exactly one physics step
  EXPECT_EQ(Take(), (Hooks{"X:Start", "X:FixedUpdate", "X:Update"}));
  engine_.Frames(1, 0.05f);  // two steps, the rest carried over
  EXPECT_EQ(Take(), (Hooks{"X:FixedUpdate", "X:FixedUpdate", "X:Update"}));
  engine_.Frames(1, 0.01f);  // carried 0.01 + 0.01 = one more step
  EXPECT_EQ(Take(), (Hooks{"X:FixedUpdate", "X:Update"}));
}

TEST_F(LifecycleTest, SixtyFramesASecondRunFiftyPhysicsSteps) {
  Make("X");
  engine_.Frames(60);
  const auto steps = std::count(journal.begin(), journal.end(), "X:FixedUpdate");
  EXPECT_EQ(steps, 50);
}

TEST_F(LifecycleTest, StartRunsOncePerLifetimeEvenWhenAPooledCopyIsReused) {
  Recorder* r = Make("P");
  engine_.Frames(1);
  r->GetGameObject().SetActive(false);
  r->GetGameObject().SetActive(true);
  Take();
  engine_.Frames(1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "P:Start"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "P:Update"), 1);
}

TEST_F(LifecycleTest, AnObjectSwitchedOnDuringUpdateGetsItsFirstUpdateNextFrame) {
  Recorder* late = Make("Late");
  Recorder* trigger = Make("Trigger");
  engine_.Frames(1);
  late->GetGameObject().SetActive(false);
  trigger->onUpdate = [&](Recorder&) {
    late->GetGameObject().SetActive(true);
    trigger->onUpdate = nullptr;
  };
  Make("Fresh")->onUpdate = nullptr;  // created now, between frames
  Take();
  engine_.Frames(1);
  // "Late" comes first in the update order, "Trigger" switches it on: no Update for it this frame.
  Hooks first = Take();
  EXPECT_EQ(std::count(first.begin(), first.end(), "Late:Update"), 0);
  EXPECT_NE(std::find(first.begin(), first.end(), "Late:OnEnable"), first.end());
  engine_.Frames(1);
  Hooks second = Take();
  EXPECT_EQ(std::count(second.begin(), second.end(), "Late:Update"), 1);
}

// The start pass walks the components only after something may have made one live, so each way of
// becoming live is tried after frames in which nothing changed: each gets its Start in the next
// frame (one made live during Update, in the frame after), and only once.
Recorder* MakeIn(engine::World& world, const std::string& label, engine::GameObject* parent = nullptr) {
  auto owned = std::make_unique<Recorder>();
  Recorder* r = owned.get();
  r->label = label;
  world.CreateObject(label, parent)->Attach(std::move(owned));
  return r;
}

TEST_F(LifecycleTest, EveryWayOfBecomingLiveAfterQuietFramesLeadsToStart) {
  using MakeLive = std::function<void()>;
  struct Case {
    const char* name;
    // Sets up "X" so that it is not live, and returns what makes it live.
    std::function<MakeLive(engine::World&)> arrange;
    int framesToStart = 1;
  };
  const Case cases[] = {
      {"enabled", [](engine::World& w) -> MakeLive {
         Recorder* x = MakeIn(w, "X");
         x->SetEnabled(false);
         return [x] { x->SetEnabled(true); };
       }},
      {"object switched on", [](engine::World& w) -> MakeLive {
         Recorder* x = MakeIn(w, "X");
         x->GetGameObject().SetActive(false);
         return [x] { x->GetGameObject().SetActive(true); };
       }},
      {"parent switched on", [](engine::World& w) -> MakeLive {
         engine::GameObject* parent = w.CreateObject("Parent");
         MakeIn(w, "X", parent);
         parent->SetActive(false);
         return [parent] { parent->SetActive(true); };
       }},
      {"moved under an active parent", [](engine::World& w) -> MakeLive {
         engine::GameObject* hidden = w.CreateObject("Hidden");
         hidden->SetActive(false);
         Recorder* x = MakeIn(w, "X", hidden);
         engine::GameObject* shown = w.CreateObject("Shown");
         return [x, shown] { x->GetGameObject().SetParent(shown); };
       }},
      {"added to a live object", [](engine::World& w) -> MakeLive {
         engine::GameObject* o = w.CreateObject("Holder");
         return [o] {
           auto x = std::make_unique<Recorder>();
           x->label = "X";
           o->Attach(std::move(x));
         };
       }},
      {"enabled during Update", [](engine::World& w) -> MakeLive {
         Recorder* x = MakeIn(w, "X");
         x->SetEnabled(false);
         Recorder* trigger = MakeIn(w, "Trigger");
         return [x, trigger] {
           trigger->onUpdate = [x](Recorder& self) {
             self.onUpdate = nullptr;
             x->SetEnabled(true);
           };
         };
       }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestEngine e;
    const MakeLive makeLive = c.arrange(e.World());
    e.Frames(3);
    Take();
    makeLive();
    for (int frame = 1; frame <= c.framesToStart; ++frame) {
      e.Frames(1);
      const Hooks hooks = Take();
      EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "X:Start"), frame == c.framesToStart ? 1 : 0) << "frame " << frame;
    }
    e.Frames(2);
    const Hooks later = Take();
    EXPECT_EQ(std::count(later.begin(), later.end(), "X:Start"), 0);
    EXPECT_EQ(std::count(later.begin(), later.end(), "X:Update"), 2);
  }
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  Recorder* spawner = Make("Spawner");
  spawner->onUpdate = [&](Recorder& self) {
    self.onUpdate = nullptr;
    Make("Child");
  };
  engine_.Frames(1);
  Hooks first = Take();
  EXPECT_EQ(std::count(first.begin(), first.end(), "Child:Awake"), 1);
  EXPECT_EQ(std::count(first.begin(), first.end(), "Child:Start"), 0);
  EXPECT_EQ(std::count(first.begin(), first.end(), "Child:Update"), 0);
  engine_.Frames(1);
  Hooks second = Take();
  EXPECT_EQ(std::count(second.begin(), second.end(), "Child:Start"), 1);
  EXPECT_EQ(std::count(second.begin(), second.end(), "Child:Update"), 1);
}

TEST_F(LifecycleTest, DestroyCallsDisableThenDestroyAndNothingAfter) {
  Recorder* parent = Make("Parent");
  Recorder* child = Make("Child", &parent->GetGameObject());
  engine_.Frames(1);
  Take();
  const engine::ObjectId childId = child->GetGameObject().Id();
  engine::Destroy(&parent->GetGameObject());
  EXPECT_EQ(Take(), (Hooks{"Parent:OnDisable", "Parent:OnDestroy", "Child:OnDisable", "Child:OnDestroy"}));
  EXPECT_EQ(engine_.World().Resolve(childId), nullptr) << "a destroyed object no longer resolves";
  // Destroying again, or switching the dead object, calls nothing.
  engine::Destroy(&parent->GetGameObject());
  engine_.Frames(2);
  EXPECT_TRUE(Take().empty());
}

// Keeps a mark in the preferences as it goes, as the game's managers save as they go.
class SavesWhenDestroyed : public engine::Component {
  UPDRAFT_COMPONENT(SavesWhenDestroyed)
 protected:
  void OnDestroy() override { engine::Prefs::SetInt("closedCleanly", 1); }
};

// A program about to end destroys every object, the screen's and those kept across loads, with
// their hooks while its engine is still the current one, so what they save is saved; the engine's
// own end afterwards runs none of them again.
TEST_F(LifecycleTest, DestroyingAllObjectsAtTheEndRunsEveryHookOnceWithItsEngineCurrent) {
  engine::ComponentRegistry::Register<SavesWhenDestroyed>();
  engine::DataLibrary library;
  library.AddScreen("S", {{"objects",
                           {{{"name", "Shown"},
                             {"components", {{{"type", "Recorder"}, {"label", "Shown"}}, {{"type", "SavesWhenDestroyed"}}}},
                             {"children", {{{"name", "Inner"}, {"components", {{{"type", "Recorder"}, {"label", "Inner"}}}}}}}}}}});
  auto e = std::make_unique<testing_support::TestEngine>(std::move(library));
  (*e)->LoadNow("S");
  engine::GameObject* kept = e->World().CreateObject("Kept");
  auto recorder = std::make_unique<Recorder>();
  recorder->label = "Kept";
  kept->Attach(std::move(recorder));
  engine::DontDestroyOnLoad(kept);
  e->Frames(1);
  Take();

  (*e)->DestroyAllObjects();
  Hooks hooks = Take();
  std::sort(hooks.begin(), hooks.end());
  EXPECT_EQ(hooks, (Hooks{"Inner:OnDestroy", "Inner:OnDisable", "Kept:OnDestroy", "Kept:OnDisable", "Shown:OnDestroy",
                          "Shown:OnDisable"}));
  EXPECT_TRUE(e->World().Roots().empty());
  EXPECT_EQ(engine::Prefs::GetInt("closedCleanly"), 1);
  e.reset();
  EXPECT_TRUE(Take().empty()) << "no hook runs twice";
}

TEST_F(LifecycleTest, AnObjectDestroyedByAnEarlierUpdateGetsNoUpdateThatFrame) {
  Recorder* early = Make("Early");
  Recorder* late = Make("Late");
  engine_.Frames(1);
  early->onUpdate = [&](Recorder& self) {
    self.onUpdate = nullptr;
    engine::Destroy(&late->GetGameObject());
  };
  Take();
  engine_.Frames(1);
  Hooks hooks = Take();
  std::erase(hooks, "Early:FixedUpdate");
  std::erase(hooks, "Late:FixedUpdate");
  EXPECT_EQ(hooks, (Hooks{"Early:Update", "Late:OnDisable", "Late:OnDestroy"}));
}

TEST_F(LifecycleTest, DisabledComponentWakesButGetsNoEnableOrUpdates) {
  engine::GameObject* o = engine_.World().CreateObject("O");
  auto owned = std::make_unique<Recorder>();
  Recorder* r = owned.get();
  r->label = "R";
  r->SetEnabled(false);
  o->Attach(std::move(owned));
  EXPECT_EQ(Take(), (Hooks{"R:Awake"}));
  engine_.Frames(2);
  EXPECT_TRUE(Take().empty());
  r->SetEnabled(true);
  EXPECT_EQ(Take(), (Hooks{"R:OnEnable"}));
}

TEST_F(LifecycleTest, TimeScaleZeroStopsPhysicsStepsButNotFrames) {
  Make("X");
  engine_.Frames(1);
  Take();
  engine::Time::SetTimeScale(0);
  engine_.Frames(10);
  Hooks hooks = Take();
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "X:FixedUpdate"), 0);
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "X:Update"), 10);
  EXPECT_EQ(engine::Time::DeltaTime(), 0.0f);
  engine::Time::SetTimeScale(1);
}

}  // namespace

namespace {

// A follower moved behind the order steps after everything made before the move, from then on,
// and still goes once per pass; the component that follows it in the order is not skipped.
TEST_F(LifecycleTest, AComponentMovedToTheEndOfTheOrderStepsAfterTheOthers) {
  Recorder* camera = Make("Camera");
  Make("After");
  engine_.Frames(1);
  Make("Craft");
  engine_.Frames(1);
  Take();
  engine_.World().MoveToEndOfOrder(*camera);
  const Hooks moved = {"After:FixedUpdate", "Craft:FixedUpdate", "Camera:FixedUpdate",
                       "After:Update",      "Craft:Update",      "Camera:Update"};
  engine_.Frames(1, 0.02f);
  EXPECT_EQ(Take(), moved);
  engine_.Frames(1, 0.02f);
  EXPECT_EQ(Take(), moved) << "the same after the frame's tidy-up";
}

}  // namespace

namespace {

// The labels of the components that got `hook`, in the order they got it: "ABMCD".
std::string Steps(const Hooks& hooks, const std::string& hook) {
  std::string labels;
  for (const std::string& h : hooks)
    if (h.size() > hook.size() + 1 && h.compare(h.size() - hook.size(), hook.size(), hook) == 0 &&
        h[h.size() - hook.size() - 1] == ':')
      labels += h.substr(0, h.size() - hook.size() - 1);
  return labels;
}

// However often components are switched off and on, in whichever way, both passes take them in
// the order they were made.
TEST_F(LifecycleTest, SwitchingComponentsOffAndOnKeepsThePassOrder) {
  engine::GameObject* parent = engine_.World().CreateObject("Parent");
  Recorder* a = Make("A");
  Recorder* b = Make("B", parent);
  Recorder* c = Make("C");
  Recorder* d = Make("D");
  Recorder* e = Make("E");
  engine_.Frames(1);
  d->GetGameObject().SetActive(false);
  b->SetEnabled(false);
  a->GetGameObject().SetActive(false);
  parent->SetActive(false);
  e->SetEnabled(false);
  engine_.Frames(1);
  Take();
  engine_.Frames(1, 0.02f);
  EXPECT_EQ(Steps(Take(), "Update"), "C");
  e->SetEnabled(true);
  b->SetEnabled(true);
  parent->SetActive(true);
  a->GetGameObject().SetActive(true);
  d->GetGameObject().SetActive(true);
  c->GetGameObject().SetActive(false);
  c->GetGameObject().SetActive(true);
  engine_.Frames(1, 0.02f);
  const Hooks hooks = Take();
  EXPECT_EQ(Steps(hooks, "FixedUpdate"), "ABCDE");
  EXPECT_EQ(Steps(hooks, "Update"), "ABCDE");
}

// What the middle component "M" of five does from inside a pass, and who steps in that pass and in
// the next frame. Switched on during Update, a component waits for the next frame; during a physics
// step it is not held back, so it steps in that pass if it comes after "M" in the order.
TEST_F(LifecycleTest, ChangesMadeFromInsideAPassReachTheComponentsStillToCome) {
  struct Components {
    Recorder *a, *b, *m, *c, *d;
  };
  struct Case {
    const char* name;
    const char* off;  // labels of the components switched off beforehand
    bool inFixedStep;  // M acts from FixedUpdate, else from Update
    std::function<void(Components&, engine::World&)> act;
    const char* fixedThisFrame;
    const char* updateThisFrame;
    const char* updateNextFrame;
  };
  auto on = [](Recorder* r) { r->GetGameObject().SetActive(true); };
  auto off = [](Recorder* r) { r->GetGameObject().SetActive(false); };
  const Case cases[] = {
      {"M switches itself off", "", false, [&](Components& k, engine::World&) { off(k.m); }, "ABMCD", "ABMCD", "ABCD"},
      {"M switches an earlier one off", "", false, [&](Components& k, engine::World&) { off(k.b); }, "ABMCD", "ABMCD",
       "AMCD"},
      {"M disables an earlier one", "", false, [](Components& k, engine::World&) { k.a->SetEnabled(false); }, "ABMCD",
       "ABMCD", "BMCD"},
      {"M destroys an earlier one", "", false,
       [](Components& k, engine::World&) { engine::Destroy(&k.b->GetGameObject()); }, "ABMCD", "ABMCD", "AMCD"},
      {"M switches a later one off", "", false, [&](Components& k, engine::World&) { off(k.c); }, "ABMCD", "ABMD",
       "ABMD"},
      {"M switches a later one on", "C", false, [&](Components& k, engine::World&) { on(k.c); }, "ABMD", "ABMD",
       "ABMCD"},
      {"M swaps an earlier one for a later one", "C", false,
       [&](Components& k, engine::World&) {
         off(k.a);
         on(k.c);
       },
       "ABMD", "ABMD", "BMCD"},
      {"M moves itself behind the others", "", false,
       [](Components& k, engine::World& w) { w.MoveToEndOfOrder(*k.m); }, "ABMCD", "ABMCD", "ABCDM"},
      {"M makes a new one", "", false, [](Components&, engine::World& w) { MakeIn(w, "N"); }, "ABMCD", "ABMCD",
       "ABMCDN"},
      {"in a step, M switches a later one on", "C", true, [&](Components& k, engine::World&) { on(k.c); }, "ABMCD",
       "ABMCD", "ABMCD"},
      {"in a step, M switches an earlier one on", "B", true, [&](Components& k, engine::World&) { on(k.b); }, "AMCD",
       "ABMCD", "ABMCD"},
      {"in a step, M switches an earlier one off", "", true, [&](Components& k, engine::World&) { off(k.a); }, "ABMCD",
       "BMCD", "BMCD"},
      {"in a step, M switches itself and a later one off", "", true,
       [&](Components& k, engine::World&) {
         off(k.m);
         off(k.c);
       },
       "ABMD", "ABD", "ABD"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    testing_support::TestEngine e;
    engine::World& w = e.World();
    Components k{MakeIn(w, "A"), MakeIn(w, "B"), MakeIn(w, "M"), MakeIn(w, "C"), MakeIn(w, "D")};
    e.Frames(1);
    for (Recorder* r : {k.a, k.b, k.m, k.c, k.d})
      if (std::string(test.off).find(r->label) != std::string::npos) off(r);
    e.Frames(1);
    Take();
    auto once = [&, done = false](Recorder&) mutable {
      if (done) return;
      done = true;
      test.act(k, w);
    };
    if (test.inFixedStep) k.m->onFixedUpdate = once;
    else k.m->onUpdate = once;
    e.Frames(1, 0.02f);  // one physics step
    const Hooks frame = Take();
    EXPECT_EQ(Steps(frame, "FixedUpdate"), test.fixedThisFrame);
    EXPECT_EQ(Steps(frame, "Update"), test.updateThisFrame);
    e.Frames(1, 0.02f);
    EXPECT_EQ(Steps(Take(), "Update"), test.updateNextFrame);
  }
}

// What a Start makes live is started in the same pass when it comes later in the order, made then
// or before, and in the next pass (after the physics step, still before Update) when it comes
// earlier.
TEST_F(LifecycleTest, ComponentsMadeLiveByAStartAreStartedBeforeTheirFirstStep) {
  Recorder* a = Make("A");
  Recorder* s = Make("S");
  Recorder* b = Make("B");
  a->GetGameObject().SetActive(false);
  b->GetGameObject().SetActive(false);
  s->onStart = [&](Recorder&) {
    a->GetGameObject().SetActive(true);
    b->GetGameObject().SetActive(true);
    Make("N");
  };
  Take();
  engine_.Frames(1, 0.02f);  // one physics step
  EXPECT_EQ(Take(), (Hooks{"S:Start", "A:OnEnable", "B:OnEnable", "N:Awake", "N:OnEnable", "B:Start", "N:Start",
                           "S:FixedUpdate", "B:FixedUpdate", "N:FixedUpdate", "A:Start", "A:Update", "S:Update",
                           "B:Update", "N:Update"}));
}

class UpdateOnly : public engine::Component {
  UPDRAFT_COMPONENT(UpdateOnly)
 protected:
  void Update() override {}
};
class FixedOnly : public engine::Component {
  UPDRAFT_COMPONENT(FixedOnly)
 private:
  void FixedUpdate() override {}
};
class NoFrameHooks : public engine::Component {
  UPDRAFT_COMPONENT(NoFrameHooks)
 protected:
  void Start() override {}
};
// Its hooks come from the class it derives from.
class DerivedRecorder : public Recorder {
  UPDRAFT_COMPONENT(DerivedRecorder)
};

// The passes visit only the components whose class has the pass's hook, its own or inherited.
TEST(FrameHooks, AClassHasThePerFrameHooksItOrABaseOverrides) {
  using engine::Component;
  EXPECT_EQ(UpdateOnly().FrameHooks(), Component::kUpdateHook);
  EXPECT_EQ(FixedOnly().FrameHooks(), Component::kFixedUpdateHook);
  EXPECT_EQ(NoFrameHooks().FrameHooks(), 0u);
  EXPECT_EQ(DerivedRecorder().FrameHooks(), Component::kUpdateHook | Component::kFixedUpdateHook);
}

}  // namespace
