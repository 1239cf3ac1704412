// The table format: line and field splitting, quote trimming, backslashes, typed values.
#include <gtest/gtest.h>

#include "data/csv_reader.h"
#include "engine/services/locale.h"

namespace {

const engine::Locale& English() {
    static auto locale = engine::MakeSystemLocale("en_US");
    return *locale;
}

CsvTable Parse(const std::string& text) { return CSVReader::Parse(text, English()); }

TEST(CsvReader, HeadLinesAndSkippedLines) {
    EXPECT_TRUE(Parse("no line break").empty());
    EXPECT_TRUE(Parse("ignored\na,b").empty());
    EXPECT_TRUE(Parse("ignored\na,b\n").empty());
    // The first line is ignored even when it looks like data; a BOM there never reaches a name.
    CsvTable t = Parse(
        "\xEF\xBB\xBF"
        "a,b\nx,y\n1,2\n\n,3\n   \n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(std::get<int32_t>(t[0].at("x")), 1);
    EXPECT_EQ(TextOf(t[1].at("x")), "   ");
    EXPECT_EQ(t[1].count("y"), 0u);
}

TEST(CsvReader, LineBreaksOfEveryKind) {
    // Each kind of break, also the one between the ignored line and the header: a break taken
    // for two would make an empty header or an empty row there.
    for (const char* text :
         {"h\r\nc\r\n1\n\r2\r3\n4", "h\n\rc\n\r1\n\r2\n\r3\n\r4", "h\rc\r1\r\n2\n3\r4"}) {
        SCOPED_TRACE(::testing::PrintToString(text));
        CsvTable t = Parse(text);
        ASSERT_EQ(t.size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(TextOf(t[i].at("c")), std::to_string(i + 1));
        const CsvSheet sheet = CSVReader::ParseSheet(text, English());
        EXPECT_EQ(sheet.columns, std::vector<std::string>{"c"});
    }
    // Two breaks of the same character are two: an empty line, skipped.
    EXPECT_EQ(CSVReader::SplitLines("a\n\nb\r\rc").size(), 5u);
}

TEST(CsvReader, FieldsAndValues) {
    struct Case {
        const char* cell;
        const char* text;  // the text form
        int kind;          // 0 int, 1 float, 2 string
    };
    const Case cases[] = {
        {"007", "7", 0},
        {"+5", "5", 0},
        {" 12", "12", 0},
        {"-3", "-3", 0},
        {"1.50", "1.5", 1},
        {"1e3", "1000", 1},
        {"\"1,000\"", "1000", 1},
        {"2147483648", "2.147484E+09", 1},
        {"NaN", "NaN", 1},
        {"abc", "abc", 2},
        {" a b ", " a b ", 2},
        {"\"\"quoted\"\"", "quoted", 2},
        {"back\\sla\\sh", "backslash", 2},
        {"\"say \"\"hi\"\"\"", "say \"\"hi", 2},
    };
    for (const Case& c : cases) {
        CsvTable t = Parse(std::string("h\nv,next\n") + c.cell + ",end");
        ASSERT_EQ(t.size(), 1u) << c.cell;
        const CsvValue& v = t[0].at("v");
        EXPECT_EQ(TextOf(v), c.text) << c.cell;
        EXPECT_EQ(static_cast<int>(v.index()), c.kind) << c.cell;
        EXPECT_EQ(TextOf(t[0].at("next")), "end") << c.cell;
    }
}

TEST(CsvReader, CommasInsideQuotesAndUnbalancedQuotes) {
    CsvTable t = Parse("h\na,b,c\nx,\"b,c\",d\n");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(TextOf(t[0].at("b")), "b,c");
    EXPECT_EQ(TextOf(t[0].at("c")), "d");
    // An unbalanced quote: the commas before it do not separate.
    t = Parse("h\na,b,c\nx,y,\"z\n");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(TextOf(t[0].at("a")), "x,y,\"z");
    EXPECT_EQ(t[0].count("b"), 0u);
}

TEST(CsvReader, ColumnNamesAsWrittenFewerAndExtraFields) {
    CsvTable t = Parse("h\nno,cont 1,\"q\"\n1,인사\n2,점프,x,extra\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(TextOf(t[0].at("cont 1")), "인사");
    EXPECT_EQ(t[0].count("\"q\""), 0u);
    EXPECT_THROW(CellText(t[0], "\"q\""), std::out_of_range);
    EXPECT_EQ(TextOf(t[1].at("\"q\"")), "x");
    EXPECT_EQ(t[1].size(), 3u);
    // A later column of the same name replaces the earlier one.
    t = Parse("h\nk,k\n1,2\n");
    EXPECT_EQ(TextOf(t[0].at("k")), "2");
}

TEST(CsvReader, GroupSeparatorFollowsTheLocale) {
    auto german = engine::MakeSystemLocale("de_DE");
    CsvTable t = CSVReader::Parse("h\nv\n\"1.000\"\n1,5\n", *german);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(TextOf(t[0].at("v")), "1000");
}

}  // namespace
