// The Zuza Atlas's detail of one system: its header and landing line, the
// travel bar, a section per zone (the wilds' finds, a settled zone's
// services, fuel, trade and ratings), the known mission steps and contacts,
// the ships in dry dock and their transfer to a starport of the system.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "atlas/KVWorldList.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/datadb/KVContactTexts.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/KnownPlanets.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/PlanetRumors.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/ZoneRumors.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameKnownPlanetModel.h"
#include "models/world/KVEMapPlanetModelAlt.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVContactOfferTexts.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVResources.h"
#include "rules/KVRules.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVZoneRatings.h"
#include "rules/KVZoneTexts.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVAtlasRules.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVHover.h"
#include "ui/KVHoverLateBindFaction.h"

using sg::SGPoint;
using sg::SGSize;
using sg::extension::SGScale9Sprite;

namespace {

// The title font also sets the height of the gaps in the panel: each section is preceded by a
// label holding one space in this font, so a change of font moves the spacing between sections as
// well as the headings.
constexpr const char* kDetailTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kDetailWhiteFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kDetailBlueFont = "fonts/kv2_body_small_blue.fnt";

// Falls back to a plain node when the frame is not in the sprite cache, so callers can add
// children without testing the result. The anchor at the lower left corner makes the given size
// and the children's positions count from the same point.
sg::SGNode* detailBox(const char* frame, float width, float height)
{
    sg::SGNode* box = SGScale9Sprite::createWithSpriteFrameName(frame);
    if (box == nullptr) {
        box = sg::SGNode::create();
    }
    box->setContentSize(SGSize(width, height));
    box->setAnchorPoint(SGPoint(0, 0));
    return box;
}

// Names compared byte by byte as signed chars, the shorter first on a tie,
// then by id: a strict order.
bool goodPrecedes(const KVEResourcesByResourceModel* a, const KVEResourcesByResourceModel* b)
{
    // The names come from the lookup by id and not from the model, so the order follows the text
    // the hover shows. Both are copied into strings because they are compared in two directions
    // below.
    const std::string x = resourceName(a->getId());
    const std::string y = resourceName(b->getId());
    // The cast fixes the order on platforms where plain char is unsigned. A byte of 0x80 or more
    // counts as negative and sorts before all ASCII: a name starting with byte 0xC3 (-61) comes
    // before one starting with A (65).
    const auto less = [](char p, char q) { return static_cast<signed char>(p) < static_cast<signed char>(q); };
    if (std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), less)) {
        return true;
    }
    // Neither test succeeds only when the names are equal. Both directions are needed, since a
    // single failed test can also mean that b comes first.
    if (std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end(), less)) {
        return false;
    }
    // Two goods with one name still need a fixed order. The id gives it, and comparing a good with
    // itself yields false, as std::sort requires of its predicate.
    return a->getId() < b->getId();
}

}  // namespace

// Builds the whole detail anew for one row: the system header, then a heading and a body for each
// zone, then missions and contacts, then dry dock. The helpers append to the one layout they are
// handed, so the order of the calls is the order on screen. They also register hovers in the
// shared hover layer, which is why the old ones are removed before anything is built.
sg::SGNode* KVWorldList::buildDetailPanel(int index)
{
    hoverLayer->removeHoversWithTag(0);
    const int w = detailLayoutWidth();
    const int l = detailLayoutWidth() - 15;
    KVELinearLayerColumns* layout = KVELinearLayerColumns::create();
    layout->setSpacing(2);
    layout->setLayoutWidth(l);
    layout->setColumnCount(1);
    KVEMapPlanetModelAlt* entry = entryAt(index);
    // An index without an entry gives an empty layout rather than null, so the caller still has a
    // node to show. The old hovers are already gone by then.
    if (entry == nullptr) {
        return layout;
    }
    addSystemHeader(layout, entry);
    // Summed while the zones are walked and handed to addDryDock at the end. It counts ships lying
    // in this system, which is a different set from dryDockShips, the ships that can be moved from
    // the current starport.
    int shipCount = 0;
    for (KVEMapZoneModel* zone : kvatlas::zonesOf(*entry, zones)) {
        shipCount += gamedb::countGameShip(*getGameDb(), zone->getId());
        layout->addNode(createLabel(" ", static_cast<float>(w), -1, kDetailTitleFont), -1);
        // The name is passed as an argument to "%s" and not as the format itself, so a percent
        // sign in a zone name is printed and not read as a conversion.
        layout->addNode(createTextBlock(panelText("%s", zone->getName().c_str()).c_str(), static_cast<float>(w), -1,
                                        kDetailTitleFont, 2, ""),
                        -1);
        // Zone type 9 is the wilds, the same value transferQualifies turns away. Such a zone has
        // no services, trade or fuel rows, so it gets its own short section.
        if (zone->getZoneType() == 9) {
            addWildZone(layout, entry, zone);
        } else {
            addSettledZone(layout, entry, zone);
        }
        // Both zone helpers can leave the spacing at 10 for their rating lines. Without this reset
        // the next zone's heading and the sections after the loop would be spread out too.
        layout->setSpacing(2);
    }
    addMissionsAndContacts(layout, entry);
    addDryDock(layout, entry, shipCount);
    hoverLayer->setVisible(true);
    return layout;
}

// Writes the system's name, its four properties in two columns, the landing line and the travel
// bar. The layout comes in with one column and must leave with one, because the sections that
// follow add full-width nodes.
void KVWorldList::addSystemHeader(KVELinearLayerColumns* layout, KVEMapPlanetModelAlt* entry)
{
    const float l = static_cast<float>(detailLayoutWidth() - 15);
    layout->addNode(createTextBlock(panelText("%s System", entry->getName().c_str()).c_str(), l * 0.98f, -1,
                                    kDetailTitleFont, 2, ""),
                    -1);
    // Each caption row takes 0.48 of the width, so two side by side use 0.96 and leave a small
    // gap. Size and Type are added under 1, Atmo and Danger under 2.
    layout->setColumnsWidth(static_cast<int>(l));
    layout->setColumnCount(2);
    layout->addNode(createCaptionValueRow("Size: ", planetSizeName(entry->getSize()), l * 0.48f, -1, 2), 1);
    layout->addNode(createCaptionValueRow("Type: ", planetTypeName(entry->getType()), l * 0.48f, -1, 2), 1);
    layout->addNode(createCaptionValueRow("Atmo: ", planetAtmosphereName(entry->getAtmosphere()), l * 0.48f, -1, 2),
                    2);
    layout->addNode(createCaptionValueRow("Danger: ", planetDangerName(entry->getDanger()), l * 0.48f, -1, 2), 2);
    // The two-column part is closed before the column count goes back to one, so that the landing
    // line starts below both columns and not inside one of them.
    layout->resetLayout();
    layout->setColumnCount(1);
    // This text stands for a system that was never visited. The known-planet record is read only
    // when the entry is marked as visited.
    std::string landing = "We have not made worldfall here.";
    if (entry->getVisited()) {
        KVEGameKnownPlanetModel* known = gamedb::readGameKnownPlanet(*getGameDb(), entry->getId());
        const int turn = getGameData() != nullptr ? getGameData()->getTurn() : 0;
        // The age is counted in turns from the turn the record was created: created on turn 120
        // and shown on turn 150, it is formatted as a duration of 30. A visited system without a
        // record gives 0 and so reads as just landed.
        const int since = known != nullptr ? turn - known->getTurnCreated() : 0;
        landing = since == 0 ? std::string("We just landed here.")
                             : panelText("Our last landing was %s ago.", formatDuration(since, false));
    }
    layout->addNode(createTextBlock(landing.c_str(), l * 0.98f, -1, kDetailWhiteFont, 3, "icon_prop_seen.png"), -1);
    layout->addNode(createTravelBar(static_cast<float>(detailLayoutWidth()), 70, "system"), -1);
}

// Puts one icon with its hover into the next free slot of a zone's box. The caller owns the
// counter and passes it from helper to helper, so markers from different sources line up without
// knowing of each other.
void KVWorldList::placeMarker(sg::SGNode* box, int& n, const char* frame, const std::string& title,
                              const std::string& body)
{
    // When the frame is missing an empty sprite takes its place. The slot is still used up and the
    // code below always has a sprite to position.
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) {
        sprite = sg::SGSprite::create();
    }
    // Slots are 40 apart starting at 340: slot 0 is at 340, slot 1 at 380, slot 4 at 500. The
    // counter moves on after its value is used, so it ends up naming the next free slot.
    sprite->setPosition(SGPoint(340.0f + 40.0f * static_cast<float>(n++), 44));
    hoverLayer->addHover(sprite, KVHover::create(0, title, body, "", ""));
    box->addChild(sprite);
}

// Shared by wild and settled zones. Up to three markers are added in the fixed order contact,
// rumour, mission, and a marker that does not apply leaves no gap. The counter may start anywhere,
// so whatever the caller placed before stays to the left.
void KVWorldList::addKnownMarkers(sg::SGNode* box, KVEMapZoneModel* zone, const KVERumorZoneModel* rumour, int& n)
{
    if (zone->getContactCount() > 0) {
        placeMarker(box, n, "mapmark_contact.png", "Contact", "We have Contacts among the gravs here.");
    }
    // A zone may have no rumour at all, hence the null test. A rumour that exists must also be
    // known to the captain; otherwise the marker would give away something not yet heard.
    if (rumour != nullptr && rumour->getId() > 0 && rumour->getCharacterKnows() == 1) {
        placeMarker(box, n, "mapmark_rumor.png", zoneRumorName(rumour->getRumorType()),
                    zoneRumorText(rumour->getRumorType(), zone->getName()));
    }
    if (zone->getMissionStepCount() > 0) {
        placeMarker(box, n, "mapmark_mission.png", "Mission", "We have a Mission that involves this Zone.");
    }
}

// The common base of both kinds of zone section. The box is returned without being added to the
// layout, so the callers can put their markers in first and then add it themselves. Caption and
// banner are each left out if they cannot be made, and the box remains usable.
sg::SGNode* KVWorldList::zoneBox(KVEMapZoneModel* zone, float w)
{
    sg::SGNode* box = detailBox("textarea_bg3.png", w, 90);
    if (sg::SGLabelBMFont* caption = createLabel(
            panelText("%s\n%s Zone", factionName(zone->getFactionId()), zoneTypeName(zone->getZoneType())).c_str(), w,
            -1, kDetailWhiteFont)) {
        caption->setPosition(SGPoint(54, 27));
        box->addChild(caption);
    }
    if (sg::SGSprite* banner = sg::SGSprite::createWithSpriteFrameName(
            panelText("small_%s", factionBannerImage(zone->getFactionId())).c_str())) {
        banner->setAnchorPoint(SGPoint(0, 1));
        banner->setPosition(SGPoint(10, 80));
        box->addChild(banner);
        // This hover is built from the faction id and the region map instead of ready text, unlike
        // the hovers of the markers.
        hoverLayer->addHover(banner, KVHoverLateBindFaction::create(zone->getFactionId(), regionMap));
    }
    return box;
}

void KVWorldList::addWildZone(KVELinearLayerColumns* layout, KVEMapPlanetModelAlt* entry, KVEMapZoneModel* zone)
{
    const float w = static_cast<float>(detailLayoutWidth());
    sg::SGNode* box = zoneBox(zone, w);
    // No fixed service slots exist in the wilds, so the markers start at slot 0 and close up. With
    // a stash and a contact but nothing to explore, the stash is at 340 and the contact at 380.
    int n = 0;
    if (zone->getExplorerRating() > 0) {
        placeMarker(box, n, "mapmark_explore.png", "Explorer",
                    "Seek riches and hidden knowledge on the planet's untamed surface.");
    }
    // Both numbers must be above zero. A cache rating alone, with a zone value of 0, shows no
    // stash.
    if (zone->getCacheRating() > 0 && zone->getZoneValue() > 0) {
        placeMarker(box, n, "mapmark_stash.png", "Stash", "We have a hide of trade goods here.");
    }
    // The rumour as the save holds it now: one heard since the atlas opened shows.
    addKnownMarkers(box, zone, gamedb::readRumorZoneByZone(*getGameDb(), zone->getId()), n);
    layout->addNode(box, -1);
    // The box with its markers is shown for any system, but the three ratings only after a visit.
    // The return comes after the box is added, so an unvisited zone still has its section.
    if (!entry->getVisited()) {
        return;
    }
    layout->setSpacing(10);
    // The text is held as a string in each row of the table, so the pointer passed on in the loop
    // stays valid. The last number is taken off the row's height to tighten the list.
    const struct {
        std::string text;
        const char* icon;
        float shrink;
    } lines[] = {
        {panelText("%d Exploration (%s)", zone->getExplorerRating(), zoneExplorationName(zone->getExplorerRating())),
         "icon_prop_explorer.png", 8},
        {panelText("%d Richness (%s)", zone->getRichnessRating(), zoneRichnessName(zone->getRichnessRating())),
         "icon_prop_reward.png", 16},
        {panelText("%d Danger (%s)", zone->getDangerRating(), zoneDangerName(zone->getDangerRating())),
         "icon_prop_danger.png", 16},
    };
    for (const auto& line : lines) {
        sg::SGNode* row = createIconText(line.text.c_str(), -1, line.icon, SGPoint(0, 0), 0, 1.0f);
        if (row != nullptr) {
            const SGSize made = row->getContentSize();
            // Only the height the layout sees is reduced: a row 30 high counts as 22 with a shrink
            // of 8 and as 14 with 16. The lower bound of 0 stops a small row from getting a
            // negative height.
            row->setContentSize(SGSize(made.width, std::max(0.0f, made.height - line.shrink)));
            layout->addNode(row, -1);
        }
    }
}

// Gathers the rumours first, because the trade law, starport and spice figures, the service marks
// and the fuel price all depend on them. Then it builds the box of services and markers, and for a
// visited system adds the rows of goods sold and bought and the seven ratings.
void KVWorldList::addSettledZone(KVELinearLayerColumns* layout, KVEMapPlanetModelAlt* entry, KVEMapZoneModel* zone)
{
    CCGGameDb* db = getGameDb();
    const float w = static_cast<float>(detailLayoutWidth());
    const KVRumorSlot quadrantRumor(gamedb::readRumorQuadrantOfPlanet(*db, *entry));
    const KVRumorSlot planetRumor(gamedb::readRumorPlanetByPlanet(*db, entry->getId()));
    // The pointer is kept besides the slot made from it: the calculations take the slot, while
    // addKnownMarkers needs the model to see whether the captain knows the rumour. One read serves
    // both.
    const KVERumorZoneModel* readRumour = gamedb::readRumorZoneByZone(*db, zone->getId());
    const KVRumorSlot zoneRumor(readRumour);
    // The trade law takes in rumours of the quadrant, the planet and the zone, whereas starport
    // and spice below use the zone's rumour alone. This one adjusted value both decides which
    // goods are listed and is shown among the ratings, so the two agree.
    const int law = adjustRatingByRumors(KVZoneFacts(zone), quadrantRumor, planetRumor, zoneRumor);
    const int starport = ratingWithRumorMinimum(KVZoneFacts(zone), zoneRumor);
    const int spice = ratingWithRumorBonus(KVZoneFacts(zone), zoneRumor);
    const int rep = factionRep(zone->getFactionId());

    sg::SGNode* box = zoneBox(zone, w);
    // The marks are worked out from the stored ratings, the type of the zone's rumour and the
    // captain's reputation with its faction. Each service comes back as granted, denied or
    // neither, which the table below turns into one of three pictures.
    const kvatlas::ZoneMarks marks =
        kvatlas::zoneMarks(zone->getZoneType(), zone->getStarportRating(), zone->getEconRating(),
                           zone->getSpiceRating(), zoneRumor.rumorType, rep, 0, 0, 0);
    const struct {
        bool offered;
        bool denied;
        const char* frame;
        const char* title;
        const char* body;
        const char* deniedFrame;
        const char* deniedTitle;
        const char* deniedBody;
    } services[] = {
        {marks.refuel || marks.refuelDenied, marks.refuelDenied, "mapmark_refuel.png", "Refuel",
         "Purchase precious Water-Fuel to keep your Void Reactor operating safely.", "mapmark_refuel_denied.png",
         "Refuel Denied", "Reputation too low to refuel."},
        {marks.repair || marks.repairDenied, marks.repairDenied, "mapmark_repair.png", "Repair",
         "Purchase repairs to your vessel's hull, components and weapons.", "mapmark_repair_denied.png",
         "Repair Denied", "Reputation too low to repair."},
        {marks.doctor || marks.doctorDenied, marks.doctorDenied, "mapmark_doctor.png", "Doctor",
         "Seek healing for your Crew and Officers.", "mapmark_doctor_denied.png", "Doctor Denied",
         "Reputation too low to heal."},
        {marks.spice || marks.spiceDenied, marks.spiceDenied, "mapmark_spice.png", "Spice",
         "Recover morale for your Crew and Officers.", "mapmark_spice_denied.png", "Spice Denied",
         "Reputation too low to spice."},
    };
    // All four service slots are filled whether or not the service exists, so a given service is
    // at the same place in every settled zone. If only repair is present and denied, slot 0 is
    // empty, slot 1 at 380 shows the denied picture, and slots 2 and 3 are empty.
    int n = 0;
    for (const auto& s : services) {
        const char* frame = !s.offered ? "mapmark_empty.png" : (s.denied ? s.deniedFrame : s.frame);
        sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame);
        if (sprite == nullptr) {
            sprite = sg::SGSprite::create();
        }
        sprite->setPosition(SGPoint(340.0f + 40.0f * static_cast<float>(n++), 44));
        // An empty slot gets no hover, since there is nothing to explain. A denied service gets
        // the text that names the low reputation as the cause.
        if (s.offered) {
            hoverLayer->addHover(sprite, KVHover::create(0, s.denied ? s.deniedTitle : s.title,
                                                         s.denied ? s.deniedBody : s.body, "", ""));
        }
        box->addChild(sprite);
    }
    // The price is shown only where refuelling is granted, not where it is denied, and only for a
    // visited system. It is calculated afresh with the same three rumours as the trade law.
    if (marks.refuel && entry->getVisited()) {
        const int price = waterFuelPrice(KVGameFacts(getGameData()), KVZoneFacts(zone), KVPlanetFacts(entry),
                                         quadrantRumor, planetRumor, zoneRumor);
        if (sg::SGLabelBMFont* fuel =
                createLabel(panelText("Water-Fuel\n$%d Per Unit", price).c_str(), w, -1, kDetailWhiteFont)) {
            fuel->setPosition(SGPoint(w - 140, 27));
            box->addChild(fuel);
        }
    }
    // The counter is 4 here, so the first marker of what the captain knows is at 500, right of the
    // service slots.
    addKnownMarkers(box, zone, readRumour, n);
    layout->addNode(box, -1);
    // Trade and ratings are knowledge gained by a visit. An unvisited zone ends with its box, and
    // the spacing is then still the caller's.
    if (!entry->getVisited()) {
        return;
    }

    // What the zone sells and buys, by name.
    std::vector<KVEResourcesByResourceModel*> goods;
    // The list is read by zone type, so it is the same for all zones of that type. The planet's
    // type comes in only through the weight adjusted below.
    sg::SGArray* read = gamedb::readResourcesByResources(*db, zone->getZoneType());
    for (unsigned i = 0; read != nullptr && i < read->count(); ++i) {
        if (auto* good = dynamic_cast<KVEResourcesByResourceModel*>(read->objectAtIndex(i))) {
            // The sign of the weight later decides the side a good is on: above 0 it can be sold
            // here, below 0 it is bought, and 0 is in neither row. The adjustment must therefore
            // be done before the rows are built.
            good->setEconWeight(kvatlas::farmingTradeWeight(zone->getZoneType(), entry->getType(), good->getId(),
                                                            good->getEconWeight()));
            goods.push_back(good);
        }
    }
    std::sort(goods.begin(), goods.end(), goodPrecedes);
    // What the hold carries, and the trade permit the captain holds here.
    KVMapShipSprite* figure = regionMap->getShipFigure();
    KVEGameShipModel* ownShip = figure != nullptr ? figure->getShip() : nullptr;
    // Units are added up by cargo type, so several cargo records of one type count together: 10
    // and 5 give 15 in the hover. Without a ship figure or a ship the map stays empty and no good
    // is marked as carried.
    std::map<int, int> held;
    if (sg::SGDictionary* hold = ownShip != nullptr ? gamedb::readShipCargosDict(*db, ownShip->getId()) : nullptr) {
        SGDICT_FOREACH(hold, element)
        {
            if (auto* cargo = dynamic_cast<KVEShipCargoModel*>(element->getObject())) {
                held[cargo->getCargoTypeId()] += cargo->getCargoCount();
            }
        }
    }
    KVECharacterRankModel* standing = regionMap->getCharacterRank(zone->getFactionId());
    // Without a standing, or with the blank record whose faction is 0, the level is taken as 4, so
    // only goods asking for more than 4 get the permit mark. With a real record its own permit
    // counts: at level 2, a good that needs 3 is marked.
    const int permitLevel = standing == nullptr ? 4 : (standing->getFactionId() == 0 ? 4 : standing->getPermit());
    // The same sorted list is walked twice, first for the Sells side and then for Buys. Each side
    // starts with a row of its own, so the heading appears even when no good follows it.
    for (const bool selling : {true, false}) {
        const char* heading = selling ? "Sells" : "Buys";
        // The row is added to the layout before it has any icons, and the returned pointer is used
        // to fill it afterwards. The lambda is also called when a row is full, which repeats the
        // heading on the next one.
        const auto newRow = [&]() {
            sg::SGNode* row = detailBox("textarea_bg3.png", w, 68);
            if (sg::SGLabelBMFont* label = createLabel(heading, w, -1, kDetailWhiteFont)) {
                label->setPosition(SGPoint(24, 27));
                row->addChild(label);
            }
            layout->addNode(row, -1);
            return row;
        };
        sg::SGNode* row = newRow();
        int placed = 0;
        for (KVEResourcesByResourceModel* good : goods) {
            const double value = good->getEconWeight();
            // The limit on ids holds for the selling side alone: goods numbered 51 and up are
            // never listed as sold, but can appear under Buys. The law test then drops a good
            // whose legal value is below the zone's law: at law 5, a value of 4 is hidden and 5 is
            // shown.
            const bool listed = selling ? value > 0 && good->getId() < 51 : value < 0;
            if (!listed || law > good->getLegal()) {
                continue;
            }
            // An icon starts at 50 times its place plus 80, so the test keeps 40 for it inside the
            // box. At a width of 600 the tenth icon gives 570 and fits, the eleventh gives 620 and
            // opens a new row, where counting starts again at 0.
            if (50 * placed + 120 > static_cast<int>(w)) {
                row = newRow();
                placed = 0;
            }
            sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(resourceIcon(good->getId()));
            if (icon == nullptr) {
                icon = sg::SGSprite::create();
            }
            icon->setAnchorPoint(SGPoint(0, 0));
            icon->setScale(0.7f);
            icon->setPosition(SGPoint(50.0f * static_cast<float>(placed) + 80, 12));
            KVHover* hover = KVHover::create(0, resourceName(good->getId()), resourceDescription(good->getId()),
                                             good->getPermit() != 0 ? panelText("Req Permit %d", good->getPermit())
                                                                    : std::string(),
                                             "");
            const auto carried = held.find(good->getId());
            const int units = carried != held.end() ? carried->second : 0;
            if (units > 0) {
                hover->setFootnote(panelText("We have %d units in our cargo hold", units));
                // The glow is a child of the icon and shrinks with it: 108 times 0.74 is about 80
                // in the icon's own units, and the icon's scale of 0.7 makes that about 56 in the
                // row. The order of -1 puts it behind the icon's picture.
                if (auto* glow = SGScale9Sprite::createWithSpriteFrameName("ui_selector_largeitems_buff.png")) {
                    glow->setContentSize(SGSize(108, 108));
                    glow->setAnchorPoint(SGPoint(0.5f, 0.5f));
                    glow->setScale(0.74f);
                    glow->setPosition(SGPoint(icon->getContentSize().width / 2, icon->getContentSize().height / 2));
                    icon->addChild(glow, -1);
                }
            }
            hoverLayer->addHover(icon, hover);
            // The cast drops any fraction towards zero before the picture is chosen, so 2.7 would
            // be graded as 2 and -1.5 as -1. The sign is kept, so the buying side is graded by
            // negative numbers.
            if (sg::SGSprite* grade = sg::SGSprite::createWithSpriteFrameName(exchangePriceIcon(static_cast<int>(value)))) {
                grade->setAnchorPoint(SGPoint(0, 1));
                grade->setPosition(SGPoint(4, 58));
                icon->addChild(grade);
            }
            // The mark only points out a permit the captain lacks; the good stays in the row. The
            // hover names the required permit whether or not it is held.
            if (good->getPermit() > permitLevel) {
                if (sg::SGSprite* mark = sg::SGSprite::createWithSpriteFrameName("icon_prop_icon_contact_permit.png")) {
                    mark->setAnchorPoint(SGPoint(0, 1));
                    mark->setPosition(SGPoint(32, 62));
                    icon->addChild(mark);
                }
            }
            row->addChild(icon);
            ++placed;
        }
    }

    // The zone's seven ratings.
    layout->setSpacing(10);
    const struct {
        std::string text;
        const char* icon;
    } ratings[] = {
        {panelText("%d Economy (%s)", zone->getEconRating(), zoneEconomyName(zone->getEconRating())),
         "icon_prop_credits.png"},
        {panelText("%d Population (%s)", zone->getPopulationRating(), zonePopulationName(zone->getPopulationRating())),
         "icon_prop_population.png"},
        {panelText("%d Starport (%s)", starport, zoneStarportName(starport)), "icon_prop_starport.png"},
        {panelText("%d Military (%s)", zone->getMilitaryRating(), zoneMilitaryName(zone->getMilitaryRating())),
         "icon_prop_military.png"},
        {panelText("%d Government (%s)", zone->getGovRating(), zoneGovernmentName(zone->getGovRating())),
         "icon_prop_government.png"},
        {panelText("%d Spice (%s)", spice, zoneSpiceName(spice)), "icon_prop_spice.png"},
        {panelText("%d Trade Law (%s)", law, zoneTradeLawName(law)), "icon_prop_tradelaw.png"},
    };
    // The first row gives up 8 of its height and the others 16. The flag is cleared even when a
    // row could not be made, so the smaller cut belongs to the Economy line alone and does not
    // pass to the next.
    bool firstLine = true;
    for (const auto& line : ratings) {
        sg::SGNode* row = createIconText(line.text.c_str(), -1, line.icon, SGPoint(0, 0), 0, 1.0f);
        if (row != nullptr) {
            const SGSize made = row->getContentSize();
            row->setContentSize(SGSize(made.width, std::max(0.0f, made.height - (firstLine ? 8.0f : 16.0f))));
            layout->addNode(row, -1);
        }
        firstLine = false;
    }
}

// Adds two independent sections, each with its own heading and each left out when it has nothing
// to show. Neither depends on the system having been visited, so a mission step can be read here
// before the first landing.
void KVWorldList::addMissionsAndContacts(KVELinearLayerColumns* layout, KVEMapPlanetModelAlt* entry)
{
    CCGGameDb* db = getGameDb();
    const float w = static_cast<float>(detailLayoutWidth());
    const float l = static_cast<float>(detailLayoutWidth() - 15);
    // Used for mission and contact boxes alike. The banner hangs from its upper left corner, so
    // the caller gives the height of its top edge: 90 in a mission box 100 high and 80 in a
    // contact box 90 high, 10 below the rim each time.
    const auto banner = [&](sg::SGNode* box, int factionId, float top) {
        if (sg::SGSprite* flag =
                sg::SGSprite::createWithSpriteFrameName(panelText("small_%s", factionBannerImage(factionId)).c_str())) {
            flag->setAnchorPoint(SGPoint(0, 1));
            flag->setPosition(SGPoint(10, top));
            box->addChild(flag);
            hoverLayer->addHover(flag, KVHoverLateBindFaction::create(factionId, regionMap));
        }
    };
    sg::SGArray* steps = gamedb::readGameMissionStepsByPlanet(*db, entry->getId());
    if (steps != nullptr && steps->count() > 0) {
        layout->addNode(createLabel(" ", w, -1, kDetailTitleFont), -1);
        layout->addNode(createTextBlock("Missions", l, -1, kDetailTitleFont, 2, "mapmark_mission.png"), -1);
        for (unsigned i = 0; i < steps->count(); ++i) {
            auto* step = dynamic_cast<KVEGameMissionStepModel*>(steps->objectAtIndex(i));
            if (step == nullptr) {
                continue;
            }
            // The step may outlive or lack its mission record, so the result is tested at every
            // use. The box is then still added, with an empty title, the banner of faction 0 and
            // no icon, and the step's own title remains readable.
            KVEGameMissionModel* mission = gamedb::readGameMission(*db, step->getMissionId());
            sg::SGNode* box = detailBox("textarea_bg3.png", w, 100);
            banner(box, mission != nullptr ? mission->getFactionId() : 0, 90);
            if (sg::SGLabelBMFont* title = createLabel(mission != nullptr ? mission->getMissionTitle().c_str() : "",
                                                       -1, -1, kDetailWhiteFont)) {
                title->setAnchorPoint(SGPoint(0, 1));
                title->setPosition(SGPoint(64, 90));
                box->addChild(title);
            }
            // The step's title wraps at two thirds of the width. The division is in whole numbers
            // and rounds the part taken off downwards: 500 less 166 leaves 334.
            if (sg::SGLabelBMFont* stepTitle = createLabel(step->getStepTitle().c_str(),
                                                           static_cast<float>(static_cast<int>(w) -
                                                                              static_cast<int>(w) / 3),
                                                           -1, kDetailWhiteFont)) {
                stepTitle->setAnchorPoint(SGPoint(0, 1));
                stepTitle->setPosition(SGPoint(96, 70));
                box->addChild(stepTitle);
            }
            // What the mission needs aboard: a passenger before a prisoner
            // before a package.
            const char* need = nullptr;
            if (mission != nullptr && mission->getRequiresGuest() > 0) {
                need = "icon_prop_mission_passenger.png";
            } else if (mission != nullptr && mission->getRequiresPrisoner() > 0) {
                need = "icon_prop_mission_prisoner.png";
            } else if (mission != nullptr && mission->getRequiresPackage() > 0) {
                need = "icon_prop_mission_package.png";
            }
            if (sg::SGSprite* icon = need != nullptr ? sg::SGSprite::createWithSpriteFrameName(need) : nullptr) {
                icon->setAnchorPoint(SGPoint(0, 0));
                icon->setPosition(SGPoint(60, 30));
                box->addChild(icon);
            }
            layout->addNode(box, -1);
        }
    }
    // The count kept in the entry decides about the section, so a system without contacts costs no
    // database read and gets no heading.
    if (entry->getContactCount() <= 0) {
        return;
    }
    layout->addNode(createLabel(" ", w, -1, kDetailTitleFont), -1);
    layout->addNode(createTextBlock("Contacts", l, -1, kDetailTitleFont, 2, "mapmark_contact.png"), -1);
    sg::SGArray* contacts = gamedb::readGameContactsByPlanet(*db, entry->getId(), 1);
    for (unsigned i = 0; contacts != nullptr && i < contacts->count(); ++i) {
        auto* contact = dynamic_cast<KVEGameContactModel*>(contacts->objectAtIndex(i));
        if (contact == nullptr) {
            continue;
        }
        sg::SGNode* box = detailBox("textarea_bg3.png", w, 90);
        if (sg::SGLabelBMFont* caption =
                createLabel(panelText("%s\n%d Reputation, %d Influence", contact->getFullName().c_str(),
                                      contact->getContactRep(), contact->getInfluenceScore())
                                .c_str(),
                            w, -1, kDetailWhiteFont)) {
            caption->setPosition(SGPoint(54, 27));
            box->addChild(caption);
        }
        banner(box, contact->getFactionId(), 80);
        addContactServices(box, contact, w);
        layout->addNode(box, -1);
    }
}

// Collects what one contact offers and sets the icons from the right edge of the box leftwards.
// The caption is on the left, so the icons grow towards it as the number of offers rises.
void KVWorldList::addContactServices(sg::SGNode* box, KVEGameContactModel* contact, float w)
{
    // Every row's texts are built before the first one is tested for being offered. The name
    // lookups in the table are thus also called with the values of services the contact does not
    // have, such as 0, or -1 for the rare resource.
    struct Service {
        bool offered;
        std::string icon;
        std::string title;
        std::string body;
    };
    // Service 26, the rare trade goods, has a row of its own because its text also names the
    // resource. The two rows exclude each other, and 26 with a resource id of -1 matches neither,
    // so it shows no icon.
    const int service = contact->getOfferService();
    // Right-aligned, the highest row of the table rightmost.
    const Service services[] = {
        {contact->getOfferBuyRumor() > 0, contactServicePropIcon(contact->getOfferBuyRumor()), "Service",
         panelText("%s", contactServiceName(contact->getOfferBuyRumor()))},
        {contact->getOfferDiscount() > 0, "icon_prop_icon_contact_discount.png", "Discount",
         contactDiscountName(contact->getOfferDiscount())},
        {contact->getOfferPardon() == 1, "icon_prop_icon_contact_pardon.png", "Sells Pardons",
         "Repair damaged Reputation"},
        {contact->getOfferPardon() == 2, "icon_prop_icon_contact_pardon.png", "Sells Universal Pardons",
         "Repair damaged Reputation"},
        {contact->getOfferMarket() >= 2, "icon_prop_icon_contact_blackmarket.png", "Black Market",
         "Access to enhanced Exchange"},
        {contact->getOfferBuyData() > 0, "icon_prop_icon_contact_intel.png", "Buy Intel", "Buys Data Records"},
        {service == 26 && contact->getRareResourceId() != -1, contactServicePropIcon(26), "Rare Trade Goods",
         panelText("%s (%s)", contactServiceName(26), resourceName(contact->getRareResourceId()))},
        {service > 0 && service != 26, contactServicePropIcon(service), "Service",
         panelText("%s", contactServiceName(service))},
        {contact->getOfferEdict() > 0, "icon_prop_icon_contact_edict.png", "Edicts", "Sells Faction Death Warrants"},
        {contact->getOfferRecruit() > 0, "icon_prop_icon_contact_recruit.png", "Recruits",
         panelText("%s Available", contactRecruitOfferText(contact, getDataDb()).c_str())},
        {contact->getOfferPermit() > 0, "icon_prop_icon_contact_permit.png", "Permits", "Sells Faction Trade Permits"},
        {contact->getOfferRank() > 0, "icon_prop_icon_contact_rank.png", "Rank", "Sells Faction Promotions"},
        {contact->getOfferMission() > 0, "icon_prop_icon_contact_mission.png", "Missions",
         panelText("%s", missionFamilyName(contact->getOfferMission()))},
    };
    // Only offered services use up room. In a box 600 wide the first icon is at 540, the next at
    // 480, the third at 420, with no gap for the rows that were skipped.
    float x = w - 60;
    for (const Service& s : services) {
        if (!s.offered) {
            continue;
        }
        sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(s.icon.c_str());
        if (icon == nullptr) {
            icon = sg::SGSprite::create();
        }
        icon->setAnchorPoint(SGPoint(0, 1));
        icon->setPosition(SGPoint(x, 60));
        hoverLayer->addHover(icon, KVHover::create(0, s.title, s.body, "", ""));
        box->addChild(icon);
        x -= 60;
    }
}

// ---- Dry dock ----

int KVWorldList::computeTransferFee(int routeJumpCount, int baseMass)
{
    // Each jump costs 100000 and at least two are charged, so a route of 0 or 1 jumps costs
    // 200000. The panel and the button's handler both call this method, so the fee shown and the
    // fee charged come from one formula.
    const int base = std::max(routeJumpCount, 2) * 100000;
    if (baseMass <= 5000) {
        return base;
    }
    // Each 1000 of mass above 5000 adds 11 percent of the base, with parts of a thousand counted
    // in proportion. Three jumps and a mass of 8000 give a factor of 1.33 on 300000, about 399000.
    // The final cast cuts off the fraction, so reordering the float steps can shift the result
    // slightly.
    float factor = static_cast<float>(baseMass - 5000);
    factor /= 1000.0f;
    factor *= 0.11f;
    factor += 1.0f;
    return static_cast<int>(factor * static_cast<float>(base));
}

// The one test for a zone as a destination, used for the offer text, for the boxes and again when
// a button is pressed. It covers the zone and the captain's standing but not the money, which the
// callers compare themselves.
bool KVWorldList::transferQualifies(const KVEMapZoneModel* zone)
{
    if (zone == nullptr || zone->getZoneType() == 9 || zone->getId() == regionMap->getCurrentZoneId()) {
        return false;
    }
    const int faction = zone->getFactionId();
    // Faction 0 stands for the independents, where no rank can be held, so the rating alone
    // decides and must be higher. A starport rated 8 is refused here, while a faction's starport
    // rated 8 passes if the rank does.
    if (faction == 0) {
        return zone->getStarportRating() >= 9;
    }
    if (zone->getStarportRating() < 7) {
        return false;
    }
    // A military rank with the zone's faction; where the captain has no
    // record with it at all, the blank record the lookup gives leaves the
    // starport's rating to decide.
    KVECharacterRankModel* rank = regionMap->getCharacterRank(faction);
    return rank != nullptr && (rank->getRank() > 0 || rank->getFactionId() == 0);
}

// Two separate parts: first how many ships already lie in this system, then the offer to bring
// ships here from the current starport. The second part needs something in dryDockShips, and the
// first is shown even without it.
void KVWorldList::addDryDock(KVELinearLayerColumns* layout, KVEMapPlanetModelAlt* entry, int shipCount)
{
    CCGGameDb* db = getGameDb();
    const float w = static_cast<float>(detailLayoutWidth());
    if (shipCount > 0) {
        layout->addNode(createLabel(" ", w, -1, kDetailTitleFont), -1);
        layout->addNode(createTextBlock("Dry Dock", w, -1, kDetailTitleFont, 2, "icon_prop_starport.png"), -1);
        // Both strings are temporaries that live until the end of this whole statement, so their
        // text is valid during the call. Storing the pointer in a variable first would leave it
        // dangling.
        layout->addNode(createLabel(shipCount == 1 ? std::string("We have one ship in dry dock on this system.").c_str()
                                                   : panelText("We have %d ships in dry dock on this system.",
                                                               shipCount)
                                                         .c_str(),
                                    w, -1, kDetailWhiteFont),
                        -1);
    }
    if (dryDockShips->count() == 0) {
        return;
    }
    KVEMapZoneModel* current = gamedb::readMapZone(*db, regionMap->getCurrentZoneId());
    const std::string here = current != nullptr ? current->getName() : std::string();
    layout->addNode(createLabel(" ", w, -1, kDetailTitleFont), -1);
    layout->addNode(createTextBlock("Transfer Dry Dock Ship", w, -1, kDetailTitleFont, 2, "icon_prop_starport.png"),
                    -1);
    // If one zone of the system qualifies, the text announces the transfer; the refusal is shown
    // only when none does. The loop below tests each zone again, so in a system with two zones
    // just the fitting one gets boxes.
    const std::vector<KVEMapZoneModel*> own = kvatlas::zonesOf(*entry, zones);
    const bool any = std::any_of(own.begin(), own.end(), [this](KVEMapZoneModel* z) { return transferQualifies(z); });
    std::string offer;
    if (!any) {
        offer = "We cannot transfer dry dock ships to this zone, which requires at least 7 Starport Rating and a "
                "Military Rank. For indies, transfer requires 9 Starport Rating.";
    } else if (dryDockShips->count() == 1) {
        offer = panelText("The following ship is in dry dock at your current starport on %s. You can pay to have them "
                          "transferred to this zone's starport for a fee.",
                          here.c_str());
    } else {
        offer = panelText("The following %d ships are in dry dock at your current starport on %s. You can pay to "
                          "have them transferred to this zone's starport for a fee.",
                          static_cast<int>(dryDockShips->count()), here.c_str());
    }
    layout->addNode(createLabel(offer.c_str(), w, -1, kDetailWhiteFont), -1);
    layout->addNode(createLabel(" ", w, -1, kDetailTitleFont), -1);
    // Without game data the purse counts as 0. The lowest fee is 200000, so every transfer button
    // is then disabled.
    const int money = getGameData() != nullptr ? getGameData()->getMoney() : 0;
    const int first = kvatlas::firstZoneIndex(*entry);
    for (size_t z = 0; z < own.size(); ++z) {
        KVEMapZoneModel* zone = own[z];
        // Besides qualifying as a destination, the zone's faction must not be hostile: a
        // reputation of 0 is enough for the boxes to appear, -1 is not.
        if (!transferQualifies(zone) || factionRep(zone->getFactionId()) < 0) {
            continue;
        }
        // One box for each pair of zone and ship: two fitting zones and three ships make six
        // boxes.
        for (unsigned s = 0; s < dryDockShips->count(); ++s) {
            auto* ship = dynamic_cast<KVEGameShipModel*>(dryDockShips->objectAtIndex(s));
            if (ship == nullptr) {
                continue;
            }
            KVEShipTypeModel* type = gamedb::readShipType(*db, ship->getShipTypeId());
            // The distance comes from the entry and the mass from the ship's type. A type that
            // cannot be read counts as mass 0, which gives the plain base fee without a surcharge.
            const int fee = computeTransferFee(entry->getJumps(), type != nullptr ? type->getBaseMass() : 0);
            sg::SGNode* box = detailBox("textarea_bg1.png", w - 28, 90);
            if (sg::SGLabelBMFont* title = createLabel(
                    panelText("Transfer %s to %s", ship->getDisplayName().c_str(), zone->getName().c_str()).c_str(), w,
                    -1, kDetailTitleFont)) {
                title->setAnchorPoint(SGPoint(0, 0));
                title->setPosition(SGPoint(200, 50));
                box->addChild(title);
            }
            if (sg::SGLabelBMFont* body = createLabel(
                    panelText("You can transfer this ship to dry dock at the starport on %s for %s.",
                              zone->getName().c_str(), formatMoney(fee))
                        .c_str(),
                    w - 240, -1, kDetailBlueFont)) {
                body->setAnchorPoint(SGPoint(0, 0.5f));
                body->setPosition(SGPoint(206, 30));
                box->addChild(body);
            }
            // The last argument enables the button only when the purse holds more than the fee.
            // The handler refuses on the opposite condition, so both draw the line at the same
            // place: a fee of 200000 needs at least 200001.
            sg::SGMenuItemSprite* button = createButton("btn_transfer", this,
                                                        menu_selector(KVWorldList::onTransferButton), -1, fee < money);
            if (button != nullptr) {
                // The order of the three numbers is a contract with onTransferButton, which reads
                // them by position: zone, ship, jumps. A change here must be made there too.
                sg::SGArray* values = sg::SGArray::create();
                // The loop counts within this system, but the handler looks the zone up in the
                // atlas-wide list, so the system's first index is added. With a first index of 12,
                // the second zone is stored as 13.
                values->addObject(sg::SGInteger::create(first + static_cast<int>(z)));
                values->addObject(sg::SGInteger::create(static_cast<int>(s)));
                values->addObject(sg::SGInteger::create(entry->getJumps()));
                button->setUserObject(values);
                sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
                menu->setPosition(SGPoint(110, 50));
                menu->setTouchPriority(-1024);
                sg::SGNode* holder = sg::SGNode::create();
                holder->setContentSize(SGSize(w, 60));
                holder->addChild(menu);
                box->addChild(holder);
            }
            layout->addNode(box, -1);
        }
    }
}

// Recovers the zone, the ship and the distance from the pressed button, checks them against the
// present state, and then moves the ship and takes the fee as one database step. Malformed button
// data ends the call silently; a refusal the captain can understand is told in a notice.
void KVWorldList::onTransferButton(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    auto* values = item != nullptr ? dynamic_cast<sg::SGArray*>(item->getUserObject()) : nullptr;
    if (values == nullptr || values->count() != 3) {
        return;
    }
    int numbers[3];
    for (unsigned i = 0; i < 3; ++i) {
        auto* value = dynamic_cast<sg::SGInteger*>(values->objectAtIndex(i));
        if (value == nullptr) {
            return;
        }
        numbers[i] = value->getValue();
    }
    // The numbers were stored when the panel was built, so they are checked against the present
    // size of both lists before they are used as indices. The lower bounds matter because the
    // values are signed and are cast to unsigned below.
    if (numbers[0] < 0 || numbers[0] >= static_cast<int>(zones->count()) || numbers[1] < 0 ||
        numbers[1] >= static_cast<int>(dryDockShips->count())) {
        return;
    }
    auto* zone = dynamic_cast<KVEMapZoneModel*>(zones->objectAtIndex(static_cast<unsigned>(numbers[0])));
    auto* ship = dynamic_cast<KVEGameShipModel*>(dryDockShips->objectAtIndex(static_cast<unsigned>(numbers[1])));
    KV2GameDataModel* data = regionMap->getGameData();
    CCGGameDb* db = getGameDb();
    if (zone == nullptr || ship == nullptr || data == nullptr) {
        return;
    }
    // The panel may be older than the purse or the captain's standing: both
    // are checked again now.
    if (!transferQualifies(zone)) {
        showNotice("That starport no longer accepts our ships.");
        return;
    }
    KVEShipTypeModel* type = gamedb::readShipType(*db, ship->getShipTypeId());
    // The fee is worked out again from the stored jump count and the ship's type as read now, in
    // the same way as for the panel.
    const int fee = computeTransferFee(numbers[2], type != nullptr ? type->getBaseMass() : 0);
    if (fee >= data->getMoney()) {
        showNotice(kTransferRefused);
        return;
    }
    try {
        // The ship's new zone and the changed game data are written under one savepoint. Its
        // release is the last step in the block, so it is reached only when both writes went
        // through without an exception.
        KVESavepoint savepoint(*db->getDb(), "atlas_ship_transfer");
        gamedb::updateGameShipZone(*db, ship->getId(), zone->getId());
        // The sum is taken from the model before the model is written. In the other order the
        // stored game data would still hold the old amount.
        data->addMoney(-fee);
        db->updateGameData(data);
        savepoint.release();
    } catch (const std::exception& e) {
        sg::SGLog("The transfer of ship %d to zone %d failed: %s", ship->getId(), zone->getId(), e.what());
        tellRefusal(kTransferFailed, e);
        return;
    }
    // By now the transfer is recorded. If the checkpoint returns false, the method ends without
    // touching the table again.
    if (!regionMap->runTurnCheckpoint()) {
        return;
    }
    // Rebuilds the list and opens the detail again without keeping the scroll offset. The boxes
    // and buttons were made for the old purse and the old set of docked ships, so they must not
    // stay on screen.
    refreshTable(false, true);
}
