/*
 * Keeps a banner, an interstitial and a rewarded video requested from the installed SDK and turns
 * their events into calls on the screen that is playing. Awake reads the identifiers; Start then
 * copies them, subscribes to the video and makes the first requests, in that order because the
 * requests use both. A Show call stores the purpose of the advertisement, and the event that ends
 * it looks that purpose up to pick the receiver's method. When nothing is loaded the result is
 * delivered at once, so play goes on without an advertisement.
 */
#include "outreach/ad_mob_manager.h"

#include <stdexcept>

#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/scene/registry.h"
#include "outreach/ad_reward_receiver.h"
#include "outreach/config_file.h"

using engine::Engine;

namespace {

// Asks the installed function at each use instead of keeping its reference. It must be installed
// before Start, whose first step into the SDK comes through here.
ads::AdSdk& Sdk() {
    if (!ADMobManager::sdk) throw std::logic_error("no advertising SDK is installed");
    return ADMobManager::sdk();
}

}  // namespace

void ADMobManager::Awake() {
    // An instance that does not get the service stops here, so it neither replaces the test-mode
    // hook nor reads the configuration.
    if (!ClaimService()) return;
    // The lambda captures nothing and looks at instance when it is called, so it answers false
    // while there is no manager.
    UtilController::adTestMode = [] { return instance && instance->isADTestMode(); };
    LoadConfig();
}

// The identifiers are configuration, read from Config/ads.json.
void ADMobManager::LoadConfig() {
    ReadConfigFile("ads", [this](const nlohmann::json& j) {
        // The paths are JSON pointers from the document's root. A missing member throws, so
        // testDevices has to be present too, though its list may be empty.
        auto text = [&j](const char* pointer) { return ConfigValue<std::string>(j, pointer); };
        AN_appID = text("/android/appId");
        AN_bannerID = text("/android/bannerId");
        AN_interstitialID = text("/android/interstitialId");
        AN_rewardID = text("/android/rewardId");
        IOS_appID = text("/ios/appId");
        IOS_bannerID = text("/ios/bannerId");
        IOS_interstitialID = text("/ios/interstitialId");
        IOS_rewardID = text("/ios/rewardId");
        testDevices_ = ConfigValue<std::vector<std::string>>(j, "/testDevices");
    });
}

void ADMobManager::Start() {
    initID();
    // Must come before RequestAD, because RequestRewardBasedVideo uses the video pointer set here
    // without checking it.
    initReward();
    RequestAD();
}

void ADMobManager::OnDestroy() {
    if (bannerView) bannerView->Destroy();
    if (interstitial) interstitial->Destroy();
}

void ADMobManager::initID() {
    admobAppID = AN_appID;
    admobBannerID = AN_bannerID;
    admobInterID = AN_interstitialID;
    admobRewardID = AN_rewardID;
}

void ADMobManager::initReward() {
    rewardBasedVideo = &Sdk().RewardVideo();
    auto& v = *rewardBasedVideo;
    // Subscribed once, because the same video object serves every later load. Banners and
    // interstitials are new objects at each request and get their handlers again.
    rewardTokens_ = {
        v.OnAdLoaded.Subscribe([this] { HandleRewardBasedVideoLoaded(); }),
        v.OnAdFailedToLoad.Subscribe([this] { HandleRewardBasedVideoFailedToLoad(); }),
        v.OnAdOpening.Subscribe([this] { HandleRewardBasedVideoOpened(); }),
        v.OnAdStarted.Subscribe([this] { HandleRewardBasedVideoStarted(); }),
        v.OnAdRewarded.Subscribe([this] { HandleRewardBasedVideoRewarded(); }),
        v.OnAdClosed.Subscribe([this] { HandleRewardBasedVideoClosed(); }),
        v.OnAdLeavingApplication.Subscribe([this] { HandleRewardBasedVideoLeftApplication(); }),
    };
}

void ADMobManager::removeReward() {
    if (bannerView && bannerTokens_.size() == 5) {
        bannerView->OnAdLoaded.Unsubscribe(bannerTokens_[0]);
        bannerView->OnAdFailedToLoad.Unsubscribe(bannerTokens_[1]);
        bannerView->OnAdOpening.Unsubscribe(bannerTokens_[2]);
        bannerView->OnAdClosed.Unsubscribe(bannerTokens_[3]);
        bannerView->OnAdLeavingApplication.Unsubscribe(bannerTokens_[4]);
    }
    if (interstitial && interTokens_.size() == 5) {
        interstitial->OnAdLoaded.Unsubscribe(interTokens_[0]);
        interstitial->OnAdFailedToLoad.Unsubscribe(interTokens_[1]);
        interstitial->OnAdOpening.Unsubscribe(interTokens_[2]);
        interstitial->OnAdClosed.Unsubscribe(interTokens_[3]);
        interstitial->OnAdLeavingApplication.Unsubscribe(interTokens_[4]);
    }
    if (rewardBasedVideo && rewardTokens_.size() == 7) {
        auto& v = *rewardBasedVideo;
        v.OnAdLoaded.Unsubscribe(rewardTokens_[0]);
        v.OnAdFailedToLoad.Unsubscribe(rewardTokens_[1]);
        v.OnAdOpening.Unsubscribe(rewardTokens_[2]);
        v.OnAdStarted.Unsubscribe(rewardTokens_[3]);
        v.OnAdRewarded.Unsubscribe(rewardTokens_[4]);
        v.OnAdClosed.Unsubscribe(rewardTokens_[5]);
        v.OnAdLeavingApplication.Unsubscribe(rewardTokens_[6]);
    }
}

void ADMobManager::RequestAD() {
    RequestBanner();
    RequestInterstitial();
    RequestRewardBasedVideo();
}

ads::AdRequest ADMobManager::CreateAdRequest() const {
    ads::AdRequestBuilder builder;
    for (auto& id : testDevices_) builder.AddTestDevice(id);
    return builder.Build();
}

void ADMobManager::RequestBanner() {
    // The old banner goes before its successor is created. In the simulated network both share one
    // loaded flag, which a later Destroy would clear for the new banner.
    if (bannerView) bannerView->Destroy();
    bannerView =
        Sdk().CreateBanner(admobBannerID, ads::AdSize::SmartBanner, ads::AdPosition::Bottom);
    auto& b = *bannerView;
    bannerTokens_ = {
        b.OnAdLoaded.Subscribe([this] { HandleAdLoaded(); }),
        b.OnAdFailedToLoad.Subscribe([this] { HandleAdFailedToLoad(); }),
        b.OnAdOpening.Subscribe([this] { HandleAdOpened(); }),
        b.OnAdClosed.Subscribe([this] { HandleAdClosed(); }),
        b.OnAdLeavingApplication.Subscribe([this] { HandleAdLeftApplication(); }),
    };
    // Loading starts after the handlers are in place, so its outcome cannot arrive unheard.
    b.LoadAd(CreateAdRequest());
}

void ADMobManager::RequestInterstitial() {
    // An interstitial can be shown once, so each request replaces the object; assigning here drops
    // this manager's hold on the previous one.
    interstitial = Sdk().CreateInterstitial(admobInterID);
    auto& i = *interstitial;
    interTokens_ = {
        i.OnAdLoaded.Subscribe([this] { HandleInterstitialLoaded(); }),
        i.OnAdFailedToLoad.Subscribe([this] { HandleInterstitialFailedToLoad(); }),
        i.OnAdOpening.Subscribe([this] { HandleInterstitialOpened(); }),
        i.OnAdClosed.Subscribe([this] { HandleInterstitialClosed(); }),
        i.OnAdLeavingApplication.Subscribe([this] { HandleInterstitialLeftApplication(); }),
    };
    i.LoadAd(CreateAdRequest());
}

void ADMobManager::RequestRewardBasedVideo() {
    // A video that is loaded and not yet shown is kept, which makes this call harmless to repeat.
    // Showing it makes IsLoaded false, and the next call loads again.
    if (rewardBasedVideo->IsLoaded()) return;
    rewardBasedVideo->LoadAd(CreateAdRequest(), admobRewardID);
}

bool ADMobManager::isLoadInterstitial() const { return interstitial && interstitial->IsLoaded(); }
bool ADMobManager::isLoadReward() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

// True means an advertisement is on screen and the result follows when it closes. False means the
// result has already been delivered, so the caller must not deliver it a second time.
bool ADMobManager::ShowInterstitial(E_INTER inType) {
    interType = inType;
    if (isLoadInterstitial()) {
        interstitial->Show();
        return true;
    }
    RequestInterstitial();
    ShowInterResult();
    return false;
}

bool ADMobManager::ShowReward(E_REWARD inType) {
    rewardType = inType;
    if (isLoadReward()) {
        rewardBasedVideo->Show();
        return true;
    }
    // With no video ready the player gets the reward anyway, before this call returns false; the
    // new request is for the next time.
    ShowRewardResult(true);
    RequestRewardBasedVideo();
    return false;
}

void ADMobManager::ShowInterResult() {
    AdRewardReceiver* play = AdRewardReceiver::Current();
    if (!play) return;
    switch (interType) {
        case E_INTER::hint_by_inter:
            // Hint and word take different methods, both with a wait of 1.0; a purpose of none
            // reaches the default and calls nothing.
            play->StartWaitAndRewardHintByAD(1.0f);
            break;
        case E_INTER::oneword_by_inter:
            play->StartWaitAndReward(1.0f);
            break;
        default:
            break;
    }
}

// Looks the receiver up now, not when the video was asked for, so the result goes to the screen
// registered at this moment, or nowhere if there is none.
void ADMobManager::ShowRewardResult(bool bSuccess) {
    AdRewardReceiver* play = AdRewardReceiver::Current();
    if (!play) return;
    switch (rewardType) {
        case E_REWARD::oneword_by_reward:
            play->rewardOneWordByAD(bSuccess);
            break;
        case E_REWARD::viewhint_by_reward:
            play->rewardHintByAD(bSuccess);
            break;
        case E_REWARD::double_exp_by_reward:
            play->rewardDoubleExpByAD(bSuccess);
            break;
        case E_REWARD::stage_clear_by_reward:
            play->stageClearByAD(bSuccess);
            break;
        default:
            break;
    }
}

// Reached when a video closes unrewarded. Just the double-experience purpose needs a call then, to
// InitStage; for the others an early close tells the screen nothing.
void ADMobManager::CloseRewardVideo() {
    if (rewardType != E_REWARD::double_exp_by_reward) return;
    if (AdRewardReceiver* play = AdRewardReceiver::Current()) play->InitStage();
}

void ADMobManager::Note(const char* line) {
    utilController->DebugString(std::string("ad: ") + line);
}

void ADMobManager::HandleInterstitialClosed() {
    Note("interstitial closed");
    // The shown advertisement is used up, so its replacement is requested before play resumes.
    RequestInterstitial();
    ShowInterResult();
}

void ADMobManager::HandleRewardBasedVideoRewarded() {
    Note("video rewarded");
    // Opening set this to true. Clearing it lets the close that follows tell a rewarded video from
    // a skipped one: opened, rewarded, closed leaves it false, while opened, closed leaves it
    // true.
    bShowReward = false;
    ShowRewardResult(true);
}

void ADMobManager::HandleRewardBasedVideoClosed() {
    Note("video closed");
    if (bShowReward) CloseRewardVideo();
    RequestRewardBasedVideo();
}

void ADMobManager::Register(engine::Registry& registry) {
    registry.Register<ADMobManager>("ADMobManager")
        .Field("utilController", &ADMobManager::utilController);
}
