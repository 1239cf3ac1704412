/*
 * Simulates an advertising network inside the engine: loads succeed or fail by chance after a
 * delay, and shown advertisements are drawn as an overlay with a close button. The advertisement
 * objects pass their loads to the shared Impl, which finishes them from worker threads through the
 * engine's Post, or from Advance in game time. Show records in Impl what is on screen; Draw,
 * Press, Back and Advance read that state and raise the events. Current creates the network on
 * first use, and a shutdown hook stops its threads and retires it.
 */
#include "outreach/simulated_network.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/engine.h"

namespace ads {

namespace {

// In canvas units, measured upwards from the safe bottom edge.
constexpr float kBannerHeight = 100;
constexpr engine::Rect kCloseButton{500, 40, 200, 90};  // on the canvas, below the screen's top
// Dark enough for its white label to read at 4.5:1.
constexpr engine::Color kCloseColour{0.66f, 0.33f, 0.0f, 1};

class SimBanner;
class SimInterstitial;

}  // namespace

// State shared by the network and the advertisements it hands out. They keep a plain reference to
// it, so it has to outlive them.
struct SimulatedNetwork::Impl {
    SimulatedNetwork* owner;
    engine::Engine* engine;
    NetworkSettings settings;

    // One load waiting in game time. Its outcome is already settled in filled; remaining only
    // delays the news.
    struct PendingLoad {
        std::function<void(bool)> finish;
        double remaining;
        bool filled;
    };
    std::vector<PendingLoad> pending;  // headless: counted in game time

    // Atomic because the workers poll it while the main thread sets it. It is not set back, so a
    // threaded load begun after Stop ends without a result.
    std::atomic<bool> stopping{false};
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    // A thread holds its stack until it is joined, so finished ones are joined as they are seen.
    std::vector<Worker> workers;

    // The caller owns the banner. Once it lets go, the pointer expires and the banner is no longer
    // drawn, even if bannerLoaded is still true.
    std::weak_ptr<BannerView> banner;
    bool bannerLoaded = false;
    // A strong reference, so the advertisement on screen survives its requester replacing it. Null
    // means none is showing.
    std::shared_ptr<InterstitialAd> showingInter;
    bool videoShowing = false;
    // Stays true between the reward and the close, while the finished video is still on screen.
    bool videoRewarded = false;
    double videoLeft = 0;

    std::unique_ptr<RewardBasedVideoAd> video;

    // Draws the fill at request time on the main thread; completes after the latency.
    void Load(std::function<void(bool)> finish) {
        ++owner->loadsRequested_;
        // With a fill of 0.9, a draw of 0.85 succeeds and one of 0.95 fails. The draw is made even
        // when a failure is forced below, so forcing one does not shift the random sequence.
        bool filled = engine->random().Value() < settings.fill;
        // Forces a failure for one load, then resets itself.
        if (owner->failNext_) {
            filled = false;
            owner->failNext_ = false;
        }
        if (settings.threaded) {
            auto token = std::make_shared<std::function<void(bool)>>(std::move(finish));
            double latency = settings.latency;
            engine::Engine* e = engine;
            // The worker holds a pointer into this Impl, which is valid because Stop joins the
            // threads before Impl is destroyed.
            std::atomic<bool>* stop = &stopping;
            auto done = std::make_shared<std::atomic<bool>>(false);
            JoinFinished();
            std::thread thread([token, latency, filled, e, stop, done] {
                auto until =
                    std::chrono::steady_clock::now() + std::chrono::duration<double>(latency);
                // Sleeping in 5 ms slices lets Stop end a worker soon after raising the flag,
                // instead of waiting out the whole latency.
                while (!*stop && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                // The result goes through the engine's queue instead of a direct call from the
                // worker. After a stop nothing is posted.
                if (!*stop) e->Post([token, filled] { (*token)(filled); });
                *done = true;
            });
            workers.push_back({std::move(thread), std::move(done)});
        } else {
            pending.push_back({std::move(finish), settings.latency, filled});
        }
    }

    // Joins the workers that have posted their result; a finished thread joins at once.
    void JoinFinished() {
        for (auto it = workers.begin(); it != workers.end();) {
            // Setting done is the worker's last act, so the join waits at most for the thread to
            // return. Workers still waiting are left alone.
            if (*it->done) {
                it->thread.join();
                it = workers.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Stop() {
        // Has to precede the joins, or each would last for the rest of its worker's latency. Both
        // the shutdown hook and the destructor call Stop; a repeat finds no workers left to join.
        stopping = true;
        for (auto& w : workers)
            if (w.thread.joinable()) w.thread.join();
        workers.clear();
    }
};

namespace {

class SimBanner : public BannerView {
public:
    SimBanner(SimulatedNetwork::Impl& net) : net_(net) {}
    void LoadAd(const AdRequest&) override {
        std::weak_ptr<bool> alive = alive_;
        net_.Load([this, alive](bool filled) {
            // The callback holds a bare this, so the alive test must come first: reading
            // destroyed_ on a freed banner would be invalid. Either way out raises no event.
            if (alive.expired() || destroyed_) return;
            net_.bannerLoaded = filled;
            (filled ? OnAdLoaded : OnAdFailedToLoad).Raise();
        });
    }
    void Destroy() override {
        destroyed_ = true;
        // Clears the network's flag, not one of its own, so the banner disappears from the next
        // Draw.
        net_.bannerLoaded = false;
    }

private:
    SimulatedNetwork::Impl& net_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool destroyed_ = false;
};

// Show passes a shared_ptr to itself to the network, which works only for objects owned by one, as
// CreateInterstitial makes them.
class SimInterstitial : public InterstitialAd,
                        public std::enable_shared_from_this<SimInterstitial> {
public:
    SimInterstitial(SimulatedNetwork::Impl& net) : net_(net) {}
    void LoadAd(const AdRequest&) override {
        std::weak_ptr<bool> alive = alive_;
        net_.Load([this, alive](bool filled) {
            if (alive.expired() || destroyed_) return;
            loaded_ = filled;
            (filled ? OnAdLoaded : OnAdFailedToLoad).Raise();
        });
    }
    // used_ is not reset, so each interstitial can be shown once.
    bool IsLoaded() const override { return loaded_ && !used_ && !destroyed_; }
    void Show() override {
        if (!IsLoaded()) return;
        // State changes before the event, so a handler already sees this advertisement as used and
        // showing.
        used_ = true;
        net_.showingInter = shared_from_this();
        OnAdOpening.Raise();
    }
    void Destroy() override {
        destroyed_ = true;
        loaded_ = false;
    }

private:
    SimulatedNetwork::Impl& net_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool loaded_ = false, used_ = false, destroyed_ = false;
};

class SimVideo : public RewardBasedVideoAd {
public:
    SimVideo(SimulatedNetwork::Impl& net) : net_(net) {}
    void LoadAd(const AdRequest&, const std::string&) override {
        // A second request during a load is dropped and raises no event of its own; the first
        // one's outcome answers both.
        if (loading_) return;
        loading_ = true;
        net_.Load([this](bool filled) {
            // Cleared before the event, so a handler may ask for the next load straight away.
            loading_ = false;
            loaded_ = filled;
            (filled ? OnAdLoaded : OnAdFailedToLoad).Raise();
        });
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        if (!loaded_) return;
        // Using up the load here allows the next video to be requested while this one is still
        // playing.
        loaded_ = false;
        net_.videoShowing = true;
        net_.videoRewarded = false;
        net_.videoLeft = net_.settings.videoSeconds;
        OnAdOpening.Raise();
        OnAdStarted.Raise();
    }

private:
    SimulatedNetwork::Impl& net_;
    bool loaded_ = false, loading_ = false;
};

std::unique_ptr<SimulatedNetwork> g_network;
// The network of a run that has ended. The run's objects release their ads after the shutdown
// hooks, so it is kept until the next run makes its own network.
std::unique_ptr<SimulatedNetwork> g_retired;

}  // namespace

SimulatedNetwork::SimulatedNetwork(NetworkSettings s) : impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    impl_->engine = &engine::Engine::Current();
    impl_->settings = s;
    impl_->video = std::make_unique<SimVideo>(*impl_);
}

// Destroying a std::thread that is still joinable terminates the program, so the workers are
// joined before Impl goes.
SimulatedNetwork::~SimulatedNetwork() { impl_->Stop(); }

SimulatedNetwork& SimulatedNetwork::Current() {
    if (!g_network) {
        engine::Engine& e = engine::Engine::Current();
        // By now the previous run's objects have released their advertisements, so nothing refers
        // to the retired network.
        g_retired.reset();
        g_network = std::make_unique<SimulatedNetwork>(settings);
        e.AddOverlay(g_network.get());
        // The network ends with its run: worker threads stop before objects go.
        e.AddShutdownHook([] {
            if (g_network) {
                // Workers stop first because they post to the engine; the overlay is removed next
                // because the engine was given a bare pointer.
                g_network->impl_->Stop();
                if (auto* eng = engine::Engine::CurrentOrNull())
                    eng->RemoveOverlay(g_network.get());
                // The move empties g_network, so the next Current builds a fresh one. The object
                // keeps its address, and a banner destroyed late can still write to its Impl.
                g_retired = std::move(g_network);
            }
        });
    }
    return *g_network;
}

std::shared_ptr<BannerView> SimulatedNetwork::CreateBanner(const std::string&, AdSize, AdPosition) {
    auto b = std::make_shared<SimBanner>(*impl_);
    // The newest banner is the one drawn, and it stays hidden until its own load succeeds.
    impl_->banner = b;
    impl_->bannerLoaded = false;
    return b;
}

std::shared_ptr<InterstitialAd> SimulatedNetwork::CreateInterstitial(const std::string&) {
    return std::make_shared<SimInterstitial>(*impl_);
}

RewardBasedVideoAd& SimulatedNetwork::RewardVideo() { return *impl_->video; }

bool SimulatedNetwork::ShowingInterstitial() const { return impl_->showingInter != nullptr; }
bool SimulatedNetwork::ShowingVideo() const { return impl_->videoShowing; }

bool SimulatedNetwork::Visible() const {
    return ShowingInterstitial() || ShowingVideo() ||
           (impl_->bannerLoaded && !impl_->banner.expired());
}
// Full-screen advertisements count here; a banner makes the overlay visible but not modal.
bool SimulatedNetwork::Modal() const { return ShowingInterstitial() || ShowingVideo(); }
bool SimulatedNetwork::Covers(float x, float y) const {
    return impl_->bannerLoaded && !impl_->banner.expired() && BannerRect().Contains(x, y);
}

// Spans the screen's width and ends at the safe bottom: with SafeBottom at 1240 it runs from 1140
// to 1240. It uses the screen kept by the last Draw, as the close button does.
engine::Rect SimulatedNetwork::BannerRect() const {
    return {screen_.area.x, screen_.SafeBottom() - kBannerHeight, screen_.area.w, kBannerHeight};
}

engine::Rect SimulatedNetwork::CloseButtonRect() const {
    engine::Rect r = kCloseButton;
    // Moves the button below the unsafe strip: a SafeTop of 44 puts its top at 84.
    r.y += screen_.SafeTop();
    return r;
}

static void Fill(engine::DisplayList& list, engine::Rect r, engine::Color c) {
    engine::DrawCommand cmd;
    cmd.kind = engine::DrawCommand::Kind::Fill;
    cmd.rect = r;
    cmd.color = c;
    list.commands.push_back(std::move(cmd));
}

static void Label(engine::DisplayList& list, engine::Rect r, const std::string& text, float size,
                  engine::Color c) {
    engine::DrawCommand cmd;
    cmd.kind = engine::DrawCommand::Kind::Text;
    cmd.rect = r;
    cmd.text = text;
    cmd.size = size;
    cmd.color = c;
    list.commands.push_back(std::move(cmd));
}

void SimulatedNetwork::Draw(engine::DisplayList& list, const engine::Screen& screen) {
    // Stored first because the rectangles below, and later presses, are worked out from it.
    screen_ = screen;
    const engine::Color white{1, 1, 1, 1};
    // Under a full-screen advertisement the banner is not shown (nor read out before it).
    if (impl_->bannerLoaded && !impl_->banner.expired() && !Modal()) {
        Fill(list, BannerRect(), {0.16f, 0.2f, 0.3f, 1});
        Label(list, BannerRect(), "광고 · 오늘도 즐거운 퀴즈 시간!", 30, white);
    }
    if (!Modal()) return;
    Fill(list, screen.area, {0.08f, 0.08f, 0.12f, 0.96f});
    const engine::Rect closeButton = CloseButtonRect();
    if (ShowingInterstitial()) {
        Label(list, {60, 500, 600, 120}, "광고", 64, white);
        Label(list, {60, 640, 600, 120}, "닫기를 누르면 퀴즈로 돌아가요", 36,
              {0.8f, 0.8f, 0.85f, 1});
        Fill(list, closeButton, kCloseColour);
        Label(list, closeButton, "닫기", 40, white);
    } else {
        Label(list, {60, 480, 600, 120}, "보상형 광고", 60, white);
        if (impl_->videoRewarded) {
            Label(list, {60, 620, 600, 100}, "보상을 받았어요!", 40, {1, 0.85f, 0.3f, 1});
            Fill(list, closeButton, kCloseColour);
            Label(list, closeButton, "닫기", 40, white);
        } else {
            // Rounds up, so 4.2 seconds left reads 5 and 0.3 reads 1; truncation would show 0
            // while the reward is still to come.
            const int left = static_cast<int>(std::ceil(impl_->videoLeft));
            Label(list, {60, 620, 600, 100}, std::to_string(left) + "초 후 보상", 40,
                  {0.8f, 0.8f, 0.85f, 1});
            Fill(list, closeButton, {0.35f, 0.35f, 0.4f, 1});
            Label(list, closeButton, "건너뛰기", 36, white);
        }
    }
}

void SimulatedNetwork::Press(float x, float y) {
    // Presses elsewhere on the advertisement do nothing.
    if (!CloseButtonRect().Contains(x, y)) return;
    if (ShowingInterstitial())
        CloseInterstitial();
    else if (ShowingVideo())
        CloseEarly();
}

std::vector<engine::Rect> SimulatedNetwork::PressableRects() const {
    if (!Modal()) return {};
    return {CloseButtonRect()};
}

// Acts like the close button, so leaving a video before its reward forfeits it.
void SimulatedNetwork::Back() {
    if (ShowingInterstitial())
        CloseInterstitial();
    else if (ShowingVideo())
        CloseEarly();
}

// Includes finished threads until the next JoinFinished removes them.
int SimulatedNetwork::workerThreads() const { return static_cast<int>(impl_->workers.size()); }

void SimulatedNetwork::Advance(float dt) {
    impl_->JoinFinished();
    if (!impl_->pending.empty()) {
        // Due loads are taken out first and finished after the loop. Their handlers may request
        // new loads, which would grow pending and invalidate the iterator.
        std::vector<Impl::PendingLoad> due;
        for (auto it = impl_->pending.begin(); it != impl_->pending.end();) {
            it->remaining -= dt;
            // The tolerance counts a tiny rounding remainder as elapsed. A latency of 0.5 with
            // steps of 0.25 is due on the second step.
            if (it->remaining <= 1e-9) {
                due.push_back(std::move(*it));
                it = impl_->pending.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& p : due) p.finish(p.filled);
    }
    if (impl_->videoShowing && !impl_->videoRewarded) {
        impl_->videoLeft -= dt;
        if (impl_->videoLeft <= 0) {
            // Set before the event and tested above, so the reward is given once. The video then
            // stays open until it is closed.
            impl_->videoRewarded = true;
            impl_->video->OnAdRewarded.Raise();
        }
    }
}

void SimulatedNetwork::CompleteLoadsNow() {
    // Emptying the list first leaves loads requested by the handlers to wait their own time. Loads
    // on worker threads are not hurried.
    auto due = std::move(impl_->pending);
    impl_->pending.clear();
    for (auto& p : due) p.finish(p.filled);
}

void SimulatedNetwork::WatchToEnd() {
    if (!impl_->videoShowing) return;
    // Skips the remaining countdown but keeps the order of a watched video, reward before close. A
    // reward already given is not repeated.
    if (!impl_->videoRewarded) {
        impl_->videoRewarded = true;
        impl_->video->OnAdRewarded.Raise();
    }
    impl_->videoShowing = false;
    impl_->video->OnAdClosed.Raise();
}

// Also closes a video whose reward was given by the countdown; the early part is that no reward is
// raised here.
void SimulatedNetwork::CloseEarly() {
    if (!impl_->videoShowing) return;
    impl_->videoShowing = false;
    impl_->video->OnAdClosed.Raise();
}

void SimulatedNetwork::CloseInterstitial() {
    // The local pointer keeps the advertisement alive while its handlers run, since the manager's
    // handler replaces its own pointer. With showingInter already empty, a handler may show
    // another one.
    auto inter = std::move(impl_->showingInter);
    impl_->showingInter.reset();
    if (inter) inter->OnAdClosed.Raise();
}

}  // namespace ads
