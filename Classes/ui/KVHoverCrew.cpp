/*
 * Rebuilds the hover box of a combatant from scratch whenever it is shown. setVisible looks up the
 * figure under slotKey, takes its character row and hands it to build, which stacks header,
 * hotkey, initiative, bars and effects in a column layout inside one frame. A hide, or a slot with
 * no character, ends before build. The data reader has to be opened first, in initWithFigures,
 * because build asks it for job icons and crew descriptions.
 */
#include "ui/KVHoverCrew.h"

#include <algorithm>

#include "base/SGDictionary.h"
#include "combat/KVCombatCharacterSprite.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVCrewEquipment.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVERetainedMember.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVPanelText.h"
#include "sprites/SGSprite.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVLabelOrBlank.h"
#include "ui/KVFrameOrBlank.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

constexpr const char* kCrewHoverTitleFont = "fonts/font_kv2_modal_title.fnt";

// For these two ids build takes a fixed icon and leaves out the crew description, so neither
// readJobConfigIcon nor crewDescription is called.
bool isXenoKind(int characterId) { return characterId == 3 || characterId == 6; }

// Falls back to an empty sprite, because the callers position and add the result without a null
// check.
sg::SGSprite* crewHoverSprite(const std::string& frame)
{
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame.c_str());
    return sprite != nullptr ? sprite : sg::SGSprite::create();
}

}  // namespace

// The data-activity part makes the reader and closes and deletes it with the box.
KVHoverCrew::KVHoverCrew() = default;

KVHoverCrew::~KVHoverCrew()
{
    keyNames.clear();
    // Passing null gives up the reference that setFigures holds on the dictionary.
    setFigures(nullptr);
}

KVHoverCrew* KVHoverCrew::create(sg::SGDictionary* figures, int slotKey, const std::map<int, std::string>& keyNames)
{
    auto* box = new KVHoverCrew();
    if (!box->initWithFigures(figures, slotKey, keyNames)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool KVHoverCrew::initWithFigures(sg::SGDictionary* dictionary, int slot, const std::map<int, std::string>& names)
{
    if (!SGNode::init()) {
        return false;
    }
    getDataDb()->openDatabase(false);
    keyNames = names;
    setFigures(dictionary);
    slotKey = slot;
    setVisible(false);
    setAnchorPoint(SGPoint(0.0f, 1.0f));
    return true;
}

void KVHoverCrew::setFigures(sg::SGDictionary* dictionary) { retainMember(figures, dictionary); }

void KVHoverCrew::setVisible(bool visible)
{
    // The lookup runs on each call, so a figure replaced in the dictionary is picked up at the
    // next show. An object of another class turns into null in the cast, and the box then hides.
    KVCombatCharacterSprite* figure =
        figures != nullptr ? dynamic_cast<KVCombatCharacterSprite*>(figures->objectForKey(slotKey)) : nullptr;
    KVEGameCharacterModel* character = figure != nullptr ? figure->getCharacterModel() : nullptr;
    if (!visible || character == nullptr) {
        setNodeVisible(false);
        return;
    }
    setNodeVisible(true);
    build(character);
}

std::string KVHoverCrew::hotkeyText(const KVEGameCharacterModel* c)
{
    const int slot = c->getSlot();
    if (slot < 0 || slot > 3) {
        return std::string();
    }
    // The two sides map their slots onto the same four options in opposite order. With player id
    // -1, slot 0 reads 6045 and slot 3 reads 6048; with another id, slot 0 reads 6048 and slot 3
    // reads 6045.
    const int option = c->getCharacterPlayerId() == -1 ? 6045 + slot : 6048 - slot;
    // An option missing from the map is added with an empty name by operator[], so the text then
    // ends after the word Hotkey.
    return panelText("Targeting Hotkey %s", keyNames[option].c_str());
}

// Types other than 6 are listed for both sides. Type 6 is listed just for a character with player
// id -1, and even there a trait with the same effect id hides it while getCharacterKnows is not 1.
// Without a matching trait, or with no trait array, it stays listed.
bool KVHoverCrew::showsEffect(const KVEGameCharacterModel* c, int effectId, int effectType)
{
    if (effectType != 6) {
        return true;
    }
    if (c->getCharacterPlayerId() != -1) {
        return false;
    }
    sg::SGArray* traits = c->getTraits();
    for (unsigned int i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* trait = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
        if (trait != nullptr && trait->getCharacterEffectId() == effectId && trait->getCharacterKnows() != 1) {
            return false;
        }
    }
    return true;
}

void KVHoverCrew::build(KVEGameCharacterModel* c)
{
    // Without this a second show would put a new frame on top of the old one, both with the same
    // tag.
    removeAllChildrenWithCleanup(true);
    auto* frame = nineSliceOrBlank("ui_hoverbox_3.png");
    frame->setTag(kFrameTag);
    sg::SGLabelBMFont* hotkey = labelOrBlank(hotkeyText(c).c_str(), "fonts/font_kv2_yellow.fnt");
    KVELinearLayerColumns* layout = KVELinearLayerColumns::create();
    layout->setSpacing(5);

    sg::SGNode* header = sg::SGNode::create();
    sg::SGSprite* banner = crewHoverSprite(factionSmallBannerImage(c->getFactionId()));
    banner->setPosition(SGPoint(882.0f, 18.0f));
    banner->setAnchorPoint(SGPoint(0.5f, 0.5f));
    header->addChild(banner);
    sg::SGLabelBMFont* name = createTextLabel(
        panelText("%s (Level %d)", c->getDisplayName().c_str(), c->getLevel()), 900.0f, -1, kCrewHoverTitleFont);
    header->addChild(name);
    const bool xeno = isXenoKind(c->getCharacterId());
    sg::SGSprite* job = crewHoverSprite(xeno ? std::string("icon_job_xeno.png")
                                             : getDataDb()->readJobConfigIcon(c->getJobType()));
    job->setPosition(SGPoint(806.0f, 20.0f));
    job->setScale(0.75f);
    job->setAnchorPoint(SGPoint(0.0f, 0.5f));
    header->addChild(job);
    const SGSize nameSize = name->getContentSize();
    // A long name widens the header beyond 900: a name 880 wide gives 910, one 400 wide stays at
    // 900.
    header->setContentSize(SGSize(static_cast<float>(std::max(static_cast<int>(nameSize.width + 30.0f), 900)),
                                  nameSize.height));

    layout->addNode(header, -1);
    layout->setColumnCount(2);
    layout->setColumnsWidth(900);
    layout->addNode(hotkey, 2);
    const std::string initiative =
        xeno ? panelText("%d Initiative", c->getInitScore())
             : panelText("%s with %d Initiative", crewDescription(c, getDataDb()).c_str(), c->getInitScore());
    layout->addNode(createTextLabel(initiative, 900.0f, -1, "fonts/kv2_body_small_blue.fnt"), 1);
    // The maxima come from the being's kind; a row read without it has none.
    const bool hasKind = c->getCharacterType() != nullptr;
    layout->addNode(createProgressRow("HP (", 20000, "", static_cast<float>(c->getHealth()),
                                      static_cast<float>(hasKind ? c->getMaxHealth() : 0), true, 320, true),
                    1);
    layout->addNode(createProgressRow("Morale (", 21000, "", static_cast<float>(c->getSpirit()),
                                      static_cast<float>(hasKind ? c->getMaxSpirit() : 0), false, 320, true),
                    2);
    layout->addNode(crewHoverSprite("small_clear_button2.png"), -1);

    sg::SGArray* effects = c->getEffects();
    if (effects == nullptr || effects->count() == 0) {
        layout->addNode(createTextLabel("No Buffing or Crippling Effects active", 900.0f, -1, kCrewHoverTitleFont), -1);
    } else {
        layout->addNode(createTextLabel("Active Effects and Traits", 0.0f, -1, kCrewHoverTitleFont), -1);
        layout->setColumnCount(2);
        layout->setColumnsWidth(900);
        int n = 0;
        for (unsigned int i = 0; i < effects->count(); ++i) {
            auto* effect = dynamic_cast<KVEEffectModel*>(effects->objectAtIndex(i));
            if (effect == nullptr || !showsEffect(c, effect->getId(), effect->getEffectType())) {
                continue;
            }
            sg::SGNode* row = sg::SGNode::create();
            sg::SGLabelBMFont* effectName =
                createTextLabel(effect->getEffectName(), 380.0f, -1, "fonts/kv2_body_small_white.fnt");
            sg::SGLabelBMFont* description =
                createTextLabel(effect->getDescription(false), 380.0f, -1, "fonts/kv2_body_small_blue.fnt");
            // The row is stacked from the bottom, description first. With a description 40 high
            // and a name 20 high, the name sits at 45, the icon is centred at 32.5 and the row is
            // 65 high; shorter texts still get 60.
            const float nameH = effectName->getContentSize().height;
            const float descH = description->getContentSize().height;
            sg::SGSprite* icon = crewHoverSprite(effect->getPngPath());
            icon->setPosition(SGPoint(5.0f, (descH + 5.0f + nameH) * 0.5f));
            icon->setAnchorPoint(SGPoint(0.0f, 0.5f));
            effectName->setPosition(SGPoint(60.0f, descH + 5.0f));
            description->setPosition(SGPoint(60.0f, 2.0f));
            row->addChild(icon);
            row->addChild(effectName);
            row->addChild(description);
            row->setContentSize(SGSize(440.0f, std::max(descH + 5.0f + nameH, 60.0f)));
            // n counts listed effects and not array positions, so a skipped effect leaves no gap:
            // the first goes to column 1, the second to column 2, the third to column 1 again.
            layout->addNode(row, (n % 2) + 1);
            ++n;
        }
    }
    layout->addNode(createTextLabel(" ", 0.0f, -1, "fonts/kv2_font_body.fnt"), -1);

    // Read after the last node is added, as offset and frame size derive from it. A height of 200
    // puts the layout at 220 in a frame of 240; a height of 50 falls back to 140 and 160. In both
    // cases the layout starts 20 below the frame's top edge.
    const int h = layout->getTotalHeight();
    layout->setPosition(SGPoint(20.0f, static_cast<float>(std::max(h + 20, 140))));
    frame->addChild(layout, 5);
    frame->setContentSize(SGSize(940.0f, static_cast<float>(std::max(h + 40, 160))));
    frame->setPosition(SGPoint(0.0f, 0.0f));
    frame->setAnchorPoint(getAnchorPoint());
    addChild(frame);
}
