/*
 * Checks the text, layout and rebuilding of the pointer-hover boxes for cargo, date, event log
 * entry and zone service. The fixture sets up a map with a ship, and a hover layer on the scene.
 * Cargo, date and event boxes are registered over fresh triggers and shown by moving the pointer,
 * while the zone service boxes are shown directly through setVisible(true). Tests then find the
 * box's frame by tag and read its lines, changing the ship, the game data or the record between
 * showings to see which boxes rebuild and which keep their first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEZoneCrewResultModel.h"
#include "models/crew/KVEZoneShipResultModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "rules/KVRules.h"
#include "support/SGOwnRows.h"
#include "support/SGScreenHarness.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVHoverCargo.h"
#include "ui/KVHoverDate.h"
#include "ui/KVHoverEvent.h"
#include "ui/KVHoverLateZoneService.h"
#include "HoverFixtures.h"

namespace {

using hovertest::FigureRegionMap;
using sg::SGPoint;
using sg::SGSize;

// The boxes the map HUD, the orbit's event list and the zone hub show.
class MapListHoversTest : public sgtest::ScreenTest {
protected:
    // The base class must run first, since it may skip the test. In that case map, ship and layer
    // stay null, and GoogleTest does not run the test body either.
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        map = std::make_unique<FigureRegionMap>(databases().save.get());
        ship = hovertest::makeFigure();
        // Must equal the gameShipId that addCargo writes, or the inserted rows would belong to
        // another ship.
        ship->setShipId(77);
        map->setFigure(ship);
        layer = KV2HoverLayer::create();
        scene->addChild(layer, 1000);
    }

    // Registers the box over a trigger of its own and rests the pointer on it.
    void restOver(KVHover* box)
    {
        sg::SGNode* trigger = sg::SGNode::create();
        trigger->setContentSize(SGSize(40, 40));
        // Triggers stand 60 points apart and are 40 wide, so a gap of 20 keeps the pointer from
        // resting on two at once: the first lies at x 100, the second at 160. The counter is
        // raised here, so showing the same box again uses a new trigger.
        trigger->setPosition(SGPoint(100.0f + 60.0f * static_cast<float>(triggers++), 500));
        scene->addChild(trigger);
        layer->addHover(trigger, box);
        tick(0.05f);
        restOnNode(trigger);
        tick(0.05f);
    }

    // Writes straight to the save's database for ship 77 and leaves the ship object alone, so its
    // change stamp does not move. A test that wants the box to notice the row must change the ship
    // as well.
    void addCargo(int type, int faction, int count)
    {
        sgtest::ownSql(
            *databases().save->getDb(),
            ("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (77, " +
             std::to_string(type) + ", " + std::to_string(faction) + ", " + std::to_string(count) + ", 10);")
                .c_str());
    }

    std::unique_ptr<FigureRegionMap> map;
    // The same figure the map was given, so a change made through this pointer is what the boxes
    // see through the map.
    KVMapShipSprite* ship = nullptr;
    KV2HoverLayer* layer = nullptr;
    int triggers = 0;
};

// Goes through three showings: an empty hold, rows added behind the box's back, and a real change
// of the hold. The frame pointer tells a kept frame from a rebuilt one.
TEST_F(MapListHoversTest, CargoBoxListsTheHoldAndRebuildsOnlyWhenTheHoldChanges)
{
    KVHoverCargo* box = KVHoverCargo::create(map.get());
    restOver(box);
    ASSERT_TRUE(box->isVisible());
    sg::SGNode* frame = box->getChildByTag(KVHoverCargo::kFrameTag);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(hovertest::hoverHasText(frame, "There is no cargo in the hold, Captain"));
    KVELinearLayer* emptyLayout = hovertest::childOfType<KVELinearLayer>(frame);
    ASSERT_NE(emptyLayout, nullptr);
    EXPECT_EQ(emptyLayout->getNodes()->count(), 2u);
    // The frame is 40 points taller than its list but never lower than 160, and the few lines of
    // an empty hold can fall under that floor. The same rule is checked again for the filled list
    // below.
    EXPECT_SIZE_EQ(frame->getContentSize(), SGSize(640, std::max(emptyLayout->getTotalHeight() + 40, 160)));
    EXPECT_EQ(box->getChangeStamp(), 0);
    moveOn();

    // Cargo written without a change of the hold's stamp is not read again.
    addCargo(3, 2, 1);
    addCargo(20, 4, 5);
    restOver(box);
    EXPECT_EQ(box->getChildByTag(KVHoverCargo::kFrameTag), frame);
    moveOn();

    // The hold changed: the next showing reads it again, at any time of day.
    ship->addToTally(6);
    restOver(box);
    sg::SGNode* rebuilt = box->getChildByTag(KVHoverCargo::kFrameTag);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, frame);
    KVELinearLayer* layout = hovertest::childOfType<KVELinearLayer>(rebuilt);
    const std::vector<std::string> lines = hovertest::layoutLines(layout);
    // One heading and one line for each of the two inserted cargo rows; the text for an empty hold
    // is gone.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Cargo, Mission Items and Intel|H|Browse your Cargo, hidden Stashes, Intel records and any "
                        "Mission Items");
    // A count of 1 takes the singular "unit", 5 takes "units".
    EXPECT_EQ(lines[1], std::string(resourceName(3)) + "|1 unit");
    EXPECT_EQ(lines[2], std::string(resourceName(20)) + "|5 units");
    auto* firstRow = static_cast<sg::SGNode*>(layout->getNodes()->objectAtIndex(1));
    auto* secondRow = static_cast<sg::SGNode*>(layout->getNodes()->objectAtIndex(2));
    EXPECT_NE(firstRow->getChildByTag(125), nullptr) << "resources up to 17 carry a banner";
    EXPECT_EQ(secondRow->getChildByTag(125), nullptr);
    EXPECT_EQ(rebuilt->getContentSize().height, std::max(layout->getTotalHeight() + 40, 160));
}

// Type -3 gets the waypoint icon. For type 4, a legal value of 4 means illegal even with permit 3,
// while the last two rows differ only in permit: 1 gives the restricted icon, 0 the legal one.
TEST_F(MapListHoversTest, CargoLegalityIcons)
{
    struct Case {
        int type, legal, permit;
        const char* icon;
    };
    const Case cases[] = {
        {-3, 1, 5, "btn_waypoint_normal.png"},       {4, 4, 3, "icon_exchange_illegal.png"},
        {4, 5, 1, "icon_exchange_permitrestricted.png"}, {4, 5, 0, "icon_exchange_legal.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KVHoverCargo::legalityIcon(c.type, c.legal, c.permit), c.icon);
    }
}

TEST_F(MapListHoversTest, DateBoxBuildsOnceAndRefreshesItsTexts)
{
    map->gameData->setTurn(35);
    KVHoverDate* box = KVHoverDate::create(map.get());
    restOver(box);
    sg::SGNode* frame = box->getChildByTag(KVHoverDate::kFrameTag);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(box->getDateLabel()->getString(), std::string(formatGameDate(35)) + ", Day 3");
    // Turns are counted from 35 here, so the same label reads "Turn 12" once the turn is 47.
    EXPECT_STREQ(box->getTurnLabel()->getString(), "Turn 0");
    EXPECT_GE(frame->getContentSize().height, 60);
    const SGSize size = frame->getContentSize();
    const SGSize note = frame->getChildByTag(2001)->getContentSize();
    // The date and turn labels share one row with 52 points added for spacing. The frame is the
    // wider of that row and the note tagged 2001, plus 32, and the turn label's x is the same
    // width without the 32.
    const float row = box->getDateLabel()->getContentSize().width + box->getTurnLabel()->getContentSize().width + 52;
    EXPECT_FLOAT_EQ(size.width, std::max(row, note.width) + 32);
    EXPECT_FLOAT_EQ(box->getTurnLabel()->getPosition().x, row > note.width ? row : note.width);
    EXPECT_FLOAT_EQ(box->getTurnLabel()->getPosition().y, box->getDateLabel()->getPosition().y);
    moveOn();
    tick(0.05f);

    map->gameData->setTurn(47);
    restOver(box);
    EXPECT_EQ(box->getChildByTag(KVHoverDate::kFrameTag), frame);
    // The new texts go into the existing labels, and the frame is not measured again even if they
    // differ in width.
    EXPECT_SIZE_EQ(frame->getContentSize(), size);
    EXPECT_EQ(box->getDateLabel()->getString(), std::string(formatGameDate(47)) + ", Day 5");
    EXPECT_STREQ(box->getTurnLabel()->getString(), "Turn 12");

    // Ten turns span seven days, so days 0, 2 and 5 last two turns each. The date texts above
    // follow the same table by the turn's last digit: 35 reads entry 5, day 3, and 47 reads entry
    // 7, day 5.
    const int days[10] = {0, 0, 1, 2, 2, 3, 4, 5, 5, 6};
    for (int t = 0; t < 10; ++t) {
        EXPECT_EQ(KVHoverDate::dayOfWeek(520 + t), days[t]) << t;
    }
}

TEST_F(MapListHoversTest, EventBoxListsConsequencesOnce)
{
    KVEGameCharacterModel* mate = KVEGameCharacterModel::create();
    mate->setDisplayName("Rook Tallis");
    // Key 9 is what the entry's character id is looked up by; the name in the third consequence
    // line comes from this crew member.
    ship->getCrewMembers()->setObject(mate, 9);
    KVEShipsLogModel* entry = KVEShipsLogModel::create();
    entry->setId(812);
    entry->setLogEntry("Ion Storm");
    entry->setHeadline("Pilot Success");
    entry->setCrewHits(2);
    entry->setCrewHitDamage(5);
    // The sign picks the wording: -4 reads as 4 damage suffered, and the 2 set further down reads
    // as a repair.
    entry->setComponentDamage(-4);
    entry->setCharacterId(9);
    // Zero is a result worth a line, "No Saving Talents in reserve"; only -1 leaves the line out.
    entry->setSavingTalents(0);
    entry->setDetailText("The hull groans.");
    KVHoverEvent* box = KVHoverEvent::create(entry, map.get());
    EXPECT_EQ(box->getHoverTag(), 812);
    const std::vector<KVHoverEvent::Line> lines = box->consequenceLines();
    std::vector<std::string> texts;
    for (const auto& line : lines) {
        texts.push_back(line.text);
    }
    const std::vector<std::string> expected = {"Crew takes 2 hits for up to 5 damage each",
                                               "Ship suffers 4 component damage", "Rook Tallis",
                                               "No Saving Talents in reserve for this Skill at time of test"};
    EXPECT_EQ(texts, expected);

    restOver(box);
    sg::SGNode* frame = box->getChildByTag(KVHoverEvent::kFrameTag);
    ASSERT_NE(frame, nullptr);
    // The label tagged 2000 carries the log entry text, not the string given to setHeadline.
    EXPECT_STREQ(static_cast<sg::SGLabelBMFont*>(frame->getChildByTag(2000))->getString(), "Ion Storm");
    EXPECT_TRUE(hovertest::hoverHasText(frame, "The hull groans."));
    // The first consequence (the crew's hits) lies lowest, 8 points up; the
    // headline stands above the result line.
    float lowest = 1e9f;
    sg::SGArray* parts = frame->getChildren();
    for (unsigned int i = 0; i < parts->count(); ++i) {
        auto* part = static_cast<sg::SGNode*>(parts->objectAtIndex(i));
        // Consequence lines are text areas as wide as the frame less 12.
        if (part->getContentSize().width == frame->getContentSize().width - 12) {
            lowest = std::min(lowest, part->getPosition().y);
        }
    }
    EXPECT_FLOAT_EQ(lowest, 8);
    EXPECT_FLOAT_EQ(frame->getChildByTag(2000)->getPosition().y, frame->getChildByTag(2001)->getPosition().y + 20);
    moveOn();
    // The entry changes but the box keeps its old frame, so its drawn text is a snapshot from the
    // first showing. The zero also matters below, where it keeps the crew hit line out of the
    // second box.
    entry->setCrewHits(0);
    restOver(box);
    EXPECT_EQ(box->getChildByTag(KVHoverEvent::kFrameTag), frame) << "built once";

    // A crew member the ship no longer has gives no line; repairs and -1.
    entry->setCharacterId(10);
    entry->setComponentDamage(2);
    entry->setSavingTalents(-1);
    KVHoverEvent* other = KVHoverEvent::create(entry, map.get());
    // Hits are 0, character 10 is not aboard and saving talents are -1, so three of the four
    // possible lines drop out and only the repair is left.
    ASSERT_EQ(other->consequenceLines().size(), 1u);
    EXPECT_EQ(other->consequenceLines()[0].text, "Repaired 2 component damage");
}

TEST_F(MapListHoversTest, AnEventWithNothingToSayIsNarrow)
{
    KVEShipsLogModel* entry = KVEShipsLogModel::create();
    // Needed for an empty box, because 0 would add the saving talents line.
    entry->setSavingTalents(-1);
    KVHoverEvent* box = KVHoverEvent::create(entry, map.get());
    restOver(box);
    sg::SGNode* frame = box->getChildByTag(KVHoverEvent::kFrameTag);
    ASSERT_NE(frame, nullptr);
    // With no consequences or texts the frame comes to 340 by 80.
    EXPECT_SIZE_EQ(frame->getContentSize(), SGSize(320 - 12 + 32, 8 + 72));
}

TEST_F(MapListHoversTest, ZoneServiceBoxReadsItsRecordOnEveryShow)
{
    map->labels[6016] = "F";
    KVEZoneShipResultModel* refuel = KVEZoneShipResultModel::create();
    // No title is set on this record, so the "Refuel" heading follows from service code 1.
    refuel->setServiceCode(1);
    refuel->setStatusText("Top up the tanks.");
    refuel->setAvailable(false);
    KVHoverLateZoneService* box = KVHoverLateZoneService::create(map.get(), refuel);
    EXPECT_EQ(box->getServiceKind(), 1);
    EXPECT_EQ(box->getHoverTag(), -1);
    // Calling setVisible(true) is enough to build the frame, with no trigger or pointer. Calling
    // it again while the box is already visible reads the record afresh, which the later steps
    // rely on.
    box->setVisible(true);
    sg::SGNode* frame = box->getChildByTag(KVHoverLateZoneService::kFrameTag);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(hovertest::layoutLines(hovertest::childOfType<KVELinearLayer>(frame)),
              (std::vector<std::string>{"Refuel", "Top up the tanks."}));
    EXPECT_TRUE(hovertest::hoverHasText(frame, "F"));
    EXPECT_SIZE_EQ(frame->getContentSize(), SGSize(405, 100));

    refuel->setAvailable(true);
    refuel->setCost(1500);
    refuel->setAmount(30);
    refuel->setValue2(12);
    refuel->setDiscountPercent(10);
    box->setVisible(true);
    // The old frame must be removed when the new one is added; otherwise frames would pile up
    // under the same tag.
    EXPECT_EQ(box->getChildrenCount(), 1u);
    frame = box->getChildByTag(KVHoverLateZoneService::kFrameTag);
    const std::vector<std::string> lines = hovertest::layoutLines(hovertest::childOfType<KVELinearLayer>(frame));
    // Value2 supplies the duration, and for fuel the quantity in the price line is the amount, 30,
    // not a count of items.
    const std::vector<std::string> expected = {
        "Refuel", "Top up the tanks.", "10% Discount from Contact",
        std::string("Takes ") + formatDuration(12, false), std::string(formatMoney(1500)) + " for 30 Fuel"};
    EXPECT_EQ(lines, expected);
}

// The starport rows' box shows the row's summary under its name, never the
// longer explanation the row also carries.
TEST_F(MapListHoversTest, ZoneServiceStarportRowsShowTheirSummaryOnly)
{
    const struct {
        int code;
        const char* title;
        const char* detail;
    } rows[] = {
        {7, "Upgrade Ship Components", "Starport mechanics are ready to retrofit new components."},
        {8, "Purchase New Ship", "The shipyards are producing new hulls for purchase."},
        {11, "Dry Docked Ships", "We currently have no ships in dry dock storage."},
    };
    for (const auto& row : rows) {
        KVEZoneShipResultModel* record = KVEZoneShipResultModel::create();
        record->setServiceCode(row.code);
        record->setTitle(row.title);
        record->setDetailText(row.detail);
        KVHoverLateZoneService* box = KVHoverLateZoneService::create(map.get(), record);
        box->setVisible(true);
        sg::SGNode* frame = box->getChildByTag(KVHoverLateZoneService::kFrameTag);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(hovertest::layoutLines(hovertest::childOfType<KVELinearLayer>(frame)),
                  (std::vector<std::string>{row.title, ""}))
            << row.code;
        record->setStatusText("Open for business.");
        box->setVisible(true);
        EXPECT_EQ(hovertest::layoutLines(hovertest::childOfType<KVELinearLayer>(
                      box->getChildByTag(KVHoverLateZoneService::kFrameTag))),
                  (std::vector<std::string>{row.title, "Open for business."}))
            << row.code;
    }
}

// Covers the wording of offers, discounts and prices. The noun and its plural depend on the
// service code, and zero takes the plural, as in "0 Recruits Available".
TEST_F(MapListHoversTest, ZoneServiceOffersDiscountsAndPrices)
{
    EXPECT_EQ(KVHoverLateZoneService::offerText(6, 1), "1 Recruit Available");
    EXPECT_EQ(KVHoverLateZoneService::offerText(6, 0), "0 Recruits Available");
    EXPECT_EQ(KVHoverLateZoneService::offerText(3, 2), "2 Medical Supplies Available");
    EXPECT_EQ(KVHoverLateZoneService::offerText(4, 1), "1 Spice Round Available");

    KVEGameCharacterModel* doc = KVEGameCharacterModel::create();
    doc->setDisplayName("Mira Sol");
    ship->getCrewMembers()->setObject(doc, 4);
    KVETalentModel* talent = KVETalentModel::create();
    // The talent finds its holder's name by this id among the ship's crew, where the doctor was
    // stored under key 4.
    talent->setGameCharacterId(4);
    talent->setTalentName("Field Medic");
    KVEZoneCrewResultModel* medical = KVEZoneCrewResultModel::create();
    medical->setServiceCode(3);
    medical->setAvailable(true);
    medical->setStatusText("Patch up the crew.");
    // For this service, value5 is the number on offer and value7 the discount percentage; the
    // refuel record above used its own discount field instead.
    medical->setValue5(1);
    medical->setValue7(15);
    medical->setTalent(talent);
    medical->setCost(200);
    // The same person is added twice on purpose: the price line counts list entries, not distinct
    // people, and so reads "for 2 Crew".
    medical->getItems()->addObject(doc);
    medical->getItems()->addObject(doc);
    // Read just before the box is created, so the difference of one is exactly the reference the
    // box takes on the record.
    const unsigned before = medical->retainCount();
    KVHoverLateZoneService* box = KVHoverLateZoneService::create(map.get(), medical);
    EXPECT_EQ(medical->retainCount(), before + 1) << "the box keeps its record";
    box->setVisible(true);
    sg::SGNode* frame = box->getChildByTag(KVHoverLateZoneService::kFrameTag);
    const std::vector<std::string> lines = hovertest::layoutLines(hovertest::childOfType<KVELinearLayer>(frame));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2], "1 Medical Supply Available");
    EXPECT_EQ(lines[3], "15% Discount from Mira Sol's Field Medic Talent");
    EXPECT_EQ(lines[5], std::string(formatMoney(200)) + " for 2 Crew");
    // The price stands on its plate, right-aligned at (335, 34), and the
    // plate inside the box.
    {
        KVELinearLayer* layout = hovertest::childOfType<KVELinearLayer>(frame);
        ASSERT_NE(layout, nullptr);
        // The price plate is the last node of the layout, so a node appended after it would break
        // this lookup.
        sg::SGNode* plate = dynamic_cast<sg::SGNode*>(layout->getNodes()->lastObject());
        ASSERT_NE(plate, nullptr);
        sg::SGNode* price = plate->getChildByTag(100);
        ASSERT_NE(price, nullptr);
        // A bounding box is given in the parent's coordinates: the price's on the plate, the
        // plate's in the layout. That is why the layout's own x is added before comparing with the
        // frame's width.
        const sg::SGRect onPlate = price->boundingBox();
        const SGSize plateSize = plate->getContentSize();
        EXPECT_GE(onPlate.getMinX(), 0.0f);
        EXPECT_GE(onPlate.getMinY(), 0.0f);
        // The plate reaches well past the price's end: the price reads
        // inside the plate, not against its right edge.
        EXPECT_GE(plateSize.width - onPlate.getMaxX(), 20.0f) << "the price stands against its plate's right edge";
        EXPECT_LE(onPlate.getMaxY(), plateSize.height);
        EXPECT_FLOAT_EQ(onPlate.getMaxX(), 335.0f);
        EXPECT_FLOAT_EQ(onPlate.getMidY(), 34.0f);
        EXPECT_FLOAT_EQ(plateSize.height, 2.0f * onPlate.getMidY()) << "the price stands at the plate's middle";
        const sg::SGRect inFrame = plate->boundingBox();
        EXPECT_LE(layout->getPositionX() + inFrame.getMaxX(), frame->getContentSize().width - 16.0f);
    }
    // The holder left the ship: the talent is still named, without a holder.
    ship->getCrewMembers()->removeObjectForKey(4);
    box->setVisible(true);
    EXPECT_EQ(hovertest::layoutLines(hovertest::childOfType<KVELinearLayer>(
                  box->getChildByTag(KVHoverLateZoneService::kFrameTag)))[3],
              "15% Discount from 's Field Medic Talent");

    KVEZoneShipResultModel* repair = KVEZoneShipResultModel::create();
    repair->setServiceCode(2);
    repair->setAvailable(true);
    // An empty model will do, as only the number of items reaches the price line.
    repair->getItems()->addObject(KVETalentModel::create());
    KVHoverLateZoneService* repairBox = KVHoverLateZoneService::create(map.get(), repair);
    // Shows the box again on each call, so the returned last line reflects the record as it stands
    // at that moment.
    auto priceLine = [&]() {
        repairBox->setVisible(true);
        return hovertest::layoutLines(
                   hovertest::childOfType<KVELinearLayer>(repairBox->getChildByTag(KVHoverLateZoneService::kFrameTag)))
            .back();
    };
    // The cost was never set and is still printed, as a zero amount, so a price of nothing does
    // not hide the line.
    EXPECT_EQ(priceLine(), std::string(formatMoney(0)) + " for 1 Item");
    repair->getItems()->removeAllObjects();
    EXPECT_EQ(priceLine(), std::string(formatMoney(0)) + " for 0 Items");

    // Being available is not enough to bring a price line: the exchange shows its name and status
    // alone.
    KVEZoneCrewResultModel* exchange = KVEZoneCrewResultModel::create();
    exchange->setServiceCode(9);
    exchange->setAvailable(true);
    exchange->setStatusText("Trade goods.");
    KVHoverLateZoneService* exchangeBox = KVHoverLateZoneService::create(map.get(), exchange);
    exchangeBox->setVisible(true);
    EXPECT_EQ(hovertest::layoutLines(
                  hovertest::childOfType<KVELinearLayer>(exchangeBox->getChildByTag(KVHoverLateZoneService::kFrameTag))),
              (std::vector<std::string>{"Exchange", "Trade goods."}));
}

}  // namespace
