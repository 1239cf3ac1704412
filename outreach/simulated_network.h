// A stand-in ad network behind the SDK interface. Whether a load fills is drawn on the main thread
// from the seeded generator when it is requested; the latency passes on a worker thread that then
// only posts to the main-thread queue (windowed runs), or in game time (headless runs, so seeded
// runs replay exactly). Shown ads are overlays above the scene that take all input.
#pragma once

#include <memory>
#include <string>

#include "engine/core/overlay.h"
#include "outreach/ad_sdk.h"

namespace ads {

struct NetworkSettings {
    float fill = 1.0f;       // probability that a load succeeds
    float latency = 0.5f;    // seconds a load takes
    float videoSeconds = 5;  // length of a rewarded video
    bool threaded = false;   // latency on a worker thread
};

class SimulatedNetwork : public AdSdk, public engine::Overlay {
public:
    explicit SimulatedNetwork(NetworkSettings settings);
    ~SimulatedNetwork() override;

    // The network of the running engine, made on first use with `settings`.
    static SimulatedNetwork& Current();
    static inline NetworkSettings settings;

    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize,
                                             AdPosition) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    RewardBasedVideoAd& RewardVideo() override;

    // Overlay
    bool Visible() const override;
    bool Modal() const override;
    bool Covers(float x, float y) const override;
    void Draw(engine::DisplayList& list, const engine::Screen& screen) override;
    void Place(const engine::Screen& screen) override { screen_ = screen; }
    void Press(float x, float y) override;
    std::vector<engine::Rect> PressableRects() const override;
    void Back() override;
    void Advance(float dt) override;

    // Test controls.
    void CompleteLoadsNow();
    void FailNextLoad() { failNext_ = true; }
    void WatchToEnd();
    void CloseEarly();
    void CloseInterstitial();
    bool ShowingInterstitial() const;
    bool ShowingVideo() const;
    int loadsRequested() const { return loadsRequested_; }
    // Worker threads not joined yet (windowed runs).
    int workerThreads() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    // The banner keeps to the bottom of the screen and the close button to its top.
    engine::Rect BannerRect() const;
    engine::Rect CloseButtonRect() const;

    bool failNext_ = false;
    engine::Screen screen_;  // the one drawn last, which presses are read on
    int loadsRequested_ = 0;
    friend struct Impl;
};

}  // namespace ads
