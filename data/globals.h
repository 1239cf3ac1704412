// The game's tuning constants, its enumerations and the record of one prepared question.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Globals {
public:
    Globals() = delete;

    static inline const std::string strVersionCode = "ver 2.2.0";
    // The two option switches, 1 on and 0 off; replaced at start-up from the preferences.
    static inline int nOptionMusic = 1;
    static inline int nOptionEffect = 1;

    static constexpr float STAGE_ADD_EXP_VALUE = 0.5f;
    static constexpr float STAGE_ADD_GOLD_VALUE = 0.0f;
    static constexpr float ENCHANT_ADD_EXP_VALUE = 0.1f;
    static constexpr float ENCHANT_ADD_GOLD_VALUE = 0.0f;
    static constexpr float MOTION_TIME = 10.0f;
    static constexpr float QUIZ_TIME = 60.0f;
    static constexpr int MAX_CHECK_ONSET = 30;
    static constexpr int HINT_GOLD = 30;
    static constexpr int AD_VIEW_GOLD = 30;
    static constexpr int STEP_GOLD = 3;
    static constexpr int PRODUCTID1_GOLD = 200;
    static constexpr int PRODUCTID2_GOLD = 750;
    static constexpr int BUTTON_COUNT0 = 15;
    static constexpr int MAX_WORD_SIZE = 7;
    static constexpr int BUTTON_COUNT1 = 4;
    static constexpr int MAX_STEP = 5;
    static constexpr int MAX_PAGE_PER_STAGE = 20;
    static constexpr int MAX_STAGE = 100;
    static constexpr int MAX_LEVEL = 24;
    static constexpr int LOWLEVEL_STAGE = 1;
    static constexpr int REVIEW_STAGE = 5;
    static constexpr int MAX_EXP_LEVEL = 100;
    static constexpr int VIEW_AD_QUIZ_COUNT = 12;
    static constexpr int VIEW_AD_HINT_COUNT = 3;
    static inline const std::string PRODUCTID1 = "quiz_gold1";
    static inline const std::string PRODUCTID2 = "quiz_gold2";
};

// The members are lower snake case as the game names them; the values are fixed because several
// index lists and table rows.
enum class E_DEFINE_GAME : int32_t { USE_GPGS = 0, APP_VERSION = 1 };

enum class E_POPUPWIN : int32_t {
    oneword_by_gold = 0,
    oneword_by_adview = 1,
    addgold_by_ad = 2,
    inapp_gold1 = 3,
    inapp_gold2 = 4,
    hint_by_adview = 5,
};

enum class E_RESULT : int32_t { win = 0, lose = 1, chance = 2, review = 3 };

enum class E_BUTTON : int32_t { ok = 0, yesno = 1 };

enum class E_REWARD : int32_t {
    none = 0,
    addgold_by_reward = 1,
    oneword_by_reward = 2,
    oneword_by_inter = 3,
    viewhint_by_reward = 4,
    double_exp_by_reward = 5,
    stage_clear_by_reward = 6,
};

enum class E_INTER : int32_t {
    none = 0,
    step_by_inter = 1,
    retry_by_inter = 2,
    hint_by_inter = 3,
    oneword_by_inter = 4,
    start_inter = 5,
    clearstage_by_inter = 6,
};

enum class E_EFFECT : int32_t {
    button = 0,
    stageselect = 1,
    win = 2,
    lose = 3,
    coin = 4,
    word_select = 5,
    word_remove = 6,
    stageclear = 7,
    levelup = 8,
};

enum class E_BGM : int32_t { none = -1, main = 0, game_00 = 1 };

enum class E_STRING : int32_t {
    Quest1 = 0,
    Quest2 = 1,
    Quest3 = 2,
    Quest4 = 3,
    Quest5 = 4,
    Hint = 5,
    ResultWin0 = 6,
    ResultWin1 = 7,
    ResultWin2 = 8,
    ResultLose0 = 9,
    ResultLose1 = 10,
    ResultLose2 = 11,
    ResultChance0 = 12,
    ResultChance1 = 13,
    ResultChance2 = 14,
    GetAddExp = 15,
    RequireLevelUp = 16,
    HintAferAD = 17,
    ResultReview0 = 18,
    ResultReview1 = 19,
    ResultReview2 = 20,
    NickName = 21,
};

enum class APP_ID : int32_t {
    APP_AMBER = 0,
    APP_BASALT = 1,
    APP_CORAL = 2,
    APP_DUNE = 3,
    APP_EMBER = 4,
    APP_FJORD = 5,
    APP_GLACIER = 6,
    APP_HARBOR = 7,
    APP_ISLET = 8,
    APP_JASPER = 9,
    APP_KELP = 10,
    APP_LAGOON = 11,
    APP_MESA = 12,
    APP_NIMBUS = 13,
    APP_ONYX = 14,
};

// One prepared question of a stage.
struct StageQuizData {
    int Type = 0;  // 0 word puzzle, 1 four choices, 2 two choices
    std::string Title;
    std::string Image;  // picture under "Images/QuizData/"; empty for none
    std::string Quest;
    std::string Answer;
    std::string AdHint;
    int AnswerNo = 0;
    std::vector<std::string> questButtonList;  // the right label first, then the wrong ones
};
