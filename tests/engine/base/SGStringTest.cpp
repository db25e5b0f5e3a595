/*
 * Covers SGString from creation by format, text or raw bytes to number reading, comparison and
 * copying, with a short check of the boxed integer and bool. Several cases turn on a zero byte
 * inside the text: the string can store one and compares it, but copying and reading from data
 * stop there. Null input has a defined result in each way of creating a string tried here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "BaseTestSupport.h"
#include "base/SGBool.h"
#include "base/SGInteger.h"
#include "base/SGString.h"

namespace {

using sg::SGString;
using sgtest::PoolTest;

using StringTest = PoolTest;

TEST_F(StringTest, FormatBuildsTheText)
{
    SGString* s = SGString::createWithFormat("%d/%d", 3, 7);
    EXPECT_STREQ(s->getCString(), "3/7");
    EXPECT_EQ(s->autoreleaseCount(), 1u);
    EXPECT_STREQ(SGString::createWithFormat("%s", "")->getCString(), "");
    // 2.25 lies exactly between two results and rounds to the even digit, 2.2, which is then
    // padded with zeros to five characters.
    EXPECT_STREQ(SGString::createWithFormat("%s-%05.1f", "ab", 2.25)->getCString(), "ab-002.2");
    EXPECT_STREQ(SGString::createWithFormat(nullptr)->getCString(), "");
}

TEST_F(StringTest, FormatCutsLongResultsToTheLimit)
{
    // The limit is 102399 characters; one more is cut off without an error.
    const size_t limit = 100 * 1024 - 1;
    struct Case {
        size_t produced;
        size_t kept;
    };
    const Case cases[] = {{511, 511}, {512, 512}, {5000, 5000}, {limit, limit}, {limit + 1, limit}, {200000, limit}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.produced);
        std::string body(c.produced, 'q');
        // A different first letter shows that the start of the text is kept and the end is cut.
        body[0] = 'A';
        SGString* s = SGString::createWithFormat("%s", body.c_str());
        ASSERT_EQ(s->length(), c.kept);
        EXPECT_EQ(s->getString(), body.substr(0, c.kept));
    }
}

// Number readers take the leading number and ignore what follows, and an integer too large stops
// at 2147483647. For boolValue the empty text, 0 and false are false by exact match, so FALSE and
// a 0 after a space are true.
TEST_F(StringTest, NumberReaders)
{
    struct Case {
        const char* text;
        int i;
        float f;
        bool b;
    };
    const Case cases[] = {
        {"", 0, 0.0f, false},         {" 42abc", 42, 42.0f, true},   {"1.5e2", 1, 150.0f, true},
        {"-7", -7, -7.0f, true},      {"abc", 0, 0.0f, true},        {"0", 0, 0.0f, false},
        {"false", 0, 0.0f, false},    {"FALSE", 0, 0.0f, true},      {" 0", 0, 0.0f, true},
        {"99999999999", 2147483647, 99999999999.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SGString s(c.text);
        EXPECT_EQ(s.intValue(), c.i);
        EXPECT_FLOAT_EQ(s.floatValue(), c.f);
        EXPECT_DOUBLE_EQ(s.doubleValue(), static_cast<double>(std::atof(c.text)));
        EXPECT_EQ(s.boolValue(), c.b);
    }
}

TEST_F(StringTest, EqualityIsByTextAndKind)
{
    SGString a("same");
    SGString b("same");
    SGString c("Same");
    sg::SGInteger n(1);
    EXPECT_TRUE(a.isEqual(&b));
    EXPECT_FALSE(a.isEqual(&c));
    EXPECT_FALSE(a.isEqual(&n));
    EXPECT_FALSE(a.isEqual(nullptr));
    EXPECT_EQ(a.compare("same"), 0);
    EXPECT_NE(a.compare(nullptr), 0);
    // The explicit length keeps all five bytes, so the text differs from ab although both look the
    // same as C strings.
    SGString withZero(std::string("ab\0cd", 5));
    EXPECT_FALSE(withZero.isEqual(SGString::create("ab")));
}

// The text is cut to ab, so a copy of such a string does not equal its source. The caller owns the
// copy.
TEST_F(StringTest, CopyStopsAtTheFirstZeroByte)
{
    SGString withZero(std::string("ab\0cd", 5));
    auto* copy = static_cast<SGString*>(withZero.copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getString(), "ab");
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_EQ(copy->autoreleaseCount(), 0u);
    copy->release();
}

// The length is an upper bound: reading ends there or at an earlier zero, so the data needs no
// terminator. Null data gives no object at all, while the constructor turns a null pointer into
// empty text.
TEST_F(StringTest, DataEndsAtTheFirstZeroAndNullDataGivesNull)
{
    const unsigned char bytes[] = {'h', 'i', 0, 'x'};
    EXPECT_EQ(SGString::createWithData(bytes, 4)->getString(), "hi");
    EXPECT_EQ(SGString::createWithData(bytes, 1)->getString(), "h");
    const unsigned char noZero[] = {'a', 'b', 'c'};
    EXPECT_EQ(SGString::createWithData(noZero, 3)->getString(), "abc");
    EXPECT_EQ(SGString::createWithData(nullptr, 10), nullptr);
    SGString fromNull(static_cast<const char*>(nullptr));
    EXPECT_STREQ(fromNull.getCString(), "");
}

TEST_F(StringTest, BoxedValues)
{
    sg::SGInteger* n = sg::SGInteger::create(-12);
    sg::SGBool* t = sg::SGBool::create(true);
    EXPECT_EQ(n->getValue(), -12);
    EXPECT_TRUE(t->getValue());
    EXPECT_EQ(n->autoreleaseCount(), 1u);
    sg::SGObject* asObject = n;
    EXPECT_NE(dynamic_cast<sg::SGInteger*>(asObject), nullptr);
    EXPECT_EQ(dynamic_cast<sg::SGBool*>(asObject), nullptr);
}

}  // namespace
