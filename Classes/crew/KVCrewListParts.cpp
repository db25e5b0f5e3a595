#include "crew/KVCrewListParts.h"

#include <exception>
#include <memory>
#include <string>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVCrewOrder.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "render/SGGLProgram.h"
#include "render/SGShaders.h"
#include "support/SGFileUtils.h"
#include "sprites/SGSprite.h"
#include "ui/KVLayer.h"

namespace crewlistparts {

void addCrewTabBar(KVLayer* screen, int width, const std::vector<CrewTab>& tabs)
{
    sg::SGMenu* menu = sg::SGMenu::createWithArray(sg::SGArray::create());
    for (const CrewTab& tab : tabs) {
        if (sg::SGMenuItemSprite* item =
                screen->createSpriteWithHover(tab.frame, screen, tab.selector, screen, tab.title, tab.text, "")) {
            menu->addChild(item);
        }
    }
    menu->alignItemsHorizontallyWithPadding(5.0f);
    menu->setAnchorPoint(sg::SGPoint(0.0f, 0.5f));
    menu->setPosition(sg::SGPoint(static_cast<float>(width / 2 + 8), 35.0f));
    // The tabs stand on the footer strip of the credit tray (z-order 23).
    screen->addChild(menu, 24);
}

int buttonCode(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGNode*>(sender);
    auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    return value != nullptr ? value->getValue() : -1;
}

void addFilterBox(sg::SGMenuItemSprite* button, int code, bool selected)
{
    button->setTag(code);
    button->setUserObject(sg::SGInteger::create(code));
    sg::SGNode* face = button->getNormalImage();
    if (face == nullptr) {
        return;
    }
    if (auto* box = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_filterbox.png")) {
        const sg::SGSize size = face->getContentSize();
        box->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        box->setPosition(sg::SGPoint(-4.0f, -4.0f));
        box->setContentSize(sg::SGSize(size.width + 8.0f, size.height + 8.0f));
        box->setVisible(selected);
        face->addChild(box, -1, kFilterBoxTag);
    }
}

void showFilterBoxes(sg::SGArray* buttons, const std::function<bool(int)>& selected)
{
    for (unsigned i = 0; buttons != nullptr && i < buttons->count(); ++i) {
        auto* button = static_cast<sg::SGMenuItemSprite*>(buttons->objectAtIndex(i));
        sg::SGNode* face = button->getNormalImage();
        if (sg::SGNode* box = face != nullptr ? face->getChildByTag(kFilterBoxTag) : nullptr) {
            box->setVisible(selected(button->getTag()));
        }
    }
}

void addFilterLamp(sg::SGMenuItemSprite* toggle, bool lit)
{
    if (toggle == nullptr || toggle->getNormalImage() == nullptr) {
        return;
    }
    if (sg::SGSprite* lamp = sg::SGSprite::createWithSpriteFrameName("btn_filter_on_normal.png")) {
        lamp->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        lamp->setPosition(sg::SGPoint(23.0f, 19.0f));
        lamp->setVisible(lit);
        toggle->getNormalImage()->addChild(lamp, 1, kFilterLampTag);
    }
}

void showFilterLamp(sg::SGMenuItemSprite* toggle, bool lit)
{
    if (toggle != nullptr && toggle->getNormalImage() != nullptr) {
        if (sg::SGNode* lamp = toggle->getNormalImage()->getChildByTag(kFilterLampTag)) {
            lamp->setVisible(lit);
        }
    }
}

bool cycleStar(KVLayer* screen, CCGGameDb* db, KVEGameCharacterModel* member)
{
    const int mark = nextCrewStarMark(member->getIsStarred());
    if (db != nullptr) {
        try {
            KVESavepoint savepoint(*db->getDb(), "crew_star");
            db->updateCharacterStarred(member->getId(), mark);
            savepoint.release();
        } catch (const std::exception& e) {
            sg::SGLog("The star of crew member %d could not be stored: %s", member->getId(), e.what());
            screen->showNotice("The star could not be saved.");
            return false;
        }
    }
    member->setIsStarred(mark);
    return true;
}

KVEGameCharacterModel* neighbour(sg::SGArray* shown, int id, int step)
{
    const int count = shown != nullptr ? static_cast<int>(shown->count()) : 0;
    if (count == 0) {
        return nullptr;
    }
    auto at = [shown](int i) { return static_cast<KVEGameCharacterModel*>(shown->objectAtIndex(static_cast<unsigned>(i))); };
    for (int i = 0; i < count; ++i) {
        if (at(i)->getId() == id) {
            return at(((i + step) % count + count) % count);
        }
    }
    return at(step > 0 ? 0 : count - 1);
}

void replaceWith(sg::SGNode* screen)
{
    sg::SGScene* scene = sg::SGScene::create();
    if (screen != nullptr) {
        scene->addChild(screen);
    }
    sg::SGDirector::sharedDirector()->replaceScene(sg::SGTransitionFade::create(kTabFade, scene));
}

sg::SGGLProgram* grayscaleProgram()
{
    const char* file = "shaders/shader_frag_grayscale.vsh";
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> text = sg::SGFileUtils::sharedFileUtils()->getFileDataOwned(file, "rb", &size);
    if (text == nullptr || size == 0) {
        sg::SGLog("The grey drawing program %s is missing", file);
        return nullptr;
    }
    const std::string fragment(reinterpret_cast<const char*>(text.get()), size);
    sg::SGGLProgram* program = sg::SGGLProgram::create();
    if (program == nullptr ||
        !program->initWithVertexShaderByteArray(sg::sgShader_PositionTextureColor_vert, fragment.c_str())) {
        return nullptr;
    }
    program->addAttribute(sg::kSGAttributeNamePosition, 0);
    program->addAttribute(sg::kSGAttributeNameColor, 1);
    program->addAttribute(sg::kSGAttributeNameTexCoord, 2);
    if (!program->link()) {
        return nullptr;
    }
    program->updateUniforms();
    return program;
}

}  // namespace crewlistparts
