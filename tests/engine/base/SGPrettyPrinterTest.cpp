/*
 * Compares the exact text SGPrettyPrinter builds when it visits single values and containers. An
 * object passes itself to the printer through acceptVisitor, and the printer appends to one result
 * and tracks the indent level as containers nest. Line breaks and tabs are part of the expected
 * text, so a change in layout shows up here.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "BaseTestSupport.h"
#include "base/SGArray.h"
#include "base/SGBool.h"
#include "base/SGDictionary.h"
#include "base/SGDouble.h"
#include "base/SGFloat.h"
#include "base/SGInteger.h"
#include "base/SGPrettyPrinter.h"
#include "base/SGSet.h"
#include "base/SGString.h"

namespace {

using namespace sg;
using sgtest::PoolTest;

// Uses a new printer for each call, since a printer keeps adding to its result until it is
// cleared.
std::string print(SGObject* o, int level = 0)
{
    SGPrettyPrinter printer(level);
    o->acceptVisitor(printer);
    return printer.getResult();
}

using PrettyPrinterTest = PoolTest;

TEST_F(PrettyPrinterTest, Leaves)
{
    SGObject plain;
    char address[50];
    // A plain object prints as its address, whose form depends on the platform, so the expected
    // text is made with the same conversion.
    std::snprintf(address, sizeof(address), "%p", static_cast<void*>(&plain));
    struct Case {
        SGObject* value;
        std::string expected;
    };
    const Case cases[] = {
        {SGInteger::create(42), "42"},
        {SGInteger::create(-3), "-3"},
        {SGBool::create(true), "true"},
        {SGBool::create(false), "false"},
        {SGString::create("hi there"), "hi there"},
        {SGString::create(""), ""},
        {SGFloat::create(1.5f), "1.500000"},
        {SGDouble::create(0.25), "0.250000"},
        {&plain, address},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(print(c.value), c.expected);
    }
}

// A container begins with its own line break, which is why nothing but a space follows the colon
// after list. Its entries are indented one tab deeper than its tags.
TEST_F(PrettyPrinterTest, ContainersAndNesting)
{
    SGArray* ab = SGArray::createWithObjects(SGString::create("a"), SGString::create("b"), nullptr);
    EXPECT_EQ(print(ab), "\n<array>\n\t00: a\n\t01: b\n</array>");
    EXPECT_EQ(print(SGDictionary::create()), "\n<dict>\n\n</dict>");
    EXPECT_EQ(print(SGArray::create()), "\n<array>\n\n</array>");

    SGDictionary* d = SGDictionary::create();
    d->setObject(SGInteger::create(7), "n");
    d->setObject(ab, "list");
    EXPECT_EQ(print(d),
              "\n<dict>\n"
              "\tn: 7\n"
              "\tlist: \n\t<array>\n\t\t00: a\n\t\t01: b\n\t</array>"
              "\n</dict>");

    SGDictionary* byInt = SGDictionary::create();
    byInt->setObject(SGBool::create(true), 5);
    EXPECT_EQ(print(byInt, 1), "\n\t<dict>\n\t\t: true\n\t</dict>");

    // Eleven entries reach index 10, the first to fill both digits without a leading zero.
    SGArray* many = SGArray::create();
    for (int i = 0; i < 11; ++i) {
        many->addObject(SGInteger::create(i));
    }
    EXPECT_NE(print(many).find("\t10: 10\n</array>"), std::string::npos);
}

// Unlike arrays and dictionaries, a set adds a line break after its closing tag, and its members
// carry no index.
TEST_F(PrettyPrinterTest, SetEndsWithALineBreak)
{
    SGSet s;
    s.addObject(SGInteger::create(1));
    EXPECT_EQ(print(&s), "\n<set>\n\t1\n</set>\n");
    SGSet empty;
    EXPECT_EQ(print(&empty), "\n<set>\n\n</set>\n");
}

TEST_F(PrettyPrinterTest, ClearAndIndentLevel)
{
    SGPrettyPrinter printer;
    SGInteger::create(1)->acceptVisitor(printer);
    SGInteger::create(2)->acceptVisitor(printer);
    EXPECT_EQ(printer.getResult(), "12");
    printer.clear();
    EXPECT_EQ(printer.getResult(), "");
    printer.setIndentLevel(2);
    SGArray::createWithObject(SGInteger::create(3))->acceptVisitor(printer);
    EXPECT_EQ(printer.getResult(), "\n\t\t<array>\n\t\t\t00: 3\n\t\t</array>");
    // Visiting the array raised the level for its entries and must have put it back.
    EXPECT_EQ(printer.getIndentLevel(), 2);
}

}  // namespace
