// The sound player as the device hears it: the music through scene loads and the music switch,
// effects and the effect switch, one effect at a time.
#include "engine/core/utf8.h"
#include "play/game_window_controller.h"
#include "sound/sound_manager.h"
#include "tests/support/screens_fixture.h"

namespace {

// The tests below share these paths. The two switches sit in a window that has to be opened with
// kOptions before they can be tapped.
constexpr const char* kOptions = "Canvas/MainWindow/ButtonOption";
constexpr const char* kMusic = "Canvas/OptionWindow/Panel/ButtonMusic";
constexpr const char* kEffect = "Canvas/OptionWindow/Panel/ButtonEffect";
constexpr const char* kShare = "Canvas/MainWindow/ButtonShare";  // plays the button effect

// Each test reads the headless device's call log, so an unwanted restart shows up even when the
// right clip ends up playing. Music and effects use separate sources, told apart by id.
class SoundTest : public ScreensTest {
protected:
    // Looked up on each call and never kept across a Restart, which builds a new engine and
    // backend.
    SoundManager& sound() { return *SoundManager::Instance; }
    engine::HeadlessAudio& audio() { return game().backend().headlessAudio(); }
    int music() { return sound().BGM->id(); }
    int effect() { return sound().Effect->id(); }

    // What the device was asked on one source since `from`, as "play clip loop volume" or "stop".
    std::vector<std::string> CallsOn(int source, size_t from = 0) {
        // The volume is cut, not rounded, to three characters: 0.7 prints as "0.700000" and
        // becomes "0.7". With `from` left at 0 the list covers the current backend's whole log,
        // which begins anew at a Restart.
        std::vector<std::string> out;
        for (size_t i = from; i < audio().calls.size(); ++i) {
            const auto& c = audio().calls[i];
            if (c.source != source) continue;
            if (c.op == "play")
                out.push_back("play " + c.clip + (c.loop ? " loop " : " once ") +
                              std::to_string(c.volume).substr(0, 3));
            else
                out.push_back(c.op);
        }
        return out;
    }
    // A position in the log of all sources, to be passed to CallsOn as `from`. It means nothing
    // after a Restart.
    size_t Mark() { return audio().calls.size(); }
    // Flips the switch rather than setting it: the same call turns it off the first time and on
    // the next. A failed ASSERT leaves only this helper, and the test goes on.
    void SetSwitch(const char* path) {
        ASSERT_TRUE(game().TapPath(kOptions));
        ASSERT_TRUE(game().TapPath(path));
        ASSERT_TRUE(game().Tap("닫기"));
    }
    // The index and the playing flag are checked apart because a stopped track keeps its index:
    // after StopBGM the pair is main, false.
    void ExpectMusic(E_BGM index, bool playing) {
        EXPECT_EQ(sound().BGM_Index, index);
        EXPECT_EQ(sound().bPlaying, playing);
    }
};

using Calls = std::vector<std::string>;

TEST_F(SoundTest, TheMenuMusicRunsOnThroughSceneLoadsWithoutARestart) {
    game().Start("Main");
    ExpectMusic(E_BGM::main, true);
    EXPECT_EQ(CallsOn(music()), (Calls{"stop", "play Audio/bgm_main loop 1.0"}));
    SoundManager* first = &sound();
    // The mark is taken once, before the loop, so each pass checks all the visits so far and not
    // just the last one.
    const size_t mark = Mark();
    for (const char* s : {"Stage", "Game", "Motion", "Main", "Ending", "Main"}) {
        SCOPED_TRACE(s);
        Visit(s);
        game().Frames(2);
        EXPECT_EQ(SoundManager::Instance, first);
        EXPECT_EQ(CallsOn(music(), mark), Calls{});
        EXPECT_TRUE(sound().BGM->isPlaying());
        ExpectMusic(E_BGM::main, true);
    }
}

TEST_F(SoundTest, ChangingTrackRestartsTheSourceAtTheTracksVolumeAndTheSameTrackIsLeftAlone) {
    game().Start("Game");
    ExpectMusic(E_BGM::none, false);  // quiz play asks for no music of its own
    EXPECT_EQ(CallsOn(music()), Calls{});
    sound().PlayBGM(E_BGM::none);
    EXPECT_EQ(CallsOn(music()), Calls{});

    sound().PlayBGM(E_BGM::game_00);
    ExpectMusic(E_BGM::game_00, true);
    EXPECT_EQ(CallsOn(music()), (Calls{"stop", "play Audio/bgm_game loop 0.7"}));
    // One mark serves two checks: asking for game_00 again adds nothing, so the later list holds
    // only what the visit to Main caused.
    size_t mark = Mark();
    sound().PlayBGM(E_BGM::game_00);
    EXPECT_EQ(CallsOn(music(), mark), Calls{});

    Visit("Main");
    ExpectMusic(E_BGM::main, true);
    EXPECT_EQ(CallsOn(music(), mark), (Calls{"stop", "play Audio/bgm_main loop 1.0"}));
    EXPECT_EQ(audio().playing.at(music()), "Audio/bgm_main");

    // Stopped, the same track starts again from its beginning.
    sound().StopBGM();
    ExpectMusic(E_BGM::main, false);
    // Taken after StopBGM so that its own stop is not counted. Resuming the current track gives a
    // lone play, while a change of track gives a stop first.
    mark = Mark();
    sound().PlayBGM(E_BGM::main);
    ExpectMusic(E_BGM::main, true);
    EXPECT_EQ(CallsOn(music(), mark), (Calls{"play Audio/bgm_main loop 1.0"}));
}

TEST_F(SoundTest, TheMusicSwitchStopsTheMusicKeepsItOffAcrossRunsAndRestartsItOnce) {
    game().Start("Main");
    size_t mark = Mark();
    SetSwitch(kMusic);
    EXPECT_EQ(CallsOn(music(), mark), Calls{"stop"});
    EXPECT_FALSE(sound().BGM->isPlaying());
    ExpectMusic(E_BGM::main, false);
    Visit("Stage");
    Visit("Main");
    // With the switch off a request is dropped, not remembered: the index below is still main, not
    // game_00, and the log still holds just the one stop.
    sound().PlayBGM(E_BGM::game_00);
    EXPECT_EQ(CallsOn(music(), mark), Calls{"stop"});
    ExpectMusic(E_BGM::main, false);

    // A new run starts silent: the switch was stored.
    game().Restart("Main");
    // No mark is needed, since the new run has a new backend: not even a stop was sent to the
    // music source.
    EXPECT_EQ(CallsOn(music()), Calls{});
    EXPECT_FALSE(sound().BGM->isPlaying());
    ExpectMusic(E_BGM::none, false);

    mark = Mark();
    SetSwitch(kMusic);
    // The new run had no track yet (none), so switching on at the menu counts as a change of track
    // and sends the stop as well.
    EXPECT_EQ(CallsOn(music(), mark), (Calls{"stop", "play Audio/bgm_main loop 1.0"}));
    ExpectMusic(E_BGM::main, true);
    mark = Mark();
    Visit("Stage");
    Visit("Main");
    EXPECT_EQ(CallsOn(music(), mark), Calls{});
}

TEST_F(SoundTest, TheEffectSwitchSilencesLaterEffectsOnlyAndIsKeptAcrossRuns) {
    game().Start("Main");
    size_t mark = Mark();
    ASSERT_TRUE(game().TapPath(kShare));
    EXPECT_EQ(CallsOn(effect(), mark), (Calls{"stop", "play Audio/effect_button once 1.0"}));

    // Switching off cuts nothing short; only later effects are silent.
    mark = Mark();
    SetSwitch(kEffect);
    // Also shows that opening and closing the options window sounds no effect, which keeps the
    // exact lists in this test valid.
    EXPECT_EQ(CallsOn(effect(), mark), Calls{});
    // The device still lists the effect's source as playing, so the clip begun before the switch
    // was left to run.
    EXPECT_EQ(audio().playing.count(effect()), 1u);
    ASSERT_TRUE(game().TapPath(kShare));
    ASSERT_TRUE(game().Tap("게임 시작"));
    game().Frames(1);
    EXPECT_EQ(CallsOn(effect(), mark), Calls{});
    EXPECT_TRUE(sound().BGM->isPlaying());  // the music switch is a separate one

    game().Restart("Main");
    // HeadlessGame::Make sets this to 1 before each run, so a 0 here can only have been read back
    // from what the last run stored.
    EXPECT_EQ(Globals::nOptionEffect, 0);
    ASSERT_TRUE(game().TapPath(kShare));
    EXPECT_EQ(CallsOn(effect()), Calls{});
    SetSwitch(kEffect);
    mark = Mark();
    ASSERT_TRUE(game().TapPath(kShare));
    EXPECT_EQ(CallsOn(effect(), mark), (Calls{"stop", "play Audio/effect_button once 1.0"}));
}

TEST_F(SoundTest, ANewEffectCutsOffTheOneStillPlaying) {
    game().Start("Game");
    game().Frames(2);
    GameWindowController& play = *GameWindowController::instance;
    // The steps below hold only for this type of question, whose answer is spelled by tapping the
    // tiles in buttonQuests0.
    ASSERT_EQ(play.NowQuestData.Type, 0);
    // Split into characters, not bytes, because a Korean syllable takes three bytes in UTF-8 and
    // each tile is compared with one whole character.
    const auto word = engine::SplitUtf8(play.NowQuestData.Answer);
    size_t mark = 0;
    for (size_t n = 0; n < word.size(); ++n) {
        // Moved on before every tap, so after the loop it stands just before the last tile and the
        // check sees that tap alone.
        mark = Mark();
        engine::GameObject* tile = nullptr;
        // The search does not stop at a match: if several tiles carry the same character, the last
        // one is tapped.
        for (auto* t : play.buttonQuests0)
            if (UtilController::getChildObject(t, "Text")->GetComponent<engine::Text>()->text ==
                word[n])
                tile = t;
        ASSERT_NE(tile, nullptr);
        engine::Rect r = tile->CanvasRect();
        game().driver().TapAt(r.CenterX(), r.CenterY());
    }
    // The last tile sounds its tap and then the right answer, each on the one effect source.
    EXPECT_EQ(CallsOn(effect(), mark), (Calls{"stop", "play Audio/effect_word_select once 1.0",
                                              "stop", "play Audio/effect_win once 1.0"}));
    EXPECT_EQ(audio().playing.at(effect()), "Audio/effect_win");
}

}  // namespace
