#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "models/world/KVEGameContactModel.h"
#include "rules/KVRules.h"
#include "support/SGTestWants.h"

namespace {

// Every face the contact generator can give a contact has its picture, so the
// contact screen never opens on an empty frame.
TEST(ContactPortraitsTest, EveryGeneratedFaceHasItsPicture)
{
    const char* resources = std::getenv("SG_RESOURCE_DIR");
    if (resources == nullptr) {
        SG_SKIP_FOR_WANT_OF("SG_RESOURCE_DIR is not set");
    }
    std::set<int> faces;
    for (uint32_t seed = 0; seed < 2000; ++seed) {
        for (bool male : {false, true}) {
            for (int kind : {7, 18, 51}) {
                setRandomState(seed);
                faces.insert(randomContactFaceId(male, kind));
            }
        }
    }
    KVEGameContactModel* contact = KVEGameContactModel::create();
    for (int face : faces) {
        contact->setFaceId(face);
        const std::filesystem::path picture = std::filesystem::path(resources) / contact->getPortraitPath();
        EXPECT_TRUE(std::filesystem::exists(picture)) << picture;
    }
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(resources) / "dialogs/contact_unknown.jpg"));
}

}  // namespace
