/*
 * Plays one music track and one effect at a time, checking the player's switches at each request.
 * BGM_Index remembers the last track started and bPlaying whether it runs, so asking again for the
 * running track does not restart it.
 */
#include "sound/sound_manager.h"

#include "data/player_settings.h"
#include "engine/scene/registry.h"

void SoundManager::PlayBGM(E_BGM inIndex) {
    if (inIndex == E_BGM::none || !player_settings::MusicOn()) return;
    if (inIndex != BGM_Index) {
        BGM->Stop();
        BGM->clip = B_BGM.at(static_cast<size_t>(inIndex));
        BGM->loop = true;
        BGM->volume = inIndex == E_BGM::main ? 1.0f : 0.7f;
        BGM->Play();
        BGM_Index = inIndex;
        bPlaying = true;
    } else if (!bPlaying) {
        // Reached after StopBGM, which keeps BGM_Index: the source still has its clip, loop and
        // volume.
        BGM->Play();
        bPlaying = true;
    }
}

void SoundManager::StopBGM() {
    BGM->Stop();
    bPlaying = false;
}

void SoundManager::PlayEffect(E_EFFECT inIndex) {
    if (!player_settings::EffectsOn()) return;
    const std::string& clip = E_Effect.at(static_cast<size_t>(inIndex));
    // Cuts off the previous effect, so quick presses do not overlap.
    Effect->Stop();
    Effect->volume = 1.0f;
    Effect->PlayOneShot(clip);
}

void SoundManager::Register(engine::Registry& registry) {
    registry.Register<SoundManager>("SoundManager")
        .Field("BGM", &SoundManager::BGM)
        .Field("Effect", &SoundManager::Effect)
        .Field("B_BGM", &SoundManager::B_BGM)
        .Field("E_Effect", &SoundManager::E_Effect);
}

void PlaySoundEffect(E_EFFECT effect) {
    if (SoundManager::Instance) SoundManager::Instance->PlayEffect(effect);
}
