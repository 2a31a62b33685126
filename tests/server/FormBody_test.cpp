/*
 * Checks how a form body is split and decoded: parse() gives no form at all for a malformed body,
 * and find() returns a pointer to the decoded value, or null for a name that is absent.
 */
#include <gtest/gtest.h>

#include "FormBody.h"

using gameserver::FormBody;

TEST(FormBody, DecodesFieldsAsTheGameEncodesThem) {
    std::optional<FormBody> form =
        FormBody::parse("version=1.0%20beta&nickname=Ann+Lee&lang=en&sessionid=&flag&x=%5B1%2C2%5D");
    ASSERT_TRUE(form);
    EXPECT_EQ(*form->find("version"), "1.0 beta");
    EXPECT_EQ(*form->find("nickname"), "Ann Lee");
    EXPECT_EQ(*form->find("lang"), "en");
    EXPECT_EQ(*form->find("sessionid"), "");
    // A name without "=" is present with an empty value, unlike an absent one.
    EXPECT_EQ(*form->find("flag"), "");
    EXPECT_EQ(*form->find("x"), "[1,2]");
    EXPECT_EQ(form->find("absent"), nullptr);
}

TEST(FormBody, KeepsUnencodedListsAndEmptyPieces) {
    std::optional<FormBody> form = FormBody::parse("fuids=[12,34]\n&&a=1&");
    ASSERT_TRUE(form);
    EXPECT_EQ(*form->find("fuids"), "[12,34]\n");
    EXPECT_EQ(*form->find("a"), "1");
    EXPECT_TRUE(FormBody::parse(""));
}

TEST(FormBody, RefusesMalformedBodies) {
    // In turn: escapes cut short, digits that are not hexadecimal, a repeated name, an empty name,
    // and a broken escape within a name.
    for (const char* body : {"a=%", "a=%4", "a=%zz", "a=1&a=2", "=value", "%=1"}) {
        EXPECT_FALSE(FormBody::parse(body)) << body;
    }
}
