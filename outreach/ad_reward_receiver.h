// What the ad manager tells quiz play when an advertisement ends.
#pragma once

#include <functional>

class AdRewardReceiver {
public:
    virtual ~AdRewardReceiver() = default;
    virtual void rewardOneWordByAD(bool bSuccess) = 0;
    virtual void rewardHintByAD(bool bSuccess) = 0;
    virtual void rewardDoubleExpByAD(bool bSuccess) = 0;
    virtual void stageClearByAD(bool bSuccess) = 0;
    virtual void InitStage() = 0;
    virtual void StartWaitAndReward(float waitTime) = 0;
    virtual void StartWaitAndRewardHintByAD(float waitTime) = 0;

    // The live play controller, or null when no play scene runs; installed by quiz play.
    static inline std::function<AdRewardReceiver*()> live = [] { return nullptr; };
};
