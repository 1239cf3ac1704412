// What the ad manager tells the screen that asked for an advertisement when it ends.
#pragma once

class AdRewardReceiver {
public:
    virtual ~AdRewardReceiver() { StopReceivingAdRewards(); }
    virtual void rewardOneWordByAD(bool bSuccess) = 0;
    virtual void rewardHintByAD(bool bSuccess) = 0;
    virtual void rewardDoubleExpByAD(bool bSuccess) = 0;
    virtual void stageClearByAD(bool bSuccess) = 0;
    virtual void InitStage() = 0;
    virtual void StartWaitAndReward(float waitTime) = 0;
    virtual void StartWaitAndRewardHintByAD(float waitTime) = 0;

    // A screen that plays registers when it wakes and gives way when it goes (at the latest when
    // it is freed, at the end of the phase its scene was unloaded in); the ad manager hands each
    // ending to the one registered last, whatever order the classes and scenes were loaded in.
    void ReceiveAdRewards() { current_ = this; }
    void StopReceivingAdRewards() {
        if (current_ == this) current_ = nullptr;
    }
    // The screen that receives rewards now, or null when none plays.
    static AdRewardReceiver* Current() { return current_; }

private:
    static inline AdRewardReceiver* current_ = nullptr;
};
