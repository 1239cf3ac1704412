// The rules that turn a table row into a question, without a scene: its kind, its texts, the
// order of its four choices, and the tiles drawn for a syllable of a word puzzle.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/util_controller.h"
#include "play/questions.h"

namespace {

// Only the first wrong choice can be left empty here. The second and third are filled in every
// row, so a case that comes out as O/X or a word shows that they don't affect the kind.
CsvRow Row(CsvValue answer, const std::string& incorr1 = "", const std::string& quest = "",
           const std::string& adhint = "") {
    return {{"image", std::string()},
            {"title", std::string("과일")},
            {"quest", quest},
            {"answer", answer},
            {"adhint", adhint},
            {"incorr1", incorr1},
            {"incorr2", std::string("귤")},
            {"incorr3", std::string("밤")}};
}

// The answer 10 guards the edge of the O/X rule: it begins with 1 and contains a 0, yet only a
// whole answer of 0 or 1 counts.
TEST(Questions, ARowsKindFollowsItsFirstWrongChoiceThenItsAnswer) {
    struct Case {
        const char* what;
        CsvRow row;
        QuestionKind kind;
    } cases[] = {
        {"a wrong choice makes four choices", Row(std::string("사과"), "배"),
         QuestionKind::FourChoices},
        {"even with the answer 0", Row(int32_t{0}, "하나"), QuestionKind::FourChoices},
        {"an answer 0 alone", Row(int32_t{0}), QuestionKind::TwoChoices},
        {"an answer 1 read as text", Row(std::string("1")), QuestionKind::TwoChoices},
        {"an answer 10 is a word", Row(int32_t{10}), QuestionKind::WordPuzzle},
        {"a word", Row(std::string("사과")), QuestionKind::WordPuzzle},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KindOfRow(c.row), c.kind) << c.what;
        // The kind is worked out twice, from the raw row and from the question built from it, and
        // both must agree.
        EXPECT_EQ(KindOf(QuestionFromRow(c.row)), c.kind) << c.what;
    }
}

TEST(Questions, TheTextsReadATildeAsACommaAndTheRightChoiceComesFirst) {
    const StageQuizData q =
        QuestionFromRow(Row(std::string("사~과"), "배~감", "빨간~과일", "둥~근"));
    EXPECT_EQ(q.Title, "과일");
    EXPECT_EQ(q.Quest, "빨간,과일");
    EXPECT_EQ(q.AdHint, "둥,근");
    EXPECT_EQ(q.Answer, "사~과");  // the answer compared is the cell as it stands
    // The right answer sits at index 0 with its tilde turned into a comma, unlike Answer above.
    // ShuffleChoices is given its choices in this same order below.
    EXPECT_EQ(q.questButtonList, (std::vector<std::string>{"사,과", "배,감", "귤", "밤"}));
}

TEST(Questions, TheFourChoicesAreShownInADrawnOrderThatTellsWhereTheRightOneIs) {
    const std::vector<std::string> choices = {"사과", "배", "귤", "밤"};
    std::set<int> rightAt;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        // Fixed seeds make every run draw the same orders, and a failure prints the seed that
        // repeats it.
        engine::Random random(seed);
        const ShuffledChoices shown = ShuffleChoices(choices, random);
        ASSERT_EQ(shown.labels.size(), 4u);
        std::vector<std::string> plain;
        for (size_t p = 0; p < 4; ++p) {
            const std::string number = std::to_string(p + 1) + ". ";
            ASSERT_EQ(shown.labels[p].rfind(number, 0), 0u) << shown.labels[p];
            plain.push_back(shown.labels[p].substr(number.size()));
        }
        // answerNo counts from 0 while the labels count from 1, so "3. 사과" goes with answerNo 2.
        EXPECT_EQ(plain.at(static_cast<size_t>(shown.answerNo)), "사과") << seed;
        // Sorting both sides compares contents without order, which catches a choice lost or shown
        // twice.
        std::sort(plain.begin(), plain.end());
        std::vector<std::string> sorted = choices;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(plain, sorted) << seed;
        rightAt.insert(shown.answerNo);
    }
    EXPECT_EQ(rightAt.size(), 4u) << "the right choice should land in every place";
}

// A syllable of the Hangul block (three bytes of UTF-8).
std::string Syllable(char32_t c) {
    // For example, 가 is U+AC00 and becomes the bytes EA B0 80.
    return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
}

// A consonant table of 30 rows: column data<k> holds syllables of consonant k (vowel by row).
CsvTable HangulTable() {
    CsvTable table(Globals::MAX_CHECK_ONSET);
    for (int r = 0; r < Globals::MAX_CHECK_ONSET; ++r)
        for (int k = 0; k < 19; ++k) {
            // A syllable's code is 0xAC00 + (consonant * 21 + vowel) * 28 + final. Rows 0 to 20
            // take each vowel without a final; from row 21 the vowels start over with final 4, so
            // column data0 goes from 기 in row 20 to 간 in row 21. No cell repeats within a column.
            const char32_t syllable = 0xAC00 + (k * 21 + r % 21) * 28 + (r / 21) * 4;
            table[static_cast<size_t>(r)]["data" + std::to_string(k)] = Syllable(syllable);
        }
    return table;
}

TEST(Questions, TheTilesHoldTheSyllableOnceAmongOthersOfItsConsonantInSortedOrder) {
    const CsvTable hangul = HangulTable();
    // 사 and 과 are cells of the table, but 힘 and 낚 have finals it lacks, so the draw must add the
    // asked syllable itself.
    for (const std::string syllable : {"사", "과", "힘", "낚"}) {
        engine::Random random(7);
        const TileDraw draw = DrawTiles(syllable, hangul, random);
        ASSERT_EQ(draw.labels.size(), 15u) << syllable;
        EXPECT_FALSE(draw.toppedUp) << syllable;
        EXPECT_EQ(std::count(draw.labels.begin(), draw.labels.end(), syllable), 1) << syllable;
        EXPECT_TRUE(std::is_sorted(draw.labels.begin(), draw.labels.end())) << syllable;
        EXPECT_EQ(std::set<std::string>(draw.labels.begin(), draw.labels.end()).size(), 15u);
        for (const std::string& label : draw.labels)
            EXPECT_EQ(UtilController::getOnset(label), UtilController::getOnset(syllable))
                << syllable << " beside " << label;
    }
}

TEST(Questions, AConsonantColumnWithTooFewOthersIsToppedUpAndTheDrawStillEnds) {
    CsvTable hangul = HangulTable();
    // Twenty of the thirty cells of ㄱ's column are the syllable asked for.
    for (int r = 0; r < 20; ++r) hangul[static_cast<size_t>(r)]["data0"] = std::string("가");
    engine::Random random(3);
    const TileDraw draw = DrawTiles("가", hangul, random);
    EXPECT_TRUE(draw.toppedUp);
    ASSERT_EQ(draw.labels.size(), 15u);
    // The twenty copies in the column must not put 가 on a second tile.
    EXPECT_EQ(std::count(draw.labels.begin(), draw.labels.end(), "가"), 1);
}

}  // namespace
