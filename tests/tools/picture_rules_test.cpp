// The pictures' descriptions against the questions that show them: each broken table is met with
// its one line, and a clean one passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/locale.h"
#include "tools/validate_content/picture_rules.h"

namespace {

CsvTable Parse(const std::string& head, const std::string& rows) {
    static const auto locale = engine::MakeSystemLocale("ko_KR");
    return CSVReader::Parse("table\n" + head + "\n" + rows, *locale);
}

// Two questions with pictures (a count and a statement) and a word puzzle without one.
const CsvTable kQuiz = Parse("title,image,quest,answer,adhint,incorr1,incorr2,incorr3",
                             "수,apples,사과는 몇 개일까요?,7개,,6개,8개,5개\n"
                             "국기,flag,그림은 일본의 국기이다.,1,,,,\n"
                             "동물,,야옹 하고 우는 동물,고양이,,,,\n");

std::vector<std::string> Problems(const std::string& descriptions) {
    std::vector<std::string> out;
    content::CheckPictureDescriptions(
        kQuiz, Parse("image,description", descriptions),
        [&](int line, const std::string& column, const std::string& message) {
            out.push_back(std::to_string(line) + ":" + column + ": " + message);
        });
    return out;
}

TEST(PictureRules, EveryPictureIsDescribedOnceWithoutItsAnswer) {
    const std::string flag = "flag,흰 바탕 가운데에 빨간 동그라미가 있어요.\n";
    const std::string apples = "apples,사과가 윗줄에 넷~ 아랫줄에 세 개 있어요.\n";
    struct Case {
        const char* name;
        std::string rows;
        const char* problem;  // a part of the one expected line; empty for a clean table
    };
    const Case cases[] = {
        {"every picture described", apples + flag, ""},
        {"a picture left out", flag, "0:image: no description of \"apples\""},
        {"a picture described twice", apples + flag + flag, "5:image: \"flag\" is described twice"},
        {"a picture no question shows", apples + flag + "moon,둥근 달이에요.\n",
         "5:image: no question shows \"moon\""},
        {"an empty description", "apples,\n" + flag, "3:description: empty"},
        {"the answer given away", "apples,사과가 모두 7개 있어요.\n" + flag,
         "3:description: gives away the answer \"7개\""},
        {"too long to hear with each question", "apples," + std::string(121 * 3, 'a') + "\n" + flag,
         "3:description: longer than 120 characters"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> found = Problems(c.rows);
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(found.empty()) << c.name << ": " << (found.empty() ? "" : found[0]);
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.name;
        EXPECT_NE(found[0].find(c.problem), std::string::npos) << c.name << ": " << found[0];
    }
}

}  // namespace
