// The advertising SDK as the ad manager sees it: banner, interstitial and rewarded-video objects
// with load, is-loaded, show, destroy and events. Events are raised on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ads {

// A list of handlers called in the order they subscribed. It has no lock, so subscribing,
// unsubscribing and raising belong on one thread.
class AdEvent {
public:
    int Subscribe(std::function<void()> handler) {
        // Tokens count up from 1 and are not reused: after 1, 2 and 3 are given out and 2 is
        // removed, the next is still 4. An old token therefore cannot remove a newer handler.
        handlers_.emplace_back(++next_, std::move(handler));
        return next_;
    }
    void Unsubscribe(int token) {
        // An unknown or already removed token matches nothing and is ignored.
        std::erase_if(handlers_, [token](auto& h) { return h.first == token; });
    }
    void Raise() {
        // Handlers may subscribe or unsubscribe while they run, which would invalidate iteration
        // over the live list. A handler removed during a raise is still called in that raise, and
        // one added waits for the next.
        auto copy = handlers_;
        for (auto& [token, h] : copy) h();
    }
    size_t size() const { return handlers_.size(); }

private:
    std::vector<std::pair<int, std::function<void()>>> handlers_;
    int next_ = 0;
};

struct AdRequest {
    std::vector<std::string> testDevices;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& AddTestDevice(const std::string& id) {
        request_.testDevices.push_back(id);
        return *this;
    }
    // Returns a copy, so the builder can go on adding devices without changing requests already
    // built.
    AdRequest Build() const { return request_; }

private:
    AdRequest request_;
};

enum class AdSize { SmartBanner };
enum class AdPosition { Bottom };

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Destroy() = 0;
    AdEvent OnAdLoaded, OnAdFailedToLoad, OnAdOpening, OnAdClosed, OnAdLeavingApplication;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    AdEvent OnAdLoaded, OnAdFailedToLoad, OnAdOpening, OnAdClosed, OnAdLeavingApplication;
};

// Unlike the other two kinds, this object is reused for every video, so the unit identifier comes
// with each load and there is no Destroy.
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    AdEvent OnAdLoaded, OnAdFailedToLoad, OnAdOpening, OnAdStarted, OnAdRewarded, OnAdClosed,
        OnAdLeavingApplication;
};

class AdSdk {
public:
    virtual ~AdSdk() = default;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize,
                                                     AdPosition) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    // The one shared rewarded-video object of the run.
    virtual RewardBasedVideoAd& RewardVideo() = 0;
};

}  // namespace ads
