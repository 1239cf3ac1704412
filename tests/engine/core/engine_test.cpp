// The engine mechanisms the game's flows rely on: callback order, survival, routines, tweens,
// bindings, error containment, the main-thread queue, storage and the display list.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/core/components.h"
#include "engine/core/driver.h"
#include "engine/core/engine.h"
#include "engine/headless/headless_backend.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/widgets.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/test_files.h"

using namespace engine;

namespace {

std::vector<std::string> g_events;

class ProbeService : public RunLongService<ProbeService> {
public:
    void Awake() override {
        bool first = ClaimService();
        g_events.push_back(first ? "service.Awake first" : "service.Awake copy");
    }
    void Start() override { g_events.push_back("service.Start"); }
    void OnDestroy() override { g_events.push_back("service.OnDestroy"); }
    void OnApplicationQuit() override { g_events.push_back("service.Quit"); }
};

class Probe : public SceneSingleton<Probe> {
public:
    Text* label = nullptr;
    GameObject* panel = nullptr;
    std::vector<GameObject*> buttons;
    ProbeService* service = nullptr;
    int pressed = -1;
    int plain = 0;
    int updates = 0;

    void Awake() override {
        RegisterInstance();
        g_events.push_back("probe.Awake");
    }
    void Start() override { g_events.push_back("probe.Start"); }
    void Update() override {
        if (updates++ == 0) g_events.push_back("probe.Update");
    }
    void OnGUI() override {}
    void OnDestroy() override { g_events.push_back("probe.OnDestroy"); }
    void Press(int arg) { pressed = arg; }
    void PressPlain() { ++plain; }

    Routine WaitThenMark(float seconds, int* frameOut) {
        co_await WaitForSeconds{seconds};
        *frameOut = static_cast<int>(Engine::Current().frameCount());
    }
    Routine TwoFrames(std::vector<long>* frames) {
        frames->push_back(Engine::Current().frameCount());
        co_await NextFrame{};
        frames->push_back(Engine::Current().frameCount());
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom in a routine");
    }
};

class EngineTest : public testing_support::EngineFixture {
protected:
    EngineTest() : EngineFixture("engine") {}
    void SetUp() override {
        EngineFixture::SetUp();
        g_events.clear();
        registry_.Register<ProbeService>("ProbeService");
        registry_.Register<Probe>("Probe")
            .Field("label", &Probe::label)
            .Field("panel", &Probe::panel)
            .Field("buttons", &Probe::buttons)
            .Field("service", &Probe::service)
            .Handler("Press", &Probe::Press)
            .Handler("PressPlain", &Probe::PressPlain);
        StartEngine({std::filesystem::path(CHOSEONG_TEST_DATA) / "engine" / "fixtures",
                     testing_support::SourceResources()});
    }
};

TEST_F(EngineTest, CallbacksRunInOrderAcrossASceneLoad) {
    engine_->LoadScene("Probe");
    driver_->Frames(2);
    engine_->LoadScene("Other");
    driver_->Frames(1);
    engine_->Quit();
    driver_->Frames(1);
    const std::vector<std::string> expected = {
        "service.Awake first", "probe.Awake", "service.Start", "probe.Start", "probe.Update",
        // Loading "Other": the old scene goes, its service copy destroys itself at once.
        "probe.OnDestroy", "service.Awake copy", "probe.Awake", "service.OnDestroy", "probe.Start",
        "probe.Update", "service.Quit", "service.OnDestroy", "probe.OnDestroy"};
    EXPECT_EQ(g_events, expected);
    EXPECT_FALSE(engine_->running());
}

TEST_F(EngineTest, SceneInstanceClearsWithItsSceneAndServiceSurvives) {
    engine_->LoadScene("Probe");
    driver_->Frames(1);
    Probe* first = Probe::instance;
    ProbeService* service = ProbeService::instance;
    ASSERT_NE(first, nullptr);
    // A scene without the controller: none is registered once its scene has gone.
    engine_->LoadScene("ServicesOnly");
    driver_->Frames(1);
    EXPECT_EQ(Probe::instance, nullptr);
    EXPECT_EQ(ProbeService::instance, service);
    engine_->LoadScene("Other");
    driver_->Frames(1);
    // The new scene's controller is the instance.
    GameObject* controller = engine_->FindByPath("Controller");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(Probe::instance, controller->GetComponent<Probe>());
    EXPECT_EQ(ProbeService::instance, service);
    EXPECT_EQ(engine_->FindByPath("Canvas"), nullptr);
    int services = 0;
    for (auto& r : engine_->roots()) services += r->name() == "Service";
    EXPECT_EQ(services, 1);
}

TEST_F(EngineTest, ALinkToAServiceReachesTheCopyThatLivesForTheRun) {
    // The first scene's copy is the one that stays; every later scene brings a copy of its own,
    // which gives way to it, and links made to that copy must still reach the first.
    engine_->LoadScene("Other");
    driver_->Frames(1);
    ProbeService* service = ProbeService::instance;
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(Probe::instance->service, service);
    for (int load = 0; load < 2; ++load) {
        engine_->LoadScene("Other");
        driver_->Frames(1);
        EXPECT_EQ(Probe::instance->service, service) << "load " << load + 2;
    }
    // The scene's own path still names the scene's own objects.
    EXPECT_EQ(Probe::instance->gameObject(), engine_->FindByPath("Controller"));
}

TEST_F(EngineTest, WaitForSecondsNeverResumesEarlyAndOneFrameWaitSpansTwoFrames) {
    engine_->LoadScene("Probe");
    driver_->Frames(1);
    int resumedAt = -1;
    std::vector<long> frames;
    const long started = engine_->frameCount();
    Probe::instance->StartCoroutine(Probe::instance->WaitThenMark(1.0f, &resumedAt));
    Probe::instance->StartCoroutine(Probe::instance->TwoFrames(&frames));
    driver_->Frames(59);
    EXPECT_EQ(resumedAt, -1);
    driver_->Frames(1);
    EXPECT_EQ(resumedAt, started + 60);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1] - frames[0], 1);
}

TEST_F(EngineTest, RoutinesDieWithTheirObject) {
    engine_->LoadScene("Probe");
    driver_->Frames(1);
    int resumedAt = -1;
    Probe::instance->StartCoroutine(Probe::instance->WaitThenMark(0.5f, &resumedAt));
    engine_->LoadScene("Other");
    driver_->Seconds(1.0);
    EXPECT_EQ(resumedAt, -1);
}

TEST_F(EngineTest, TweenFollowsCubicEaseInAndCallsCompletionOnce) {
    engine_->LoadScene("Probe");
    driver_->Frames(1);
    GameObject* panel = engine_->FindByPath("Canvas/Panel");
    const Vec3 from = panel->localPosition();
    int done = 0;
    engine_->MoveLocal(panel, {from.x, from.y + 300, 0}, 1.0f, Ease::CubicIn, [&] { ++done; });
    driver_->Frames(30);
    EXPECT_NEAR(panel->localPosition().y, from.y + 300 * 0.125f, 0.5f);
    driver_->Frames(29);
    EXPECT_EQ(done, 0);
    driver_->Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(panel->localPosition().y, from.y + 300);
    driver_->Frames(5);
    EXPECT_EQ(done, 1);
}

TEST_F(EngineTest, PressesReachTheTopmostButtonOnly) {
    engine_->LoadScene("Probe");
    driver_->Frames(1);
    ASSERT_TRUE(driver_->TapLabel("누르기"));
    EXPECT_EQ(Probe::instance->pressed, 3);
    // "Under" lies beneath "Cover"; the cover takes the press.
    driver_->TapAt(20, 1020);
    EXPECT_EQ(Probe::instance->plain, 0);
    engine_->FindByPath("Canvas/Cover")->SetActive(false);
    driver_->TapAt(20, 1020);
    EXPECT_EQ(Probe::instance->plain, 1);
    // A press released elsewhere is no click; a button that is not interactable ignores it.
    engine_->input().PointerDown(20, 1020);
    engine_->input().PointerUp(600, 200);
    driver_->Frames(1);
    EXPECT_EQ(Probe::instance->plain, 1);
    engine_->FindByPath("Canvas/Under")->GetComponent<Button>()->interactable = false;
    driver_->TapAt(20, 1020);
    EXPECT_EQ(Probe::instance->plain, 1);
}

TEST_F(EngineTest, BackKeyCountsAsHeldEvenWhenReleasedBetweenFrames) {
    engine_->LoadScene("Probe");
    driver_->Frames(1);
    engine_->input().KeyDown(Key::Escape);
    engine_->input().KeyUp(Key::Escape);
    driver_->Frames(1);
    EXPECT_TRUE(engine_->BackHeld());
    driver_->Frames(1);
    EXPECT_FALSE(engine_->BackHeld());
    driver_->HoldBack(3);
    EXPECT_TRUE(engine_->BackHeld());
}

TEST_F(EngineTest, DisplayListShowsActiveWidgetsAndSliderFill) {
    engine_->LoadScene("Probe");
    driver_->Frames(1);
    const DrawCommand* text = driver_->FindText("누르기");
    ASSERT_NE(text, nullptr);
    // The button's label keeps a fifth of the button's height (100) clear at either end.
    EXPECT_EQ(text->rect, (Rect{150 + 20, 150, 200 - 40, 100}));
    EXPECT_FALSE(driver_->HasText("숨김"));
    bool fill = false;
    for (auto& c : engine_->displayList().commands)
        if (c.source && c.source->name() == "Fill") {
            fill = true;
            EXPECT_FLOAT_EQ(c.rect.w, 100);
        }
    EXPECT_TRUE(fill);
}

// Best fit never shrinks a text below the readable floor (24 units: 12 px where the canvas is shown
// at half size), nor below its widget's own floor; a text made smaller than the floor keeps its
// size, and the larger text raises the floor with the size.
TEST_F(EngineTest, ATextsFloorIsReadableAndGrowsWithTheLargerText) {
    engine_->LoadScene("Probe");
    driver_->Frames(1);
    const struct {
        float size, minSize, textScale, floor;
    } cases[] = {
        {40, 0, 1, 24}, {40, 0, 1.25f, 30}, {60, 0, 1, 30},  {60, 0, 1.25f, 37.5f},
        {20, 0, 1, 20}, {20, 0, 1.25f, 25}, {40, 36, 1, 36}, {40, 12, 1, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.minSize << " x" << c.textScale);
        Probe::instance->label->size = c.size;
        Probe::instance->label->minSize = c.minSize;
        engine_->SetTextScale(c.textScale);
        driver_->Frames(1);
        const DrawCommand* text = driver_->FindText(Probe::instance->label->text);
        ASSERT_NE(text, nullptr);
        EXPECT_FLOAT_EQ(text->size, c.size * c.textScale);
        EXPECT_FLOAT_EQ(text->FloorSize(), c.floor);
    }
}

// Headless frames build no display list; whoever reads one gets the scene as the last frame left
// it, and what a frame does besides drawing (a notice running out) still happens on time.
TEST_F(EngineTest, AnUnpaintedFrameDrawsOnDemandAndItsNoticeStillEnds) {
    engine_->LoadScene("Probe");
    driver_->Frames(1);
    Probe::instance->label->text = "바뀜";
    EXPECT_TRUE(driver_->HasText("바뀜"));
    EXPECT_FALSE(driver_->HasText("누르기"));

    engine_->ShowNotice("알림");
    driver_->Frames(1);
    EXPECT_EQ(engine_->notice(), "알림");
    driver_->Seconds(2.1);
    EXPECT_EQ(engine_->notice(), "");
    EXPECT_FALSE(driver_->HasText("알림"));
}

TEST_F(EngineTest, BindingFaultsNameTheFileAndObjectPath) {
    struct Case {
        const char* scene;
        const char* fragment;
    };
    const Case cases[] = {
        {"BadField", "Scenes/BadField.json: Controller: Probe.label: no object \"Canvas/Nope\""},
        {"BadHandler", "Scenes/BadHandler.json: Canvas/Button: no handler \"Pres\""},
        {"BadSprite", "Scenes/BadSprite.json: Canvas/Logo: sprite \"Images/none_such\" not found"},
        {"Missing", "Scenes/Missing.json: scene not found"},
    };
    for (const Case& c : cases)
        EXPECT_NE(LoadError(c.scene).find(c.fragment), std::string::npos) << LoadError(c.scene);
    engine_->LoadScene("BadField");
    driver_->Frames(1);
    EXPECT_FALSE(engine_->running());
    EXPECT_NE(engine_->fatalError().find("BadField.json"), std::string::npos);
}

// An animator counts game time while its object and every parent are active, holds while one is
// not, whatever the order of the tree; a destroyed one is let go.
TEST_F(EngineTest, AnAnimatorCountsTimeOnlyWhileShown) {
    auto shownRoot = std::make_unique<GameObject>("Shown");
    GameObject* shown = shownRoot->AddChild(std::make_unique<GameObject>("Figure"));
    Animator* counting = shown->AddComponent<Animator>();
    auto hiddenRoot = std::make_unique<GameObject>("Hidden");
    GameObject* hiddenParent = hiddenRoot->AddChild(std::make_unique<GameObject>("Panel"));
    GameObject* hidden = hiddenParent->AddChild(std::make_unique<GameObject>("Figure"));
    Animator* holding = hidden->AddComponent<Animator>();
    hiddenParent->SetActive(false);
    engine_->Instantiate(std::move(shownRoot));
    GameObject* hiddenTop = engine_->Instantiate(std::move(hiddenRoot));
    driver_->Frames(30);
    EXPECT_NEAR(counting->clipTime(), 0.5f, 1e-4f);
    EXPECT_EQ(holding->clipTime(), 0.0f);
    hiddenParent->SetActive(true);
    hidden->SetActive(false);
    driver_->Frames(30);
    EXPECT_EQ(holding->clipTime(), 0.0f);
    hidden->SetActive(true);
    driver_->Frames(30);
    EXPECT_NEAR(holding->clipTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(counting->clipTime(), 1.5f, 1e-4f);
    engine_->Destroy(hiddenTop);
    driver_->Frames(2);
    EXPECT_NEAR(counting->clipTime(), 1.5f + 2.0f / 60, 1e-4f);
}

// A loader kept for a run parses a scene once, but a file that changed on disk between two loads
// is read as it is now, and a file that stopped parsing says so rather than loading the old one.
TEST_F(EngineTest, AKeptLoaderReadsAChangedSceneFileAnew) {
    const std::filesystem::path root = folder_ / "edited";
    std::filesystem::create_directories(root / "Scenes");
    auto write = [&](const std::string& text) {
        std::ofstream(root / "Scenes" / "Edited.json", std::ios::binary | std::ios::trunc) << text;
    };
    Resources resources;
    resources.AddRoot(root);
    const SceneLoader loader(resources, registry_);
    auto firstName = [&] {
        std::vector<std::unique_ptr<GameObject>> roots = loader.Load("Edited");
        return roots.empty() ? std::string() : roots.front()->name();
    };
    write(R"({"objects": [{"name": "Before"}]})");
    EXPECT_EQ(firstName(), "Before");
    EXPECT_EQ(firstName(), "Before");
    write(R"({"objects": [{"name": "After"}]})");
    EXPECT_EQ(firstName(), "After");
    write(R"({"objects": [{"name": "After"})");
    EXPECT_THROW(firstName(), std::runtime_error);
    EXPECT_THROW(firstName(), std::runtime_error);
    write(R"({"objects": [{"name": "Mended"}]})");
    EXPECT_EQ(firstName(), "Mended");
}

TEST_F(EngineTest, AnExceptionEndsOnlyItsCallback) {
    engine_->LoadScene("Probe");
    driver_->Frames(1);
    Probe::instance->StartCoroutine(Probe::instance->Throws());
    engine_->Post([] { throw std::runtime_error("boom in a closure"); });
    driver_->Frames(2);
    EXPECT_TRUE(engine_->log().Contains("error: Controller Probe routine: boom in a routine"));
    EXPECT_TRUE(engine_->log().Contains("queued closure: boom in a closure"));
    const int before = Probe::instance->updates;
    driver_->Frames(1);
    EXPECT_EQ(Probe::instance->updates, before + 1);
}

TEST_F(EngineTest, ClosuresPostedFromAnotherThreadRunOnTheMainThread) {
    engine_->LoadScene("Probe");
    const auto mainThread = std::this_thread::get_id();
    std::atomic<bool> stop{false};
    int ran = 0, offThread = 0;
    std::thread poster([&] {
        for (int i = 0; i < 200; ++i) {
            engine_->Post([&] {
                ++ran;
                if (std::this_thread::get_id() != mainThread) ++offThread;
            });
            std::this_thread::yield();
        }
        stop = true;
    });
    while (!stop) driver_->Frames(1);
    poster.join();
    driver_->Frames(1);
    EXPECT_EQ(ran, 200);
    EXPECT_EQ(offThread, 0);
}

TEST_F(EngineTest, FailedSaveLeavesTheOldFileWhole) {
    SaveStorage& storage = engine_->storage();
    ASSERT_TRUE(storage.Write("slot.dat", "old record"));
    // A write cut short (as on a full disk) fails the save and leaves neither a changed file nor a
    // temporary one behind.
    std::string error;
    {
        testing_support::FileSizeLimit limit(4);
        EXPECT_FALSE(storage.Write("slot.dat", "new record", &error));
    }
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(storage.Read("slot.dat"), "old record");
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder_))
        names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"slot.dat"});
}

TEST_F(EngineTest, PrefsPersistAcrossInstances) {
    engine_->prefs().SetInt("OptionMusic", 0);
    engine_->prefs().SetInt("OptionEffect", 1);
    Prefs again(engine_->storage());
    EXPECT_EQ(again.GetInt("OptionMusic", 1), 0);
    EXPECT_EQ(again.GetInt("OptionEffect", 0), 1);
    EXPECT_EQ(again.GetInt("Missing", 5), 5);
}

}  // namespace

namespace {

// Lookups are remembered per object: one attached after a lookup is still found, a base class
// finds the first of its kind, and every component of a kind is visited in order.
TEST(GameObject, ComponentLookupsFollowWhatIsAttached) {
    GameObject o("o");
    EXPECT_EQ(o.GetComponent<Text>(), nullptr);
    EXPECT_EQ(o.GetComponent<Behaviour>(), nullptr);
    auto* image = o.AddComponent<Image>();
    EXPECT_EQ(o.GetComponent<Image>(), image);
    EXPECT_EQ(o.GetComponent<Text>(), nullptr);
    auto* text = o.AddComponent<Text>();
    auto* first = o.AddComponent<Probe>();
    auto* second = o.AddComponent<ProbeService>();
    EXPECT_EQ(o.GetComponent<Text>(), text);
    EXPECT_EQ(o.GetComponent<Image>(), image);
    EXPECT_EQ(o.GetComponent<Behaviour>(), first);
    EXPECT_EQ(o.GetComponent<Component>(), image);
    std::vector<Behaviour*> seen;
    o.ForEachComponent<Behaviour>([&](Behaviour* b) { seen.push_back(b); });
    EXPECT_EQ(seen, (std::vector<Behaviour*>{first, second}));
    seen.clear();
    o.ForEachComponent<Probe>([&](Behaviour* b) { seen.push_back(b); });
    EXPECT_EQ(seen, (std::vector<Behaviour*>{first}));
}

// A backend skips painting a frame whose list paints the same: any field it draws makes a
// difference, the object that drew a command does not.
TEST(DisplayList, PaintsTheSameComparesEveryPaintedField) {
    DrawCommand base;
    base.kind = DrawCommand::Kind::Text;
    base.text = "가";
    base.size = 30;
    base.triangles.push_back(Triangle2D{{0, 1, 2}, {0, 1, 2}, {1, 1, 1, 1}});
    const std::vector<std::pair<const char*, std::function<void(DrawCommand&)>>> changes = {
        {"kind", [](DrawCommand& c) { c.kind = DrawCommand::Kind::Fill; }},
        {"rect", [](DrawCommand& c) { c.rect.x = 1; }},
        {"color", [](DrawCommand& c) { c.color.g = 0.5f; }},
        {"sprite", [](DrawCommand& c) { c.sprite = "Images/x"; }},
        {"text", [](DrawCommand& c) { c.text = "나"; }},
        {"size", [](DrawCommand& c) { c.size = 31; }},
        {"floor", [](DrawCommand& c) { c.minSize = 20; }},
        {"align", [](DrawCommand& c) { c.align = HAlign::Left; }},
        {"valign", [](DrawCommand& c) { c.valign = VAlign::Top; }},
        {"wrap", [](DrawCommand& c) { c.wrap = false; }},
        {"bold", [](DrawCommand& c) { c.bold = true; }},
        {"triangle", [](DrawCommand& c) { c.triangles[0].y[2] = 3; }},
        {"triangle colour", [](DrawCommand& c) { c.triangles[0].color.a = 0.5f; }},
    };
    DisplayList a{{base}};
    for (const auto& [field, change] : changes) {
        DisplayList b{{base}};
        change(b.commands[0]);
        EXPECT_FALSE(PaintsTheSame(a, b)) << field;
    }
    DisplayList longer{{base, base}};
    EXPECT_FALSE(PaintsTheSame(a, longer));
    DisplayList other{{base}};
    GameObject drawer("drawer");
    other.commands[0].source = &drawer;
    EXPECT_TRUE(PaintsTheSame(a, other));
}

// A bot answering wrong for hours plays an effect every second: the log keeps the latest calls.
TEST(HeadlessAudio, TheCallLogKeepsTheLatestCallsOnly) {
    engine::HeadlessAudio audio;
    const size_t made = 10 * engine::HeadlessAudio::kKeptCalls + 7;
    for (size_t i = 0; i < made; ++i) audio.Play(1, "clip" + std::to_string(i), false, 1);
    EXPECT_LE(audio.calls.size(), 2 * engine::HeadlessAudio::kKeptCalls);
    EXPECT_GE(audio.calls.size(), engine::HeadlessAudio::kKeptCalls);
    EXPECT_EQ(audio.calls.back().clip, "clip" + std::to_string(made - 1));
    EXPECT_EQ(audio.Played().back(), "clip" + std::to_string(made - 1));
    EXPECT_TRUE(audio.IsPlaying(1));
}

}  // namespace
