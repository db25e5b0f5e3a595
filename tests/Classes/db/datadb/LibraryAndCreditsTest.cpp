// Lore library pages and the backers of the credits, read whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataRowsFixture.h"
#include "base/SGArray.h"
#include "models/static/KVEBackerModel.h"
#include "models/static/KVELibraryPageModel.h"

namespace {

using namespace datadbtest;

// INSERTs without a column list fill the columns in table order. Page 5 is stored before page 2,
// and the backers as 3, 1, 2, so that a result in id order differs from the order of insertion.
const char* kLibraryRows =
    "INSERT INTO LibraryPage VALUES (5, 1, 2, 3, 4, 6, 7, 'p.png', 'First text', 'More text', 'Gates');"
    "INSERT INTO LibraryPage (_id, type, description) VALUES (2, 1, 'Nameless');"
    "INSERT INTO Backer VALUES (3, 'Third', 'acc3', 2);"
    "INSERT INTO Backer VALUES (1, 'First', NULL, NULL);"
    "INSERT INTO Backer VALUES (2, 'Second', 'acc2', -1);";

// Has no SetUp of its own, because the tests need different contents: each one calls openWithRows
// or openShipped before it reads.
class LibraryAndCreditsTest : public DataRowsTest {};

TEST_F(LibraryAndCreditsTest, ReadsEveryPageColumnByColumn)
{
    openWithRows(kLibraryRows);
    sg::SGArray* pages = m_db.readLibraryPages();
    ASSERT_EQ(pages->count(), 2u);
    // Page 5 was inserted first but comes second, after page 2.
    auto* page = static_cast<KVELibraryPageModel*>(pages->objectAtIndex(1));
    EXPECT_EQ(page->getId(), 5);
    EXPECT_EQ(page->getType(), 1);
    EXPECT_EQ(page->getLevel(), 2);
    EXPECT_EQ(page->getTech(), 3);
    EXPECT_EQ(page->getIndent(), 4);
    EXPECT_EQ(page->getRef1(), 6);
    EXPECT_EQ(page->getRef2(), 7);
    EXPECT_EQ(page->getPngPath(), "p.png");
    EXPECT_EQ(page->getDescription(), "First text");
    EXPECT_EQ(page->getDescription2(), "More text");
    EXPECT_EQ(page->getName(), "Gates");

    auto* nameless = static_cast<KVELibraryPageModel*>(pages->objectAtIndex(0));
    EXPECT_EQ(nameless->getId(), 2);
    // Columns missing from the second INSERT are NULL: integers read as -1 and texts as empty
    // strings.
    EXPECT_EQ(nameless->getIndent(), -1);
    EXPECT_EQ(nameless->getRef2(), -1);
    EXPECT_EQ(nameless->getName(), "");
    EXPECT_EQ(nameless->getDescription2(), "");
    EXPECT_EQ(nameless->getDescription(), "Nameless");
}

TEST_F(LibraryAndCreditsTest, BackersInTableOrderWithNullFeatureLikeMinusOne)
{
    openWithRows(kLibraryRows);
    sg::SGArray* backers = m_db.readBackers();
    struct Expected {
        int id;
        std::string name, account;
        int feature;
    };
    // Backer 1 has a NULL feature and backer 2 a stored -1; both read as -1, so a caller cannot
    // tell them apart. The NULL account of backer 1 becomes an empty string.
    const std::vector<Expected> expected = {{1, "First", "", -1}, {2, "Second", "acc2", -1}, {3, "Third", "acc3", 2}};
    ASSERT_EQ(backers->count(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        auto* backer = static_cast<KVEBackerModel*>(backers->objectAtIndex(static_cast<unsigned>(i)));
        EXPECT_EQ(backer->getId(), expected[i].id);
        EXPECT_EQ(backer->getDisplayName(), expected[i].name);
        EXPECT_EQ(backer->getAccountcode(), expected[i].account);
        EXPECT_EQ(backer->getFeaturecode(), expected[i].feature);
    }
}

TEST_F(LibraryAndCreditsTest, EmptyTablesGiveEmptyArrays)
{
    openWithRows("");
    // With no rows the readers still return an array, so callers can loop over the result without
    // a null check.
    for (sg::SGArray* rows : {m_db.readLibraryPages(), m_db.readBackers()}) {
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->count(), 0u);
    }
}

TEST_F(LibraryAndCreditsTest, ShippedPagesHaveTitlesAndBackersNames)
{
    openShipped();
    sg::SGArray* pages = m_db.readLibraryPages();
    // Without this check an empty table would pass, as the loop below would have nothing to test.
    ASSERT_GT(pages->count(), 0u);
    for (sg::SGObject* object : *pages) {
        EXPECT_FALSE(static_cast<KVELibraryPageModel*>(object)->getName().empty());
    }
    sg::SGArray* backers = m_db.readBackers();
    // Guards the loop over the backers in the same way.
    ASSERT_GT(backers->count(), 0u);
    for (sg::SGObject* object : *backers) {
        EXPECT_FALSE(static_cast<KVEBackerModel*>(object)->getDisplayName().empty());
    }
}

}  // namespace
