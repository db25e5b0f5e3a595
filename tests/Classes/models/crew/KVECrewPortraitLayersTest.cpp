/*
 * Checks how a crew member's look numbers are turned into the image files and placement of a
 * portrait. The digit helpers split the accessory code into hat and eyewear and reduce the skin
 * code to an outfit number. forLooks combines these with the face number to choose a file for each
 * layer, and takes a size mode that decides clipping, flipping and offset.
 */
#include <gtest/gtest.h>

#include "models/crew/KVECrewPortraitLayers.h"

namespace {

// Expected wherever a layer has nothing to draw, so a layer without a picture still carries an
// image name.
constexpr const char* kEmpty = KVECrewPortraitLayers::kEmptyImage;

TEST(KVECrewPortraitLayersTest, AccessoryAndOutfitDigits)
{
    struct Case {
        int code;
        int hat, eyewear;
    };
    // Counted from the right, three digits are skipped, two give the hat, one is skipped and two
    // give the eyewear. In 12345678 the 678 and the 3 are passed over, leaving hat 45 and eyewear
    // 12. In 105003123 the leading 1 is dropped, so the eyewear is 5 and not 105.
    const Case cases[] = {
        {5012000, 12, 5}, {7000, 7, 0}, {0, 0, 0}, {999, 0, 0}, {12345678, 45, 12}, {1000000, 0, 1},
        {105003123, 3, 5},  // only two digits each
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KVECrewPortraitLayers::hatNumber(c.code), c.hat) << c.code;
        EXPECT_EQ(KVECrewPortraitLayers::eyewearNumber(c.code), c.eyewear) << c.code;
    }
    // The last three digits are the outfit number, so 2106 gives 106. 9036 is the exception and
    // stays whole, while its neighbour 9037 becomes 37.
    EXPECT_EQ(KVECrewPortraitLayers::outfitNumber(2106), 106);
    EXPECT_EQ(KVECrewPortraitLayers::outfitNumber(9036), 9036);
    EXPECT_EQ(KVECrewPortraitLayers::outfitNumber(9037), 37);
    EXPECT_EQ(KVECrewPortraitLayers::outfitNumber(12), 12);
}

TEST(KVECrewPortraitLayersTest, LayerFiles)
{
    struct Case {
        const char* label;
        int face, skin, accessory;
        const char* outfit;
        const char* faceFile;
        const char* overchest;
        const char* eyewear;
        const char* hat;
        const char* hatUnder;
    };
    // Faces 5 and 30 take the male files, and the faces from 105 up take the crew_fem ones. Male
    // eyewear files carry "male" in their names, but male faces and hats do not. For face 150 with
    // accessory 5012000, hat 12 selects the hat version of the face and adds an under layer, and
    // eyewear 5 uses its alternative picture. Hats also act on other layers: hat 8 removes the
    // face, and hats 7 and 14 drop eyewear 5 but keep eyewear 2 on a male face.
    const Case cases[] = {
        {"plain male", 5, 3, 0, "characters/crew_outfit_3.png", "characters/crew_face5.png", kEmpty, kEmpty, kEmpty,
         kEmpty},
        {"female without a hat face", 112, 1, 5000, "characters/crew_outfit_1.png",
         "characters/crew_fem_face_112.png", kEmpty, kEmpty, "characters/crew_fem_acc_5_hat.png", kEmpty},
        {"female with a hat face", 113, 1, 5000, "characters/crew_outfit_1.png",
         "characters/crew_fem_face_113_hat.png", kEmpty, kEmpty, "characters/crew_fem_acc_5_hat.png", kEmpty},
        {"male with a hat face", 30, 1, 2000, "characters/crew_outfit_1.png", "characters/crew_face30_hat.png",
         kEmpty, kEmpty, "characters/crew_acc_2_hat.png", kEmpty},
        {"a hat face without a hat", 30, 1, 0, "characters/crew_outfit_1.png", "characters/crew_face30.png", kEmpty,
         kEmpty, kEmpty, kEmpty},
        {"a hat covering the head", 30, 1, 8000, "characters/crew_outfit_1.png", kEmpty, kEmpty, kEmpty,
         "characters/crew_acc_8_hat.png", kEmpty},
        {"hat 7 keeps the plain face and drops big eyewear", 30, 1, 5007000, "characters/crew_outfit_1.png",
         "characters/crew_face30.png", kEmpty, kEmpty, "characters/crew_acc_7_hat.png", kEmpty},
        {"hat 7 keeps small eyewear", 30, 1, 2007000, "characters/crew_outfit_1.png", "characters/crew_face30.png",
         kEmpty, "characters/crew_male_acc_2_eyewear.png", "characters/crew_acc_7_hat.png", kEmpty},
        {"hat 14 drops big eyewear", 5, 1, 5014000, "characters/crew_outfit_1.png", "characters/crew_face5.png",
         kEmpty, kEmpty, "characters/crew_acc_14_hat.png", "characters/crew_acc_14_hat_under.png"},
        {"hat 14 keeps small eyewear", 5, 1, 2014000, "characters/crew_outfit_1.png", "characters/crew_face5.png",
         kEmpty, "characters/crew_male_acc_2_eyewear.png", "characters/crew_acc_14_hat.png",
         "characters/crew_acc_14_hat_under.png"},
        {"female hat 12 and eyewear 5", 150, 4, 5012000, "characters/crew_outfit_4.png",
         "characters/crew_fem_face_150_hat.png", kEmpty, "characters/crew_fem_acc_5_eyewear_alt.png",
         "characters/crew_fem_acc_12_hat.png", "characters/crew_fem_acc_12_hat_under.png"},
        {"female alternative eyewear 1", 120, 4, 1000000, "characters/crew_outfit_4.png",
         "characters/crew_fem_face_120.png", kEmpty, "characters/crew_fem_acc_1_eyewear_alt.png", kEmpty, kEmpty},
        {"face 120 has no alternative for eyewear 3", 120, 4, 3000000, "characters/crew_outfit_4.png",
         "characters/crew_fem_face_120.png", kEmpty, "characters/crew_fem_acc_3_eyewear.png", kEmpty, kEmpty},
        {"no alternative above eyewear 7", 150, 4, 8000000, "characters/crew_outfit_4.png",
         "characters/crew_fem_face_150.png", kEmpty, "characters/crew_fem_acc_8_eyewear.png", kEmpty, kEmpty},
        {"female outfit 106 with its overchest", 105, 2106, 0, "characters/crew_outfit_106.png",
         "characters/crew_fem_face_105.png", "characters/crew_outfit_overchest_106.png", kEmpty, kEmpty, kEmpty},
        {"male outfit 106 has none", 5, 2106, 0, "characters/crew_outfit_106.png", "characters/crew_face5.png",
         kEmpty, kEmpty, kEmpty, kEmpty},
        {"male overchest 10", 5, 1010, 0, "characters/crew_outfit_10.png", "characters/crew_face5.png",
         "characters/crew_outfit_overchest_10.png", kEmpty, kEmpty, kEmpty},
        {"male overchest 9", 5, 9, 0, "characters/crew_outfit_9.png", "characters/crew_face5.png",
         "characters/crew_outfit_overchest_9.png", kEmpty, kEmpty, kEmpty},
        {"full-body outfit", 5, 9036, 0, "characters/crew_outfit_9036.png", "characters/crew_face5.png", kEmpty,
         kEmpty, kEmpty, kEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The mode stays at 1 because these rows vary only the looks; the modes have their own
        // test below.
        const KVECrewPortraitLayers layers = KVECrewPortraitLayers::forLooks(c.face, c.skin, c.accessory, 1);
        EXPECT_EQ(layers.outfit, c.outfit);
        EXPECT_EQ(layers.face, c.faceFile);
        EXPECT_EQ(layers.overchest, c.overchest);
        EXPECT_EQ(layers.eyewear, c.eyewear);
        EXPECT_EQ(layers.hat, c.hat);
        EXPECT_EQ(layers.hatUnder, c.hatUnder);
    }
}

TEST(KVECrewPortraitLayersTest, SizeModesAndFaceVisibility)
{
    struct Case {
        int mode;
        bool clipped, flipped;
        float childX;
    };
    // Modes 0 and 2 flip the portrait, and only mode 2 also clips the outfit and shifts the child
    // by -60. Mode 3 gives the same values as mode 1.
    const Case cases[] = {{0, false, true, 0.0f}, {1, false, false, 0.0f}, {2, true, true, -60.0f},
                          {3, false, false, 0.0f}};
    for (const Case& c : cases) {
        const KVECrewPortraitLayers layers = KVECrewPortraitLayers::forLooks(5, 1, 0, c.mode);
        EXPECT_EQ(layers.outfitClipped, c.clipped) << c.mode;
        EXPECT_EQ(layers.flipped, c.flipped) << c.mode;
        EXPECT_FLOAT_EQ(layers.childX, c.childX) << c.mode;
    }
    // Outfit 9036 hides a male face but not a female one, and 1036 is the ordinary outfit 36,
    // which hides nothing. The face file is still filled in for the hidden face, as the full-body
    // row above shows, so drawing code has to look at faceVisible and not at the file name.
    EXPECT_FALSE(KVECrewPortraitLayers::forLooks(5, 9036, 0, 1).faceVisible);
    EXPECT_TRUE(KVECrewPortraitLayers::forLooks(150, 9036, 0, 1).faceVisible);
    EXPECT_TRUE(KVECrewPortraitLayers::forLooks(5, 1036, 0, 1).faceVisible);
}

}  // namespace
