/*
 * Builds the hover box of a zone service from a crew record or a ship record. The two create
 * overloads store one record, the region map and the service kind, and draw nothing. Showing the
 * box runs build, which throws away the old children, copies the record's values into a
 * ZoneServiceView and lays out a new frame from them. The service kind decides which record is
 * read, which title and key appear and whether discounts, duration and price follow, so kind and
 * record have to agree.
 */
#include "ui/KVHoverLateZoneService.h"

#include <algorithm>

#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "state/KVMapShipSprite.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEZoneCrewResultModel.h"
#include "models/crew/KVEZoneShipResultModel.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVPanelText.h"
#include "sprites/SGSprite.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVLabelOrBlank.h"
#include "ui/KVFrameOrBlank.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

// What the box reads of either record, in the record's own terms.
struct ZoneServiceView {
    // Gates the talent, contact, duration and price lines in build; title and summary appear
    // without it.
    bool offered = false;
    std::string summary;
    int contactDiscount = 0;
    int talentDiscount = 0;
    KVETalentModel* talent = nullptr;
    int price = 0;
    int turns = 0;
};

// The crew record wins if both are given, though build passes at most one, since its crew and ship
// kinds don't overlap. With neither, the defaults stand: not offered, zero amounts, no talent.
ZoneServiceView zoneServiceViewOf(KVEZoneCrewResultModel* crew, KVEZoneShipResultModel* ship)
{
    ZoneServiceView view;
    if (crew != nullptr) {
        view.offered = crew->getAvailable();
        view.summary = crew->getStatusText();
        view.contactDiscount = crew->getValue6();
        view.talentDiscount = crew->getValue7();
        // The cast gives null for a missing talent or one of another type, and build then leaves
        // out the talent line.
        view.talent = dynamic_cast<KVETalentModel*>(crew->getTalent());
        view.price = crew->getCost();
        view.turns = crew->getValue2();
    } else if (ship != nullptr) {
        view.offered = ship->getAvailable();
        view.summary = ship->getStatusText();
        view.contactDiscount = ship->getDiscountPercent();
        view.talentDiscount = ship->getTalentDiscountPercent();
        view.talent = dynamic_cast<KVETalentModel*>(ship->getTalent());
        view.price = ship->getCost();
        view.turns = ship->getValue2();
    }
    return view;
}

int zoneServiceCount(sg::SGArray* list) { return list != nullptr ? static_cast<int>(list->count()) : 0; }

}  // namespace

// Setting null goes through retainMember, which lets go of the records held by the box. The region
// map is only borrowed, so it is left alone.
KVHoverLateZoneService::~KVHoverLateZoneService()
{
    setCrewRecord(nullptr);
    setShipRecord(nullptr);
}

// A failed box is deleted directly because it has not been autoreleased yet. A null record is
// accepted and gives kind 0, for which build finds no title, key or price.
KVHoverLateZoneService* KVHoverLateZoneService::create(KVRegionMap* map, KVEZoneCrewResultModel* record)
{
    auto* box = new KVHoverLateZoneService();
    if (!box->init()) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    box->setCrewRecord(record);
    box->setRegionMap(map);
    box->setServiceKind(record != nullptr ? record->getServiceCode() : 0);
    return box;
}

KVHoverLateZoneService* KVHoverLateZoneService::create(KVRegionMap* map, KVEZoneShipResultModel* record)
{
    auto* box = new KVHoverLateZoneService();
    if (!box->init()) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    box->setShipRecord(record);
    box->setRegionMap(map);
    box->setServiceKind(record != nullptr ? record->getServiceCode() : 0);
    return box;
}

bool KVHoverLateZoneService::init()
{
    if (!SGNode::init()) {
        return false;
    }
    built = false;
    // Hiding never calls build, so this is fine before any record or map has been set.
    setVisible(false);
    setAnchorPoint(SGPoint(0.0f, 1.0f));
    return true;
}

void KVHoverLateZoneService::setCrewRecord(KVEZoneCrewResultModel* record) { retainMember(crewRecord, record); }

void KVHoverLateZoneService::setShipRecord(KVEZoneShipResultModel* record) { retainMember(shipRecord, record); }

// Each call with true rebuilds, even if the box is already visible. Hiding leaves the old children
// in place until the next show.
void KVHoverLateZoneService::setVisible(bool visible)
{
    setNodeVisible(visible);
    if (visible) {
        build();
    }
}

// Only a count of exactly 1 takes the singular, so kind 6 with 0 reads "0 Recruits Available".
std::string KVHoverLateZoneService::offerText(int kind, int n)
{
    switch (kind) {
    case 6:
        return panelText(n == 1 ? "%d Recruit Available" : "%d Recruits Available", n);
    case 3:
        return panelText(n == 1 ? "%d Medical Supply Available" : "%d Medical Supplies Available", n);
    case 4:
        return panelText(n == 1 ? "%d Spice Round Available" : "%d Spice Rounds Available", n);
    default:
        return std::string();
    }
}

void KVHoverLateZoneService::build()
{
    // Without this, every show would stack another frame on the previous one.
    removeAllChildrenWithCleanup(true);
    auto* frame = nineSliceOrBlank("ui_hoverbox_2.png");
    frame->setAnchorPoint(getAnchorPoint());
    KVELinearLayer* layout = KVELinearLayer::create();
    layout->setSpacing(2);

    // The two sets of kinds are disjoint. A record of the wrong sort for the kind is dropped here:
    // kind 3 with only a ship record is drawn as if there were no record.
    const bool shipKind = serviceKind == 1 || serviceKind == 2 || serviceKind == 7 || serviceKind == 8 ||
                          serviceKind == 11;
    const bool crewKind = (serviceKind >= 3 && serviceKind <= 6) || serviceKind == 9 || serviceKind == 10;
    KVEZoneCrewResultModel* crew = crewKind ? crewRecord : nullptr;
    KVEZoneShipResultModel* ship = shipKind ? shipRecord : nullptr;
    const ZoneServiceView view = zoneServiceViewOf(crew, ship);

    std::string title;
    int keyAction = 0;
    switch (serviceKind) {
    case 1:
        title = "Refuel";
        keyAction = 6016;
        break;
    case 2:
        title = "Repair Ship";
        keyAction = 6039;
        break;
    case 3:
        title = "Medical Services";
        keyAction = 6038;
        break;
    case 4:
        title = "Spice Leave";
        keyAction = 6017;
        break;
    case 5:
        title = "Pay Crew Wages";
        keyAction = 6037;
        break;
    case 6:
        title = "Recruit Crew";
        // No key action is set for this kind, so its key label stays blank, as it does for 7, 8
        // and 11.
        break;
    case 7:
    case 8:
    case 11:
        title = ship != nullptr ? ship->getTitle() : std::string();
        break;
    case 9:
    case 10:
        title = "Exchange";
        keyAction = 6018;
        break;
    default:
        break;
    }
    const bool known = crew != nullptr || ship != nullptr;
    const std::string summary = known ? view.summary : std::string();
    const std::string key = keyAction != 0 && regionMap != nullptr ? regionMap->keyLabel(keyAction) : std::string();

    layout->addNode(createTextLabel(title, 375.0f, -1, "fonts/font_kv2_table4_title.fnt"));
    layout->addNode(createTextLabel(summary, 375.0f, -1, "fonts/kv2_body_small_white.fnt"));
    sg::SGLabelBMFont* keyLabel = labelOrBlank(key.c_str(), "fonts/font_kv2_yellow.fnt");
    keyLabel->setAnchorPoint(SGPoint(1.0f, 1.0f));

    // This line does not depend on view.offered, so the count is shown even when the service is
    // not available.
    if ((serviceKind == 6 || serviceKind == 3 || serviceKind == 4) && crew != nullptr) {
        layout->addNode(createIconLine(offerText(serviceKind, crew->getValue5()), -1, "icon_prop_trait.png", 0.0f, 0.0f,
                                       false, 1.0f));
    }

    // Kinds 1 and 2 need the ship record and 3 to 5 the crew record. The price code below relies
    // on this when it uses ship and crew without checking them again. Other kinds never show a
    // price.
    const bool priced = (serviceKind == 1 || serviceKind == 2) ? ship != nullptr
                                                               : (serviceKind >= 3 && serviceKind <= 5 && crew != nullptr);
    if (priced && view.offered) {
        if (view.talent != nullptr) {
            KVMapShipSprite* figure = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
            KVEGameCharacterModel* holder =
                figure != nullptr ? figure->getCrewMember(view.talent->getGameCharacterId()) : nullptr;
            // A talent whose holder has left the ship still names its talent.
            const std::string holderName = holder != nullptr ? holder->getDisplayName() : std::string();
            layout->addNode(createTextArea(panelText("%d%% Discount from %s's %s Talent", view.talentDiscount,
                                                     holderName.c_str(), view.talent->getTalentName().c_str()),
                                           335.0f, -1, "fonts/kv2_body_small_blue.fnt", 3,
                                           view.talent->getButtonImageName()));
        }
        if (view.contactDiscount > 0) {
            layout->addNode(createIconLine(panelText("%d%% Discount from Contact", view.contactDiscount), -1,
                                           "icon_prop_credits.png", 0.0f, 0.0f, false, 1.0f));
        }
        // The time whole, days and all, as the service's own screen and box
        // give it.
        layout->addNode(createIconLine(panelText("Takes %s", formatDuration(view.turns, false)), -1,
                                       "icon_prop_duration.png", 0.0f, 0.0f, false, 1.0f));
        std::string price;
        if (serviceKind == 1) {
            price = panelText("%s for %d Fuel", formatMoney(view.price), ship->getAmount());
        } else if (serviceKind == 2) {
            const int items = zoneServiceCount(ship->getItems());
            price = panelText(items == 1 ? "%s for %d Item" : "%s for %d Items", formatMoney(view.price), items);
        } else {
            price = panelText("%s for %d Crew", formatMoney(view.price), zoneServiceCount(crew->getItems()));
        }
        sg::SGSprite* plate = sg::SGSprite::createWithSpriteFrameName("ui_service_hover.png");
        // An empty sprite replaces a missing frame, so the price label still has a parent to hang
        // on.
        if (plate == nullptr) {
            plate = sg::SGSprite::create();
        }
        sg::SGLabelBMFont* priceLabel = createTextLabel(price, -1.0f, 100, "fonts/font_kv2_yellow.fnt");
        priceLabel->setAnchorPoint(SGPoint(1.0f, 0.5f));
        priceLabel->setPosition(SGPoint(335.0f, 34.0f));
        plate->addChild(priceLabel);
        layout->addNode(plate);
    }

    // The height is known only once all rows are added. For h = 100 the layout sits at 115 in a
    // frame 130 high, leaving 15 above it; for h = 50 the minimums apply and give 80 and 100.
    const int h = layout->getTotalHeight();
    layout->setPosition(SGPoint(20.0f, static_cast<float>(std::max(h + 15, 80))));
    frame->addChild(layout, 5);
    const float frameHeight = static_cast<float>(std::max(h + 30, 100));
    frame->setContentSize(SGSize(405.0f, frameHeight));
    // Placed last because it hangs 18 below the top edge, which moves with the frame's height.
    keyLabel->setPosition(SGPoint(365.0f, frameHeight - 18.0f));
    frame->addChild(keyLabel, 1);
    frame->setPosition(SGPoint(0.0f, 0.0f));
    frame->setTag(kFrameTag);
    addChild(frame);
}
