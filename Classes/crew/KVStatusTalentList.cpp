/*
 * Shows one crew member's talents as a scrolling table of cards, beside a side panel that explains
 * the touched card and offers to train it, or else offers a paid reset of all talents. Rows are
 * read from the game database, learned talents first and offered ones after them, and the effect
 * lists and craft flags are filled in step so that one row index serves them all. Card contents
 * are worked out as plain data first and then put on reusable cells, while the side panel is torn
 * down and rebuilt at each change. A touch sets the selected index, which the training command
 * reads back. Both commands check their rules again, write to the database inside a savepoint, and
 * only after that update the crew member, tell the host and redraw.
 */
#include "crew/KVStatusTalentList.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "base/SGArray.h"
#include "crew/KVCrewListParts.h"
#include "crew/KVStatusCrewDetailDelegate.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/CrewJobs.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameTalentModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "nodes/SGLayer.h"
#include "panels/KVPanels.h"
#include "render/SGGLProgram.h"
#include "render/SGShaders.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRuleTables.h"
#include "services/KVSoundEffects.h"
#include "services/NativeInterface.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "support/SGFileUtils.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVGreyDrawing.h"

namespace {

constexpr const char* kTalentsTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kTalentsBlueFont = "fonts/kv2_body_small_blue.fnt";
constexpr const char* kTalentsWhiteFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kTalentsBodyFont = "fonts/kv2_font_body.fnt";
constexpr const char* kTalentsItalicFont = "fonts/kv2_font_body_italics.fnt";
constexpr const char* kTalentsRedFont = "fonts/font_body_red.fnt";
// Shared by two branches of buildTalentPanel: weapon attacks and grenades, in each case only when
// the talent has more than one target.
constexpr const char* kTalentsStealthLine = "A combat attack Talent that hits multiple targets always ends Stealth Mode.";

// The rule lines of a kind of talent, each an icon and a text.
struct TalentRuleLine {
    // Points at a string literal in every rule below, so nothing has to own or free it.
    const char* icon;
    std::string text;
};

// Picks the explanatory lines by action type; the talent itself is read only for its target type
// and result type. It must not be null, as it is used at once. Action type -1 has no case here
// because buildTalentPanel writes its own lines for those talents and does not call this.
std::vector<TalentRuleLine> talentKindRules(int actionType, const KVETalentModel* t)
{
    const std::string target = t->getTargetType();
    switch (actionType) {
    case -2:
        if (target == "SELF_SHIP") {
            return {{"icon_prop_shipdanger.png",
                     "This Ship Combat Talent buffs our ship immediately upon use. This Talent can only be used at the "
                     "ranges shown in blue stars, but its effects may be stacked through multiple uses."}};
        }
        if (target == "ENEMY_SHIP") {
            return {{"icon_prop_shipdanger.png",
                     "This Ship Combat Talent debuffs our enemy if we are able to successful hit with a ship weapon on "
                     "the same Turn we use the Talent. This Talent can only be used at the ranges shown in red stars, "
                     "but its effects may be stacked through multiple uses."}};
        }
        if (target == "ENEMY_CRAFT") {
            return {{"icon_prop_smallcraft_splash.png",
                     "This Ship Combat Talent debuffs any launched enemy craft immediately upon use. This Talent can "
                     "only be used at the ranges shown in red stars, but its effects may be stacked through multiple "
                     "uses."}};
        }
        if (target == "FRIEND_CRAFT") {
            return {{"icon_prop_smallcraft_splash.png",
                     "This Ship Combat Talent buffs any launched friendly craft immediately upon use. This Talent can "
                     "only be used at the ranges shown in blue stars, but its effects may be stacked through multiple "
                     "uses."}};
        }
        // A ship combat talent with some other target type gets no rule line at all, rather than
        // the general text of the default case, which speaks of matching events.
        return {};
    case 29:
        return {{"icon_prop_init.png",
                 "Each turn, one combatant from either team automatically activates an On Initiative Talent. These "
                 "Talents can be used from any position in combat. If the Talent would double up on a buff or "
                 "debuff, it is not in the potential list to be activated."}};
    case 51:
    case 53:
    case 55:
    case 57:
    case 79:
    case 101:
        // This 29 is a result type, a different field from the action type, so it has nothing to
        // do with case 29 above.
        if (t->getResultType() == 29) {
            return {{"icon_prop_trait.png",
                     "This Talent may be used to completely refresh the 5 cards drawn in a card game. This powerful "
                     "ability allows you to 'skip' the risk of bad hand and pull a completely new draw."}};
        }
        return {{"icon_prop_trait.png",
                 "One Talent may be used to manipulate the cards by removing, replacing or swapping a card in a "
                 "single hand of each card game."}};
    case 66:
    case 67:
    case 68:
    case 69:
    case 75:
    case 76:
    case 78:
        return {{"icon_prop_shipdanger.png",
                 "When defeating an enemy ship, you may use multiple Victory Talents in the aftermath."}};
    case 70:
    case 71:
    case 72:
    case 73:
    case 74:
        return {{"icon_prop_battle.png",
                 "When encountering a ship in the void, you may use multiple Encounter Talents. Some Encounter "
                 "Talents may only be used if they match with the enemy Captain type."}};
    case 77:
        return {{"icon_prop_shipdanger.png",
                 "If a crew member is in a boarding party that is victorious, they may use this Talent to damage the "
                 "enemy ship or crew. If the boarding attack occurs at Range 1 in ship combat, even crew members who "
                 "did not join the boarding combat may use their Boarding Victory Talents."}};
    // The one kind with several lines: the general rule first, then one line for each of the three
    // wars, under the icon of what that war requires.
    case 97:
        return {{"icon_prop_shipdanger.png",
                 "When defeating an enemy ship involved in a Spy War, Solar War or Trade War, we may lawfully claim it "
                 "as a prize so long as there is a landing zone of the opposing faction in the quadrant. Claiming a "
                 "prize ship requires tithes to the faction but strikes a great blow in the Conflict."},
                {"icon_prop_edict.png",
                 "During a Spy War, we can target Pirates, Spies or Zealots enemies and we need an Edict 1."},
                {"icon_prop_rank.png",
                 "During a Solar War, we can target Pirates, Zealots, Military Officers or Bounty Hunters and need "
                 "Military Rank 5."},
                {"icon_prop_permit.png",
                 "During a Trade War, we can target Pirates, Merchants or Smugglers and need Military Rank 5."}};
    case 113:
        return {{"icon_prop_shipdanger.png",
                 "This Flight Plan Talent will allow the pilot to launch their craft during ship combat to defend "
                 "your own ship or attack the enemy ship. Buffs and debuffs granted by craft can be stacked multiple "
                 "times but it will take a craft multiple turns to complete their flight plan and land back on the "
                 "carrier."}};
    case 121:
        return {{"icon_prop_xeno.png",
                 "When fighting xeno, if a crew member is in a boarding party that is victorious, they may use this "
                 "Talent to damage the xeno ship or crew. If the boarding attack occurs at Range 1 in ship combat, "
                 "even crew members who did not join the boarding combat may use their Boarding Victory Talents."}};
    // Catches every action type not listed above, so a new kind of talent shows this text until it
    // is given a case of its own.
    default:
        return {{"icon_prop_checkmark.png",
                 "A single Talent of this type is activated on each matching event. Only one Talent will activate "
                 "from all crew who have Talents of the same type."}};
    }
}

}  // namespace

// Returns null when init fails; the half-made cell is deleted directly because nobody else holds
// it yet. A finished cell is autoreleased, so the caller has to hand it to an owner that retains
// it.
KVStatusTalentListCell* KVStatusTalentListCell::create()
{
    auto* cell = new KVStatusTalentListCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// Returns null when initWithCharacter refuses, which includes a null character or map. The
// finished list is autoreleased and lives on only once a parent or another owner retains it.
KVStatusTalentList* KVStatusTalentList::create(KVEGameCharacterModel* character, KVRegionMap* regionMap)
{
    auto* list = new KVStatusTalentList();
    if (!list->initWithCharacter(character, regionMap)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

// Gives up the references taken through retainMember by handing it null for each field. A new
// retained field has to be added here too. regionMap is not in the list, so this class does not
// release it.
KVStatusTalentList::~KVStatusTalentList()
{
    retainMember(character, static_cast<KVEGameCharacterModel*>(nullptr));
    // The loop goes over the addresses of the fields, not their values, so that retainMember
    // changes the fields themselves. The casts give the bare null a pointer type.
    for (sg::SGArray** list : {&talents, &jobs, &talentEffects, &targetEffects, &shipEffects, &targetShipEffects}) {
        retainMember(*list, static_cast<sg::SGArray*>(nullptr));
    }
    retainMember(grayscaleShader, static_cast<sg::SGGLProgram*>(nullptr));
}

bool KVStatusTalentList::isShipTalent(int actionType)
{
    return actsThroughShip(actionType);
}

// Gives the word put into the side panel's wing talent sentences. An unknown type yields a general
// name, so the sentence still reads properly.
const char* KVStatusTalentList::craftName(int craftType)
{
    switch (craftType) {
    case 1: return "Interdictor";
    case 2: return "Bomber";
    case 3: return "Shuttle";
    default: return "Small Craft";
    }
}

void KVStatusTalentList::buildGrayscaleShader()
{
    // Without it unlearned talents are dimmed instead.
    retainMember(grayscaleShader, crewlistparts::grayscaleProgram());
}

// Builds everything once, in an order that matters: the rows before the table that counts them,
// the title label before refreshTitle, and the side panel layer before buildSidePanel fills it.
// Returns false before anything is retained when the character or the map is null.
bool KVStatusTalentList::initWithCharacter(KVEGameCharacterModel* member, KVRegionMap* map)
{
    if (!sg::SGLayer::init() || member == nullptr || map == nullptr) {
        return false;
    }
    retainMember(character, member);
    // The table's inlay is a frame of the trade sheet.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/tradebatch.plist");
    const sg::SGSize size = getContentSize();
    layerWidth = static_cast<int>(size.width);
    layerHeight = static_cast<int>(size.height);
    buildGrayscaleShader();
    borrowFrom(map, map->getStaticData());
    if (CCGGameDb* db = getGameDb()) {
        KVEGameStateModel* state = db->readGameState(kShowAllState);
        // Showing all talents is the default: a missing state, or one with id -1, means nothing
        // was stored. Only a stored state narrows the list, which matches what
        // toggleShowAllTalents writes.
        showAllTalents = state == nullptr || state->getId() == -1;
    }
    buildTalentRows();

    // The panel leaves a margin inside the layer but never gets smaller than 860 by 560. A 1024 by
    // 768 layer gives 1004 by 688. On a smaller layer the panel is larger than the layer, and the
    // centring below then yields negative offsets, so it sticks out evenly on both sides.
    const int W = std::max(layerWidth - 20, 860);
    const int H = std::max(layerHeight - 80, 560);
    panelSize = sg::SGPoint(static_cast<float>(W), static_cast<float>(H));
    // Splits the width less 40 into a table part and a side part. For W = 1004 that is 964, giving
    // L = 636 and R = 318 after truncation, so the table is 616 wide and the side panel 278.
    const int L = static_cast<int>((W - 40) * 0.66);
    const int R = static_cast<int>((W - 40) * 0.33);
    tableSize = sg::SGPoint(static_cast<float>(L - 20), static_cast<float>(H - 184));
    // Measured in the coordinates of this layer, not of panelLayer, because the table is added to
    // this layer directly. That is why the centring offset of the panel is included.
    tablePosition = sg::SGPoint(static_cast<float>((layerWidth - W) / 2 + 30),
                                static_cast<float>((layerHeight - H) / 2 + 52));
    sidePanelSize = sg::SGPoint(static_cast<float>(R - 40), static_cast<float>(H - 184));
    sidePanelPosition = sg::SGPoint(static_cast<float>(L + 54), static_cast<float>((layerHeight - H) / 2 + 52));
    // Equal to the table's width, so a card fills its row exactly. The positions inside fillCard
    // are laid out for the fixed height of 116.
    cellWidth = L - 20;
    cellHeight = 116;

    panelLayer = sg::SGLayer::create();
    panelLayer->setContentSize(sg::SGSize(panelSize.x, panelSize.y));
    panelLayer->setPosition(
        sg::SGPoint(static_cast<float>((layerWidth - W) / 2), static_cast<float>((layerHeight - H) / 2)));
    addChild(panelLayer, 1);
    // Places one stretchable frame on the panel. Insets of zero width leave the sprite's own caps
    // alone, and tag -1 is passed for frames that nobody looks up later. A frame that cannot be
    // made is skipped, so the panel still opens without it.
    auto nine = [this](const char* frame, sg::SGRect insets, sg::SGPoint at, sg::SGSize box, int tag, int z,
                       sg::SGPoint anchor) {
        auto* s = sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame);
        if (s != nullptr) {
            if (insets.size.width > 0) {
                s->setCapInsets(insets);
            }
            s->setAnchorPoint(anchor);
            s->setPosition(at);
            // A box height of 0 means that only the width is stretched and the frame keeps its own
            // height, as the top strip and the title box do.
            s->setContentSize(box.height > 0 ? box : sg::SGSize(box.width, s->getContentSize().height));
            panelLayer->addChild(s, z, tag);
        }
    };
    const float w = panelSize.x;
    const float h = panelSize.y;
    const sg::SGPoint corner(0, 0);
    // The body reaches up to h - 74 while the top strip starts at h - 104, so the two overlap by
    // 30. Both have z 0, so the strip is added second in order to lie over the body's edge.
    nine("ui_table4_body.png", sg::SGRect(145, 110, 10, 10), sg::SGPoint(5, 0), sg::SGSize(w, h - 74), -1, 0, corner);
    nine("ui_table4_top.png", sg::SGRect(193, 30, 5, 10), sg::SGPoint(3, h - 104), sg::SGSize(w + 6, 0), -1, 0,
         corner);
    // Created empty; the text comes from refreshTitle, which is called once both this label and
    // its box are on the panel. The same call replaces the text whenever the number of points
    // changes.
    if (sg::SGLabelBMFont* title = createLabel("", 0, kTitleTag, "fonts/font_kv2_table4_title.fnt")) {
        title->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        title->setPosition(sg::SGPoint(w / 2, h - 58));
        panelLayer->addChild(title, 5, kTitleTag);
    }
    nine("ui_table4_titlebox.png", sg::SGRect(100, 30, 50, 10), sg::SGPoint(static_cast<float>(W / 2), h - 94),
         sg::SGSize(273, 0), kTitleBoxTag, 0, sg::SGPoint(0.5f, 0));
    nine("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(static_cast<float>(L + 40), 46),
         sg::SGSize(static_cast<float>(R), h - 170), -1, 0, corner);
    nine("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(24, 46),
         sg::SGSize(static_cast<float>(L), h - 170), -1, 0, corner);
    nine("ui_table5_inner.png", sg::SGRect(0, 0, 0, 0), sg::SGPoint(30, 52),
         sg::SGSize(static_cast<float>(L - 12), h - 182), -1, 0, corner);
    refreshTitle();
    sidePanelLayer = sg::SGLayer::create();
    sidePanelLayer->setContentSize(sg::SGSize(sidePanelSize.x, sidePanelSize.y));
    sidePanelLayer->setPosition(sidePanelPosition);
    panelLayer->addChild(sidePanelLayer, 0);
    // The closing nullptr ends the variable list of menu items and must stay last.
    sg::SGMenu* closeMenu =
        sg::SGMenu::create(createButton("btn_closemodal", this, menu_selector(KVStatusTalentList::closeList)), nullptr);
    closeMenu->setPosition(sg::SGPoint(w - 24, sidePanelPosition.y + sidePanelSize.y + 16));
    // Ahead of the table's -512, since the lower priority number is offered a touch first. The
    // other menu built here, in createOptionRow, uses the same value.
    closeMenu->setTouchPriority(-1024);
    panelLayer->addChild(closeMenu, 5);

    tableView = createTableView(this, sg::SGSize(tableSize.x, tableSize.y), this);
    tableView->setPosition(tablePosition);
    tableView->setTouchPriority(-512);
    addChild(tableView, 4);
    tableView->reloadData();
    // Taken straight after loading, before anything can scroll, so it records where the table
    // stands when the first cards are in view. keyReleased passes it on when scrolling by wheel,
    // and reloadKeepingOffset refreshes it.
    topOffset = static_cast<int>(tableView->getContentOffset().y);
    // No row has index -1, so this opens with the general text rather than a talent.
    buildSidePanel(-1);
    return true;
}

// ---- the rows ----

void KVStatusTalentList::buildTalentRows()
{
    // Reads the rows afresh and fills the effect lists in step with them: each row adds exactly
    // one entry to all four lists and to craftUsable. Any new branch has to keep that up, or every
    // later row would show its neighbour's effects. Without a database all the lists are empty but
    // not null.
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    sg::SGArray* rows = sg::SGArray::create();
    sg::SGArray* own = sg::SGArray::create();
    sg::SGArray* aimed = sg::SGArray::create();
    sg::SGArray* ship = sg::SGArray::create();
    sg::SGArray* aimedShip = sg::SGArray::create();
    sg::SGArray* held = sg::SGArray::create();
    // Entries are appended below, so flags from an earlier build have to go first or they would
    // shift against the rows.
    craftUsable.clear();
    if (db != nullptr && data != nullptr) {
        const int id = character->getId();
        sg::SGArray* learned = gamedb::readGameCharacterTalents(*db, id);
        // The wider query brings talents of the member's jobs whatever rank they need; the
        // narrower one is used when only trainable talents are to be listed. This is why
        // showAllTalents has to be set before the rows are built.
        sg::SGArray* offered =
            showAllTalents ? gamedb::readJobTalentsNotLearned(*db, id) : gamedb::readJobTalents(*db, id);
        if (sg::SGArray* active = gamedb::readJobsActive(*db, id)) {
            held = active;
        }
        // The dividing line in the joined list: with 3 learned talents, rows 0 to 2 are learned
        // and those from 3 on are offered. A missing list counts as 0.
        const unsigned learnedCount = learned != nullptr ? learned->count() : 0;
        for (sg::SGArray* part : {learned, offered}) {
            // The null test sits in the loop condition, so a query that gave no list simply adds
            // no rows.
            for (unsigned i = 0; part != nullptr && i < part->count(); ++i) {
                rows->addObject(part->objectAtIndex(i));
            }
        }
        // Negative means not read yet. The craft is looked up only when a talent asks for one, and
        // the answer is then reused for the remaining rows.
        int craftType = -1;
        for (unsigned i = 0; i < rows->count(); ++i) {
            auto* t = static_cast<KVETalentModel*>(rows->objectAtIndex(i));
            if (i < learnedCount) {
                t->setGameCharacterId(id);
            } else {
                // The id -1 is the mark of an untrained talent that trainingRefusal, cardLook and
                // buildTalentPanel test. The used turn is set far back so that no cooldown
                // appears: at turn 5 with a cooldown of 20, the test -15 < -1000 is false.
                t->setGameCharacterId(-1);
                t->setTalentUsedTurn(-1000);
            }
            if (isShipTalent(t->getActionType())) {
                // The sign is dropped before the lookup, so an effect number of -12 reads effect
                // 12.
                ship->addObject(data->readShipEffect(std::abs(t->getEffect())));
                aimedShip->addObject(data->readShipEffect(std::abs(t->getTargetEffect())));
                // Empty effects hold the place of the crew effects a ship talent does not have, so
                // that the lists stay aligned by row. The other branch does the same for ship
                // effects.
                own->addObject(KVEEffectModel::create());
                aimed->addObject(KVEEffectModel::create());
                t->setCombatWeapon(nullptr);
            } else {
                own->addObject(data->readEffect(std::abs(t->getEffect())));
                aimed->addObject(data->readEffect(std::abs(t->getTargetEffect())));
                // A weapon named by the talent comes first. Otherwise a crew combat talent gets
                // the one weaponForTalent picks for this member, and all others get none. The cost
                // texts and the card's crossed squares read this weapon later.
                if (t->getWeapon() > 0) {
                    t->setCombatWeapon(data->readWeapon(t->getWeapon()));
                } else if (t->getActionType() == -1) {
                    t->setCombatWeapon(weaponForTalent(character, t, data));
                } else {
                    t->setCombatWeapon(nullptr);
                }
                ship->addObject(KVEShipEffectModel::create());
                aimedShip->addObject(KVEShipEffectModel::create());
            }
            // Stays false for talents that need no craft at all, so the flag means something only
            // together with getReqCraftType, which cardLook tests first.
            bool usable = false;
            if (t->getReqCraftType() != 0) {
                if (craftType < 0) {
                    craftType = gamedb::readGameSmallCraftTypeByPilot(*db, character->getGameShipId(),
                                                                      character->getGameCharacterId());
                }
                usable = craftType == t->getReqCraftType();
            }
            craftUsable.push_back(usable);
        }
    }
    // The fields are replaced only now, when all the lists are complete. The new arrays are
    // autoreleased, so without being retained here they would vanish after the current pass.
    retainMember(talents, rows);
    retainMember(jobs, held);
    retainMember(talentEffects, own);
    retainMember(targetEffects, aimed);
    retainMember(shipEffects, ship);
    retainMember(targetShipEffects, aimedShip);
    // The selection is left as it stands: only a touched card changes it.
    rowCount = static_cast<int>(talents->count());
}

// Rebuilds the rows and the table, but neither the side panel nor the title; a caller that changes
// what those show must refresh them itself.
void KVStatusTalentList::reloadTalents()
{
    buildTalentRows();
    if (tableView != nullptr) {
        tableView->reloadData();
    }
}

// The bounds check behind most methods here. Index -1, which stands for no selection, an index
// past the end and a missing list all give null, so callers test the result instead of the index.
KVETalentModel* KVStatusTalentList::talentAt(int index) const
{
    if (talents == nullptr || index < 0 || index >= static_cast<int>(talents->count())) {
        return nullptr;
    }
    return dynamic_cast<KVETalentModel*>(talents->objectAtIndex(static_cast<unsigned>(index)));
}

// Takes either crew effect list and the row's own index; the lists run parallel to the talents.
// For a ship talent the result is an empty effect, not null.
KVEEffectModel* KVStatusTalentList::effectAt(sg::SGArray* list, int index) const
{
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->count())) {
        return nullptr;
    }
    return dynamic_cast<KVEEffectModel*>(list->objectAtIndex(static_cast<unsigned>(index)));
}

// The same lookup for the two ship lists, where the rows of crew talents hold the empty effects.
KVEShipEffectModel* KVStatusTalentList::shipEffectAt(sg::SGArray* list, int index) const
{
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->count())) {
        return nullptr;
    }
    return dynamic_cast<KVEShipEffectModel*>(list->objectAtIndex(static_cast<unsigned>(index)));
}

// The talent's own weapon, else the member's first weapon.
KVEWeaponModel* KVStatusTalentList::weaponAt(int index) const
{
    // An index without a talent also falls through to the member's first weapon, so the result
    // alone does not tell whether the row exists.
    KVETalentModel* t = talentAt(index);
    if (t != nullptr && t->getWeapon() > 0) {
        return t->getCombatWeapon();
    }
    return character->getWeapon1();
}

// Builds the text shared by the card and the side panel. Ship talents are described from the two
// ship effects alone; the others also need the member and a weapon. An invalid index gives an
// empty string.
std::string KVStatusTalentList::descriptionOf(int index) const
{
    KVETalentModel* t = talentAt(index);
    if (t == nullptr) {
        return "";
    }
    if (isShipTalent(t->getActionType())) {
        return shipTalentDescription(t, shipEffectAt(shipEffects, index),
                                              shipEffectAt(targetShipEffects, index));
    }
    return talentDescription(t, character, effectAt(talentEffects, index), effectAt(targetEffects, index),
                                      weaponAt(index));
}

// Points granted by the level less talents already trained, never below zero: 5 granted and 3
// trained leave 2, while 3 granted and 4 trained give 0. Missing level info counts as none
// granted. Nothing is stored, so raising the talent count is what spends a point.
int KVStatusTalentList::pointsToSpend() const
{
    KVECharacterLevelModel* level = character->getLevelInfo();
    return std::max((level != nullptr ? level->getTalent() : 0) - character->getTalentCount(), 0);
}

// Worked out anew from difficulty and level at each call, so a question on screen and the later
// payment each use the current price. The cast is needed because getGameData is not const; without
// game data the difficulty counts as 0.
int KVStatusTalentList::retrainCost() const
{
    KV2GameDataModel* game = const_cast<KVStatusTalentList*>(this)->getGameData();
    return talentRetrainCost(game != nullptr ? game->getDifficult() : 0, character->getLevel());
}

std::string KVStatusTalentList::getTitle() const
{
    const int points = pointsToSpend();
    if (points > 0) {
        return panelText("%s's Talents (%d Pt to Spend)", character->getDisplayName().c_str(), points);
    }
    return panelText("%s's Talents", character->getDisplayName().c_str());
}

// Has to be called after every change of the talent count, since the title carries the points
// left.
void KVStatusTalentList::refreshTitle() { crewsubpanel::refreshTitle(panelLayer, getTitle()); }

int KVStatusTalentList::shipId() const { return crewsubpanel::shipId(regionMap, character); }

// Asks the turn processor of the map when there is one, and only otherwise counts pending combats
// in the database. With neither at hand the answer is no, so training is not locked.
bool KVStatusTalentList::combatPending()
{
    if (regionMap != nullptr && regionMap->getTurnProcessor() != nullptr) {
        return regionMap->getTurnProcessor()->hasPendingCombat();
    }
    return getGameDb() != nullptr && gamedb::countGameCombatPending(*getGameDb()) > 0;
}

// Landed at a zone, or in orbit of a world (the save keeps the orbited world
// while the ship is there).
bool KVStatusTalentList::isLanded()
{
    if (regionMap != nullptr && regionMap->getLandedZoneId() > 0) {
        return true;
    }
    CCGGameDb* db = getGameDb();
    KVEGameStateModel* orbit = db != nullptr ? db->readGameState(kOrbitState) : nullptr;
    // An id of -1 is what a state that was never stored looks like, so it does not count as being
    // in orbit; a stored one must also have a positive status.
    return orbit != nullptr && orbit->getId() != -1 && orbit->getStateStatus() > 0;
}

// Every rule of training, asked again when the command runs: the Train bar
// is only shown for a talent that passes them.
std::string KVStatusTalentList::trainingRefusal() const
{
    // Returns the first reason that applies, or an empty string when training is allowed. It
    // judges the talent at selectedIndex, so that field must be set before the call. Pending
    // combat is not tested here; trainSelectedTalent does that itself.
    KVETalentModel* t = talentAt(selectedIndex);
    if (t == nullptr) {
        return "No Talent is selected.";
    }
    if (t->getGameCharacterId() != -1) {
        return "This Talent is already trained.";
    }
    if (pointsToSpend() <= 0) {
        return "No Talent points are left to spend.";
    }
    // Tested ahead of the rank, so a captain is told that the role rules this out instead of being
    // sent to raise a rank that would not help.
    if (character->getCrewTypeId() == kCaptainType && t->getActionType() == kFlightPlanAction) {
        return "A Captain must command from the bridge and cannot train as a Craft specialist pilot.";
    }
    bool trainable = false;
    // One fitting job is enough. For a talent that needs rank 5, a job of its type at rank 8
    // passes, while rank 4 or a job of another type does not. Without any jobs the talent stays
    // untrainable.
    for (unsigned i = 0; jobs != nullptr && i < jobs->count(); ++i) {
        auto* job = static_cast<KVEJobModel*>(jobs->objectAtIndex(i));
        trainable = trainable || (job->getJobType() == t->getJobType() && job->getJobLevel() >= t->getJobLevelData());
    }
    if (!trainable) {
        CCGDataDb* data = const_cast<KVStatusTalentList*>(this)->getDataDb();
        // The job name is a temporary string that lasts until this statement ends, so its c_str
        // holds while panelText reads it. Without the data database the name is left blank.
        return panelText("This Talent is not available for training, as it requires rank %d %s.",
                            t->getJobLevelData(),
                            data != nullptr ? data->readJobConfigName(t->getJobType(), false).c_str() : "");
    }
    return "";
}

// ---- the side panel ----

sg::SGNode* KVStatusTalentList::createOptionRow(int tag, const char* caption, const char* image)
{
    // Makes a tick box and its caption. The tag goes to the menu inside the row, not to the row
    // itself. If the button image cannot be made, the caption still appears alone.
    sg::SGNode* row = sg::SGNode::create();
    row->setContentSize(sg::SGSize(260, 70));
    sg::SGMenuItemSprite* button =
        createImageButton(image, this, menu_selector(KVStatusTalentList::toggleShowAllTalents), -1, true);
    if (button != nullptr) {
        sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
        menu->setPosition(sg::SGPoint(30, 30));
        menu->setTouchPriority(-1024);
        row->addChild(menu, 1, tag);
    }
    if (sg::SGLabelBMFont* label = createLabel(caption, 200, 1000, kTalentsBodyFont)) {
        label->setScale(0.9f);
        label->setAnchorPoint(sg::SGPoint(0, 0.5f));
        label->setPosition(sg::SGPoint(70, 35));
        row->addChild(label, 1, 1000);
    }
    return row;
}

// Replaces the whole contents of the side panel: a valid row index shows that talent, anything
// else the overview. It does not change selectedIndex, so callers set that themselves.
void KVStatusTalentList::buildSidePanel(int index)
{
    sidePanelLayer->removeAllChildrenWithCleanup(true);
    // The recorded texts and the two offer flags describe what is on the panel now. The builders
    // only add texts and switch flags on, so all three must be cleared before they run.
    sideTexts.clear();
    trainOffered = false;
    retrainOffered = false;
    KVELinearLayer* layout = KVELinearLayer::create();
    if (talentAt(index) != nullptr) {
        buildTalentPanel(layout, index);
    } else {
        buildOverview(layout);
    }
    // Anchored at its top left corner, so longer contents grow downwards from a fixed top edge.
    layout->setAnchorPoint(sg::SGPoint(0, 1));
    layout->setPosition(sg::SGPoint(0, sidePanelSize.y - 40));
    sidePanelLayer->addChild(layout);
}

void KVStatusTalentList::buildOverview(KVELinearLayer* layout)
{
    const float width = sidePanelSize.x;
    // The text is recorded before the label is made, so sideTexts holds it even when no label
    // could be created.
    auto label = [&](const std::string& text, const char* font) {
        sideTexts.push_back(text);
        if (sg::SGLabelBMFont* node = createLabel(text.c_str(), width, -1, font)) {
            layout->addNode(node);
        }
    };
    label("Talents", kTalentsTitleFont);
    label("Talents are the unique abilities a crew member can use during all types of ship, ground and combat "
          "operations. The Talents you can train are determined by the rank of your Jobs. At ranks 1, 5, 8, 11 and "
          "15 you will gain new Talent options.",
          kTalentsBlueFont);
    label(showAllTalents ? "You are currently viewing all Talents for this character's Jobs, even if their required "
                           "Job rank prevents training."
                         : "You are currently viewing only Talents that this character can Train.",
          kTalentsWhiteFont);
    layout->addNode(createOptionRow(kOptionRowTag, "Show All Talents",
                                    showAllTalents ? "btn_option_checked_normal" : "btn_option_unchecked_normal"));
    // With nothing trained there is nothing to reset, so the panel ends before the retrain part.
    if (character->getTalentCount() <= 0) {
        return;
    }
    const std::string cost = formatMoney(retrainCost());
    label("Retrain", kTalentsTitleFont);
    // Off a zone or orbit the price is still told, but as plain text without a bar to press.
    if (isLanded()) {
        label(panelText("You can reset all of this crew member's Talents for a cost of %s.", cost.c_str()),
              kTalentsBlueFont);
        if (sg::SGNode* bar = createMiniGameBar(
                static_cast<int>(width), this, menu_selector(KVStatusTalentList::requestRetrain), -1, 2,
                "btn_text_retrain", "Retrain Talents",
                panelText("For a cost of %s you can retrain all of your Talents.", cost.c_str()), "")) {
            bar->setTag(kRetrainBarTag);
            layout->addNode(bar);
        }
        // Set because the rule allows the offer, even if the bar itself could not be created.
        retrainOffered = true;
    } else {
        label(panelText("When landed on or in orbit of a system, you can retrain a crew member's Talents for a "
                           "cost of %s.",
                           cost.c_str()),
              kTalentsBlueFont);
    }
}

// Shows the talent at the given index, which buildSidePanel has already checked; there is no null
// test here. From top to bottom: name, description, training, how many of the crew know it, craft
// needs, and then the rules of its kind.
void KVStatusTalentList::buildTalentPanel(KVELinearLayer* layout, int index)
{
    KVETalentModel* t = talentAt(index);
    const float width = sidePanelSize.x;
    auto block = [&](const std::string& text, const char* font, int background, const std::string& icon) {
        sideTexts.push_back(text);
        if (sg::SGNode* node = createTextBlock(text.c_str(), width - 34, -1, font, background, icon)) {
            layout->addNode(node);
        }
    };
    sideTexts.push_back(t->getTalentName());
    if (sg::SGLabelBMFont* node = createLabel(t->getTalentName().c_str(), width, -1, kTalentsTitleFont)) {
        layout->addNode(node);
    }
    block(descriptionOf(index), kTalentsBodyFont, 1, "");
    // Trained talents and members without points get no training part at all, so the refusals
    // about those two cases never show up here.
    if (t->getGameCharacterId() == -1 && pointsToSpend() > 0) {
        // trainingRefusal looks only at selectedIndex, so the shown index is put there for the one
        // call and the old value is restored straight after.
        const int saved = selectedIndex;
        selectedIndex = index;
        const std::string refusal = trainingRefusal();
        selectedIndex = saved;
        // The talent is untrained and points are left by now, so the refusal can only be the
        // captain's sentence. It is shown as a plain italic line, while a missing rank gets a red
        // block.
        if (character->getCrewTypeId() == kCaptainType && t->getActionType() == kFlightPlanAction) {
            sideTexts.push_back(refusal);
            if (sg::SGLabelBMFont* node = createLabel(refusal.c_str(), width, -1, kTalentsItalicFont)) {
                layout->addNode(node);
            }
        } else if (refusal.empty()) {
            if (sg::SGNode* bar = createMiniGameBar(
                    static_cast<int>(width), this, menu_selector(KVStatusTalentList::trainSelectedTalent), -1, 2,
                    "btn_text_train", panelText("Train %s", t->getTalentName().c_str()),
                    "Add this Talent to your character's repertoire of abilities.", "")) {
                bar->setTag(kTrainBarTag);
                layout->addNode(bar);
            }
            trainOffered = true;
        } else {
            block(refusal, kTalentsRedFont, 1, "");
        }
    }
    CCGGameDb* db = getGameDb();
    const int ship = shipId();
    // Counts this very talent, by talent type. The second count further down is wider, taking all
    // talents with the same action type. Without a database both are 0 and the panel says that
    // nobody knows it.
    const int exact = db != nullptr ? gamedb::countGameTalentByTalentType(*db, t->getTalentType(), ship) : 0;
    if (exact > 1) {
        block(panelText("%d members of the crew know this exact Talent.", exact), kTalentsItalicFont, 3,
              "icon_prop_checkmark.png");
    } else if (exact == 1) {
        block("1 member of the crew knows this exact Talent.", kTalentsItalicFont, 3, "icon_prop_checkmark.png");
    } else {
        block("No members of the crew know this exact Talent.", kTalentsItalicFont, 3, "icon_prop_fail.png");
    }
    const int kind = db != nullptr ? gamedb::countGameTalentByGameAction(*db, t->getActionType(), ship) : 0;
    if (kind > 1) {
        block(panelText("Our crew knows %d Talents of this type.", kind), kTalentsItalicFont, 3,
              "icon_prop_checkmark.png");
    } else if (kind == 1) {
        block("Our crew knows 1 Talent of this type.", kTalentsItalicFont, 3, "icon_prop_checkmark.png");
    } else {
        block("No members of the crew know this type of Talent.", kTalentsItalicFont, 3, "icon_prop_fail.png");
    }
    if (t->getReqCraftType() != 0) {
        const char* craft = craftName(t->getReqCraftType());
        // Ship combat talents need a craft that is already launched, while for the other wing
        // talents being assigned to one is enough, hence the two wordings.
        if (t->getActionType() == -2) {
            block(panelText("This Ship Combat Wing Talent can only be used if its owner is piloting a currently "
                               "launched craft. This Talent requires the crew to be piloting a %s.",
                               craft),
                  kTalentsWhiteFont, 3, "icon_prop_craft_launched.png");
        } else {
            block(panelText("Wing Talents require that the crew member is assigned to a specific type of small "
                               "craft. This Talent requires the crew is assigned to a %s.",
                               craft),
                  kTalentsWhiteFont, 3, "icon_prop_smallcraft.png");
        }
    }
    // Everything but crew combat ends here with the lines of its kind. The notes below on
    // initiative, weapons, stealth and duration therefore apply to action type -1 alone.
    if (t->getActionType() != -1) {
        for (const TalentRuleLine& line : talentKindRules(t->getActionType(), t)) {
            block(line.text, kTalentsWhiteFont, 3, line.icon);
        }
        return;
    }
    block(t->getInitiativeCostText(t->getCombatWeapon(), false), kTalentsWhiteFont, 3, "icon_prop_init.png");
    if (t->isWeaponBased()) {
        // A member without a first weapon counts as type 0, which matches neither note below.
        const int weaponType = character->getWeapon1() != nullptr ? character->getWeapon1()->getWeaponType() : 0;
        if (weaponType == 4) {
            block("Regardless of your Talents, a Sniper Rifle cannot fire from the first position unless the crew "
                  "member is the last one standing.",
                  kTalentsWhiteFont, 3, "ui_combat_rangefinder_crew_x.png");
        } else if (weaponType == 5) {
            block("Regardless of your Talents, a Snubber can never fire from the fourth position.", kTalentsWhiteFont, 3,
                  "ui_combat_rangefinder_crew_x.png");
        }
        // A single-target attack gets no stealth note, in keeping with the wording of that line.
        if (t->getTargets() > 1) {
            block(kTalentsStealthLine, kTalentsWhiteFont, 3, "icon_prop_stealth.png");
        }
    } else if (t->getTargetType() == "ENEMY_CREW" && t->getSkillType() == "SKILLS_GRENADES" && t->getTargets() > 1) {
        block(kTalentsStealthLine, kTalentsWhiteFont, 3, "icon_prop_stealth.png");
    } else if (t->getDuration() > 0 || t->getTargetDuration() > 0) {
        // Reached only by talents that are neither weapon based nor grenades with several targets,
        // so those never carry the duration note even if they have a duration.
        block("The same instance of a Crew Combat buff or debuff does not stack multiple times. However, using the "
              "buff or debuff again resets the duration.",
              kTalentsWhiteFont, 3, "icon_prop_duration.png");
    }
    KVEEffectModel* aimed = effectAt(targetEffects, index);
    // Looks at the effect on the target, not the talent's own effect. The talent type then decides
    // which pair of fallback attacks is named.
    if (aimed != nullptr && aimed->isCounterEffect()) {
        block(t->getTalentType() == 693
                  ? "When counter-attacking, this Talent will use the Shock Trooper's Talent Braced Fire if it is "
                    "trained. If not, Close Blast is used."
                  : "When counter-attacking, this Talent will use the Swordsman's Talent Balanced Blade if it is "
                    "trained. If not, Slash is used.",
              kTalentsWhiteFont, 3, "icon_prop_dmg.png");
    }
}

// ---- the cards ----

KVTalentCardLook KVStatusTalentList::cardLook(int index) const
{
    // Works out everything a card shows without touching a node, which keeps the rules apart from
    // the drawing in fillCard. An index without a talent gives a default look.
    KVTalentCardLook look;
    KVETalentModel* t = talentAt(index);
    if (t == nullptr) {
        return look;
    }
    auto* self = const_cast<KVStatusTalentList*>(this);
    KV2GameDataModel* game = self->getGameData();
    const int turn = game != nullptr ? game->getTurn() : 0;
    const int action = t->getActionType();
    // The size test keeps an index past the flags from reading outside the vector; such a row
    // counts as not usable.
    const bool usable = index < static_cast<int>(craftUsable.size()) && craftUsable[static_cast<size_t>(index)];
    look.description = descriptionOf(index);
    // The first match wins, so the order ranks the messages: the initiative cost, the standing
    // line of On Initiative talents, the missing craft, a running cooldown, and only then ready. A
    // pilot without the right craft is thus told so even while the talent is cooling down.
    if (action == -1) {
        look.status = t->getInitiativeCostText(t->getCombatWeapon(), false);
    } else if (action == 29) {
        look.status = "One team member's On Init Talent activates at the start of each combat turn";
    } else if (t->getReqCraftType() != 0 && !usable) {
        look.status = panelText("Talent cannot be used, pilot must be assigned to a %s craft",
                                   smallCraftTypeName(t->getReqCraftType()));
    } else if (turn - t->getCooldown() < t->getTalentUsedTurn()) {
        // Used on turn 100 with a cooldown of 20, at turn 110 the test is 90 < 100 and 100 + 20 -
        // 110 = 10 turns remain. At turn 120 it is 100 < 100, which fails, so the talent is ready
        // on exactly that turn. A cooldown of 0 never gets here for a talent used this turn.
        look.status = panelText("On Cooldown (%s remaining)",
                                   formatDuration(t->getTalentUsedTurn() + t->getCooldown() - turn, false));
    } else if (t->getCooldown() == 0) {
        look.status = "Ready! (No Cooldown)";
    } else {
        look.status = panelText("Ready! (%s Cooldown)", formatDuration(t->getCooldown(), false));
    }
    // Blank for the three kinds that show range squares, because the label and the squares share
    // the same strip below the icon.
    look.trigger = (action == -2 || action == -1 || action == kFlightPlanAction) ? "" : talentTriggerLabel(action);
    look.rank = panelText("  Req \nRank %d", t->getJobLevelData());
    look.learned = t->getGameCharacterId() != -1;
    look.badgeVisible = action == -2 || action == -1 || action == 29;
    // Set even when the badge is hidden, so fillCard always has a frame name to build or update
    // the sprite with.
    look.badge = action == -2 ? "talent_badge_shipcombat.png" : "talent_badge_crewcombat.png";
    look.rangeFrame = action == -1 ? "ui_combat_rangefinder.png" : "ui_combat_rangefinder_empty.png";

    // The first colour marks squares the talent can be used from, the second the squares it can
    // reach. The branches below change them to suit the target.
    std::string own = "ui_combat_rangefinder_blue.png";
    std::string aimed = "ui_combat_rangefinder_green.png";
    bool friendly = false;
    bool selfOnly = false;
    bool weaponAttack = false;
    const std::string target = t->getTargetType();
    if (action == -2) {
        if (target == "SELF_SHIP" || target == "FRIEND_CRAFT") {
            own = "ui_combat_rangefinder_ship_blue.png";
        } else if (target == "ENEMY_SHIP" || target == "ENEMY_CRAFT") {
            own = "ui_combat_rangefinder_ship_red.png";
        }
    } else if (action == kFlightPlanAction) {
        own = "ui_combat_rangefinder_ship_blue.png";
    } else if (action == -1) {
        if (target == "FRIEND_CREW") {
            friendly = true;
        } else if (target == "TARGET_SELF") {
            // The member is the target, so the squares of use take the target colour and the
            // target half is hidden further down.
            own = "ui_combat_rangefinder_green.png";
            friendly = true;
            selfOnly = true;
        } else if (target == "ENEMY_CREW") {
            aimed = "ui_combat_rangefinder_red.png";
            weaponAttack = t->isWeaponBased();
        }
    }
    look.shipSquaresVisible = action == -2 || action == kFlightPlanAction;
    // Counts down so that range 5 comes first, at index 0, and range 1 last. A talent usable from
    // 2 to 4 lights indexes 1, 2 and 3 and leaves both ends grey.
    for (int p = 5; p >= 1; --p) {
        const bool lit = t->getUseMinPos() <= p && p <= t->getUseMaxPos();
        look.shipSquares[5 - p] = lit ? own : "ui_combat_rangefinder_ship_gray.png";
    }
    look.crewSquaresVisible = action == -1;
    look.targetSquaresVisible = action == -1 && !selfOnly;
    // Stays 0 for anything but a weapon based attack on enemies, and for one without a weapon, so
    // no square is crossed out then.
    const int weaponType = weaponAttack && t->getCombatWeapon() != nullptr ? t->getCombatWeapon()->getWeaponType() : 0;
    for (int k = 0; k < 8; ++k) {
        if (k < 4) {
            // The first four squares are our side, drawn back to front: k = 0 is position 3 and k
            // = 3 is position 0, next to the target half.
            const int position = 3 - k;
            // A type 4 weapon crosses out position 0 and a type 5 weapon position 3, the first and
            // fourth positions in the side panel's texts. The cross wins over the lit colour, even
            // if the talent allows that position.
            if ((k == 3 && weaponType == 4) || (k == 0 && weaponType == 5)) {
                look.crewSquares[k] = "ui_combat_rangefinder_crew_x.png";
                continue;
            }
            const bool lit = t->getUseMinPos() <= position && position <= t->getUseMaxPos();
            look.crewSquares[k] = lit ? own : "ui_combat_rangefinder_gray.png";
        } else {
            // Enemies face us, so their position 0 is at k = 4, nearest the middle. Friends stand
            // as our side does, with position 0 at k = 7. A reach of 0 to 1 thus lights k = 4 and
            // 5 for enemies, but 6 and 7 for friends.
            const int position = friendly ? 7 - k : k - 4;
            const bool lit = t->getMinPos() <= position && position <= t->getMaxPos();
            look.crewSquares[k] = lit ? aimed : "ui_combat_rangefinder_gray.png";
        }
    }
    look.areaVisible = action == -1 && t->getTargets() == 2;
    // The marker is stretched by half a unit for each position covered: two positions give 1.0,
    // its natural width, and all four give 2.0.
    look.areaScale = static_cast<float>(t->getMaxPos() - t->getMinPos() + 1) * 0.5f;
    // The target half is mirrored between enemies and friends, and the marker's centre has to
    // follow: positions 0 to 1 put it at 67 for enemies and 87 for friends, and 2 to 3 the other
    // way round. Covering all four gives 75 for both.
    const bool enemy = target == "ENEMY_CREW";
    const int lo = t->getMinPos();
    const int hi = t->getMaxPos();
    if (lo == 0 && hi == 3) {
        look.areaX = 75;
    } else if (lo == 0 && hi == 1) {
        look.areaX = enemy ? 67 : 87;
    } else if (lo == 2 && hi == 3) {
        look.areaX = enemy ? 87 : 67;
    } else if (lo == 0 && hi == 2) {
        look.areaX = enemy ? 72 : 82;
    } else {
        look.areaX = 65;
    }
    return look;
}

// Serves new and reused cells alike: each part is found by its tag and updated, or made when it is
// not there yet. A reused cell still carries another row's contents, so everything that varies
// from row to row must be set on every call.
void KVStatusTalentList::fillCard(sg::extension::SGTableViewCell* cell, int index, bool fresh)
{
    KVETalentModel* t = talentAt(index);
    CCGDataDb* data = getDataDb();
    if (t == nullptr || data == nullptr) {
        return;
    }
    const KVTalentCardLook look = cardLook(index);
    const float h = static_cast<float>(cellHeight);
    const float w = static_cast<float>(cellWidth);
    const std::string iconFrame = t->getButtonImageName();
    const std::string jobIcon = data->readJobConfigIcon(t->getJobType());
    // Anchor, position and z are applied only when the sprite is first made; later calls change
    // just the image. Whatever moves or hides per row is left to the caller. Returns null if the
    // frame cannot be made, which callers must test.
    auto sprite = [&](int tag, const std::string& frame, sg::SGPoint anchor, sg::SGPoint at, int z) {
        auto* node = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(tag));
        if (node == nullptr) {
            node = sg::SGSprite::createWithSpriteFrameName(frame.c_str());
            if (node == nullptr) {
                return static_cast<sg::SGSprite*>(nullptr);
            }
            node->setAnchorPoint(anchor);
            node->setPosition(at);
            cell->addChild(node, z, tag);
        } else {
            setSpriteImage(node, frame.c_str(), true);
        }
        return node;
    };
    // The same find-or-make step for labels. Width, font and position stay as first given, so a
    // reused label takes on only the new text.
    auto label = [&](int tag, const std::string& text, const char* font, float width, sg::SGPoint anchor,
                     sg::SGPoint at) {
        auto* node = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag));
        if (node == nullptr) {
            node = createLabel(text.c_str(), width, tag, font);
            if (node == nullptr) {
                return static_cast<sg::SGLabelBMFont*>(nullptr);
            }
            node->setAnchorPoint(anchor);
            node->setPosition(at);
            cell->addChild(node, 0, tag);
        } else {
            node->setString(text.c_str());
        }
        return node;
    };
    // Background and highlight depend only on the card size, which is the same for every row, so
    // they are made once per cell.
    if (fresh) {
        if (auto* back = createSplitRowBackground(cellWidth, cellHeight)) {
            back->setAnchorPoint(sg::SGPoint(0, 0));
            cell->addChild(back, 0, kBackgroundTag);
        }
        if (auto* light = createSplitRowHighlight(cellWidth, cellHeight, false)) {
            light->setAnchorPoint(sg::SGPoint(0, 0));
            cell->addChild(light, 0, kHighlightTag);
        }
    }
    // The highlight is switched only here, so a change of selectedIndex does not show until the
    // table is loaded again.
    if (sg::SGNode* light = cell->getChildByTag(kHighlightTag)) {
        light->setVisible(index == selectedIndex);
    }
    // The grey and the coloured icon lie at the same spot and exactly one of them is visible,
    // depending on whether the talent is learned.
    if (sg::SGSprite* grey = sprite(kGreyIconTag, iconFrame, sg::SGPoint(0, 1), sg::SGPoint(4, h - 2), 0)) {
        greydrawing::draw(grey, true);
        grey->setVisible(!look.learned);
    }
    if (sg::SGSprite* icon = sprite(kIconTag, iconFrame, sg::SGPoint(0, 1), sg::SGPoint(4, h - 2), 0)) {
        icon->setVisible(look.learned);
    }
    if (sg::SGSprite* badge = sprite(kBadgeTag, look.badge, sg::SGPoint(0, 1), sg::SGPoint(4, h - 2), 0)) {
        badge->setVisible(look.badgeVisible);
    }
    if (sg::SGSprite* job = sprite(kJobIconTag, jobIcon, sg::SGPoint(1, 1), sg::SGPoint(w - 14, h - 8), 0)) {
        job->setScale(0.85f);
        job->setOpacity(look.learned ? 255 : 128);
    }
    sprite(kRangeFrameTag, look.rangeFrame, sg::SGPoint(0, 0), sg::SGPoint(4, 2), 0);
    if (sg::SGLabelBMFont* trigger =
            label(kTriggerTag, look.trigger, kTalentsBlueFont, w, sg::SGPoint(0.5f, 0), sg::SGPoint(54, 2))) {
        trigger->setScale(0.9f);
    }
    // The tag follows the range, while the image and the place follow 5 - p: range 5 is at x = 13
    // and range 1 at x = 77.
    for (int p = 5; p >= 1; --p) {
        if (sg::SGSprite* square = sprite(kShipSquareTag + p, look.shipSquares[5 - p], sg::SGPoint(0, 0),
                                          sg::SGPoint(static_cast<float>(13 + 16 * (5 - p)), 1), 0)) {
            square->setVisible(look.shipSquaresVisible);
        }
    }
    // Lies at z 10, above the squares at z 0. The position given here is only a start; areaX
    // differs from row to row, so it is set again below for reused cells too.
    if (sg::SGSprite* area =
            sprite(kAreaTag, "ui_combat_rangefinder_aoe.png", sg::SGPoint(0.5f, 0), sg::SGPoint(65, 3), 10)) {
        area->setVisible(look.areaVisible);
        area->setScaleX(look.areaScale);
        area->setPosition(sg::SGPoint(look.areaX, 3));
    }
    for (int k = 0; k < 8; ++k) {
        // Squares are 10 apart within each half, with a wider step between the halves: k = 3 is at
        // 36 and k = 4 at 58.
        const float x = static_cast<float>(k < 4 ? 6 + 10 * k : 18 + 10 * k);
        if (sg::SGSprite* square =
                sprite(kCrewSquareTag + k, look.crewSquares[k], sg::SGPoint(0, 0), sg::SGPoint(x, 3), 0)) {
            square->setVisible(k < 4 ? look.crewSquaresVisible : look.targetSquaresVisible);
        }
    }
    label(kNameTag, t->getTalentName(), kTalentsTitleFont, w, sg::SGPoint(0, 1), sg::SGPoint(118, 110));
    label(kDescriptionTag, look.description, kTalentsBlueFont, w - 200, sg::SGPoint(0, 1), sg::SGPoint(122, 86));
    label(kStatusTag, look.status, kTalentsWhiteFont, w - 200, sg::SGPoint(0.5f, 1),
          sg::SGPoint(static_cast<float>(cellWidth / 2), 24));
    label(kRankTag, look.rank, kTalentsBlueFont, 0, sg::SGPoint(0.5f, 0), sg::SGPoint(w - 38, 10));
}

sg::SGSize KVStatusTalentList::cellSizeForTable(sg::extension::SGTableView*)
{
    return sg::SGSize(static_cast<float>(cellWidth), static_cast<float>(cellHeight));
}

unsigned int KVStatusTalentList::numberOfCellsInTableView(sg::extension::SGTableView*)
{
    return static_cast<unsigned>(std::max(rowCount, 0));
}

sg::extension::SGTableViewCell* KVStatusTalentList::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                     unsigned int idx)
{
    auto* cell = dynamic_cast<KVStatusTalentListCell*>(table->dequeueCell());
    // A cell from the table's store already has its parts; only a newly made one needs the
    // background and highlight that fillCard adds when fresh is true.
    const bool fresh = cell == nullptr;
    if (fresh) {
        cell = KVStatusTalentListCell::create();
    }
    fillCard(cell, static_cast<int>(idx), fresh);
    return cell;
}

void KVStatusTalentList::reloadKeepingOffset()
{
    // Loading the table again moves it, so the offset is saved first and put back without
    // animation. topOffset is read in between, while the table stands where loading leaves it;
    // reading it after the restore would record the player's scroll position instead.
    const sg::SGPoint offset = tableView->getContentOffset();
    tableView->reloadData();
    topOffset = static_cast<int>(tableView->getContentOffset().y);
    tableView->setContentOffset(offset, false);
}

// Touching the selected card again clears the selection and returns to the overview. The index is
// changed before the panel and the table are redrawn, as the highlight is read from it. An index
// without a talent changes nothing.
void KVStatusTalentList::selectRow(int index)
{
    if (talentAt(index) == nullptr) {
        return;
    }
    if (index == selectedIndex) {
        selectedIndex = -1;
        buildSidePanel(-1);
        playSoundEffect(1, false);
    } else {
        selectedIndex = index;
        playSoundEffect(20, false);
        buildSidePanel(index);
    }
    reloadKeepingOffset();
}

void KVStatusTalentList::tableCellTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell* cell)
{
    if (cell != nullptr) {
        selectRow(static_cast<int>(cell->getIdx()));
    }
}

// ---- the commands ----

void KVStatusTalentList::toggleShowAllTalents(sg::SGObject*)
{
    const bool showAll = !showAllTalents;
    if (CCGGameDb* db = getGameDb()) {
        // Showing all is stored as no value and the narrowed list as 1, the same reading
        // initWithCharacter applies when the panel opens again.
        db->keepGameState(kShowAllState, showAll ? std::nullopt : std::optional<int>(1));
    }
    // Must be set before reloadTalents, because the flag chooses which query supplies the offered
    // rows.
    showAllTalents = showAll;
    playSoundEffect(1, false);
    reloadTalents();
    buildSidePanel(-1);
    reloadKeepingOffset();
}

void KVStatusTalentList::trainSelectedTalent(sg::SGObject*)
{
    KVETalentModel* t = talentAt(selectedIndex);
    CCGGameDb* db = getGameDb();
    if (t == nullptr || db == nullptr) {
        return;
    }
    // Asked when the command runs, not when the panel is built, since the bar may have been on
    // screen for some time.
    if (combatPending()) {
        showNotice("Training Talents is locked during combat");
        return;
    }
    if (pointsToSpend() <= 0) {
        return;
    }
    // The rules are the ones that decided whether to show the bar. A refusal at this point is told
    // to the player with a notice and a sound.
    const std::string refusal = trainingRefusal();
    if (!refusal.empty()) {
        showNotice(refusal);
        playSoundEffect(24, false);
        return;
    }
    try {
        // The savepoint is released only after the insert has gone through. If anything throws,
        // the method returns from the handler before the crew member, the row or the host have
        // been changed.
        KVESavepoint savepoint(*db->getDb(), "talent_training");
        KVEGameTalentModel* row = KVEGameTalentModel::create();
        row->setGameCharacterId(character->getId());
        row->setTalentType(t->getTalentType());
        row->setTalentLevel(t->getTalentLevel());
        gamedb::insertGameTalent(*db, row);
        savepoint.release();
    } catch (const std::exception& e) {
        sg::SGLog("Training talent %d of crew member %d failed: %s", t->getTalentType(), character->getId(),
                  e.what());
        tellRefusal("The training could not be saved.", e);
        return;
    }
    KV2GameDataModel* game = getGameData();
    NativeInterface().trackPageView("qv_event_crew_talent", character->getLevel(),
                                    game != nullptr ? game->getDifficult() : 0, t->getTalentType(), 0);
    playSoundEffect(19, false);
    // This is what spends the point, as pointsToSpend subtracts the count. It comes before the
    // test below, which has to see the new number.
    character->setTalentCount(character->getTalentCount() + 1);
    KVECharacterLevelModel* level = character->getLevelInfo();
    // True once the member has used up all job and talent points of the level. With 3 jobs and 5
    // talents granted, a job total of 3 and the fifth talent just trained, the ship's count of
    // members ready for a choice drops by one, though not below zero.
    if (level != nullptr && level->getJob() <= character->getJobLevelTotal() &&
        level->getTalent() <= character->getTalentCount()) {
        if (KVMapShipSprite* ship = regionMap != nullptr ? regionMap->getShipFigure() : nullptr) {
            ship->setLevelReadyCount(std::max(ship->getLevelReadyCount() - 1, 0));
        }
    }
    character->setTalents(gamedb::readTalentsCombat(*db, character->getId()));
    // Turns the row into a learned one where it stands. The rows are not read again here, so
    // selectedIndex still points to this talent and the panel rebuilt below shows it as trained.
    t->setGameCharacterId(character->getId());
    if (hostDelegate != nullptr) {
        hostDelegate->crewDataChanged(3);
    }
    if (regionMap != nullptr) {
        regionMap->commitSaveTransaction();
    }
    buildSidePanel(selectedIndex);
    refreshTitle();
    reloadKeepingOffset();
}

void KVStatusTalentList::requestRetrain(sg::SGObject*)
{
    if (combatPending()) {
        showNotice("Retraining is locked during combat");
        return;
    }
    // Nothing is changed in this method: it only asks. The price is worked out again when the
    // answer comes.
    const int cost = retrainCost();
    const std::string money = formatMoney(cost);
    KV2GameDataModel* game = getGameData();
    // With enough money the box offers yes and no; otherwise it explains the price and offers only
    // cancel. Both boxes carry the same tag and report to modalBoxClosed.
    if (game != nullptr && game->getMoney() >= cost) {
        showModalBox(kRetrainBox, {"btn_yes", "btn_no", ""}, "Retrain Talents?",
                     panelText("Are you sure you want to pay %s to retrain %s's Talents? You will be able to pick "
                                  "all new Talents from those provided by your crew member's Jobs.",
                                  money.c_str(), character->getDisplayName().c_str()),
                     "", this);
    } else {
        showModalBox(kRetrainBox, {"", "", "btn_cancel"}, "Unable to Afford Retrain",
                     panelText("Retraining a crew member's Talents requires a cost of %s. You lack the funds to "
                                  "retrain at this time.",
                                  money.c_str()),
                     "", this);
    }
}

void KVStatusTalentList::modalBoxClosed(int tag, int answer)
{
    // Other boxes and other answers are ignored. Should an answer of 1 arrive without the money,
    // retrainTalents still turns it down.
    if (tag == kRetrainBox && answer == 1) {
        retrainTalents();
    }
}

// Carries out the reset and returns true only when it was saved and the display brought up to
// date. Each refusal or failure returns false.
bool KVStatusTalentList::retrainTalents()
{
    CCGGameDb* db = getGameDb();
    KV2GameDataModel* game = getGameData();
    if (db == nullptr || game == nullptr) {
        return false;
    }
    // The answer may come long after the question: every rule is asked again.
    if (combatPending()) {
        showNotice("Retraining is locked during combat");
        return false;
    }
    const int cost = retrainCost();
    if (game->getMoney() < cost) {
        showNotice(panelText("Retraining a crew member's Talents requires a cost of %s. You lack the funds to "
                                "retrain at this time.",
                                formatMoney(cost)));
        return false;
    }
    const int before = game->getMoney();
    try {
        // Deleting the talents and taking the payment share one savepoint, released only after
        // both writes have gone through, because neither should be kept without the other.
        KVESavepoint savepoint(*db->getDb(), "talent_retraining");
        gamedb::deleteGameCharacterTalents(*db, character->getId());
        game->setMoney(std::max(before - cost, 0));
        db->updateGameData(game);
        savepoint.release();
    } catch (const std::exception& e) {
        sg::SGLog("Retraining crew member %d failed: %s", character->getId(), e.what());
        tellRefusal("The retraining could not be saved.", e);
        return false;
    }
    playSoundEffect(16, false);
    // With the count at 0 every point granted by the level can be spent again, and the overview
    // built below leaves out its retrain part.
    character->setTalentCount(0);
    character->setTalents(gamedb::readTalentsCombat(*db, character->getId()));
    if (hostDelegate != nullptr) {
        hostDelegate->crewDataChanged(3);
    }
    if (regionMap != nullptr) {
        regionMap->commitSaveTransaction();
    }
    // Unlike after training, the rows have to be read again: the learned ones are gone from the
    // front of the list and may now be offered instead. This comes before the side panel and the
    // table, which both draw from the rows.
    buildTalentRows();
    refreshTitle();
    buildSidePanel(-1);
    reloadKeepingOffset();
    // The hold size comes from the ship figure's summary. Either may be missing, and the tray is
    // then given 0 as its capacity.
    KVMapShipSprite* figure = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    KVEShipComponentModel* summary = figure != nullptr ? figure->getShipSummary() : nullptr;
    updateCreditTray(this, layerWidth, game->getMoney(), gamedb::sumShipCargoCount(*db, shipId()),
                     summary != nullptr ? summary->getHoldsCargo() : 0);
    return true;
}

void KVStatusTalentList::closeList(sg::SGObject*)
{
    playSoundEffect(1, false);
    keyBackClicked();
}

// Shared by the back key and the close button. The host is told first, because removing this layer
// may drop the last reference to it; nothing may use the object after that call.
void KVStatusTalentList::keyBackClicked()
{
    if (hostDelegate != nullptr) {
        hostDelegate->setPanelMode(1);
    }
    removeFromParentAndCleanup(true);
}

void KVStatusTalentList::keyReleased(int keyCode)
{
    // Wheel keys scroll the table, using topOffset as the recorded start. All other keys go on to
    // the base class, and so do these two when there is no table.
    if ((keyCode == kWheelUpKey || keyCode == kWheelDownKey) && tableView != nullptr) {
        scrollByKey(keyCode, tableView, topOffset, -1);
        return;
    }
    KVLayer::keyReleased(keyCode);
}

void KVStatusTalentList::onEnterTransitionDidFinish()
{
    // The base class goes first on entering and last on leaving, so key input is on only while the
    // layer is fully on screen.
    KVLayer::onEnterTransitionDidFinish();
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
}

void KVStatusTalentList::onExitTransitionDidStart()
{
    setKeypadEnabled(false);
    setKeyboardEnabled(false);
    KVLayer::onExitTransitionDidStart();
}
