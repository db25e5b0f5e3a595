/*
 * Runs the screen on which a captain answers a mutiny. On opening it completes the crew's data,
 * lets traits shift morale, gathers the mutineers and fixes the price of peace, then lists the
 * orders and talents that can be used. A chosen order or talent runs as one step of the save,
 * changes crew, money or morale, adds a result line and rebuilds the list. Once the mutiny is no
 * longer active, that list offers only the way out, which deletes the pending combat, commits and
 * pops the scene. The two crew tabs are built from current morale each time one is shown.
 */
#include "map/KVShipMutiny.h"

#include <algorithm>
#include <cstdio>

#include "base/SGArray.h"
#include "base/SGCreate.h"
#include "base/SGDictionary.h"
#include "base/SGHeld.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatScreens.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/Scores.h"
#include "db/gamedb/Talents.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "labels/SGLabelBMFont.h"
#include "rules/KVTextFormat.h"
#include "state/KVMapShipSprite.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVERegionModel.h"
#include "rules/KVRules.h"
#include "rules/KVKindIcons.h"
#include "sprites/SGSprite.h"
#include "turn/KVTurnProcessor.h"
#include "models/KVEGenericTableItem.h"
#include "ui/KVELinearLayer.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

// Crew of this type is never counted as a mutineer and never picked as a victim. The officer type
// below changes only how an execution is worded and typed in the captain's log.
constexpr int kMutinyCaptainType = 1;
constexpr int kMutinyOfficerType = 2;
constexpr int kMutinyTalentAction = 42;
constexpr int kMutinyCrewDeathScore = 5;

// Traits that sway a mutiny.
constexpr int kTraitHardenedPresence = 18;
constexpr int kTraitReveresAuthority = 100;
constexpr int kTraitMalcontent = 139;
constexpr int kTraitPowerHungry = 152;

// Talent results and kinds.
constexpr int kTalentCalms = 18;
// This value and the one before it are compared with a talent's result type, the next two with its
// talent type, and the last with its job type. They are three separate sets of numbers, so equal
// values across them mean nothing.
constexpr int kTalentExecutes = 8;
constexpr int kTalentNeedsVictim = 82;
constexpr int kTalentExecutionWithoutTrial = 326;
constexpr int kTalentBonusJob = 34;

template <typename... Args>
std::string mutinyText(const char* format, Args... args)
{
    return formatText(format, args...);
}

// Gives null when the entry holds some other kind of object, and the loops over the crew skip such
// entries.
KVEGameCharacterModel* crewMemberOf(sg::SGDictElement* element)
{
    return dynamic_cast<KVEGameCharacterModel*>(element->getObject());
}

}  // namespace

KVShipMutiny* KVShipMutiny::create(KVCombatDelegate* delegate, KVRegionMap* mapHost)
{
    return sg::createInitialised(new KVShipMutiny(), [&](KVShipMutiny* made) { return made->init(delegate, mapHost); });
}

// The arrays are still null when init refused before making them, hence the tests. Each release
// pairs with a retain in init.
KVShipMutiny::~KVShipMutiny()
{
    if (m_mutineers != nullptr) {
        m_mutineers->release();
    }
    if (m_results != nullptr) {
        m_results->release();
    }
}

// Hands the combat screens a maker for the mutiny, so it has to run before that screen is first
// asked for. The maker ignores its integer argument.
void KVShipMutiny::registerCombatScreen()
{
    KVCombatScreens::setMaker(KVCombatScreen::Mutiny,
                              [](KVCombatDelegate* delegate, KVRegionMap* mapHost, int) -> sg::SGNode* {
                                  return create(delegate, mapHost);
                              });
}

// Refuses to open without a map, since every database and model used here comes from it. The
// delegate may be null: the screen then works without a pending combat to settle or delete.
bool KVShipMutiny::init(KVCombatDelegate* delegate, KVRegionMap* mapHost)
{
    if (!sg::SGLayer::init() || mapHost == nullptr) {
        return false;
    }
    m_delegate = delegate;
    setGameDb(mapHost->getGameDb());
    setCoreDb(mapHost->getCoreDb());
    setDataDb(mapHost->getStaticData());
    setActiveGame(mapHost->getActiveGame());
    setGameData(mapHost->getGameData());
    setRegionMap(mapHost);

    m_mutineers = sg::SGArray::create();
    m_mutineers->retain();
    m_results = sg::SGArray::create();
    m_results->retain();
    setTalents(sg::SGArray::create());
    sg::SGArray* tabs = sg::SGArray::create();
    struct Tab {
        const char* title;
        const char* text;
        const char* image;
        int id;
    };
    // The last number is the one buildTabPanel compares, where 3 means mutineers and 2 means loyal
    // crew. It is independent of the display order, so the tabs can be moved around but their
    // numbers must stay matched to that method.
    for (const Tab& tab : {Tab{"Give Orders", "In the emptiness of space, only you know your mind", "btn_tab_orders", 1},
                           Tab{"Mutineers", "Crew demanding improved conditions", "btn_tab_mutineers", 3},
                           Tab{"Loyal Crew", "Crew standing loyal to the Captain", "btn_tab_loyalcrew", 2}}) {
        KVEGenericTableItem* item = KVEGenericTableItem::create();
        item->setTitle(tab.title);
        item->setBody(tab.text);
        item->setIcon(tab.image);
        item->setValue2(tab.id);
        tabs->addObject(item);
    }
    setTabItems(tabs);
    initCommandList("MUTINY ON BOARD, CAPTAIN!");
    // The mutineers and the purse have to be known before the first list is built, because its
    // rows quote both.
    computeMutiny();
    buildOrderList();
    return true;
}

KVMapShipSprite* KVShipMutiny::shipFigure()
{
    return getRegionMap() != nullptr ? getRegionMap()->getShipFigure() : nullptr;
}

// Null without a map or when the map has no turn processor. Callers test for this and then go
// without morale changes, deaths or commits.
KVTurnProcessor* KVShipMutiny::turns()
{
    return getRegionMap() != nullptr ? getRegionMap()->getTurnProcessor() : nullptr;
}

sg::SGDictionary* KVShipMutiny::crew()
{
    KVMapShipSprite* figure = shipFigure();
    return figure != nullptr ? figure->getCrewMembers() : nullptr;
}

// The threshold itself counts as mutinous. The captain stays loyal at any morale.
bool KVShipMutiny::isMutineer(const KVEGameCharacterModel* member)
{
    return member->getSpirit() <= kMoraleThreshold && member->getCrewTypeId() != kMutinyCaptainType;
}

void KVShipMutiny::prepareCrew()
{
    // The map reads its crew as bare rows; the reckoning needs each member's
    // kind (for the morale ceiling), traits and level rows.
    CCGDataDb* data = getDataDb();
    SGDICT_FOREACH(crew(), element)
    {
        KVEGameCharacterModel* member = crewMemberOf(element);
        if (member == nullptr) {
            continue;
        }
        // Each part is read only where it is missing, so rows the map has already filled are kept.
        if (member->getCharacterType() == nullptr && data != nullptr) {
            member->setCharacterType(data->readCharacterType(member->getCharacterId()));
        }
        if (member->getNextLevelInfo() == nullptr && data != nullptr) {
            member->setLevelInfo(data->readCharacterLevel(member->getLevel(), member->getCrewTypeId()));
            // The row of the following level is what buildCrewRow later uses to tell who is ready
            // to advance.
            member->setNextLevelInfo(data->readCharacterLevel(member->getLevel() + 1, member->getCrewTypeId()));
        }
        if ((member->getTraits() == nullptr || member->getTraits()->count() == 0) && getGameDb() != nullptr) {
            if (sg::SGArray* traits = gamedb::readGameCharacterTraits(*getGameDb(), member->getGameCharacterId())) {
                member->setTraits(traits);
            }
        }
    }
}

// Gathers the mutineers and prices the peace. It adds to m_purse and m_mutineers without clearing
// them, so it must run once per screen; a second run would charge twice and list members twice.
// Both results stay as they were at opening, even when morale changes later.
void KVShipMutiny::computeMutiny()
{
    prepareCrew();
    sg::SGDictionary* members = crew();
    int calm = 0;
    SGDICT_FOREACH(members, element)
    {
        KVEGameCharacterModel* member = crewMemberOf(element);
        if (member == nullptr) {
            continue;
        }
        // Half of each member's pay goes into the purse, rounded down: a rate of 25 adds 12.
        m_purse += member->getPayRate() / 2;
        sg::SGArray* traits = member->getTraits();
        const unsigned int traitCount = traits != nullptr ? traits->count() : 0;
        for (unsigned int i = 0; i < traitCount; ++i) {
            auto* trait = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
            if (trait == nullptr) {
                continue;
            }
            // Traits act before the member is sorted, so they can decide the side taken. They run
            // in list order, each on the morale left by the one before.
            switch (trait->getTraitId()) {
            case kTraitHardenedPresence: ++calm; break;
            case kTraitReveresAuthority:
                if (member->getSpirit() <= kMoraleThreshold) {
                    // Asks for just the difference up to 35: a member at 20 is restored by 15.
                    member->restoreSpirit(35 - member->getSpirit());
                }
                break;
            case kTraitMalcontent:
            case kTraitPowerHungry:
                if (member->getSpirit() > kMoraleThreshold) {
                    member->loseSpirit(member->getSpirit() - 30);
                }
                break;
            default: break;
            }
        }
        if (isMutineer(member)) {
            m_mutineers->addObject(member);
        }
    }
    const int money = getGameData() != nullptr ? getGameData()->getMoney() : 0;
    const int crewCount = members != nullptr ? static_cast<int>(members->count()) : 0;
    // Adds a twentieth of the ship's money, but at most 1000 per crew member. Ten crew at a pay
    // rate of 20 give 100; with 50000 in money the share is 2500, under the limit of 10000, so the
    // purse becomes 2600.
    m_purse += std::min(static_cast<int>(static_cast<float>(money) * 0.05f), crewCount * 1000);
    if (calm > 0) {
        // Each Hardened Presence in the crew takes a tenth off, and only the first four count, so
        // the price never falls by more than 40 percent. Two of them turn a purse of 2600 into
        // 2080.
        const int n = std::min(calm, 4);
        m_purse = static_cast<int>((1.0f - 0.1f * static_cast<float>(n)) * static_cast<float>(m_purse));
    }
}

// Picks the member with the lowest morale other than the captain. The comparison is strict, so the
// first one met wins a tie, and the starting value of 200 means only a morale below that can be
// chosen. Gives null when nobody qualifies. buildOrderList calls it to name the victim in a row
// and playTalent calls it again to act, so both must use the same rule.
KVEGameCharacterModel* KVShipMutiny::findVictim()
{
    KVEGameCharacterModel* victim = nullptr;
    int lowest = 200;
    SGDICT_FOREACH(crew(), element)
    {
        KVEGameCharacterModel* member = crewMemberOf(element);
        if (member != nullptr && member->getCrewTypeId() != kMutinyCaptainType && member->getSpirit() < lowest) {
            lowest = member->getSpirit();
            victim = member;
        }
    }
    return victim;
}

// Without static data the name is empty, and the sentences built around it simply lack the job.
std::string KVShipMutiny::jobName(const KVEGameCharacterModel* member)
{
    return getDataDb() != nullptr ? getDataDb()->readJobConfigName(member->getJobType(), false) : std::string();
}

// Results are kept in their own list because buildOrderList empties the rows on each rebuild and
// then appends these again. Style 1 is the one addRow gives a disabled row, so a result reads as a
// report and not as an order.
void KVShipMutiny::addResult(const std::string& title, const std::string& text, const std::string& image, int kind,
                             int option)
{
    KVEGenericTableItem* line = KVEGenericTableItem::create();
    line->setTitle(title);
    line->setBody(text);
    line->setIcon(image);
    line->setValue2(kind);
    line->setValue1(option);
    line->setStyle(1);
    m_results->addObject(line);
}

// Takes the average from the save, not from the crew in memory, so changes to morale or crew must
// be written before this runs. Without a ship or a save the figure keeps its former average.
void KVShipMutiny::refreshAverageMorale()
{
    KVMapShipSprite* figure = shipFigure();
    if (figure != nullptr && figure->getShip() != nullptr && getGameDb() != nullptr) {
        figure->setAverageSpirit(gamedb::averageShipCrewSpirit(*getGameDb(), figure->getShip()->getId()));
    }
}

// Rebuilds the whole orders tab from the current state. It runs at opening and again after an
// order or talent has taken effect, and the active flag decides between the full choice and the
// single way out.
void KVShipMutiny::buildOrderList()
{
    rows->removeAllObjects();
    talents->removeAllObjects();
    // Whatever ended the mutiny lifted the crew's morale or took members:
    // the average told from then on is the crew's as the save now holds it.
    if (!m_mutinyActive) {
        refreshAverageMorale();
    }
    KVMapShipSprite* figure = shipFigure();
    sg::SGDictionary* members = crew();
    const int crewCount = members != nullptr ? static_cast<int>(members->count()) : 0;
    const int mutineers = static_cast<int>(m_mutineers->count());
    const int averageMorale = figure != nullptr ? figure->getAverageSpirit() : 0;
    m_headerText = mutinyText(
        "There is a mutiny brewing among the dissatisfied and rebellious crew. %d crew are below 25 Morale and have "
        "banded together and are threatening an all out revolt against the Captain's authority. The crew's average "
        "Morale is %d.",
        mutineers, averageMorale);

    auto addRow = [this](const std::string& title, const std::string& text, const std::string& image, int kind,
                         int option, int index, bool disabled) {
        KVEGenericTableItem* row = KVEGenericTableItem::create();
        row->setTitle(title);
        row->setBody(text);
        row->setIcon(image);
        row->setValue2(kind);
        row->setValue1(option);
        row->setValue3(index);
        row->setStyle(disabled ? 1 : 0);
        rows->addObject(row);
    };

    if (m_mutinyActive) {
        // Everyone in the crew who was not a mutineer at opening counts as loyal, and a fight
        // needs four of them. With 12 crew, 8 mutineers leave 4 and the fight is offered; 9 leave
        // 3 and the row is shown disabled.
        const int loyal = crewCount - mutineers;
        if (loyal >= 4) {
            addRow("In-Fighting",
                   mutinyText("With %d crew still loyal to the captain, we could meet the %d mutineers in bloody "
                              "battle to settle this. This will result in immediate chance of deaths among the "
                              "mutineers.",
                              loyal, mutineers),
                   "clist_result_crewcombat.png", kOrderRow, kFight, 0, false);
        } else {
            addRow("Outnumbered!",
                   mutinyText("The group of %d mutineers is too large and we do not have enough loyalists to meet "
                              "them in battle. Only %d crew are standing on the captain's side.",
                              mutineers, loyal),
                   "clist_result_warning.png", kOrderRow, kFight, 0, true);
        }
        const int money = getGameData() != nullptr ? getGameData()->getMoney() : 0;
        // The money must exceed the purse: a purse of 2080 is not offered to a ship holding
        // exactly 2080. payReparations repeats this strict test, so the two have to change
        // together.
        if (m_purse < money) {
            addRow("Pay Reparations",
                   mutinyText("We could negotiate a purse of %s to cool tempers, level the score, and make up for "
                              "living conditions on ship.",
                              formatMoney(m_purse)),
                   "clist_result_tribute.png", kOrderRow, kPay, 0, false);
        }
        addRow("Increase Crew Pay Rate",
               "While promising more pay later will appease the mutineers, the longterm cost of this action is "
               "costly. We could bribe the mutineers by raising the salary of every crew member by $2 per thirty "
               "days.",
               "clist_result_bribe.png", kOrderRow, kRaisePay, 0, false);

        if (getGameDb() != nullptr && figure != nullptr && figure->getShip() != nullptr) {
            const int turn = getGameData() != nullptr ? getGameData()->getTurn() : 0;
            sg::SGArray* ready =
                gamedb::readShipTalentsByAction(*getGameDb(), turn, kMutinyTalentAction, figure->getShip()->getId());
            // When the read gives null, the list emptied above stays in place and no talent rows
            // follow.
            if (ready != nullptr) {
                setTalents(ready);
            }
            KVEGameCharacterModel* victim = findVictim();
            const unsigned int talentCount = talents->count();
            for (unsigned int p = 0; p < talentCount; ++p) {
                auto* talent = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(p));
                if (talent == nullptr) {
                    continue;
                }
                KVEGameCharacterModel* owner = figure->getCrewMember(talent->getGameCharacterId());
                // A talent cannot be used while its owner's morale is at the threshold or below.
                // The test looks at morale alone and not at crew type, so it holds for the captain
                // too.
                if (owner != nullptr && owner->getSpirit() <= kMoraleThreshold) {
                    continue;
                }
                if (talent->getTalentType() == kTalentNeedsVictim) {
                    if (victim == nullptr) {
                        continue;
                    }
                    addRow(talent->getTalentName(),
                           mutinyText("%s. %s %s would pay the price for the mutiny.", talent->getTalentName2().c_str(),
                                      jobName(victim).c_str(), victim->getDisplayName().c_str()),
                           talent->getPngPath(), kTalentRow, 0, static_cast<int>(p), false);
                } else {
                    // The row carries p, the talent's place in the full list, and not its place
                    // among the rows shown. If the second of three talents is skipped, the rows
                    // carry 0 and 2, which still find the right entries.
                    addRow(talent->getTalentName(), talent->getTalentName2(), talent->getPngPath(), kTalentRow, 0,
                           static_cast<int>(p), false);
                }
            }
        }
    } else {
        addRow("Mutiny Over",
               mutinyText("The mutiny has been quelled for now and proper command has been restored. We must act "
                          "quickly to address the mutiny's root causes. The crew's average Morale is %d.",
                          averageMorale),
               "clist_result_leave.png", kOrderRow, kLeave, 0, false);
    }
    // Results follow the orders, oldest first.
    for (unsigned int i = 0; i < m_results->count(); ++i) {
        rows->addObject(m_results->objectAtIndex(i));
    }

    // The header fills the text box at the top of the orders tab, above the
    // prompt, and is hidden with the orders when another tab is shown.
    if (ordersPage != nullptr) {
        // The former header is removed by its tag first, or each rebuild would lay another label
        // over the last.
        ordersPage->removeChildByTag(kHeaderTag, true);
        sg::SGLabelBMFont* header = createLabel(m_headerText.c_str(), tableSize.x - 300.0f, kHeaderTag,
                                                "fonts/kv2_body_small_white.fnt");
        if (header != nullptr) {
            // Anchored at its top left corner, the text grows downward from 8 points below the top
            // however many lines it wraps to.
            header->setAnchorPoint(SGPoint(0.0f, 1.0f));
            header->setPosition(SGPoint(100.0f, tableSize.y - 8.0f));
            ordersPage->addChild(header, 2);
        }
    }
    rowCount = static_cast<int>(rows->count());
    reloadCommandRows();
}

template <class Body>
void KVShipMutiny::asStep(const char* name, Body&& body)
{
    CCGGameDb* db = getGameDb();
    if (db == nullptr || db->getDb() == nullptr) {
        body();
        return;
    }
    try {
        KVESavepoint step(*db->getDb(), name);
        body();
        // An order may commit the save inside body, which can end the savepoint early, so the
        // close has to accept either state. When body throws, this line is not reached and the
        // savepoint goes out of scope unreleased.
        step.releaseOrCommitted();
    } catch (const std::exception& failure) {
        sg::SGLog("The mutiny's %s failed and was undone: %s", name, failure.what());
    }
}

void KVShipMutiny::orderChosen(int row)
{
    auto* item = row >= 0 && static_cast<unsigned int>(row) < rows->count()
                     ? dynamic_cast<KVEGenericTableItem*>(rows->objectAtIndex(static_cast<unsigned int>(row)))
                     : nullptr;
    if (item == nullptr) {
        return;
    }
    asStep("mutiny_order", [this, item] {
        // The option is read before the order runs. Orders rebuild the rows, which can drop this
        // item, so it must not be used after the call.
        switch (item->getValue1()) {
        case kLeave: leaveMutiny(); break;
        case kFight: fightMutineers(); break;
        case kPay: payReparations(); break;
        case kRaisePay: raiseSalaries(); break;
        default: break;
        }
    });
}

// Closes the mutiny on the screen and marks the pending combat in the save, but does not commit;
// that is left to the caller. The row itself remains until leaveMutiny deletes it.
void KVShipMutiny::settleMutiny()
{
    m_mutinyActive = false;
    KVEGameCombatPendingModel* pending = m_delegate != nullptr ? m_delegate->getCombatPending() : nullptr;
    if (pending != nullptr && getGameDb() != nullptr) {
        pending->setCombatState(2);
        gamedb::updateGameCombatPending(*getGameDb(), pending);
    }
}

// Called after an order's own writes, so that payment, morale and the settled combat go into the
// same commit.
void KVShipMutiny::endMutinyByOrder()
{
    settleMutiny();
    if (KVTurnProcessor* processor = turns()) {
        processor->commitSaveTransaction();
    }
}

// Raises the whole crew, captain and loyal members included. The ids are collected first, so that
// nothing done while raising morale can disturb the walk through the crew. Without a turn
// processor no morale changes.
void KVShipMutiny::raiseEveryoneSpirit(int amount)
{
    KVTurnProcessor* processor = turns();
    if (processor == nullptr) {
        return;
    }
    std::vector<int> ids;
    SGDICT_FOREACH(crew(), element)
    {
        if (KVEGameCharacterModel* member = crewMemberOf(element)) {
            ids.push_back(member->getGameCharacterId());
        }
    }
    for (int id : ids) {
        processor->raiseCrewSpirit(id, amount, false);
    }
}

void KVShipMutiny::fightMutineers()
{
    // The pending combat is marked settled before anyone dies, so that a
    // failure half way cannot leave the mutiny open.
    settleMutiny();
    int died = 0;
    int surrendered = 0;
    KVTurnProcessor* processor = turns();
    // Walks the list made at opening and not the crew itself, so a death that changes the crew
    // cannot shift the loop. Without a turn processor everyone surrenders. With five mutineers and
    // two fatal wounds, the report gives 3 surrendered and 2 died.
    for (unsigned int i = 0; i < m_mutineers->count(); ++i) {
        auto* member = dynamic_cast<KVEGameCharacterModel*>(m_mutineers->objectAtIndex(i));
        if (member == nullptr) {
            continue;
        }
        if (processor != nullptr && processor->resolveFatalWound(member)) {
            ++died;
        } else {
            ++surrendered;
        }
    }
    if (processor != nullptr) {
        processor->commitSaveTransaction();
    }
    // The heading tells what the fight did: no loss of life is no killing.
    addResult(died > 0 ? "Crew Killed" : "Mutineers Surrendered",
              mutinyText("To end the rebellion, those loyal to the captain took up arms against the mutineers. In "
                         "the end, %d surrendered without harm and %d died.",
                         surrendered, died),
              "clist_result_death.png", kOrderRow, 1);
    // Comes after the commit and the result line, so the rebuilt list shows the report and an
    // average read from the written save.
    buildOrderList();
}

void KVShipMutiny::payReparations()
{
    KV2GameDataModel* data = getGameData();
    if (data != nullptr && data->getMoney() > m_purse) {
        // With 5000 in money and a purse of 2080, 2920 is left. The new sum is written to the save
        // here and committed by endMutinyByOrder below.
        data->setMoney(std::max(data->getMoney() - m_purse, 0));
        if (getGameDb() != nullptr) {
            getGameDb()->updateGameData(data);
        }
        raiseEveryoneSpirit(20);
    }
    endMutinyByOrder();
    addResult("Bonus Paid",
              mutinyText("To end the mutiny, we negotiated a payment of %s to the crew.", formatMoney(m_purse)),
              "clist_result_tribute.png", kOrderRow, 1);
    buildOrderList();
}

// Gives every crew member, captain included, 2 more pay and 20 morale, with no money spent now.
// The members are collected before any is changed, so the updates cannot disturb the walk through
// the crew.
void KVShipMutiny::raiseSalaries()
{
    int raised = 0;
    std::vector<KVEGameCharacterModel*> members;
    SGDICT_FOREACH(crew(), element)
    {
        if (KVEGameCharacterModel* member = crewMemberOf(element)) {
            members.push_back(member);
        }
    }
    KVTurnProcessor* processor = turns();
    for (KVEGameCharacterModel* member : members) {
        const int rate = member->getPayRate() + 2;
        if (getGameDb() != nullptr) {
            gamedb::updateCharacterPayRate(*getGameDb(), member->getGameCharacterId(), rate);
        }
        // The save and the member in memory get the same new rate, for example 22 after 20, so
        // that later reads of either agree.
        member->setPayRate(rate);
        if (processor != nullptr) {
            processor->raiseCrewSpirit(member->getGameCharacterId(), 20, false);
        }
        ++raised;
    }
    endMutinyByOrder();
    addResult("Crew Salary Increased",
              mutinyText("To end the rebellion, we negotiated an increase of an extra $2 in salary payments for %d of "
                         "the crew.",
                         raised),
              "clist_result_bribe.png", kOrderRow, 1);
    buildOrderList();
}

// The only order that does not rebuild the list, because the screen goes away. The pending combat
// is deleted before the commit so that the commit includes it; otherwise the settled mutiny would
// still be in the committed save.
void KVShipMutiny::leaveMutiny()
{
    KVEGameCombatPendingModel* pending = m_delegate != nullptr ? m_delegate->getCombatPending() : nullptr;
    if (pending != nullptr && getGameDb() != nullptr) {
        gamedb::deleteGameCombatPending(*getGameDb(), pending->getId());
    }
    if (KVTurnProcessor* processor = turns()) {
        processor->commitSaveTransaction();
    }
    // Input goes off before the transition, so a second tap during its 0.17 seconds cannot give
    // another order.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(0.17f);
}

// Writes down an execution without carrying it out: the death count, a log entry and, for a story
// character, the story's reaction. It reads the victim's name, level and job, so the caller
// removes the victim only afterwards. Without a save it does nothing.
void KVShipMutiny::recordExecution(KVEGameCharacterModel* victim, const std::string& verb)
{
    KVTurnProcessor* processor = turns();
    CCGGameDb* db = getGameDb();
    if (db == nullptr) {
        return;
    }
    KVEGameScoreModel* deaths = gamedb::readGameScore(*db, kMutinyCrewDeathScore);
    // A missing score row is passed over, and the log entry is still written.
    if (deaths != nullptr) {
        deaths->setScoreValue(deaths->getScoreValue() + 1);
        gamedb::saveGameScore(*db, deaths);
        if (processor != nullptr) {
            processor->scoreDidChange(deaths);
        }
    }
    KVECaptainsLogModel* entry = KVECaptainsLogModel::create();
    KVERegionModel* region = getRegionMap() != nullptr ? getRegionMap()->getRegion() : nullptr;
    // A region of -1 stands for no known region.
    entry->setRegionId(region != nullptr ? region->getId() : -1);
    entry->setGameTurn(getGameData() != nullptr ? getGameData()->getTurn() : 0);
    std::string who = victim->getDisplayName();
    int entryType = 2;
    if (victim->getCrewTypeId() == kMutinyOfficerType) {
        who = "Officer " + who;
        entryType = 3;
    }
    entry->setLogEntry(mutinyText("%s, a level %d %s, was %s to set an example for the other mutineers in the crew "
                                  "crew.",
                                  who.c_str(), victim->getLevel(), jobName(victim).c_str(), verb.c_str()));
    entry->setEntryTypeId(entryType);
    gamedb::insertCaptainsLog(*db, entry);
    // An id of 0 means the victim is no story character, and the story is not told.
    if (victim->getStoryCharacterId() != 0 && processor != nullptr) {
        processor->onStoryCrewDeath(victim);
    }
}

void KVShipMutiny::useTalent(int row, KVETalentModel* talent)
{
    asStep("mutiny_talent", [this, row, talent] { playTalent(row, talent); });
}

// Spends a talent on the mutiny and applies its result. Only the two result types handled below
// end the mutiny; with another type the talent is still marked as used and the list is rebuilt
// with the mutiny going on.
void KVShipMutiny::playTalent(int row, KVETalentModel* talent)
{
    setInputEnabled(false);
    const int turn = getGameData() != nullptr ? getGameData()->getTurn() : 0;
    if (getGameDb() != nullptr) {
        gamedb::updateGameTalentUsedTurn(*getGameDb(), turn, talent->getGameTalentId());
    }
    auto* chosen = row >= 0 && static_cast<unsigned int>(row) < rows->count()
                       ? dynamic_cast<KVEGenericTableItem*>(rows->objectAtIndex(static_cast<unsigned int>(row)))
                       : nullptr;
    // The picture is taken from the tapped row, or from the talent when the row is out of range.
    // It has to be copied now, because buildOrderList clears the rows.
    const std::string image = chosen != nullptr ? chosen->getIcon() : talent->getPngPath();
    KVMapShipSprite* figure = shipFigure();
    // The owner's skill is read before an execution may take the owner.
    KVEGameCharacterModel* owner = figure != nullptr ? figure->getCrewMember(talent->getGameCharacterId()) : nullptr;
    const int ownerSkill = owner != nullptr ? owner->getSkillForTalent(talent) : 0;
    const std::string ownerName = owner != nullptr ? owner->getDisplayName() : std::string();

    if (talent->getResultType() == kTalentCalms) {
        // Only the screen's flag changes here. The pending combat's row is dealt with when
        // leaveMutiny deletes it.
        m_mutinyActive = false;
        // An owner with skill 12 gives 12 + 20 = 32 morale, or 42 when the talent has the bonus
        // job. The same amount is raised and reported.
        const int amount = ownerSkill + 20 + (talent->getJobType() == kTalentBonusJob ? 10 : 0);
        raiseEveryoneSpirit(amount);
        addResult(talent->getTalentName(),
                  mutinyText("%s's %s Talent has helped us calm the mutiny, for now. The crew's Morale has been raised "
                             "by %d.",
                             ownerName.c_str(), talent->getTalentName().c_str(), amount),
                  image, kTalentRow, 0);
    } else if (talent->getResultType() == kTalentExecutes) {
        m_mutinyActive = false;
        // Without a victim the execution is skipped, but the mutiny still ends and morale still
        // rises.
        if (KVEGameCharacterModel* victim = findVictim()) {
            // Keeps the victim alive to the end of this block, since removing the crew entry below
            // may drop the last other reference.
            const sg::SGHeld heldVictim(victim);
            const bool withoutTrial = talent->getTalentType() == kTalentExecutionWithoutTrial;
            const std::string verb = withoutTrial ? "executed" : "murdered";
            const std::string job = jobName(victim);
            addResult(withoutTrial ? "Execution without Trial" : "Set an Example",
                      withoutTrial ? mutinyText("We have executed the %s %s without trial or question to set to an "
                                                "example for all mutineers.",
                                                job.c_str(), victim->getDisplayName().c_str())
                                   : mutinyText("We have murdered the %s %s to set an example for anyone considering "
                                                "a mutiny.",
                                                job.c_str(), victim->getDisplayName().c_str()),
                      "clist_result_death.png", kTalentRow, 0);
            recordExecution(victim, verb);
            if (getGameDb() != nullptr) {
                gamedb::deleteGameCharacter(*getGameDb(), victim->getGameCharacterId());
            }
            if (crew() != nullptr) {
                // The victim leaves the crew in memory as well as in the save, so the morale raise
                // that follows and the crew tabs no longer include them.
                crew()->removeObjectForKey(victim->getGameCharacterId());
            }
        }
        // An execution gives twice the base of a calming talent: skill 12 raises the survivors by
        // 52.
        const int amount = ownerSkill + 40;
        raiseEveryoneSpirit(amount);
        addResult(talent->getTalentName(),
                  mutinyText("%s's %s Talent has shut down the mutiny, for now. The crew's Morale has been raised by "
                             "%d.",
                             ownerName.c_str(), talent->getTalentName().c_str(), amount),
                  image, kTalentRow, 0);
    }
    // The list is rebuilt last because it empties the talents, so talent must not be used past
    // this point.
    buildOrderList();
    setInputEnabled(true);
}

// Builds one member's card, 160 high and 20 narrower than the page. Pictures or labels that cannot
// be made are left out and the rest is still built. The tab flag changes only the capitals in the
// line about advancing.
sg::SGNode* KVShipMutiny::buildCrewRow(KVEGameCharacterModel* member, int width, bool mutineerTab)
{
    const float w = static_cast<float>(width);
    sg::SGNode* row = sg::SGNode::create();
    row->setContentSize(SGSize(w - 20.0f, 160.0f));
    if (auto* background = sg::extension::SGScale9Sprite::createWithSpriteFrameName("table_row_split_60.png")) {
        background->setPreferredSize(SGSize(w - 20.0f, 160.0f));
        background->setAnchorPoint(SGPoint(0.0f, 0.0f));
        background->setPosition(SGPoint(0.0f, 0.0f));
        row->addChild(background, 0);
    }
    if (auto* header = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table7_headerrow.png")) {
        // The width is kept from going negative when the page is narrower than 100.
        header->setPreferredSize(SGSize(std::max(w - 100.0f, 0.0f), header->getContentSize().height));
        header->setAnchorPoint(SGPoint(0.5f, 0.5f));
        header->setPosition(SGPoint(w / 2.0f, 138.0f));
        row->addChild(header, 1);
    }
    if (sg::SGSprite* portrait = member->buildPortrait(2, nullptr)) {
        portrait->setScale(0.38f);
        portrait->setAnchorPoint(SGPoint(0.0f, 0.0f));
        portrait->setPosition(SGPoint(1.0f, 1.0f));
        row->addChild(portrait, 2);
    }
    auto addText = [&](const std::string& text, const char* font, float y) {
        if (sg::SGLabelBMFont* label = createLabel(text.c_str(), 0.0f, -1, font)) {
            label->setAnchorPoint(SGPoint(0.5f, 0.0f));
            label->setPosition(SGPoint(w / 2.0f, y));
            row->addChild(label, 3);
        }
    };
    addText(member->getDisplayName(), "fonts/font_kv2_modal_title.fnt", 130.0f);
    addText(crewDescription(member, getDataDb()), "fonts/font_kv2_table4_title.fnt", 104.0f);

    // The kit's icon line in its small blue text, centred on its place.
    auto addIconLine = [&](const std::string& text, const char* icon, float x, float y) {
        if (sg::SGNode* line = createIconText(text.c_str(), -1, icon, SGPoint(0.0f, 0.0f), 0, 1.0f)) {
            line->setAnchorPoint(SGPoint(0.5f, 0.0f));
            line->setPosition(SGPoint(x, y));
            row->addChild(line, 3);
        }
    };
    const int maxHealth = member->getMaxHealth();
    // Low means under half, with the half rounded down: of 25 hit points, 12 is still normal and
    // 11 is low. Morale below follows the same rule, but only its wording changes and not its
    // icon.
    const bool lowHealth = member->getHealth() < maxHealth / 2;
    addIconLine(mutinyText(lowHealth ? "Hit Points Low %d/%d" : "Hit Points %d/%d", member->getHealth(), maxHealth),
                lowHealth ? "icon_prop_lowhealth.png" : "icon_prop_health.png", w * 0.25f, 50.0f);
    const int maxSpirit = member->getMaxSpirit();
    addIconLine(mutinyText(member->getSpirit() < maxSpirit / 2 ? "Morale Low %d/%d" : "Morale %d/%d",
                           member->getSpirit(), maxSpirit),
                "icon_prop_morale.png", w * 0.75f, 50.0f);
    KVECharacterLevelModel* next = member->getNextLevelInfo();
    // The line is left out when prepareCrew found no row for the following level.
    if (next != nullptr && next->isReachedBy(member->getExperience())) {
        addCardFootLine(row,
                        mutinyText(mutineerTab ? "Ready to advance to level %d at the Spice Hall"
                                               : "Ready to Advance to Level %d at the Spice Hall",
                                   next->getLevel())
                            .c_str(),
                        "table_crew_levelup.png", w / 2.0f, 0.5f, 3);
    }
    return row;
}

// Shows the page for a tab. The orders page is kept and only made visible again, as buildOrderList
// fills it, while the two crew lists share tabPage and are built anew each time. Other numbers
// change nothing.
void KVShipMutiny::buildTabPanel(int tab)
{
    if (tab == kOrdersTab) {
        if (ordersPage != nullptr) {
            ordersPage->setVisible(true);
        }
        if (tabPage != nullptr) {
            tabPage->setVisible(false);
        }
        return;
    }
    if (tab != 2 && tab != 3) {
        return;
    }
    const bool mutineerTab = tab == 3;
    if (tabPage != nullptr) {
        // The contents of the crew tab shown before are removed first, or the two lists would lie
        // on top of each other.
        tabPage->removeAllChildrenWithCleanup(true);
        if (auto* background = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_textarea_1.png")) {
            background->setPreferredSize(SGSize(tableSize.x, std::max(tableSize.y - 8.0f, 0.0f)));
            background->setAnchorPoint(SGPoint(0.0f, 0.0f));
            background->setPosition(SGPoint(0.0f, 0.0f));
            tabPage->addChild(background, 0);
        }
        tabPage->setVisible(true);
    }
    const int width = static_cast<int>(tableSize.x - 20.0f);
    KVELinearLayer* page = KVELinearLayer::create();
    if (sg::SGLabelBMFont* title = createLabel(mutineerTab ? "Mutiny Crew" : "Loyal Crew", static_cast<float>(width),
                                               -1, "fonts/font_kv2_modal_title.fnt")) {
        page->addNode(title);
    }
    SGDICT_FOREACH(crew(), element)
    {
        KVEGameCharacterModel* member = crewMemberOf(element);
        // Sorting uses morale as it is now, not the list made at opening, so a member calmed by an
        // order moves to the loyal tab. Each member fits exactly one of the two tabs, and the
        // captain is always among the loyal.
        if (member != nullptr && isMutineer(member) == mutineerTab) {
            page->addNode(buildCrewRow(member, width, mutineerTab));
        }
    }
    showPageInScrollView(page);
}
