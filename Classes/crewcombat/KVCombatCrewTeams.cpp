// Both teams of a crew fight: read from the save, renumbered into slots 0 to
// 3 a side, stood on the field as skeletal figures with their status boxes,
// ordered by initiative, and for a fresh fight given their first roll.

#include <algorithm>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCrewCombatRules.h"
#include "crewcombat/KVCombatCrew.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/Combatants.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Talents.h"
#include "extensions/SGScale9Sprite.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVCharacterFigure.h"
#include "ui/KVHover.h"

namespace {

// The talent with this id is read once per load and put at the front of every fighter's talent
// list.
constexpr int kTeamFirstTalent = 295;
constexpr int kCrewWeaponsLockerType = 10;
// Serves both as the limit on rows taken per side and as the bound of the slot scans below, so
// slots run from 0 to 3.
constexpr int kTeamSlotsPerSide = 4;
constexpr int kStalkerTrait = 190;
constexpr int kCrewFigureZ = 14;

// Returns the highest weapon id found among the ship's lockers, comparing ids as plain numbers:
// ids 3, 7 and 0 give 7. A null database, a ship id of 0 or less, or a ship with no lockers gives
// 0.
int crewBestLockerWeapon(CCGGameDb* db, int shipId)
{
    sg::SGArray* lockers =
        db != nullptr && shipId > 0 ? gamedb::readShipCompartmentsByType(*db, shipId, kCrewWeaponsLockerType) : nullptr;
    int best = 0;
    for (unsigned i = 0; lockers != nullptr && i < lockers->count(); ++i) {
        if (auto* locker = dynamic_cast<KVEShipDeckCompartmentModel*>(lockers->objectAtIndex(i))) {
            best = std::max(best, locker->getShipWeaponId());
        }
    }
    return best;
}

// The talent the Stalker trait lays on its bearer at a fight's start.
KVETalentModel* makeStalkerTalent()
{
    // Built in code instead of being read from the data database. Each call makes a new object, so
    // every bearer gets a talent of his own.
    KVETalentModel* talent = KVETalentModel::create();
    talent->setTalentName("Stalker");
    talent->setEffect(234);
    talent->setDuration(3);
    talent->setTargets(1);
    talent->setSfx(49);
    talent->setPartEffect("peffs/peffect_buff_up.plist");
    talent->setCooldown(0);
    talent->setHealsType("HEALS_NONE");
    talent->setTargetType("TARGET_SELF");
    talent->setSkillType("SKILLS_STEALTH");
    talent->setResultType(0);
    return talent;
}

// Hangs one piece of a status box on a figure's node. The node's scale applies to its children, so
// offset and size are both multiplied by counter to undo the figure factor: with factor 0.5 the
// counter is 2, an offset of -9 becomes -18 in node space, and the node brings it back to -9.
sg::SGNode* crewStatusChild(sg::SGNode* parent, sg::SGNode* child, sg::SGPoint at, sg::SGPoint anchor, float counter,
                        int tag)
{
    // A sprite that could not be made arrives here as null. Nothing is added, and the null goes
    // back so that callers can skip their follow-up work.
    if (child == nullptr) {
        return nullptr;
    }
    child->setAnchorPoint(anchor);
    child->setPosition(sg::SGPoint(at.x * counter, at.y * counter));
    child->setScale(counter);
    // A tag of -1 means the piece is not tagged, for parts that no one needs to find again through
    // the node.
    if (tag >= 0) {
        child->setTag(tag);
    }
    parent->addChild(child, 5);
    return child;
}

}  // namespace

// Fills both side dictionaries and the initiative list from the saved rows of the pending fight.
// The dictionaries, the delegate and the automatic talent list are used without a null check, so
// they must exist before this is called. A resumed fight stops after the sorting; only a fresh one
// goes on to the rolls and opening talents.
void KVCombatCrew::loadCombatants()
{
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    KVEGameCombatPendingModel* pending = pendingCombat();
    // Replaced before the early return, so that a load without databases or a pending fight leaves
    // an empty list and not figures from before.
    retainMember(initiativeOrder, sg::SGArray::create());
    if (db == nullptr || data == nullptr || pending == nullptr) {
        return;
    }
    const int pendingId = combatDelegate->getCombatPendingId();
    // The player's fighters are looked up in this ship's crew, so it has to be in place by the
    // time their rows are read.
    KVMapShipSprite* ship = mapHost != nullptr ? mapHost->getShipFigure() : nullptr;

    // Gear levels, handed to every combatant's loadout.
    const int turn = getGameData() != nullptr ? getGameData()->getTurn() : 0;
    const double hostility = getGameData() != nullptr ? getGameData()->getHostileIndex() : 1.0;
    const int challenge = crewCombatChallengeLevel(turn, hostility);
    // Both gear levels are worked out once, before the loop, because they depend on the ships and
    // the challenge level and not on the single fighter.
    const int enemyGear = enemyCrewGearLevel(pending->getCombatShipId() != 0, challenge,
                                             crewBestLockerWeapon(db, pending->getCombatShipId()));
    const int playerShipId = ship != nullptr && ship->getShip() != nullptr ? ship->getShip()->getId() : 0;
    const int playerGear = playerCrewGearLevel(crewBestLockerWeapon(db, playerShipId));

    KVETalentModel* firstTalent = data->readTalent(kTeamFirstTalent);
    sg::SGArray* rows = gamedb::readGameCharactersByCombat(*db, pendingId);
    int playerCounter = 0;
    int enemyCounter = 0;
    for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
        auto* row = dynamic_cast<KVEGameCharacterModel*>(rows->objectAtIndex(i));
        if (row == nullptr) {
            continue;
        }
        // Player id 1 marks the enemy side; any other value counts as the player's.
        const bool enemy = row->getCharacterPlayerId() == 1;
        // A reference, so the increment further down advances the right side's counter. It moves
        // only for rows that are accepted, which keeps the slots free of gaps.
        int& counter = enemy ? enemyCounter : playerCounter;
        if (counter >= kTeamSlotsPerSide) {
            // A line holds four; a row past them would overrun every slot
            // the scene knows.
            sg::SGLog("Crew combat: combatant %d left out, the side is full", row->getGameCharacterId());
            gamedb::deleteGameCombatCharacterOfCombat(*db, pendingId, row->getGameCharacterId());
            continue;
        }
        KVCombatCharacterSprite* figure = KVCombatCharacterSprite::create();
        KVEGameCharacterModel* model = row;
        // An enemy exists only as his saved row, so the row itself becomes the model and has its
        // type, skills, equipment and effects filled in here. A player's fighter uses the live
        // crew member instead, and the row only lends him its slot and initiative score.
        if (enemy) {
            KVECharacterTypeModel* kind = data->readCharacterType(row->getCharacterId());
            figure->setCharacterTypeModel(kind);
            row->setCharacterType(kind);
            row->setJobSkills(gamedb::sumGameCharacterJobSkills(*db, row->getId()));
            loadCrewEquipment(row, data);
            sumCrewEffects(row, data);
        } else {
            model = ship != nullptr ? ship->getCrewMember(row->getGameCharacterId()) : nullptr;
            if (model == nullptr) {
                // A crew member who is no longer aboard cannot fight; his row
                // would stand for nobody.
                sg::SGLog("Crew combat: combatant %d is not in the crew; removed", row->getGameCharacterId());
                gamedb::deleteGameCombatCharacterOfCombat(*db, pendingId, row->getGameCharacterId());
                continue;
            }
            model->setSlot(row->getSlot());
            model->setInitScore(row->getInitScore());
            // The live model must carry a side too: the status box and the event hook both decide
            // between enemy and player by comparing this id with 1.
            model->setCharacterPlayerId(-1);
            figure->setCharacterTypeModel(model->getCharacterType());
        }
        figure->setCharacterModel(model);

        model->setTalents(gamedb::readTalentsCombat(*db, model->getId()));
        // The loadout and the insertion below both work on this list, so a fighter without saved
        // talents gets an empty one in place of null.
        if (model->getTalents() == nullptr) {
            model->setTalents(sg::SGArray::create());
        }
        if (enemy) {
            model->choosePreferredSlot();
            completeCombatLoadout(model, data, model->getTalents(), enemyGear);
        } else {
            completeCombatLoadout(model, data, model->getTalents(), playerGear);
        }
        // Inserted after the loadout is complete, so that it stands at index 0 ahead of whatever
        // the loadout added.
        if (firstTalent != nullptr) {
            model->getTalents()->insertObject(firstTalent, 0);
        }

        // Slots are handed out in row order: player rows saved with slots 2, 0 and 3 become 0, 1
        // and 2. Only a changed slot is written back. The figure must already have its model,
        // since the row is written from the figure.
        if (model->getSlot() != counter) {
            model->setSlot(counter);
            writeSlotRow(figure);
        }
        ++counter;
        if (!enemy) {
            combatDelegate->addOurFighter(pendingId, model->getGameCharacterId());
        }
        sg::SGDictionary* side = enemy ? enemyFigures : playerFigures;
        // Keyed by the new slot. Storing under the saved slot could let two rows with the same
        // number collide.
        side->setObject(figure, model->getSlot());

        spine::SkeletonAnimation* node = spineForCharacter(model, spineManager);
        const int kind = model->getCharacterId();
        const float factor = crewFigureFactor(kind, model->getCrewSkinId());
        // A fighter without a skeleton still holds his slot and takes part in the initiative
        // order; he merely has no node, hooks or status box.
        if (node != nullptr) {
            figure->setSpineNode(node);
            // Kind 7 and machines ignore the field's combat scale. For the others, factor 0.8 and
            // combat scale 1.5 give a node scale of 1.2.
            const float scale = kind == 7 || kind == KVEGameCharacterModel::kMachine ? factor : factor * combatScale;
            node->setScale(scale);
            node->setPosition(slotPosition(enemy ? 1 : -1, model->getSlot()));
            if (!enemy) {
                // Turns the player's side to face the other way. It has to follow setScale, which
                // sets both axes and would wipe out the mirroring.
                node->setScaleX(-node->getScaleX());
            }
            // The hooks and the status box both fetch the node from the figure, so setSpineNode
            // must have run first.
            installFigureHooks(figure);
            addChild(node, kCrewFigureZ);
            buildStatusBox(figure, factor);
        }
        if (pending->getCombatTurn() == 1) {
            model->setInitiativeCapped(false);
        }
        refreshEffectTotals(figure);
        initiativeOrder->addObject(figure);
    }
    if (initiativeOrder->count() > 1) {
        // The figures are sorted in a vector and copied into a new array. std::sort promises no
        // order between figures that compareInitiative treats as equal, and it requires that
        // function to be a strict weak ordering.
        std::vector<KVCombatCharacterSprite*> order;
        for (unsigned i = 0; i < initiativeOrder->count(); ++i) {
            order.push_back(static_cast<KVCombatCharacterSprite*>(initiativeOrder->objectAtIndex(i)));
        }
        std::sort(order.begin(), order.end(), compareInitiative);
        sg::SGArray* sorted = sg::SGArray::create();
        for (KVCombatCharacterSprite* figure : order) {
            sorted->addObject(figure);
        }
        retainMember(initiativeOrder, sorted);
    }
    auto* first = initiativeOrder->count() > 0 ? static_cast<KVCombatCharacterSprite*>(initiativeOrder->objectAtIndex(0))
                                               : nullptr;
    // A score of -1 means not yet rolled. Only the first figure is tested, and turn 1 is required
    // as well, so a fight loaded with a rolled score in front, or on a later turn, keeps its saved
    // scores.
    if (first == nullptr || first->getCharacterModel()->getInitScore() != -1 || pending->getCombatTurn() != 1) {
        return;
    }
    // A fresh fight: everyone rolls, the rolls are written and made
    // permanent, and the talents that act at the start queue up.
    for (unsigned i = 0; i < initiativeOrder->count(); ++i) {
        auto* figure = static_cast<KVCombatCharacterSprite*>(initiativeOrder->objectAtIndex(i));
        figure->getCharacterModel()->rollInitiative();
        showInitiativeMark(figure, true);
        writeSlotRow(figure);
    }
    // One commit after the loop covers the rolls of all the fighters.
    if (mapHost != nullptr) {
        mapHost->commitSaveTransaction();
    }
    queueRoundTalents();
    KVEGameCharacterModel* captain = ship != nullptr ? ship->getCaptain() : nullptr;
    bool namedEnemy = false;
    // Looks for a foe of crew type 1 or 2, which the Stalker opening requires. Empty slots yield
    // null and are passed over.
    for (int slot = 0; slot < kTeamSlotsPerSide; ++slot) {
        auto* foe = dynamic_cast<KVCombatCharacterSprite*>(enemyFigures->objectForKey(slot));
        if (foe != nullptr && (foe->getCharacterModel()->getCrewTypeId() == 1 ||
                               foe->getCharacterModel()->getCrewTypeId() == 2)) {
            namedEnemy = true;
        }
    }
    // The captain's trait opens the way for the whole side, whether or not he is in the fight
    // himself. Without it, a fighter who has the trait gets nothing.
    if (captain == nullptr || !captain->hasTrait(kStalkerTrait) || !namedEnemy) {
        return;
    }
    // Each bearer on the field gets his own step with himself as actor and target. If only slots 0
    // and 2 have the trait, two steps are pushed, in that order.
    for (int slot = 0; slot < kTeamSlotsPerSide; ++slot) {
        auto* figure = dynamic_cast<KVCombatCharacterSprite*>(playerFigures->objectForKey(slot));
        if (figure == nullptr || !figure->getCharacterModel()->hasTrait(kStalkerTrait)) {
            continue;
        }
        KVETalentModel* stalker = makeStalkerTalent();
        autoTalents->addObject(stalker);
        CombatCrewStep step;
        step.type = STEP_HEAL_BEGIN;
        step.actor = figure;
        step.target = figure;
        step.talent = stalker;
        step.mode = 1;
        step.cost = -1;
        step.slot = slot;
        step.side = -1;
        pushUrgentStep(step);
        showCombatText(stalker->getTalentName(), slotPosition(-1, slot), "fonts/font_body_gold.fnt", this);
    }
}

// The figure must already have its node and model, and factor must be the same crewFigureFactor
// value that went into the node's scale. The combat scale is not undone: factor 0.8 and combat
// scale 1.5 give a node at 1.2, a counter of 1.25 and a box drawn at 1.5.
void KVCombatCrew::buildStatusBox(KVCombatCharacterSprite* figure, float factor)
{
    spine::SkeletonAnimation* node = figure->getSpineNode();
    KVEGameCharacterModel* model = figure->getCharacterModel();
    const float counter = factor > 0.0f ? 1.0f / factor : 1.0f;
    const int kind = model->getCharacterId();
    const bool enemy = model->getCharacterPlayerId() == 1;
    const int hoverTag = model->getId();

    // Centred on x 0, the frame needs no mirrored offset, so it bypasses the helper below.
    if (sg::SGSprite* box = sg::SGSprite::createWithSpriteFrameName("ui_combat_crew_statbox.png")) {
        crewStatusChild(node, box, sg::SGPoint(0.0f, -9.0f), sg::SGPoint(0.5f, 1.0f), counter, -1);
    }
    const int width = barWidth();
    // A figure of the player's side is mirrored; its bars and labels are
    // mirrored back so that they read left to right.
    const float mirror = enemy ? 1.0f : -1.0f;
    // Mirrors twice for the player's side. An offset of -86 is stored as 86, which the node's
    // negative x scale turns back to -86 on the field, and the child's own x scale is negated so
    // that its content is not drawn reversed.
    auto place = [&](sg::SGNode* child, sg::SGPoint at, sg::SGPoint anchor, int tag) {
        sg::SGNode* placed = crewStatusChild(node, child, sg::SGPoint(at.x * mirror, at.y), anchor, counter, tag);
        if (placed != nullptr && !enemy) {
            placed->setScaleX(-placed->getScaleX());
        }
        return placed;
    };
    // The bars, labels and initiative icon are tagged so that they can be found again through the
    // node when values change.
    place(createProgressBar(static_cast<float>(model->getHealth()), static_cast<float>(model->getMaxHealth()), 2,
                            width, false, false),
          sg::SGPoint(-86.0f, -40.0f), sg::SGPoint(0.0f, 0.0f), kHealthBarTag);
    place(createProgressBar(static_cast<float>(model->getSpirit()), static_cast<float>(model->getMaxSpirit()), 3,
                            width, false, false),
          sg::SGPoint(-86.0f, -51.0f), sg::SGPoint(0.0f, 0.0f), kMoraleBarTag);
    sg::SGNode* initIcon = place(sg::SGSprite::createWithSpriteFrameName("icon_prop_init.png"),
                                 sg::SGPoint(-62.0f, -72.0f), sg::SGPoint(0.5f, 0.5f), kInitiativeIconTag);
    sg::SGNode* pierceIcon = place(sg::SGSprite::createWithSpriteFrameName("icon_prop_pierce.png"),
                                   sg::SGPoint(-62.0f, -105.0f), sg::SGPoint(0.5f, 0.5f), -1);
    sg::SGNode* deflectIcon = place(sg::SGSprite::createWithSpriteFrameName("icon_prop_deflect.png"),
                                    sg::SGPoint(-62.0f, -145.0f), sg::SGPoint(0.5f, 0.5f), -1);
    place(createLabel("", 0.0f, -1, "fonts/font_kv2_body_gray.fnt"), sg::SGPoint(-35.0f, -72.0f),
          sg::SGPoint(0.0f, 0.5f), kInitiativeLabelTag);
    place(createLabel("", 0.0f, -1, "fonts/font_kv2_body_gray.fnt"), sg::SGPoint(-35.0f, -105.0f),
          sg::SGPoint(0.0f, 0.5f), kPenetrationLabelTag);
    place(createLabel("", 0.0f, -1, "fonts/font_kv2_body_gray.fnt"), sg::SGPoint(-35.0f, -145.0f),
          sg::SGPoint(0.0f, 0.5f), kHardnessLabelTag);
    // Kinds 3 and 6 share one icon whatever their job. For the rest the icon name comes from the
    // job configuration; an empty name makes no sprite, and the scaling below is then skipped.
    std::string jobIcon = kind == 3 || kind == 6 ? std::string("icon_job_xeno.png")
                                                 : (getDataDb() != nullptr ? getDataDb()->readJobConfigIcon(model->getJobType())
                                                                           : std::string());
    if (sg::SGNode* job = place(jobIcon.empty() ? nullptr : sg::SGSprite::createWithSpriteFrameName(jobIcon.c_str()),
                                sg::SGPoint(45.0f, -85.0f), sg::SGPoint(0.0f, 0.5f), -1)) {
        // Each axis on its own: the player's side carries a mirrored x.
        job->setScaleX(job->getScaleX() * 0.66f);
        job->setScaleY(job->getScaleY() * 0.66f);
    }
    // Crew type 1 gets the captain's icon and every other type the officer's. The sprite is added
    // in all cases but hidden for kinds 3, 5 and 6 and for crew type 3, so a type 2 fighter of
    // another kind shows the officer's icon.
    if (sg::SGNode* rank = place(sg::SGSprite::createWithSpriteFrameName(model->getCrewTypeId() == 1
                                                                             ? "icon_prop_captain.png"
                                                                             : "icon_prop_officer.png"),
                                 sg::SGPoint(45.0f, -125.0f), sg::SGPoint(0.0f, 0.5f), -1)) {
        rank->setVisible(!(kind == 3 || kind == 5 || kind == 6 || model->getCrewTypeId() == 3));
    }
    // The hover texts are optional: without a hover layer the box is already complete at this
    // point.
    if (hoverLayer == nullptr) {
        return;
    }
    // Skips icons whose sprite could not be made. All three hovers of a figure are created with
    // the model's id as their first argument.
    auto addHover = [&](sg::SGNode* trigger, const char* title, const char* text) {
        if (trigger == nullptr) {
            return;
        }
        if (KVHover* hover = KVHover::create(hoverTag, title, text, "", "")) {
            hoverLayer->addHover(trigger, hover);
        }
    };
    addHover(initIcon, "Initiative Score",
             "Each Talent costs Initiative to use. You do not need the full Initiative cost to use a Talent. However, "
             "if an action takes you to -10 Initiative or below, you suffer an Initiative Penalty on your next "
             "Initiative roll.");
    addHover(deflectIcon, "Deflection",
             "Deflection prevents Piercing Hits which prevents your Armor's soak value from being reduced. Deflection "
             "is reduced by the attacker's Piercing, and the remainder is the % chance to avoid a Piercing hit "
             "(indicated by a 'p').");
    addHover(pierceIcon, "Piercing",
             "A successful Piercing hit reduces the target's Armor's soak value by more than half. The target's "
             "Deflection is reduced by the attacker's Piercing, and the remainder is the % chance to avoid a Piercing "
             "hit(indicated by a 'p').");
}

void KVCombatCrew::installFigureHooks(KVCombatCharacterSprite* figure)
{
    spine::SkeletonAnimation* node = figure->getSpineNode();
    if (node == nullptr) {
        return;
    }
    // The side is read once here and captured by value, so the model's player id must be set
    // before the hooks are installed; a later change would not reach the listener.
    const bool enemy = figure->getCharacterModel()->getCharacterPlayerId() == 1;
    // The figure holds its node, and a figure taken off the field clears the
    // listener with it, so the listener never outlives the figure.
    node->setEventListener([this, figure, node, enemy](int, spine::Event* event) {
        onFigureEvent(figure, node, event, enemy);
    });
}
