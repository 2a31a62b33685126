// The ".string" entry rules, on small texts.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <random>
#include <string>

#include "supports/SHLanguages.h"

namespace {

using Table = std::map<std::string, std::string>;

// Feeds texts from memory to SHLanguages::parseStrings and compares the table it fills. Named
// cases cover the entry rules, two tests cover entries longer than the parser's limit, and a run
// of random texts checks what must hold for any input. Each call starts with an empty table, so no
// entry is left from an earlier parse.
Table parse(const std::string& text) {
    Table table;
    SHLanguages::parseStrings(text, table);
    return table;
}

struct ParseCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string text;
    Table expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw
// bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseStrings : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseStrings, GivesTheTable) {
    EXPECT_EQ(parse(GetParam().text), GetParam().expected);
}

// An entry ends at the first semicolon, even one inside quotes, which is why "x;y" gives "x". An
// empty value counts as a missing one, and the entry is not stored.
INSTANTIATE_TEST_SUITE_P(
    Rules, ParseStrings,
    ::testing::Values(
        ParseCase{"plain", "\"Play\" = \"Jouer\";\n", {{"Play", "Jouer"}}},
        ParseCase{"several_lines", "\"a\" = \"1\";\n\"b\" = \"2\";\n", {{"a", "1"}, {"b", "2"}}},
        ParseCase{"touching_quotes_define_nothing", "\"a\"\"b\";\n\"c\" = \"d\";\n", {{"c", "d"}}},
        ParseCase{"value_ends_at_semicolon", "\"a\" = \"x;y\";\n", {{"a", "x"}}},
        ParseCase{"later_replaces_earlier", "\"k\" = \"1\";\n\"k\" = \"2\";\n", {{"k", "2"}}},
        ParseCase{
            "text_outside_entries_skipped", "/* header */\n  junk\n\"k\" = \"v\";  more\n\n", {{"k", "v"}}},
        ParseCase{"any_separator", "\"k\"=>\"v\";\"l\"\t:\t\"w\";", {{"k", "v"}, {"l", "w"}}},
        ParseCase{"last_entry_without_semicolon", "\"k\" = \"v\"", {{"k", "v"}}},
        ParseCase{"missing_value", "\"k\" = ;\n\"l\" = \"\";\n", {}},
        ParseCase{"unterminated_quote", "\"abc", {}}, ParseCase{"semicolon_in_key", "\"a;b\" = \"c\";\n", {}},
        ParseCase{"text_after_value_ignored", "\"k\" = \"v\" trailing \"more\";", {{"k", "v"}}},
        ParseCase{"utf8",
                  "\"OK\" = \"确定\";\n\"分享到微信\" = \"WeChat\";\n",
                  {{"OK", "确定"}, {"分享到微信", "WeChat"}}},
        ParseCase{"empty", "", {}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// A body is `k" = "` (6 characters), the value, and the closing quote; only 10 239 characters of a
// body count.
TEST(ParseStringsLongBody, UsesTheFirst10239Characters) {
    struct Case {
        size_t valueLength;
        size_t keptLength;
    };
    // 6 + 10232 + 1 is exactly 10239. With 10233 only the closing quote falls outside and the
    // value is still whole; from 10234 on it is cut to 10239 - 6 = 10233 characters.
    for (Case c : {Case{10232, 10232}, Case{10233, 10233}, Case{10234, 10233}, Case{50000, 10233}}) {
        const std::string value(c.valueLength, 'v');
        const Table table = parse("\"k\" = \"" + value + "\";\n\"next\" = \"ok\";\n");
        ASSERT_EQ(table.count("k"), 1u) << c.valueLength;
        EXPECT_EQ(table.at("k"), value.substr(0, c.keptLength)) << c.valueLength;
        EXPECT_EQ(table.at("next"), "ok") << c.valueLength;
    }
}

// The limit falls inside the key, so its closing quote and the value do not count. Parsing must
// still go on with the next entry.
TEST(ParseStringsLongBody, OverlongKeyDefinesNothing) {
    const Table table = parse("\"" + std::string(30000, 'k') + "\" = \"v\";\n\"next\" = \"ok\";\n");
    EXPECT_EQ(table, (Table{{"next", "ok"}}));
}

// Whatever the bytes, what is stored is a non-empty key and value without quotes or semicolons.
TEST(ParseStringsGarbage, StoresOnlyWellFormedEntries) {
    // The fixed seed gives the same 500 texts in every run, so a failure can be repeated.
    std::mt19937 random(7);
    const char alphabet[] = {'"', ';', 'a', 'b', ' ', '=', '\n', '\0', '\xe7'};
    for (int round = 0; round < 500; ++round) {
        std::string text(random() % 200, ' ');
        // The array is listed character by character and gets no added terminator, so sizeof is
        // its 9 entries, the zero byte included.
        for (char& c : text) c = alphabet[random() % sizeof alphabet];
        for (const auto& [key, value] : parse(text)) {
            ASSERT_FALSE(key.empty());
            ASSERT_FALSE(value.empty());
            ASSERT_EQ(key.find_first_of("\";"), std::string::npos);
            ASSERT_EQ(value.find_first_of("\";"), std::string::npos);
        }
    }
}

}  // namespace
