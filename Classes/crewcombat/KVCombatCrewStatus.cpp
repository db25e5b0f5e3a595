// The effects on a crew fight's combatants, kept in step in the save and in
// the combatants' lists and totals, and what each figure shows of them: its
// effect loops, icons with their hover, and its initiative, hardness and
// penetration labels. Also the figures' shared animation mix tables.

#include <cstdlib>
#include <memory>
#include <string>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "combat/KVCrewCombatRules.h"
#include "crewcombat/KVCombatCrew.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/Effects.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterEffectModel.h"
#include "models/crew/KVEEffectModel.h"
#include "nodes/SGLayer.h"
#include "rules/KVRandom.h"
#include "skeleton/AnimationState.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "ui/KVHover.h"

namespace {

constexpr int kCrewDebuffKind = 2;
// Kinds from this number up are exclusive: applyEffect deletes the character's rows of the same
// kind before it adds the new one.
constexpr int kCrewFirstExclusiveKind = 9;
// The effects' clear button is asked after the places' selectors (0): its
// press does nothing, and a press on the figure's head under its icons
// gives the figure's order. Above the selector it still shows its box.
constexpr int kEffectsButtonTouchPriority = 1;

// Stealth comes from the mode flag or from a bonus of exactly 10; other bonuses do not count. A
// character without totals is not stealthed.
bool crewTotalStealthed(const KVEEffectModel* total)
{
    return total != nullptr && (total->getHasStealthMode() || total->getStealthBonus() == 10);
}

// The effect list and totals rebuilt from the list's entries.
void resumCrewEffects(KVEGameCharacterModel* model)
{
    // A fresh total is summed from nothing and then swapped in, so no share of a replaced entry
    // remains. With no list the model gets an empty total rather than a null one.
    sg::SGArray* effects = model->getEffects();
    KVEEffectModel* total = KVEEffectModel::create();
    for (unsigned i = 0; effects != nullptr && i < effects->count(); ++i) {
        if (auto* effect = dynamic_cast<KVEEffectModel*>(effects->objectAtIndex(i))) {
            total->addEffect(effect);
        }
    }
    model->setEffectTotal(total);
}

}  // namespace

// The save's row is written first, and what the two calls report decides how the list in memory
// follows. An effect already held gets its turns renewed, an exclusive one takes the place of the
// old one of its kind, and otherwise it is added as new. Zero or negative turns or ids do nothing.
// A resisted effect returns before anything is written.
void KVCombatCrew::applyEffect(int effectId, int turns, KVCombatCharacterSprite* figure)
{
    if (turns <= 0 || effectId <= 0 || figure == nullptr || getDataDb() == nullptr || getGameDb() == nullptr) {
        return;
    }
    KVEGameCharacterModel* model = figure->getCharacterModel();
    KVEEffectModel* effect = getDataDb()->readEffect(effectId);
    if (effect == nullptr) {
        return;
    }
    effect->setActiveTurns(turns);
    const int kind = effect->getEffectType();
    if (kind == kCrewDebuffKind) {
        // The draw is made before the totals are looked at, so a debuff uses up one roll whatever
        // the target's chance to resist. Moving it inside the test would shift the fight's later
        // rolls.
        const int draw = randomBelow(100);
        const KVEEffectModel* total = model->getEffectTotal();
        // The draw runs from 0 to 99. A chance of 30 resists on 0 to 29, a chance of 0 never does,
        // and 100 always does.
        if (total != nullptr && total->getPurgeChance() > draw) {
            showFloatingText("fonts/font_body_gold.fnt", figureTextPoint(figure), "Resisted!", 18.0f);
            return;
        }
    }
    KVECharacterEffectModel* row = KVECharacterEffectModel::create();
    row->setGameCharacterId(model->getGameCharacterId());
    // The row's effect type holds the effect's id, not its kind. The kind is what getEffectType
    // gives on the effect model.
    row->setEffectType(effect->getId());
    row->setActiveTurns(turns);
    // The deletion has to come before the insert, or it would take the new row away as well. The
    // number of rows deleted tells further down whether an entry in the list should be swapped.
    const int removed = kind >= kCrewFirstExclusiveKind
                            ? gamedb::deleteCharacterEffectsOfKind(*getGameDb(), model->getGameCharacterId(), kind)
                            : 0;
    const int replaced = gamedb::insertCharacterEffect(*getGameDb(), row);
    sg::SGArray* effects = model->getEffects();
    if (effects == nullptr) {
        effects = sg::SGArray::create();
        model->setEffects(effects);
    }
    bool placed = false;
    // The effect was already there, so its entry just gets the new turns: one with 1 turn left,
    // applied again for 3, reads 3. Its bonuses are in the totals already, which are therefore
    // left alone.
    if (replaced == 1) {
        for (unsigned i = 0; i < effects->count(); ++i) {
            auto* held = dynamic_cast<KVEEffectModel*>(effects->objectAtIndex(i));
            if (held != nullptr && held->getId() == effect->getId()) {
                held->setActiveTurns(turns);
                placed = true;
                break;
            }
        }
    } else if (removed > 0) {
        for (unsigned i = 0; i < effects->count(); ++i) {
            auto* held = dynamic_cast<KVEEffectModel*>(effects->objectAtIndex(i));
            if (held != nullptr && held->getEffectType() == kind) {
                // Swapping the entry in place keeps one effect of the kind in the list. The totals
                // still hold the old effect's bonuses, so they are summed again.
                effects->replaceObjectAtIndex(i, effect);
                resumCrewEffects(model);
                placed = true;
                break;
            }
        }
    }
    if (!placed) {
        // A new effect, or one whose kind the rows held but the list did not:
        // the list follows the rows.
        if (kind == kCrewDebuffKind && effect->getInitBonus() < 0 && model->getInitScore() > 0) {
            // A debuff's negative initiative bonus is taken off the score at once: -3 spends 3. As
            // this runs only for newly placed effects, renewing the same debuff does not cost the
            // target initiative a second time. The slot's row is then written with the lower score
            // in place.
            spendInitiative(figure, std::abs(effect->getInitBonus()));
            writeSlotRow(figure);
        }
        model->addCharacterEffect(effect);
    }
    refreshFigureStatus(figure);
}

// Brings the model back in line with the save after rows have been deleted, as
// purgeEffectsByResult does. The sums from the static data come first, and then the effects laid
// on the character are added, those from traits before the others.
void KVCombatCrew::refreshEffectTotals(KVCombatCharacterSprite* figure)
{
    KVEGameCharacterModel* model = figure != nullptr ? figure->getCharacterModel() : nullptr;
    if (model == nullptr) {
        return;
    }
    if (getDataDb() != nullptr) {
        sumCrewEffects(model, getDataDb());
    }
    // The list has to exist before the save's effects are added to the model below.
    if (model->getEffects() == nullptr) {
        model->setEffects(sg::SGArray::create());
    }
    if (getGameDb() != nullptr) {
        for (sg::SGArray* laid : {gamedb::readCharacterTraitEffects(*getGameDb(), model->getGameCharacterId()),
                                  gamedb::readCharacterEffects(*getGameDb(), model->getGameCharacterId())}) {
            for (unsigned i = 0; laid != nullptr && i < laid->count(); ++i) {
                if (auto* effect = dynamic_cast<KVEEffectModel*>(laid->objectAtIndex(i))) {
                    model->addCharacterEffect(effect);
                }
            }
        }
    }
    refreshFigureStatus(figure);
}

// Can be called after any change to a character's effects. The figure remembers which loops it
// shows and how many icons were drawn, so unchanged loops run on undisturbed while the icons are
// taken down and built anew.
void KVCombatCrew::refreshFigureStatus(KVCombatCharacterSprite* figure)
{
    KVEGameCharacterModel* model = figure->getCharacterModel();
    spine::SkeletonAnimation* node = figure->getSpineNode();
    const KVEEffectModel* total = model->getEffectTotal();
    if (node != nullptr && total != nullptr) {
        // Starts or ends a loop only when what is shown differs from what the totals say. Without
        // the shown flag a refresh would restart an animation that is already running. The four
        // effects use tracks of their own, so they can play at the same time.
        auto loop = [&](bool shown, bool on, bool off, int track, const char* run, const char* end,
                        void (KVCombatCharacterSprite::*set)(bool)) {
            if (!shown && on) {
                node->setAnimation(track, run, true);
                (figure->*set)(true);
            } else if (shown && off) {
                node->setAnimation(track, end, false);
                (figure->*set)(false);
            }
        };
        loop(figure->isPinnedShown(), total->getPinned() > 0, total->getPinned() <= 0, 5, "Effect Pinned Run",
             "Effect Pinned End", &KVCombatCharacterSprite::setPinnedShown);
        loop(figure->isPoisonShown(), total->getPoison() > 0, total->getPoison() == 0, 6, "Effect Poison Run",
             "Effect Poison End", &KVCombatCharacterSprite::setPoisonShown);
        loop(figure->isBleedShown(), total->getBleed() > 0, total->getBleed() == 0, 10, "Effect Bleed Run",
             "Effect Bleed End", &KVCombatCharacterSprite::setBleedShown);
        const bool stealthed = crewTotalStealthed(total);
        loop(figure->isStealthShown(), stealthed, !stealthed, 7, "Effect Stealth Run", "Effect Stealth End",
             &KVCombatCharacterSprite::setStealthShown);
        // Zero means that no stun is shown. The looping part runs on track 8 and the level's own
        // animation on track 9.
        const int shownLevel = figure->getStunLevelShown();
        if (shownLevel > 0 && total->getStunned() == 0) {
            figure->setStunLevelShown(0);
            node->setAnimation(8, "Effect Stunned End", false);
        } else if (total->getStunned() > 0) {
            const int level = crewStunLevel(total->getStunned());
            // The name depends on the level and the side: level 2 gives "Effect Stunned 2" for a
            // character of player 1 and "Effect Stunned 2 Player" for the others.
            const std::string name = "Effect Stunned " + std::to_string(level) +
                                     (model->getCharacterPlayerId() == 1 ? "" : " Player");
            // A new level plays over the running loop; a first stun, or the
            // same level again, starts the loop and plays the level anew.
            if (shownLevel > 0 && shownLevel != level) {
                node->setAnimation(9, name, false);
            } else {
                node->setAnimation(8, "Effect Stunned Run", true);
                node->setAnimation(9, name, false);
            }
            figure->setStunLevelShown(level);
        }
    }

    // The row of effect icons over the figure, with one hover naming them.
    const int id = model->getId();
    // The old icons can be found only through the old count, because the tags of the menu and the
    // hover include it. For id 7 with 3 icons, the icons have 60700 to 60702, the menu 60704 and
    // the hover 60705. Changing this scheme means changing removeEffectIcons too.
    const int oldCount = figure->getEffectIconCount();
    if (overlayLayer != nullptr) {
        for (int i = 0; i < oldCount; ++i) {
            overlayLayer->removeChildByTag((id + 600) * 100 + i, true);
        }
        overlayLayer->removeChildByTag(id * 100 + 60001 + oldCount, true);
        overlayLayer->removeChildByTag(id * 100 + 60002 + oldCount, true);
    }
    const sg::SGPoint p = slotPosition(model->getCharacterPlayerId(), model->getSlot());
    // At 45 to an icon, a place 200 or 220 wide holds 4 in a row.
    const int columns = std::max(1, static_cast<int>(slotSpacing.x / 45.0f));
    int n = 0;
    std::string names;
    sg::SGArray* effects = model->getEffects();
    for (unsigned i = 0; overlayLayer != nullptr && effects != nullptr && i < effects->count(); ++i) {
        auto* effect = dynamic_cast<KVEEffectModel*>(effects->objectAtIndex(i));
        if (effect == nullptr) {
            continue;
        }
        const int kind = effect->getEffectType();
        if (kind != 1 && kind != 2 && kind != 8) {
            continue;
        }
        // With 4 columns, the sixth icon (n = 5) falls in row 1, column 1, which puts it 65 to the
        // right and one row of 40 higher.
        const int row = n / columns;
        const int column = n - row * columns;
        sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(effect->getPngPath().c_str());
        // An empty sprite stands in for a frame that can't be found, so the tags keep running
        // without gaps and the place in the row is kept.
        if (icon == nullptr) {
            icon = sg::SGSprite::create();
        }
        icon->setPosition(sg::SGPoint(p.x + static_cast<float>(column * 45 + 20),
                                      p.y + slotSpacing.y - 30.0f + static_cast<float>(row * 40)));
        icon->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        icon->setTag((id + 600) * 100 + n);
        overlayLayer->addChild(icon);
        names += effect->getEffectName() + ", ";
        ++n;
    }
    // Stored for the next refresh and for removeEffectIcons, which need it to rebuild the tags.
    figure->setEffectIconCount(n);
    if (n > 0 && overlayLayer != nullptr) {
        // Cuts the ", " left after the last name. With n above 0 there is at least one such
        // ending, so the size can't drop below zero.
        names.resize(names.size() - 2);
        if (sg::SGMenuItemSprite* button = createImageButton("small_clear_button", this, nullptr, -1, true)) {
            button->setUserObject(sg::SGInteger::create(model->getCharacterPlayerId()));
            // One button is stretched over the icons instead of one for each: 3 icons give a scale
            // of 3.2. The menu holding it is centred at 3 * 45 / 2 = 67 from the place's left
            // edge.
            button->setScaleX(static_cast<float>(n) + 0.2f);
            button->setScaleY(1.25f);
            button->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            if (KVHover* hover = createHover("Active Effects", names, "")) {
                // The hover hangs on overlayLayer rather than on the button, so removing the menu
                // would not remove it. Its own tag lets it be taken down as well.
                hover->setTag(id * 100 + 60002 + n);
                button->attachHover(hover, overlayLayer);
            }
            sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
            menu->setTag(id * 100 + 60001 + n);
            menu->alignItemsHorizontallyWithPadding(0.0f);
            menu->setPosition(sg::SGPoint(p.x + static_cast<float>((n * 45) / 2), p.y + slotSpacing.y - 10.0f));
            menu->setTouchPriority(kEffectsButtonTouchPriority);
            overlayLayer->addChild(menu, 1);
        }
    }

    showInitiativeMark(figure, false);
    // Worn gear and effects are added up for the labels: armour of 20 with a bonus of 5 reads
    // "25%". Missing armour or a missing first weapon counts as 0, and a figure without the label
    // is passed over.
    if (node != nullptr && total != nullptr) {
        const KVEArmorModel* armor = model->getArmor();
        const KVEWeaponModel* weapon = model->getWeapon1();
        if (auto* hardness = dynamic_cast<sg::SGLabelBMFont*>(node->getChildByTag(kHardnessLabelTag))) {
            const int value = (armor != nullptr ? armor->getHardness() : 0) + total->getHardBonus();
            hardness->setCString((std::to_string(value) + "%").c_str());
        }
        if (auto* penetration = dynamic_cast<sg::SGLabelBMFont*>(node->getChildByTag(kPenetrationLabelTag))) {
            const int value = total->getPenBonus() + (weapon != nullptr ? weapon->getPenetration() : 0);
            penetration->setCString((std::to_string(value) + "%").c_str());
        }
    }
}

// The mix table is built once for male figures and once for the rest, from the skeleton of the
// first figure of that group, and is then shared by those that follow. This relies on the figures
// in a group having the same animations.
void KVCombatCrew::setUpFigureAnimations(KVCombatCharacterSprite* figure)
{
    spine::SkeletonAnimation* node = figure->getSpineNode();
    if (node == nullptr) {
        return;
    }
    std::shared_ptr<spine::AnimationStateData>& entry =
        animationMixes[figure->getCharacterModel()->isMale() ? 0 : 1];
    if (!entry) {
        entry = std::make_shared<spine::AnimationStateData>(node->getSkeletonDataShared());
        struct Stance {
            const char* stance;
            bool twoHanded;
            const char* attack;
            const char* grenade;
        };
        // One row for each stance, with the attack and the grenade throw that go with it. The
        // one-handed stances share the pistol's throw and the two-handed ones that of weapon_lmg.
        // A new weapon stance needs a row here to blend.
        static const Stance stances[] = {
            {"Stand weapon_blade_sabre", false, "Attack Blade 1", "Attack Grenade weapon_pistol"},
            {"Stand weapon_pistol", false, "Attack Pistol", "Attack Grenade weapon_pistol"},
            {"Stand weapon_lmg", true, "Attack MG", "Attack Grenade weapon_lmg"},
            {"Stand weapon_sniper", true, "Attack Sniper", "Attack Grenade weapon_lmg"},
            {"Stand weapon_snubber", true, "Attack Snubber", "Attack Grenade weapon_lmg"},
        };
        constexpr float mix = 0.1f;
        spine::AnimationStateData& data = *entry;
        const spine::SkeletonData& skeleton = *data.skeletonData();
        auto set = [&](const std::string& from, const std::string& to) {
            // A name the skeleton lacks gives no mix: that pair snaps.
            data.setMix(skeleton.findAnimation(from), skeleton.findAnimation(to), mix);
        };
        for (const Stance& s : stances) {
            set("Empty Animation", s.stance);
        }
        for (const char* reaction : {"Hit Generic 1H", "Hit Generic 2H", "Miss Generic 1H", "Miss Generic 2H"}) {
            set("Empty Animation", reaction);
        }
        // A mix works in one direction, so going into a gesture and coming back out of it take two
        // entries. The hand picks the gesture's variant: the sabre uses "Hit Generic 1H", the
        // sniper stance "Hit Generic 2H".
        for (const Stance& s : stances) {
            const std::string hand = s.twoHanded ? "2H" : "1H";
            for (const std::string& gesture : {"Buff Generic " + hand, "Hit Generic " + hand, "Miss Generic " + hand}) {
                set(s.stance, gesture);
                set(gesture, s.stance);
            }
            set(s.grenade, s.stance);
            set(s.stance, s.attack);
            set(s.attack, s.stance);
        }
    }
    node->setAnimationStateData(entry);
}
