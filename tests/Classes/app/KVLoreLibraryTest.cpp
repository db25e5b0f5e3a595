// The lore library over a recording region map, with pages in the static data.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppScreensTest.h"
#include "RecordingRegionMap.h"
#include "app/KVLoreLibrary.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "extensions/SGTableView.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "models/static/KVELibraryPageModel.h"
#include "support/SGOwnRows.h"

namespace loretest {

// Each test fills the page table with setPages, opens the library over the recording map and then
// reads the widgets back through the library's getters. The page table is shared data, so a test
// sets its own rows before open() instead of relying on what another test left behind.
class KVLoreLibraryTest : public apptest::AppScreenTest {
protected:
    void TearDown() override
    {
        // Null when a test stops before open() or when create() failed. Otherwise this release
        // balances the retain in open().
        if (library != nullptr) {
            library->release();
        }
        // The base teardown comes last because the library was built on the data database of
        // databases().
        apptest::AppScreenTest::TearDown();
    }

    void setPages(const char* rows)
    {
        // An empty string leaves the table empty. Any other text is run as one SQL script after
        // the delete, so the ids in it can start at 1 every time.
        CppSQLite3DB* db = databases().data->getDb();
        sgtest::ownSql(*db, "DELETE FROM LibraryPage;");
        if (rows[0] != '\0') {
            sgtest::ownSql(*db, rows);
        }
    }

    KVLoreLibrary* open()
    {
        library = KVLoreLibrary::create(&map, databases().data.get());
        // Returning null here lets the ASSERT_NE around open() end the test before any getter is
        // called on a missing library.
        if (library == nullptr) {
            return nullptr;
        }
        // The fixture's own reference keeps the library readable after it has left the scene,
        // which the closing test needs when it asks for its parent.
        library->retain();
        library->setOverlayDelegate(&map);
        scene->addChild(library, 22);
        frame();
        return library;
    }

    // Walks the tree depth first, a node's own text before its children's. Hidden labels are
    // collected too, as visibility is not looked at.
    static std::vector<std::string> texts(sg::SGNode* root)
    {
        std::vector<std::string> out;
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(root)) {
            out.push_back(label->getString());
        }
        // A node without children may have no array at all, hence the null test before the loop.
        if (sg::SGArray* children = root->getChildren()) {
            for (sg::SGObject* child : *children) {
                for (const std::string& text : texts(dynamic_cast<sg::SGNode*>(child))) {
                    out.push_back(text);
                }
            }
        }
        return out;
    }

    captaintest::RecordingRegionMap map;
    KVLoreLibrary* library = nullptr;
};

// Covers the three kinds of indent: 0 for a heading, 1 for an entry, and NULL. The third page also
// names an icon frame that does not exist, so listing it exercises the missing picture.
const char* const kThreePages =
    "INSERT INTO LibraryPage (_id, type, indent, pngPath, name, description, description2) VALUES "
    "(1, 1, 0, 'icon_lore_book.png', 'Factions', 'The great powers.', 'And the small.'), "
    "(2, 1, 1, 'icon_lore_book.png', 'The Vell Compact', 'Traders first.', 'Soldiers second.'), "
    "(3, 1, NULL, 'no_such_frame.png', 'Pox Lore', 'Crimson and slow.', 'Rarely survived.');";

TEST_F(KVLoreLibraryTest, AnEmptyBookShowsTheEmptyTextAndNoDetail)
{
    setPages("");
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(library->getRowCount(), 0);
    EXPECT_EQ(library->getSelectedIndex(), -1);
    ASSERT_NE(library->getEmptyLabel(), nullptr);
    EXPECT_TRUE(library->getEmptyLabel()->isVisible());
    EXPECT_EQ(library->getEmptyLabel()->getString(), std::string(KVLoreLibrary::kEmptyText));
    EXPECT_EQ(library->getTitleLabel()->getString(), std::string("Lore Library"));
}

TEST_F(KVLoreLibraryTest, ListsEveryPageAndShowsTheFirst)
{
    setPages(kThreePages);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(library->getRowCount(), 3);
    EXPECT_EQ(library->getSelectedIndex(), 0) << "the first page is selected on opening";
    EXPECT_FALSE(library->getFilterButton()->isEnabled());

    // Heading and entry rows: band and labels by indent (NULL reads as -1, an entry).
    struct Row {
        int index;
        bool heading;
    };
    for (Row row : {Row{0, true}, Row{1, false}, Row{2, false}}) {
        SCOPED_TRACE(row.index);
        // Cells are asked for directly by index, so the check does not depend on which rows happen
        // to be scrolled into view.
        sg::extension::SGTableViewCell* cell =
            library->tableCellAtIndex(library->getTableView(), static_cast<unsigned int>(row.index));
        ASSERT_NE(cell, nullptr);
        sg::SGNode* heading = cell->getChildByTag(KVLoreLibrary::kHeadingLabelTag);
        sg::SGNode* entry = cell->getChildByTag(KVLoreLibrary::kEntryLabelTag);
        sg::SGNode* icon = cell->getChildByTag(KVLoreLibrary::kIconTag);
        ASSERT_NE(heading, nullptr);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(heading->isVisible(), row.heading);
        EXPECT_EQ(entry->isVisible(), !row.heading);
        // The band is optional in a cell, but if there is one it has to follow the heading label.
        if (sg::SGNode* band = cell->getChildByTag(KVLoreLibrary::kHeadingBandTag)) {
            EXPECT_EQ(band->isVisible(), row.heading);
        }
        // Both labels keep their place in every row and only their visibility changes. The icon is
        // what moves, from 5 in a heading to 30 in an entry.
        EXPECT_FLOAT_EQ(heading->getPosition().x, 40);
        EXPECT_FLOAT_EQ(entry->getPosition().x, 72);
        EXPECT_FLOAT_EQ(icon->getPosition().x, row.heading ? 5 : 30);
    }

    // The detail: title, both texts.
    const std::vector<std::string> opened = texts(library);
    // The whole library is searched here, and the table's labels are in the result as well, so the
    // texts are looked up one by one instead of comparing the full list.
    for (const char* text : {"Factions", "The great powers.", "And the small."}) {
        EXPECT_NE(std::find(opened.begin(), opened.end(), text), opened.end()) << text;
    }
    sg::SGNode* detail = library->buildDetailPanel(1);
    ASSERT_NE(detail, nullptr);
    scene->addChild(detail);
    frame();
    std::vector<std::string> shown = texts(detail);
    // Sorting makes the comparison independent of the order in which the panel adds its labels,
    // while still failing on a missing or extra text.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"Soldiers second.", "The Vell Compact", "Traders first."}));
}

TEST_F(KVLoreLibraryTest, RefreshSelectsTheFirstPageAgainAndClosingKeepsTheDataOpen)
{
    setPages(kThreePages);
    ASSERT_NE(open(), nullptr);
    // Moves the selection off the first page, otherwise the refresh would have nothing to reset.
    library->setSelectedIndex(2);
    library->refreshTable(true, false);
    EXPECT_EQ(library->getSelectedIndex(), 0);
    EXPECT_EQ(library->getRowCount(), 3);

    pressBack();
    frame();
    EXPECT_EQ(map.calls, std::vector<std::string>({"overlayClosed"}));
    EXPECT_EQ(library->getParent(), nullptr);
    // Reading the three pages through the same database object shows that closing the screen did
    // not close the data.
    EXPECT_EQ(databases().data->readLibraryPages()->count(), 3u);
}

TEST_F(KVLoreLibraryTest, ScrolledCellsServeHeadingsAndEntriesAlike)
{
    // Every fourth page a heading: scrolling hands cells of one kind to the other.
    std::string rows = "INSERT INTO LibraryPage (_id, indent, pngPath, name, description, description2) VALUES ";
    // Ids start at 1 but names at 0, so the row with id 1 is "Page 0". The name then matches the
    // table index that the loop below checks.
    for (int i = 0; i < 60; ++i) {
        rows += (i > 0 ? ", (" : "(") + std::to_string(i + 1) + ", " + (i % 4 == 0 ? "0" : "2") +
                ", 'icon_lore_book.png', 'Page " + std::to_string(i) + "', 'a', 'b')";
    }
    setPages((rows + ";").c_str());
    ASSERT_NE(open(), nullptr);
    sg::extension::SGTableView* table = library->getTableView();
    for (int step = 1; step <= 6; ++step) {
        SCOPED_TRACE(step);
        sg::SGPoint offset = table->minContainerOffset();
        // Each step moves three rows further plus half a row: 3.5 rows at step 1, 18.5 at step 6.
        // The half row leaves cells cut at the edge of the view.
        offset.y += step * 3 * library->getRowHeight() + library->getRowHeight() / 2;
        // Zero is the upper limit of the offset used here, so a large step stops there instead of
        // scrolling past it.
        if (offset.y > 0) {
            offset.y = 0;
        }
        table->setContentOffset(offset);
        frame();
        int checked = 0;
        for (unsigned int i = 0; i < 60; ++i) {
            sg::extension::SGTableViewCell* cell = table->cellAtIndex(i);
            // Rows without a live cell at this offset give null and are skipped.
            if (cell == nullptr) {
                continue;
            }
            const bool heading = i % 4 == 0;
            auto* title = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVLoreLibrary::kHeadingLabelTag));
            auto* entry = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVLoreLibrary::kEntryLabelTag));
            ASSERT_NE(title, nullptr);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(title->isVisible(), heading) << i;
            EXPECT_EQ(entry->isVisible(), !heading) << i;
            // The entry label carries the page name even in a heading row, where it is hidden. A
            // reused cell that kept its old text would show up here.
            EXPECT_EQ(entry->getString(), "Page " + std::to_string(i));
            EXPECT_FLOAT_EQ(cell->getChildByTag(KVLoreLibrary::kIconTag)->getPosition().x, heading ? 5 : 30) << i;
            ++checked;
        }
        // Without this count the step would pass even if every row had been skipped.
        EXPECT_GT(checked, 0);
    }
}

}  // namespace loretest
