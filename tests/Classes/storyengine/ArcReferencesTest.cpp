#include <gtest/gtest.h>

#include <string>

#include "Classes/db/gamedb/ShippedSaveFixture.h"
#include "storyengine/arcs/KVStoryArcs.h"

namespace {

class ArcReferencesTest : public gamedbtest::ShippedSaveTest {};

// Every block, contact, item and other static row an arc's script names is
// in the shipped data, so no script reaches for a row that is not there.
TEST_F(ArcReferencesTest, EveryRowAnArcNamesIsShipped)
{
    for (const KVArcReferences& references : storyArcReferences()) {
        for (const auto& [table, id] : references) {
            const int found =
                scalar("SELECT COUNT(*) FROM data." + table + " WHERE _id = " + std::to_string(id) + ";");
            EXPECT_EQ(found, 1) << table << " " << id;
        }
    }
}

}  // namespace
