/*
 * Shows a ship-combat talent in a hover box whose content is made late. The factory only stores
 * the row, the database pointer and the display settings; showing the box for the first time runs
 * the build, which reads the effects, stacks the texts and sizes picture and frame around them.
 * The built flag links the two stages: once it is set, showing the box just aligns the existing
 * content with the box's anchor. The database must therefore stay valid until that first showing.
 */
#include "panels/KVHoverLateBindTalent.h"

#include <algorithm>
#include <string>

#include "db/datadb/CCGDataDb.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVETalentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "panels/KVPanels.h"
#include "sprites/SGSprite.h"
#include "ui/KVELinearLayer.h"
#include "rules/KVKindIcons.h"
#include "ui/KVLabelOrBlank.h"

using sg::SGPoint;
using sg::SGSize;

// Gives back the reference that setTalent took on the row.
KVHoverLateBindTalent::~KVHoverLateBindTalent() { setTalent(nullptr); }

KVHoverLateBindTalent* KVHoverLateBindTalent::create(KVETalentModel* talent, sg::SGObject* owner, bool compact,
                                                     CCGDataDb* dataDb)
{
    auto* box = new KVHoverLateBindTalent();
    // On failure the box has not yet entered the autorelease pool, so it is deleted directly.
    if (!box->initWithTalent(talent)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    box->setHoverTag(kTalentHoverTag);
    box->setOwner(owner);
    box->setCompact(compact);
    // Setting this after init is early enough, since only build reads the database.
    box->setDataDb(dataDb);
    return box;
}

bool KVHoverLateBindTalent::initWithTalent(KVETalentModel* row)
{
    if (!SGNode::init()) {
        return false;
    }
    setTalent(row);
    built = false;
    setNodeVisible(false);
    setAnchorPoint(SGPoint(0, 1));
    return true;
}

void KVHoverLateBindTalent::setTalent(KVETalentModel* row)
{
    if (row == talent) {
        return;
    }
    if (row != nullptr) {
        row->retain();
    }
    // The new row is retained before the old one is released, so it survives even if the old row
    // held the last other reference to it.
    if (talent != nullptr) {
        talent->release();
    }
    talent = row;
}

void KVHoverLateBindTalent::setVisible(bool visible)
{
    setNodeVisible(visible);
    if (!visible) {
        return;
    }
    if (!built) {
        build();
    } else if (sg::SGNode* content = getChildByTag(kContentTag)) {
        // The anchor may have been changed since the last showing, and the content carries its own
        // copy of it.
        content->setAnchorPoint(getAnchorPoint());
    }
}

void KVHoverLateBindTalent::build()
{
    removeAllChildrenWithCleanup(true);
    // Set before the null check, so a box without a talent stays empty and does not try again on
    // each showing.
    built = true;
    if (talent == nullptr) {
        return;
    }
    sg::SGNode* content = sg::SGNode::create();
    content->setTag(kContentTag);

    // Without a database both effects stay null and the description is made from the talent alone.
    KVEShipEffectModel* own = dataDb != nullptr ? dataDb->readShipEffect(talent->getEffect()) : nullptr;
    KVEShipEffectModel* target = dataDb != nullptr ? dataDb->readShipEffect(talent->getTargetEffect()) : nullptr;
    KVELinearLayer* layout = KVELinearLayer::create();
    layout->setSpacing(5);
    sg::SGLabelBMFont* name = labelOrBlank(talent->getTalentName().c_str(), kTitleFont, 500);
    name->setAnchorPoint(SGPoint(0, 0));
    layout->addNode(name);
    const std::string sentence = shipTalentDescription(talent, own, target);
    sg::SGLabelBMFont* text = labelOrBlank(sentence.c_str(), kBodyFont, 500);
    text->setAnchorPoint(SGPoint(0, 0));
    layout->addNode(text);

    const float h = static_cast<float>(layout->getTotalHeight());
    layout->setPosition(SGPoint(120, std::max(h + 20, 140.0f)));
    content->addChild(layout, 5);
    // The minimums keep room for the picture beside short texts. A text height of 100 gives a box
    // 160 high with the layout at 140; a height of 200 gives 240 and 220, so the layout stays 20
    // below the top.
    const SGSize size(640, std::max(h + 40, 160.0f));
    content->setContentSize(size);

    const std::string pictureFrame = talent->getPngPath() + "_normal.png";
    sg::SGSprite* picture = sg::SGSprite::createWithSpriteFrameName(pictureFrame.c_str());
    if (picture == nullptr) {
        picture = sg::SGSprite::create();
    }
    picture->setAnchorPoint(SGPoint(0, 1));
    picture->setPosition(SGPoint(10, std::max(h + 10, 120.0f)));
    content->addChild(picture, 5);

    if (auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_hoverbox_3.png")) {
        frame->setContentSize(size);
        frame->setAnchorPoint(SGPoint(0, 1));
        frame->setPosition(SGPoint(0, size.height));
        // The negative z-order puts the frame behind the texts and the picture.
        content->addChild(frame, -1);
    }
    content->setAnchorPoint(getAnchorPoint());
    addChild(content);
}
