// The content validator's rules on small tables: each rule meets a row that breaks it, and rows
// that only look alike pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/locale.h"
#include "tools/validate_content/quiz_rules.h"

namespace {

CsvTable Table(const std::string& rows) {
    static const auto locale = engine::MakeSystemLocale("ko_KR");
    return CSVReader::Parse(
        "quiz\ntitle,image,quest,answer,adhint,incorr1,incorr2,incorr3\n" + rows, *locale);
}

// Runs three of the rules over the same table and gathers their reports in one list as
// `line:column: message`, in the order the rules ran. Echoes between rows are not looked for here;
// they have a test of their own.
std::vector<std::string> Problems(const CsvTable& quiz) {
    std::vector<std::string> out;
    const content::Report report = [&](int line, const std::string& column,
                                       const std::string& message) {
        out.push_back(std::to_string(line) + ":" + column + ": " + message);
    };
    content::CheckRepeats(quiz, report);
    content::CheckOwnAnswer(quiz, report);
    content::CheckSyllableGiveaways(quiz, report);
    return out;
}

// `problem` is searched for inside the reported line, so it may stop before the wording ends, but
// it starts with the line and column to pin down where the break is reported.
struct Case {
    const char* name;
    const char* rows;
    const char* problem;  // a part of the one expected line; empty when the table is clean
};

// Runs are counted over question and hint together: for 헌법재판소 the question gives 헌법 and the hint
// 재판, which makes 4 of 5 syllables in a row. Shorter words also fail on a single syllable standing
// as a word: 산에 gives away 등산, but 판결 does not give away 판사, and 숨은 is no problem for the
// four-syllable 숨바꼭질.
TEST(ContentRules, EachRuleCatchesItsBreakAndLetsLookAlikesPass) {
    // The rows of a case must break one rule and no other. The order of the wrong choices does not
    // matter: 비숍, 나이트, 폰 and 폰, 비숍, 나이트 make the same question under 체스. The two 7개 rows share
    // their wrong choices as well, yet pass because their titles differ.
    const Case cases[] = {
        {"a word-puzzle answer twice",
         "동물,,야옹 하고 우는 반려동물,고양이,수염이 길어요,,,\n"
         "동물,,쥐를 잘 잡는 동물,고양이,발톱을 숨겨요,,,\n",
         "4:answer: \"고양이\" is also the answer of the word puzzle on line 3"},
        {"the same choice question reworded",
         "음악,,베토벤 교향곡 제9번의 별칭은 무엇일까요?,합창,마지막 악장에 환희의 송가가 "
         "나와요,운명,전원,영웅\n"
         "음악,,베토벤의 교향곡 제9번에 붙은 별칭은?,합창,마지막 악장에 실러의 시 환희의 송가가 "
         "나와요,운명,전원,비창\n",
         "4:quest: the same question as line 3: same answer \"합창\""},
        {"the same choices under the same title, texts apart",
         "체스,b1_rook,그림 속 체스 말의 이름은 무엇일까요?,룩,성탑 모양이고 곧게 "
         "움직여요,비숍,나이트,폰\n"
         "체스,b4_rook,그림의 체스 말 이름은?,룩,게임을 시작할 때 판의 네 귀퉁이에 "
         "놓여요,폰,비숍,나이트\n",
         "4:incorr1: the same question as line 3: same title, same answer \"룩\" and the same "
         "wrong choices"},
        {"the same statement twice",
         "역사,,임진왜란은 1592년에 일어났다.,0,선조 때의 일이에요,,,\n"
         "역사,,임진왜란은 1592년에 일어난 전쟁이다.,0,선조 때 일어났어요,,,\n",
         "4:quest: the same question as line 3: same answer \"0\""},
        {"an answer inside its own question",
         "나라,,흰 바탕에 태극 문양이 그려진 태극기,태극기,삼일절에 달아요,,,\n",
         "3:quest: holds its own answer \"태극기\""},
        {"an answer inside its own hint, spaces aside",
         "속담,,한 가지 일로 두 가지 이득을 봄,꿩먹고알먹기,꿩 먹고 알 먹기라고 해요,,,\n",
         "3:adhint: holds its own answer \"꿩먹고알먹기\""},
        {"a choice answer inside its question",
         "지리,,서울은 대한민국의 무엇일까요?,서울,한강이 흘러요,부산,인천,대전\n",
         "3:quest: holds its own answer \"서울\""},
        {"most of a word puzzle spelled out",
         "의학,,면역계가 제 몸을 공격하는 질환,자가면역질환,관절염이 한 예예요,,,\n",
         "3:quest: question and hint spell 4 of the 6 syllables of the answer \"자가면역질환\" in "
         "a "
         "row"},
        {"most of a word puzzle spelled between question and hint",
         "법률,,법률이 헌법에 맞는지 가리는 기관,헌법재판소,재판관은 9명이에요,,,\n",
         "3:quest: question and hint spell 4 of the 5 syllables of the answer \"헌법재판소\" in a "
         "row"},
        {"two syllables in a row of a longer word puzzle",
         "과학,,생물들의 먹고 먹히는 관계를 사슬처럼 나타낸 것,먹이사슬,풀과 메뚜기를 떠올려 "
         "보세요,,,\n",
         "3:quest: question and hint spell 2 of the 4 syllables of the answer \"먹이사슬\" in a "
         "row"},
        {"a syllable of a two-syllable word standing alone",
         "음식,,김 위에 밥을 펴고 재료를 올려 둥글게 만 음식,김밥,소풍 도시락으로 많이 싸요,,,\n",
         "3:quest: holds \"김\" of the answer \"김밥\" as a word"},
        {"a syllable of a word followed by a particle",
         "운동,,산에 오르는 운동,등산,정상에 서면 야호를 외쳐요,,,\n",
         "3:quest: holds \"산\" of the answer \"등산\" as a word"},
        {"a syllable of a three-syllable word as a verb stem in the hint",
         "생활,,아픈 사람을 병원으로 빨리 실어 나르는 자동차,구급차,삐뽀삐뽀 소리를 내며 급히 "
         "달려요,,,\n",
         "3:adhint: holds \"급\" of the answer \"구급차\" as a word"},
        {"a syllable inside a longer word, or a bound noun",
         "직업,,법정에서 판결을 내리는 사람,판사,법복을 입어요,,,\n"
         "교통,,물속으로 잠겨 다닐 수 있는 배,잠수함,잠망경으로 물 위를 살펴요,,,\n",
         ""},
        {"a true-false statement holding the digit of its answer",
         "과학,,물은 0도에서 얼기 시작한다.,0,영하라는 말을 떠올려 보세요,,,\n", ""},
        {"one syllable of a word puzzle in its clue",
         "동물,,눈 덮인 남극에 사는 새,펭귄,날지 못해요,,,\n", ""},
        {"the same answer to different questions",
         "숫자,b1_apples,그림 속 사과는 모두 몇 개일까요?,7개,줄을 나누어 세어 보세요,6개,8개,5개\n"
         "곤충,b3_ladybug,그림 속 무당벌레의 등에 있는 점은 모두 몇 개일까요?,7개,가운데 점도 세어 "
         "보세요,5개,6개,8개\n",
         ""},
        {"two true statements about different things",
         "동물,,고래는 포유류이다.,0,물 위로 올라와 숨을 쉬어요,,,\n"
         "동물,,오리너구리는 알을 낳는 포유류이다.,0,오스트레일리아에 살아요,,,\n",
         ""},
        {"one syllable of a four-syllable word is for the run rule alone",
         "놀이,,술래가 숨은 아이들을 찾는 놀이,숨바꼭질,꼭꼭 숨어라 머리카락 보일라,,,\n", ""},
    };
    for (const Case& c : cases) {
        const auto problems = Problems(Table(c.rows));
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(problems.empty())
                << c.name << ": " << (problems.empty() ? "" : problems[0]);
            continue;
        }
        // Exactly one report is demanded before `problems[0]` is read, so a row that trips a
        // second rule fails too. ASSERT leaves the test function, so later cases are then not run.
        ASSERT_EQ(problems.size(), 1u)
            << c.name << (problems.empty() ? "" : ": " + problems[0] + " / " + problems.back());
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.name << ": " << problems[0];
    }
}

TEST(ContentRules, AQuestionNamingTheAnswerOfARowWithinFiveStagesIsAnEcho) {
    // Stage 1 asks for 고래; a row of stage `stage` names it in its question or its hint.
    const auto echoes = [](int stage, const std::string& row) {
        std::string rows = "동물,,바다에 사는 가장 큰 포유류,고래,물을 뿜어요,,,\n";
        for (int r = 1; r < (stage - 1) * 5; ++r)
            rows += "숫자,," + std::to_string(r) + "은 짝수이다.,0,나누어 보세요,,,\n";
        rows += row + "\n";
        std::vector<std::string> out;
        content::CheckEchoes(Table(rows), content::WithinEchoStages,
                             [&](int line, const std::string& column, const std::string& m) {
                                 out.push_back(std::to_string(line) + ":" + column + ": " + m);
                             });
        return out;
    };
    // The statement's own answer is 0, so 고래 in it can be reported on behalf of row 0 alone. The
    // same text is tried five stages away, which still counts, and six, which does not.
    const std::string statement = "동물,,고래는 포유류이다.,0,새끼에게 젖을 먹여요,,,";
    EXPECT_EQ(echoes(6, statement),
              std::vector<std::string>{"28:quest: names \"고래\", the answer of line 3"});
    // Here the question is free of 고래 and the hint names it, yet the report still goes to the
    // `quest` column.
    EXPECT_EQ(echoes(6, "바다,,수염으로 먹이를 거르는 동물,수염고래,고래의 한 무리예요,,,"),
              std::vector<std::string>{"28:quest: names \"고래\", the answer of line 3"});
    EXPECT_TRUE(echoes(7, statement).empty()) << "six stages apart";
    // The same answer asked twice, spelled in its own clue, is CheckRepeats' and CheckOwnAnswer's
    // to report, not an echo.
    EXPECT_TRUE(echoes(2, "동물,,물을 뿜는 고래 무리의 바다 동물,고래,숨구멍이 있어요,,,").empty());
}

TEST(ContentRules, TheWordPuzzleAnswersAreListedWithTheirFirstLine) {
    const auto answers =
        content::WordPuzzleAnswers(Table("동물,,야옹 하고 우는 동물,고양이,수염이 길어요,,,\n"
                                         "시간,,일주일은 며칠일까요?,7일,세어 보세요,5일,6일,8일\n"
                                         "동물,,고래는 포유류이다.,0,숨을 쉬어요,,,\n"
                                         "과일,,빨갛고 둥근 과일,사과,아삭해요,,,\n"));
    EXPECT_EQ(answers, (std::map<std::string, int>{{"고양이", 3}, {"사과", 6}}));
}

// A table of `rows` word puzzles named by number, and its side file: every row its own topic at
// level 1, except what `change` rewrites (row index, then the side line's cells).
struct Sided {
    CsvTable quiz, side;
};
// Builds both tables in step, with `r + 3` as the line in each, since both have two head lines. A
// change replaces the side file's cells after the line number and leaves the quiz alone, so it
// must repeat the row's right answer unless the mismatch is the point.
Sided Numbered(size_t rows, const std::map<size_t, std::string>& change = {}) {
    static const char* const words[] = {"가", "나", "다", "라", "마", "바", "사", "아", "자", "차"};
    std::string quiz, side;
    for (size_t r = 0; r < rows; ++r) {
        // The tens, units and hundreds digits pick a syllable each, so answers stay unique up to
        // 1000 rows and have three syllables: row 25 is 다바가, row 103 is 가라나.
        const std::string answer =
            std::string(words[r / 10 % 10]) + words[r % 10] + words[r / 100 % 10];
        quiz += "t,,q" + std::to_string(r) + "," + answer + ",h,,,\n";
        const auto c = change.find(r);
        side += std::to_string(r + 3) + "," +
                (c != change.end() ? c->second : answer + ",topic" + std::to_string(r) + ",1") +
                "\n";
    }
    static const auto locale = engine::MakeSystemLocale("ko_KR");
    return {Table(quiz), CSVReader::Parse("side\nline,answer,topic,level\n" + side, *locale)};
}

std::vector<std::string> SideProblems(const Sided& t) {
    std::vector<std::string> out;
    const content::Report report = [&](int line, const std::string& column,
                                       const std::string& message) {
        out.push_back(std::to_string(line) + ":" + column + ": " + message);
    };
    content::CheckSideFile(t.quiz, t.side, report);
    content::CheckTopics(t.quiz, t.side, report);
    return out;
}

// Thirty rows make six stages, row r lying in stage r / 5 + 1. Topic 달 in rows 0 and 20 falls in
// stages 1 and 5, four apart, and is reported; in row 25 it falls in stage 6 and passes. Five
// stages are thus enough for a topic, while an echo is still reported at that distance. A slash
// separates the topics of one row, and the second is compared too.
TEST(ContentRules, TheSideFileKeepsStepWithTheTableAndTopicsStayFiveStagesApart) {
    struct SideCase {
        const char* name;
        std::map<size_t, std::string> change;
        const char* problem;
    } cases[] = {
        {"a clean side file", {}, ""},
        {"a row whose answer is not the table's",
         {{3, "가가가,topic3,1"}},
         "6:answer: out of step with the quiz table: line 6 there answers \"가라가\""},
        {"a level past five", {{2, "가다가,topic2,6"}}, "5:level: not a level from 1 to 5: \"6\""},
        {"a row with no topic", {{1, "가나가,,2"}}, "4:topic: no topic"},
        {"a topic back four stages later",
         {{0, "가가가,달,1"}, {20, "다가가,달,1"}},
         "23:topic: topic \"달\" of stage 5 was already in stage 1 (line 3); it may come back at "
         "stage 6"},
        {"a topic back five stages later", {{0, "가가가,달,1"}, {25, "다바가,달,1"}}, ""},
        {"a second topic of a row back two stages later",
         {{0, "가가가,고래/포유류,1"}, {10, "나가가,포유류,1"}},
         "13:topic: topic \"포유류\" of stage 3 was already in stage 1"},
        {"a topic twice in one stage",
         {{5, "가바가,달,1"}, {9, "가차가,달,1"}},
         "12:topic: topic \"달\" of stage 2 was already in stage 2"},
    };
    for (const SideCase& c : cases) {
        const auto problems = SideProblems(Numbered(30, c.change));
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(problems.empty())
                << c.name << ": " << (problems.empty() ? "" : problems[0]);
            continue;
        }
        ASSERT_EQ(problems.size(), 1u)
            << c.name << (problems.empty() ? "" : ": " + problems[0] + " / " + problems.back());
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.name << ": " << problems[0];
    }
    // A side file shorter than the table says so once, at its head.
    Sided cut = Numbered(30);
    cut.side.pop_back();
    const auto problems = SideProblems(cut);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "0:-: has 29 rows for the 30 rows of the quiz table");
}

TEST(ContentRules, DifficultyIsTheLevelPlusATenthPerWordPuzzleSyllablePastTwo) {
    const CsvTable quiz = Table(
        "과학,,소금물이 어는 온도,영하이도,바다를 떠올려 보세요,,,\n"
        "과학,,물은 0도에서 언다.,0,얼음을 떠올려 보세요,,,\n"
        "역사,,조선을 세운 사람은?,이성계,위화도,왕건,주몽,이방원\n"
        "동물,,멍멍 짖는 동물,개,꼬리를 흔들어요,,,\n");
    EXPECT_DOUBLE_EQ(content::Difficulty(quiz[0], 3), 3.2);  // four syllables
    EXPECT_DOUBLE_EQ(content::Difficulty(quiz[1], 2), 2.0);
    EXPECT_DOUBLE_EQ(content::Difficulty(quiz[2], 4), 4.0);  // a choice's length is no harder
    // A single syllable lies below two, yet nothing is taken off: the result is 1.0, not 0.9.
    EXPECT_DOUBLE_EQ(content::Difficulty(quiz[3], 1), 1.0);
}

TEST(ContentRules, EachBandOfTenStagesMustBeHarderThanTheOneBefore) {
    // Three bands of fifty three-syllable puzzles at levels 1, 3 and 2.
    const Sided t = Numbered(150);
    std::vector<int> levels(150);
    for (size_t r = 0; r < 150; ++r) levels[r] = r < 50 ? 1 : r < 100 ? 3 : 2;
    const auto bands = content::BandDifficulty(t.quiz, levels);
    ASSERT_EQ(bands.size(), 3u);
    // The three-syllable answers add 0.1 to each row's level, so the bands come to 1.1, 3.1 and
    // 2.1. Tenths are inexact in binary, hence the tolerance.
    EXPECT_NEAR(bands[0], 1.1, 1e-9);
    EXPECT_NEAR(bands[1], 3.1, 1e-9);
    std::vector<std::string> out;
    content::CheckBandsRise(bands,
                            [&](int line, const std::string& column, const std::string& message) {
                                out.push_back(std::to_string(line) + ":" + column + ": " + message);
                            });
    // The third band falls from 3.1 to 2.1. Its report carries the line of its first row, index
    // 100 plus 3, and the climb from the first band to the second brings none.
    EXPECT_EQ(out, std::vector<std::string>{
                       "103:-: stages 21-30 are no harder than the ten before them"});
    out.clear();
    content::CheckBandsRise(
        {1.0, 1.0}, [&](int, const std::string&, const std::string& m) { out.push_back(m); });
    EXPECT_EQ(out.size(), 1u) << "a band as hard as the one before is no climb";
}

}  // namespace
