/*
 * Builds the root node of a screen and keeps it at the window's size. Without a director init
 * fails, and create then deletes the scene and returns null.
 */
#include "nodes/SGScene.h"

#include "base/SGArray.h"
#include "director/SGDirector.h"

namespace sg {

SGScene::SGScene()
{
    // The anchor lies in the middle of the scene, while its position still refers to the
    // lower-left corner.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(SGPoint(0.5f, 0.5f));
}

SGScene::~SGScene() = default;

SGScene* SGScene::create()
{
    SGScene* scene = new SGScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool SGScene::init()
{
    SGDirector* director = SGDirector::sharedDirector();
    if (director == nullptr) {
        return false;
    }
    setContentSize(director->getWinSize());
    return true;
}

void SGScene::fitToWindow(const SGSize& before, const SGSize& after)
{
    setContentSize(after);
    if (SGArray* children = getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            static_cast<SGNode*>(children->objectAtIndex(i))->fitToWindow(before, after);
        }
    }
}

}  // namespace sg
