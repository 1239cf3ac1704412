// The only component that talks to the advertising SDK: a banner for the whole run, one
// interstitial and one rewarded video kept loaded, each request's purpose handed back to quiz play.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "engine/core/behaviour.h"
#include "outreach/ad_sdk.h"

namespace engine {
class Registry;
}

class UtilController;

class ADMobManager : public engine::RunLongService<ADMobManager> {
public:
    // The SDK every request goes to; the game's setup installs the simulated network here.
    static inline std::function<ads::AdSdk&()> sdk;

    std::string AN_appID, AN_bannerID, AN_interstitialID, AN_rewardID;
    std::string IOS_appID, IOS_bannerID, IOS_interstitialID, IOS_rewardID;

    std::shared_ptr<ads::BannerView> bannerView;
    std::shared_ptr<ads::InterstitialAd> interstitial;
    ads::RewardBasedVideoAd* rewardBasedVideo = nullptr;
    std::string admobAppID, admobBannerID, admobInterID, admobRewardID;
    UtilController* utilController = nullptr;  // collects the event lines for the debug window
    bool bShowReward = false;
    E_REWARD rewardType = E_REWARD::none;
    E_INTER interType = E_INTER::none;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool ShowInterstitial(E_INTER inType);
    bool ShowReward(E_REWARD inType);
    bool isLoadInterstitial() const;
    bool isLoadReward() const;
    // Off in the shipped game; the command line's --debug turns it on for the run.
    static inline bool testMode = false;
    bool isADTestMode() const { return testMode; }

    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void ShowInterResult();
    void ShowRewardResult(bool bSuccess);
    void CloseRewardVideo();

    // Each event leaves a line in the debug text (collected only in test mode).
    void HandleAdLoaded() { Note("banner loaded"); }
    void HandleAdFailedToLoad() { Note("banner failed to load"); }
    void HandleAdOpened() { Note("banner opened"); }
    void HandleAdClosed() { Note("banner closed"); }
    void HandleAdLeftApplication() { Note("banner left the app"); }
    void HandleInterstitialLoaded() { Note("interstitial loaded"); }
    void HandleInterstitialFailedToLoad() { Note("interstitial failed to load"); }
    void HandleInterstitialOpened() { Note("interstitial opened"); }
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication() { Note("interstitial left the app"); }
    void HandleRewardBasedVideoLoaded() { Note("video loaded"); }
    void HandleRewardBasedVideoFailedToLoad() { Note("video failed to load"); }
    void HandleRewardBasedVideoOpened() {
        Note("video opened");
        bShowReward = true;
    }
    void HandleRewardBasedVideoStarted() { Note("video started"); }
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication() { Note("video left the app"); }

    static void Register(engine::Registry& registry);

private:
    void initID();
    void initReward();
    void RequestAD();
    ads::AdRequest CreateAdRequest() const;
    void removeReward();
    void LoadConfig();
    void Note(const char* line);

    std::vector<std::string> testDevices_;
    std::vector<int> bannerTokens_, interTokens_, rewardTokens_;
};
