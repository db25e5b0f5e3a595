// A name the player chose, the captain's, the ship's or the galaxy's, of the
// longest a name field takes in the widest letters or of two words, stays
// where each screen of the shell writes it: on the new captain's and the new
// template's rename fields before their pencils, as typed and once the entry
// ends, and inside the saved captain's record panel, at the design size the
// game gives a window of 1280 x 720 and one of 1600 x 900 alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "CaptainFixtures.h"
#include "app/KVMenuManageGames.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "newgame/KVNewGameDelegate.h"
#include "newgame/KVNewGamePriorityList.h"
#include "newgame/KVNewGameProfile.h"
#include "services/KVMenuScreens.h"
#include "support/SGGlyphInk.h"
#include "support/SGLongNames.h"
#include "support/SGNameField.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGScreenHarness.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"

using namespace captaintest;

namespace {

class PlayerNamesTest : public CaptainScreenTest {
public:
    // Prepare Your Captain as the wizard opens it, the name typed on its
    // rename field.
    testing::AssertionResult typedOnPrepareYourCaptain(const std::string& name)
    {
        KVEGameNewCharacterModel* captain = KVEGameNewCharacterModel::create();
        captain->setDisplayName("Oro");
        captain->setProfessionId(1);
        captain->setShip(databases().data->readShipType(3));
        KVNewGameProfile* screen = KVNewGameProfile::create(captain);
        if (screen == nullptr) {
            return testing::AssertionFailure() << "no Prepare Your Captain";
        }
        scene->addChild(screen);
        frame();
        testing::AssertionResult typed = typedOnField(
            dynamic_cast<sg::SGMenu*>(screen->getChildByTag(KVNewGameProfile::kRenameMenuTag)),
            [screen] { return dynamic_cast<sg::SGLabelBMFont*>(screen->getChildByTag(KVNewGameProfile::kNameLabelTag)); },
            sg::SGPoint(screen->getContentSize().width / 2, 128), name, [screen] { return screen->getCaptainName(); });
        screen->removeFromParentAndCleanup(true);
        return typed;
    }

    // Customize Template as the template list opens it, the template's name
    // typed on its rename field; resting on the name as it is then drawn
    // still tells how to rename the template.
    testing::AssertionResult typedOnCustomizeTemplate(const std::string& name)
    {
        NewTemplateWizard wizard;
        wizard.setNewCharacter(KVEGameNewCharacterModel::create());
        KVNewGamePriorityList* screen = KVNewGamePriorityList::create(&wizard);
        if (screen == nullptr) {
            return testing::AssertionFailure() << "no Customize Template";
        }
        scene->addChild(screen);
        frame();
        const auto shown = [screen] {
            return dynamic_cast<sg::SGLabelBMFont*>(findByTag(screen, KVNewGamePriorityList::kNameLabelTag));
        };
        testing::AssertionResult typed =
            typedOnField(dynamic_cast<sg::SGMenu*>(findByTag(screen, KVNewGamePriorityList::kRenameMenuTag)), shown,
                         sg::SGPoint(screen->getContentSize().width / 2, 128), name,
                         [screen] { return screen->getTemplateName(); });
        if (typed && shown() != nullptr) {
            // The name as drawn is the trigger of its own box, and resting on
            // it shows a box that tells how to rename the template.
            const bool registered = screen->getHoverLayer()->getTriggers()->containsObject(shown());
            restOnNode(shown());
            const bool told = sgtest::findNode(scene, [](sg::SGNode* node) {
                auto* hover = dynamic_cast<KVHover*>(node);
                for (sg::SGNode* up = hover; up != nullptr; up = up->getParent()) {
                    if (!up->isVisible()) {
                        return false;
                    }
                }
                return hover != nullptr && hover->getTitle() == "Rename Template";
            }) != nullptr;
            moveOn();
            if (!registered || !told) {
                typed = testing::AssertionFailure() << "resting on the name tells nothing of renaming it"
                                                    << (registered ? "" : ": the name drawn has no box");
            }
        }
        screen->removeFromParentAndCleanup(true);
        return typed;
    }

    // Load Saved Captain as the main menu's Load Game opens it, the career's
    // captain, ship and galaxy named: every line of the selected captain's
    // record, the name over it among them, inks inside the record's panel.
    testing::AssertionResult recordOnLoadSavedCaptain(const std::string& name)
    {
        withSave([&](CCGGameDb& save) { nameCaptainAndShip(save, {name.c_str(), name.c_str()}); });
        sgtest::ownSql(*databases().profile->getDb(),
                       ("UPDATE Map SET name = '" + name + "'; UPDATE CoreData SET shipName = '" + name + "';").c_str());
        auto* screen = dynamic_cast<KVMenuManageGames*>(createSavedCaptainsScreen(nullptr));
        if (screen == nullptr) {
            return testing::AssertionFailure() << "no Load Saved Captain";
        }
        scene->addChild(screen, 99);
        frame();
        testing::AssertionResult inside = recordInsideItsPanel(screen->getDetailPanel(), name);
        screen->removeFromParentAndCleanup(true);
        return inside;
    }

private:
    // The template list's side of the wizard, which a saved template tells.
    class NewTemplateWizard : public KVNewGameDelegate {
    public:
        void reloadTemplates(int) override {}
    };

    // The rename field pressed where it is drawn, the name the screen gave
    // wiped and the name typed: the name stands on the field before its
    // pencil, ringed by the entry's frame, as it is typed, and the screen
    // keeps it and shows it there once Enter ends the entry.
    testing::AssertionResult typedOnField(sg::SGMenu* rename, const std::function<sg::SGLabelBMFont*()>& shown,
                                          sg::SGPoint field, const std::string& name,
                                          const std::function<std::string()>& kept)
    {
        if (rename == nullptr || rename->getChildrenCount() != 1) {
            return testing::AssertionFailure() << "no rename field";
        }
        testing::AssertionResult pressed =
            sgtest::pressDrawn(static_cast<sg::SGNode*>(rename->getChildren()->objectAtIndex(0)), "the name's field");
        if (!pressed) {
            return pressed;
        }
        for (int i = 0; i < 30; ++i) {
            typeKey(8);
        }
        typeText(name);
        if (shown() == nullptr || shown()->getString() != name) {
            return testing::AssertionFailure() << "the field shows \"" << (shown() ? shown()->getString() : "")
                                               << "\" as \"" << name << "\" is typed";
        }
        testing::AssertionResult typing = sgtest::nameStandsOnField(rename, shown(), field);
        if (!typing) {
            return typing << " as it is typed";
        }
        testing::AssertionResult ringed =
            sgtest::entryFrameRingsName(shown()->getParent()->getChildByTag(KVELayer::kTextFieldFrameTag), shown());
        if (!ringed) {
            return ringed;
        }
        typeKey(13);
        if (kept() != name) {
            return testing::AssertionFailure() << "the screen keeps \"" << kept() << "\"";
        }
        testing::AssertionResult named = sgtest::nameStandsOnField(rename, shown(), field);
        return named ? named : named << " once the entry ends";
    }

    static testing::AssertionResult recordInsideItsPanel(sg::SGNode* detail, const std::string& name)
    {
        sg::SGNode* panel = detail == nullptr ? nullptr : sgtest::findNode(detail, [](sg::SGNode* node) {
            return dynamic_cast<sg::extension::SGScale9Sprite*>(node) != nullptr;
        });
        if (panel == nullptr) {
            return testing::AssertionFailure() << "no record panel";
        }
        const sg::SGRect box = sgtest::nodeWorldBox(panel);
        int named = 0;
        std::string failure;
        sgtest::findNode(detail, [&](sg::SGNode* node) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            if (label == nullptr || !label->isVisible() || !failure.empty()) {
                return false;
            }
            std::string text = label->getString();
            std::replace(text.begin(), text.end(), '\n', ' ');
            named += text.find(name) != std::string::npos ? 1 : 0;
            const sg::SGRect ink = sgtest::glyphInk(label);
            if (ink.getMinX() < box.getMinX() || ink.getMaxX() > box.getMaxX() || ink.getMinY() < box.getMinY() ||
                ink.getMaxY() > box.getMaxY()) {
                failure = "\"" + text + "\" (" + label->getFntFile() + ") inks (" + std::to_string(ink.getMinX()) +
                          ", " + std::to_string(ink.getMinY()) + ") to (" + std::to_string(ink.getMaxX()) + ", " +
                          std::to_string(ink.getMaxY()) + "), past the panel from (" + std::to_string(box.getMinX()) +
                          ", " + std::to_string(box.getMinY()) + ") to (" + std::to_string(box.getMaxX()) + ", " +
                          std::to_string(box.getMaxY()) + ")";
            }
            return false;
        });
        if (!failure.empty()) {
            return testing::AssertionFailure() << failure;
        }
        // The captain's name over the record, the ship's line and the galaxy's.
        if (named != 3) {
            return testing::AssertionFailure() << "the record names \"" << name << "\" on " << named << " lines";
        }
        return testing::AssertionSuccess();
    }
};

TEST_F(PlayerNamesTest, ANameStaysInItsPlaceOnEveryScreenThatWritesIt)
{
    makeCareers();
    const struct {
        const char* screen;
        std::function<testing::AssertionResult(PlayerNamesTest&, const std::string&)> shows;
    } screens[] = {
        {"Prepare Your Captain", &PlayerNamesTest::typedOnPrepareYourCaptain},
        {"Customize Template", &PlayerNamesTest::typedOnCustomizeTemplate},
        {"Load Saved Captain", &PlayerNamesTest::recordOnLoadSavedCaptain},
    };
    for (const auto& s : screens) {
        for (const std::string& name : sgtest::kLongNames) {
            SCOPED_TRACE(std::string(s.screen) + ": " + name);
            EXPECT_TRUE(s.shows(*this, name));
        }
    }
}

}  // namespace
