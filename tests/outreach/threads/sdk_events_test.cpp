// The ad network's loads finishing on worker threads while frames run: every SDK event, and so
// every ad manager handler raised with it, runs on the main thread. make test-tsan runs this under
// ThreadSanitizer, which also catches a handler touching game state from a worker.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "outreach/ad_mob_manager.h"
#include "outreach/simulated_network.h"
#include "play/game_window_controller.h"
#include "tests/support/game_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

class SdkEventsFromWorkers : public testing_support::GameTest {
protected:
    void TearDown() override {
        GameTest::TearDown();
        ads::SimulatedNetwork::settings = saved_;
    }

    struct Seen {
        std::string event;
        std::thread::id thread;
    };

    // Records every event of an SDK event source with the thread it ran on.
    template <class Ad>
    void Watch(Ad& ad, const std::string& kind) {
        auto record = [this, kind](const char* event) {
            return [this, kind, event] {
                seen_.push_back({kind + " " + event, std::this_thread::get_id()});
            };
        };
        ad.OnAdLoaded.Subscribe(record("loaded"));
        ad.OnAdFailedToLoad.Subscribe(record("failed"));
        ad.OnAdOpening.Subscribe(record("opening"));
        ad.OnAdClosed.Subscribe(record("closed"));
        ad.OnAdLeavingApplication.Subscribe(record("leaving"));
    }
    size_t Count(const std::string& event) const {
        size_t n = 0;
        for (auto& s : seen_) n += s.event == event;
        return n;
    }

    ads::NetworkSettings saved_ = ads::SimulatedNetwork::settings;
    std::vector<Seen> seen_;
};

TEST_F(SdkEventsFromWorkers, EveryEventRunsOnTheMainThread) {
    ads::NetworkSettings s;
    s.fill = 0.5f;
    s.latency = 0.02f;
    s.videoSeconds = 0.1f;
    s.threaded = true;
    ads::SimulatedNetwork::settings = s;
    const std::thread::id mainThread = std::this_thread::get_id();

    game().Start("Game");
    ADMobManager& admob = *ADMobManager::instance;
    ads::SimulatedNetwork& net = ads::SimulatedNetwork::Current();
    Watch(*admob.bannerView, "banner");
    Watch(*admob.rewardBasedVideo, "video");
    admob.rewardBasedVideo->OnAdRewarded.Subscribe([this] {
        seen_.push_back({"video rewarded", std::this_thread::get_id()});
    });

    // Each outcome is answered the way play would: a loaded ad is shown and dismissed, a failed one
    // is asked for anyway, which asks for a new load. Some videos are closed before their reward.
    std::shared_ptr<ads::InterstitialAd> watchedInter;
    size_t interOutcomes = 0, videoOutcomes = 0, rewardsAtShow = 0;
    int rounds = 0;
    bool videoLoadedEvent = false;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (rounds < 24 && Clock::now() < deadline) {
        if (admob.interstitial != watchedInter) {
            watchedInter = admob.interstitial;
            Watch(*watchedInter, "interstitial");
        }
        const size_t before = seen_.size();
        game().Frames(1);
        for (size_t i = before; i < seen_.size(); ++i) {
            if (seen_[i].event == "video loaded") videoLoadedEvent = true;
            if (seen_[i].event == "video opening") videoLoadedEvent = false;
        }
        // A video reads as loaded only once its loaded event has been handled.
        if (admob.isLoadReward()) {
            EXPECT_TRUE(videoLoadedEvent);
        }

        const bool free = !net.ShowingInterstitial() && !net.ShowingVideo();
        const size_t inter = Count("interstitial loaded") + Count("interstitial failed");
        if (free && inter > interOutcomes) {
            interOutcomes = inter;
            ++rounds;
            if (admob.ShowInterstitial(E_INTER::retry_by_inter)) net.CloseInterstitial();
        }
        const size_t video = Count("video loaded") + Count("video failed");
        if (free && video > videoOutcomes) {
            videoOutcomes = video;
            ++rounds;
            rewardsAtShow = Count("video rewarded");
            if (admob.ShowReward(E_REWARD::oneword_by_reward) && rounds % 4 == 0) net.CloseEarly();
        }
        if (net.ShowingVideo() && Count("video rewarded") > rewardsAtShow) net.WatchToEnd();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GE(rounds, 24) << "the loads did not come back in time";

    EXPECT_EQ(Count("banner loaded") + Count("banner failed"), 1u);
    for (auto& e : {"interstitial loaded", "interstitial failed", "interstitial opening",
                    "interstitial closed", "video loaded", "video failed", "video opening",
                    "video rewarded", "video closed"})
        EXPECT_GT(Count(e), 0u) << e;
    for (auto& e : seen_) EXPECT_EQ(e.thread, mainThread) << e.event;

    // Quitting with a load under way stops its thread before anything is destroyed.
    admob.RequestInterstitial();
    game().Quit();
    EXPECT_FALSE(game().engine().running());
}

TEST_F(SdkEventsFromWorkers, FinishedLoadThreadsAreJoinedWhileTheRunGoesOn) {
    ads::NetworkSettings s;
    s.latency = 0.01f;
    s.threaded = true;
    ads::SimulatedNetwork::settings = s;
    game().Start("Game");
    ADMobManager& admob = *ADMobManager::instance;
    ads::SimulatedNetwork& net = ads::SimulatedNetwork::Current();

    // Frames until every load has come back and its thread is gone, or the deadline passes.
    auto settle = [&] {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < deadline &&
               !(admob.isLoadInterstitial() && admob.isLoadReward() && net.workerThreads() == 0)) {
            game().Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    settle();
    ASSERT_TRUE(admob.isLoadInterstitial() && admob.isLoadReward())
        << "the loads did not come back in time";
    EXPECT_EQ(net.workerThreads(), 0);

    // Interstitials shown and dismissed one after another: each one's reload thread goes too.
    for (int i = 0; i < 6; ++i) {
        settle();
        ASSERT_TRUE(admob.ShowInterstitial(E_INTER::retry_by_inter));
        net.CloseInterstitial();
    }
    settle();
    EXPECT_EQ(net.workerThreads(), 0);
}

}  // namespace
