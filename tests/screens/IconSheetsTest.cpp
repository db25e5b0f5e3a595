/*
 * Draws each list of kinds as a grid of icons with captions, saves the picture, then compares the
 * icon squares pixel by pixel. A list is a function that returns captions with sprite frame names,
 * taken from the game's rules, its data tables or the sheets' text lists. The parameterised test
 * calls that function, places the sprites and labels in the scene and reads one offscreen frame
 * back. Placing and reading both go through iconCorner, so the two must keep agreeing on where a
 * cell lies.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ScreenLayoutCheck.h"
#include "labels/SGLabelBMFont.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVKindIcons.h"
#include "rules/KVResources.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGScreenHarness.h"
#include "support/SGTestFrameCapture.h"
#include "support/SGTestGLContext.h"
#include "support/SGTestPaths.h"
#include "support/SGTestWants.h"

// The look of the lists of kinds, as the screens pick their icons: every
// component kind, talent family, card, trade good and status effect drawn on
// one sheet with its caption (build/screens/icons-<list>.png), and no two
// kinds of one list drawn alike.

namespace {

namespace fs = std::filesystem;

const fs::path kResources = fs::path(sgtest::sourceDir()) / ".." / "Resources";

struct Kind {
    std::string caption;
    std::string frame;
};

// The rows of a static data table: each line's tab-separated cells, the
// header left out.
std::vector<std::vector<std::string>> tableRows(const std::string& table)
{
    // A table that cannot be opened gives no rows; for the effect lists that ends in the test's
    // check that the list is not empty.
    std::ifstream in(kResources / "data" / "data" / "tables" / (table + ".tsv"));
    std::vector<std::vector<std::string>> rows;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream cellsOf(line);
        std::string cell;
        // An empty cell between two tabs is kept, so the column numbers hold, but an empty one
        // after the last tab yields no cell. That matters to callers that count from the row's
        // end.
        while (std::getline(cellsOf, cell, '\t')) {
            cells.push_back(cell);
        }
        if (!cells.empty()) {
            rows.push_back(std::move(cells));
        }
    }
    return rows;
}

std::vector<Kind> componentKinds()
{
    std::vector<Kind> kinds;
    // The upper bound is included: 0 stands for "Other" and the numbered kinds run from 1 to
    // kComponentKindCount. Numbers whose name comes back as "ERROR" get no cell.
    for (int subType = 0; subType <= kComponentKindCount; ++subType) {
        const std::string name = subType == 0 ? "Other" : componentTypeNamePlural(subType);
        if (name != "ERROR") {
            kinds.push_back({name, componentKindIcon(subType)});
        }
    }
    return kinds;
}

std::vector<Kind> talentFamilies()
{
    std::vector<Kind> kinds;
    for (const char* key : {"SKILLS_COMMAND", "SKILLS_DOCTOR", "SKILLS_ELECTRONICS", "SKILLS_EVASION",
                            "SKILLS_EXPLORER", "SKILLS_GUNNERY", "SKILLS_HEAVY_FIREARMS", "SKILLS_INTIMIDATE",
                            "SKILLS_LIGHT_FIREARMS", "SKILLS_MELEE", "SKILLS_NAVIGATION", "SKILLS_NEGOTIATE",
                            "SKILLS_PILOT", "SKILLS_REPAIR", "SKILLS_SHIPOPS", "SKILLS_STEALTH", "SKILLS_TACTICS",
                            "SKILLS_RANGED", "SKILLS_GRENADES", ""}) {
        const std::string name = skillNameForKey(key);
        // Without a name in the rules the key itself serves, less its first seven characters:
        // "SKILLS_PILOT" gives "PILOT". The test of the first character has to come first, as
        // substr(7) throws on a shorter string.
        const std::string caption = *key == 0 ? "No Skill" : name != "UNKNOWN" ? name : std::string(key).substr(7);
        kinds.push_back({caption, talentFamilyIcon(key) + "_normal.png"});
    }
    // Every talent of the data belongs to a family drawn here.
    for (const auto& row : tableRows("Talent")) {
        // Cell 9, counted from zero, holds the family key; at() throws on a row with fewer than
        // ten cells.
        const std::string family = talentFamilyIcon(row.at(9)) + "_normal.png";
        EXPECT_NE(family, "talents/skill_none_normal.png") << "talent " << row.at(0) << " (" << row.at(9) << ")";
    }
    return kinds;
}

// The card pictures the card-draw screens and the equipment lists show.
std::vector<Kind> cardKinds()
{
    std::vector<Kind> kinds;
    for (const char* list : {"explorebatch.txt", "gear_0.txt"}) {
        std::ifstream in(kResources / "sheets" / list);
        std::string name;
        std::string size;
        // The first word of a line is the frame's name; the rest is read only to move on to the
        // next line.
        while (in >> name) {
            std::getline(in, size);
            if (name.starts_with("card_") && name.ends_with(".png")) {
                // Drops the 5 characters of "card_" and the 4 of ".png": a name of 15 characters
                // leaves a caption of 6. Both tests above passed, so the length is at least 9 and
                // the subtraction cannot wrap.
                kinds.push_back({name.substr(5, name.size() - 9), name});
            }
        }
    }
    return kinds;
}

std::vector<Kind> cargoKinds()
{
    std::vector<Kind> kinds;
    for (int id = 1; id <= 61; ++id) {
        kinds.push_back({resourceName(id), resourceIcon(id)});
    }
    return kinds;
}

// The status effects of the data: the crew's by the picture their row
// names, the ships' by their id.
std::vector<Kind> crewEffects()
{
    std::vector<Kind> kinds;
    for (const auto& row : tableRows("Effect")) {
        kinds.push_back({row.at(row.size() - 3), row.back()});
    }
    return kinds;
}

std::vector<Kind> shipEffects()
{
    std::vector<Kind> kinds;
    for (const auto& row : tableRows("ShipEffect")) {
        kinds.push_back({row.at(row.size() - 3), shipEffectIcon(std::stoi(row.at(0)))});
    }
    return kinds;
}

// Holds a function rather than its result, so the tables are read, and the talents' expectations
// are checked, while the test runs.
struct KindList {
    const char* name;
    std::vector<Kind> (*kinds)();
};

// googletest finds this by the type's namespace and prints the list's name instead of the struct's
// bytes.
void PrintTo(const KindList& list, std::ostream* out)
{
    *out << list.name;
}

const KindList kLists[] = {
    {"components", componentKinds}, {"talents", talentFamilies},    {"cards", cardKinds},
    {"cargo", cargoKinds},          {"crew-effects", crewEffects}, {"ship-effects", shipEffects},
};

// 11 columns of 112 take 1232 of the 1280 pixels, and 720 / 104 leaves 6 whole rows.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kColumns = 11;
constexpr int kCell = 112;       // a cell's width
constexpr int kRow = 104;        // and height
constexpr int kIcon = 64;        // the icon's square, drawn above its caption

class IconSheets : public sgtest::ScreenTest, public ::testing::WithParamInterface<KindList> {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(kWidth, kHeight); }

    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip or a fatal failure in the base class only returns from its own SetUp, so it has
        // to be asked for here before the view is built.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        view = new sgtest::SGTestGLView(sgtest::SGTestGLContext::shared());
        view->setFrameSize(kWidth, kHeight);
        director->setOpenGLView(view);
        // Frame and design size are equal, so one design point is one pixel; iconCorner's numbers
        // serve both for placing nodes and for reading pixels.
        view->setDesignResolutionSize(kWidth, kHeight, sg::kSGResolutionFixedHeight);
        director->setProjection(sg::kSGDirectorProjection2D);
        // The frames must be in the shared cache before the test body asks for sprites by frame
        // name.
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/explorebatch.plist");
    }

    // The lower-left corner of cell i's icon square, in pixels from the
    // window's lower left.
    static sg::SGPoint iconCorner(int i)
    {
        const int column = i % kColumns;
        const int row = i / kColumns;
        // Cell 12 is column 1 of row 1: x = 112 + 24 = 136 and y = 720 - 208 + 40 = 552. The 40
        // pixels below the square belong to the caption.
        return sg::SGPoint(static_cast<float>(column * kCell + (kCell - kIcon) / 2),
                           static_cast<float>(kHeight - (row + 1) * kRow + (kRow - kIcon)));
    }

    sgtest::SGTestGLView* view = nullptr;
};

// The share of the pixels of two icon squares that differ.
float differing(const sgtest::DrawnFrame& drawn, sg::SGPoint a, sg::SGPoint b)
{
    int differ = 0;
    for (int y = 0; y < kIcon; ++y) {
        for (int x = 0; x < kIcon; ++x) {
            const sgtest::Pixel p = drawn.at(static_cast<int>(a.x) + x, static_cast<int>(a.y) + y);
            const sgtest::Pixel q = drawn.at(static_cast<int>(b.x) + x, static_cast<int>(b.y) + y);
            // Colour only, alpha left out; the break counts a pixel once however many of its
            // channels differ by more than 24.
            for (int c = 0; c < 3; ++c) {
                if (std::abs(p[c] - q[c]) > 24) {
                    ++differ;
                    break;
                }
            }
        }
    }
    return static_cast<float>(differ) / (kIcon * kIcon);
}

// The share of an icon square's pixels that are not the black ground.
float inked(const sgtest::DrawnFrame& drawn, sg::SGPoint corner)
{
    int ink = 0;
    for (int y = 0; y < kIcon; ++y) {
        for (int x = 0; x < kIcon; ++x) {
            const sgtest::Pixel p = drawn.at(static_cast<int>(corner.x) + x, static_cast<int>(corner.y) + y);
            // The sum of the three channels decides: (20, 20, 20) still counts as ground, (21, 20,
            // 20) as ink.
            ink += (p[0] + p[1] + p[2] > 60) ? 1 : 0;
        }
    }
    return static_cast<float>(ink) / (kIcon * kIcon);
}

TEST_P(IconSheets, EveryKindHasAnIconOfItsOwn)
{
    const KindList& list = GetParam();
    const std::vector<Kind> kinds = list.kinds();
    ASSERT_FALSE(kinds.empty());
    // Room for 11 x 6 = 66 kinds; the 61 trade goods fit. A seventh row would reach down to 720 -
    // 728 = -8, below the window.
    ASSERT_LE(kinds.size(), static_cast<size_t>(kColumns * (kHeight / kRow)));

    std::vector<std::string> missing;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const sg::SGPoint corner = iconCorner(static_cast<int>(i));
        if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(kinds[i].frame.c_str())) {
            const sg::SGSize size = icon->getContentSize();
            // Scales by the longer side, so the shape is kept: a 128 x 32 picture becomes 64 x 16,
            // centred in its square.
            icon->setScale(kIcon / std::max(size.width, size.height));
            icon->setPosition(sg::SGPoint(corner.x + kIcon / 2.0f, corner.y + kIcon / 2.0f));
            scene->addChild(icon);
        } else {
            // Collected rather than failed at once, so that one run names all the missing frames
            // and still draws the rest.
            missing.push_back(kinds[i].frame);
        }
        sg::SGLabelBMFont* caption = sg::SGLabelBMFont::create(kinds[i].caption.c_str(), "fonts/kv2_body_small_white.fnt",
                                                               kCell - 6.0f, sg::kSGTextAlignmentCenter, sg::SGPoint(0, 0));
        if (caption != nullptr) {
            // Shrinks a wrapped caption to at most 36 pixels and never enlarges one: a height of
            // 72 gives 0.5. Hung 2 pixels under its icon, it stays clear of the icon square below,
            // whose pixels are compared. The inner max keeps an empty label from dividing by zero.
            caption->setScale(std::min(1.0f, (kRow - kIcon - 4.0f) / std::max(1.0f, caption->getContentSize().height)));
            caption->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
            caption->setPosition(sg::SGPoint(corner.x + kIcon / 2.0f, corner.y - 2.0f));
            scene->addChild(caption);
        }
    }
    EXPECT_TRUE(missing.empty()) << "frames no sheet holds: " << ::testing::PrintToString(missing);

    std::filesystem::create_directories(sgtest::screensDir());
    const std::string path = std::string(sgtest::screensDir()) + "/icons-" + list.name + ".png";
    const sgtest::DrawnFrame drawn = sgtest::drawOffscreen(kWidth, kHeight, [this] { frame(); });
    // Written before the pixel checks, so the picture their messages name is there to look at. An
    // empty frame writes nothing and leads to the skip below.
    screentest::writeScreenshot(path, drawn);
    if (drawn.empty()) {
        SG_SKIP_FOR_WANT_OF("GL draws no offscreen frames here");
    }
    for (size_t i = 0; i < kinds.size(); ++i) {
        // 0.03 of the 64 x 64 square is 122.88, so at least 123 pixels must be inked; the same
        // share must differ between two icons.
        EXPECT_GT(inked(drawn, iconCorner(static_cast<int>(i))), 0.03f)
            << kinds[i].caption << " (" << kinds[i].frame << ") draws nothing; picture " << path;
        // Comparing only with earlier kinds takes each pair once: 61 goods make 1830 pairs.
        for (size_t j = 0; j < i; ++j) {
            EXPECT_GT(differing(drawn, iconCorner(static_cast<int>(i)), iconCorner(static_cast<int>(j))), 0.03f)
                << kinds[i].caption << " (" << kinds[i].frame << ") is drawn like " << kinds[j].caption << " ("
                << kinds[j].frame << "); picture " << path;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, IconSheets, ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<KindList>& info) {
                             std::string name = info.param.name;
                             // googletest allows only letters, digits and underscores in these
                             // names, so "crew-effects" becomes "creweffects"; the picture's file
                             // name keeps the hyphen.
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
