/*
 * Checks how raw form values become numbers, id lists, decimals and nicknames, and how the first
 * problem in a request is reported. The static parsers are tried with tables of texts, where an
 * empty optional stands for refused input. The last test goes the way of a real request: a body is
 * parsed into a form, the required fields are read from it in turn, and a single error is asked
 * for at the end.
 */
#include <gtest/gtest.h>

#include <limits>

#include "RequestFields.h"

using gameserver::FormBody;
using gameserver::RequestFields;

TEST(RequestFields, ParsesUnsignedDecimalsOnly) {
    struct Case {
        const char* text;
        std::optional<uint64_t> value;
    };
    // The largest 64-bit value is accepted and one more is refused, so an overflow never wraps
    // round to a small number.
    const Case cases[] = {
        {"0", 0},
        {"1001", 1001},
        {"18446744073709551615", std::numeric_limits<uint64_t>::max()},
        {"18446744073709551616", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"12a", std::nullopt},
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"1.0", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(RequestFields::parseUnsigned(c.text), c.value) << c.text;
}

TEST(RequestFields, ParsesIdListsInTheShapesTheGameSends) {
    using List = std::vector<uint64_t>;
    struct Case {
        const char* text;
        std::optional<List> ids;
    };
    // An empty list is a valid value and differs from a refused one. Quoted ids count as numbers,
    // but 0, signs, fractions and nesting spoil the whole list.
    const Case cases[] = {
        {"[12,34]\n", List{12, 34}},
        {"[]\n", List{}},
        {"[ 1 , 2 ]", List{1, 2}},
        {"[\"100001\",\"100002\"]", List{100001, 100002}},
        {"[,5,,6]", List{5, 6}},  // friends without a known id leave empty entries
        {"[18446744073709551615]", List{std::numeric_limits<uint64_t>::max()}},
        {"12,34", std::nullopt},
        {"[1.5]", std::nullopt},
        {"[-1]", std::nullopt},
        {"[0]", std::nullopt},
        {"[[1]]", std::nullopt},
        {"[1", std::nullopt},
        {"{\"a\":1}", std::nullopt},
        {"[1'); DROP TABLE users;--]", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(RequestFields::parseIdList(c.text), c.ids) << c.text;
}

TEST(RequestFields, RefusesListsLongerThanAnyFriendList) {
    std::string text = "[";
    // Ids start at 1 because 0 would be refused by itself; here only the length may be the reason.
    // The last comma then becomes the closing bracket.
    for (size_t i = 1; i <= RequestFields::kMaxListLength + 1; ++i) text += std::to_string(i) + ",";
    text.back() = ']';
    EXPECT_FALSE(RequestFields::parseIdList(text));
}

TEST(RequestFields, ParsesDecimalsAsPrintedByTheGame) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // The accepted values all have an exact binary form, so comparing doubles for equality is
    // sound.
    const Case cases[] = {
        {"1234.000000", 1234.0}, {"0.5", 0.5},           {"-2.25", -2.25},      {"7", 7.0},
        {"1e5", std::nullopt},   {"nan", std::nullopt},  {"inf", std::nullopt}, {"1.", std::nullopt},
        {".5", std::nullopt},    {"0x10", std::nullopt}, {"", std::nullopt},    {"1.2.3", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(RequestFields::parseDecimal(c.text), c.value) << c.text;
}

TEST(RequestFields, CleansNicknames) {
    EXPECT_EQ(RequestFields::cleanNickname("  Ann's \"phone\"  "), "Ann's \"phone\"");
    EXPECT_EQ(RequestFields::cleanNickname("a\nb\tc"), "a b c");
    EXPECT_EQ(RequestFields::cleanNickname("\xE5\xB0\x8F\xE6\x98\x8E"), "\xE5\xB0\x8F\xE6\x98\x8E");
    // A byte that can't be UTF-8 becomes the replacement character, and the text around it stays.
    // In the next case each of the two bad bytes gets its own.
    EXPECT_EQ(RequestFields::cleanNickname("bad\xFFutf8"), "bad\xEF\xBF\xBDutf8");
    EXPECT_EQ(RequestFields::cleanNickname("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // overlong '/'
    EXPECT_EQ(RequestFields::cleanNickname(std::string(200, 'x')),
              std::string(RequestFields::kMaxNicknameCodePoints, 'x'));
}

TEST(RequestFields, ReportsTheFirstProblemByFieldName) {
    std::optional<FormBody> form = FormBody::parse("lv=abc&page=3&token=has%20blank");
    ASSERT_TRUE(form);
    RequestFields fields(*form);
    EXPECT_EQ(fields.requiredUnsigned("page", 10), 3u);
    EXPECT_TRUE(fields.ok());
    // Both this field and the next are bad, but the first error is kept.
    fields.requiredUnsigned("lv", 99999);
    fields.requiredIdList("fuids");
    EXPECT_EQ(fields.error(), "invalid field: lv");

    // An error stays with its reader, so each further check starts with a new one on the same
    // form.
    RequestFields missing(*form);
    missing.requiredIdList("fuids");
    EXPECT_EQ(missing.error(), "missing field: fuids");

    RequestFields token(*form);
    token.requiredToken("token", 100);
    EXPECT_EQ(token.error(), "invalid field: token");
}
