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
    bool isADTestMode() const { return false; }

    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void ShowInterResult();
    void ShowRewardResult(bool bSuccess);
    void CloseRewardVideo();

    void HandleAdLoaded() {}
    void HandleAdFailedToLoad() {}
    void HandleAdOpened() {}
    void HandleAdClosed() {}
    void HandleAdLeftApplication() {}
    void HandleInterstitialLoaded() {}
    void HandleInterstitialFailedToLoad() {}
    void HandleInterstitialOpened() {}
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication() {}
    void HandleRewardBasedVideoLoaded() {}
    void HandleRewardBasedVideoFailedToLoad() {}
    void HandleRewardBasedVideoOpened() { bShowReward = true; }
    void HandleRewardBasedVideoStarted() {}
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication() {}

    static void Register(engine::Registry& registry);

private:
    void initID();
    void initReward();
    void RequestAD();
    ads::AdRequest CreateAdRequest() const;
    void removeReward();
    void LoadConfig();

    std::vector<std::string> testDevices_;
    std::vector<int> bannerTokens_, interTokens_, rewardTokens_;
};
