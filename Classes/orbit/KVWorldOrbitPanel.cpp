// The orbit's planet panel: one block per landing zone of the world with its
// name, type, faction, bookmark star, ratings, land button and service
// marks, rebuilt from the save each time the screen is entered.

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/SGArray.h"
#include "db/gamedb/Bookmarks.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactPicks.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/KnownPlanets.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/Stash.h"
#include "db/gamedb/ZoneLists.h"
#include "db/gamedb/ZoneRumors.h"
#include "extensions/SGScale9Sprite.h"
#include "hud/KVHudEventList.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "nodes/SGLayer.h"
#include "orbit/KVWorldOrbit.h"
#include "orbit/KVWorldOrbitRules.h"
#include "rules/KVEffectLines.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVZoneRatings.h"
#include "rules/KVZoneTexts.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/CCGInterfaceBuilder.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"
#include "ui/KVHoverLateBindFaction.h"
#include "ui/KVHoverLateBindGenericArray.h"
#include "ui/KVSpineManager.h"
#include "skeleton/SkeletonAnimation.h"
#include "state/KVMapShipSprite.h"
#include "rules/KVTextFormat.h"

namespace {

using namespace orbitrules;

constexpr int kBookmarkSound = 78;
// Counts the characters kept before the dots: a zone name of 19 characters is shown as 18 and
// three dots.
constexpr int kNameLimit = 18;

// Falls back to an empty sprite when the frame cannot be found. Callers go on to place the result
// and add it as a child without a null test, so a missing picture shows as a gap.
sg::SGSprite* frameSprite(const std::string& frame)
{
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame.c_str());
    return sprite != nullptr ? sprite : sg::SGSprite::create();
}

// Used both when a block is built and when the star is clicked, so the two agree. Type 0 and any
// other value outside 1 to 4 give the disabled star, which is how a zone without a bookmark looks.
std::string starFrame(int bookmarkTypeId)
{
    switch (bookmarkTypeId) {
    case 1: return "zuza_gold_normal.png";
    case 2: return "zuza_red_normal.png";
    case 3: return "zuza_blue_normal.png";
    case 4: return "zuza_green_normal.png";
    default: return "zuza_disabled.png";
    }
}

// One column of the ratings. The hover text is a format with one %d that takes the value, and a
// value of -1 means the column is not drawn.
struct RatingRow {
    const char* title;
    int value;
    const char* icon;
    const char* hover;
};

}  // namespace

// ---- Entering ----

void KVWorldOrbit::onEnter()
{
    KVLayer::onEnter();
    if (hudEventList != nullptr) {
        // The list is marked dirty before the refresh so that it is drawn anew on entry, when the
        // turn or the log may have moved on.
        hudEventList->setDirty(true);
        hudEventList->refresh();
    }
    // Must run before buildPlanetPanel: it stores the planet rumor that the land buttons and the
    // Trade Law rating read.
    showOrbitalOpsMenu();
    CCGGameDb* db = getGameDb();
    KVEMapPlanetModel* planet = getWorld();
    // The zone list and the layer for the panel are made on the first entry and reused after that.
    // Without this test each entry would add another layer to the content.
    if (getWorldZones() == nullptr) {
        setWorldZones(gamedb::readMapZonesByPlanet(*db, planet->getId()));
        planetInfoLayer = sg::SGLayer::create();
        contentLayer->addChild(planetInfoLayer);
    }
    // What the orbit records as it comes up (the world orbited, the zones
    // now known) is one step: a write the save refuses undoes it all, and
    // the game is made again from the save.
    KVESavepoint entry(*db->getDb(), "orbit_entry");
    gamedb::markArrivalHazards(*db, planet->getId());
    // The old entry is deleted before the new one goes in, so the state holds one world, the one
    // now orbited.
    db->deleteGameState(kOrbitState);
    db->insertGameState(kOrbitState, planet->getId());
    sg::SGArray* zones = getWorldZones();
    for (unsigned i = 0; zones != nullptr && i < zones->count(); ++i) {
        if (auto* zone = dynamic_cast<KVEMapZoneModel*>(zones->objectAtIndex(i))) {
            // Makes the zone's rumor known before the panel is built, since buildZoneBlock reads
            // that rumor and shows it as a mark.
            gamedb::updateRumorZoneToKnown(*db, zone->getId());
        }
    }
    // The entry's writes are closed before anything is drawn, so building the panel is not part of
    // the step that could be undone.
    entry.releaseOrCommitted();
    buildPlanetPanel();

    KV2GameDataModel* data = getGameData();
    if (mapHud != nullptr) {
        // With no rank for the world's faction, the header shows a reputation of 0.
        KVECharacterRankModel* rank = regionMap->getCharacterRank(planet->getFactionId());
        mapHud->buildHeader(3, currentTurn(), rank != nullptr ? rank->getRep() : 0, planet->getDanger(),
                            planet->getFactionId(), planet->getName());
        mapHud->buildFooter(0, data != nullptr ? data->getMoney() : 0);
        // A fight or a mission may have left crew ready to take a level.
        if (sg::SGNode* crewMark = mapHud->getCrewHighlight()) {
            KVMapShipSprite* figure = shipFigure();
            crewMark->setVisible(figure != nullptr && figure->getLevelReadyCount() > 0);
        }
    }
}

// Can be called again at any time to redraw the panel. Everything it draws hangs under
// planetInfoLayer, so emptying that layer clears the old blocks, stations and orbital selectors
// together.
void KVWorldOrbit::buildPlanetPanel()
{
    if (planetInfoLayer == nullptr) {
        return;
    }
    planetInfoLayer->removeAllChildrenWithCleanup(true);
    // The hovers are registered with hoverLayer and not with the layer just emptied, so they have
    // to be removed on their own. Otherwise each redraw would leave the hovers of the old icons
    // behind.
    hoverLayer->removeHoversWithTag(-1);
    hoverLayer->removeHoversWithTag(0);

    bool landedHere = false;
    // The -1 tells buildZoneBlock that no zone has been taken yet, so the first block of this pass
    // claims the first key again.
    firstZoneId = -1;
    // Counts the blocks drawn, not the places in the list. An entry that is not a zone is skipped
    // without using up the right-hand position.
    int index = 1;
    sg::SGArray* zones = getWorldZones();
    for (unsigned i = 0; zones != nullptr && i < zones->count(); ++i) {
        auto* zone = dynamic_cast<KVEMapZoneModel*>(zones->objectAtIndex(i));
        if (zone == nullptr) {
            continue;
        }
        buildZoneBlock(zone, index, landedHere);
        ++index;
    }
    if (landingZoneButton != nullptr) {
        // The button works when one of this world's zones is the one the ship is landed in.
        // buildZoneBlock reports that through landedHere.
        landingZoneButton->setEnabled(landedHere);
    }
    // A derelict or an abandoned station drifts in the world's orbit.
    const int rumor = worldRumorType();
    if (rumor == 8 || rumor == 9 || rumor == 10) {
        // A quarter of the planet's scale, but at least 0.3. A planet at scale 1 gives 0.25, which
        // is raised to 0.3, and one at 2 gives 0.5. The floor stops mattering above a planet scale
        // of 1.2.
        const float scale = std::max(0.3f, 0.25f * planetSprite->getScale());
        addOrbitalSelector(rumor == 8 ? "Orbital Wreck" : "Orbital Station", "Spin", scale,
                           sg::SGPoint(0.55f * layerWidth, 0.6f * layerHeight));
    }
}

void KVWorldOrbit::addOrbitalSelector(const char* skin, const char* animation, float scale, sg::SGPoint position)
{
    // The manager is made on first need and kept for later redraws. It is no child of any layer
    // here, so the retain below is what keeps it alive after this call.
    if (spineManager == nullptr) {
        spineManager = KVSpineManager::create();
        if (spineManager == nullptr) {
            return;
        }
        spineManager->retain();
    }
    spine::SkeletonAnimation* marker =
        spineManager->loadSkeleton("sprites/orbital_selectors.json", "sprites/orbital_selectors.txt");
    if (marker == nullptr) {
        return;
    }
    marker->getSkeleton()->setSkinByName(skin);
    // The pose is reset after the skin is chosen, because the slots take the new skin's pictures
    // from the setup pose. The animation starts after that.
    marker->setToSetupPose();
    marker->setAnimation(0, animation, true);
    marker->setScale(scale);
    marker->setPosition(position);
    marker->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    // At 102 the marker lies above a station's picture at 101 and the zone blocks at 10.
    planetInfoLayer->addChild(marker, 102);
}

// ---- One zone's block ----

void KVWorldOrbit::buildZoneBlock(KVEMapZoneModel* zone, int index, bool& landedHere)
{
    CCGGameDb* db = getGameDb();
    const int zoneId = zone->getId();
    const bool landed = zoneId == regionMap->getLandedZoneId();
    if (landed) {
        landedHere = true;
    }
    int keyAction = 6043;
    // The first zone drawn gets firstZoneId and the key of action 6043, the next one secondZoneId
    // and 6042. The key label in the land button's hover comes from this choice.
    if (firstZoneId == -1) {
        firstZoneId = zoneId;
    } else {
        secondZoneId = zoneId;
        keyAction = 6042;
    }
    const std::string keyText = regionMap->keyLabel(keyAction);
    const bool wild = zone->getZoneType() == kWilderness;
    const int halfW = layerWidth / 2;
    const int halfH = layerHeight / 2;

    if (zone->getZoneType() == kOrbitalStation) {
        char path[64];
        if (zone->getZoneStoryId() == 13023) {
            std::snprintf(path, sizeof path, "planets/orbital_rf.png");
        } else {
            // The id picks one of two pictures, so a zone looks the same on each visit: zone 14
            // gives orbital_1, zone 15 gives orbital_2.
            std::snprintf(path, sizeof path, "planets/orbital_%d.png", zoneId % 2 + 1);
        }
        if (sg::SGSprite* station = sg::SGSprite::create(path)) {
            const float s = planetSprite->getScale();
            const sg::SGSize picture = planetSprite->getContentSize();
            // The offset grows with the planet as drawn. At scale 1 a picture 800 wide moves the
            // station 256 points from the middle: to the right for the first zone and to the left
            // for another, the same side as its text block.
            const float dx = 0.32f * s * picture.width;
            station->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            station->setPosition(sg::SGPoint(index == 1 ? halfW + dx : halfW - dx, halfH + 0.25f * s * picture.height));
            float scale = 0.5f * s;
            // Half the planet's scale, held between 0.15 and 0.6. A planet at 1 gives 0.5, one at
            // 2 would give 1 and is held to 0.6, and one at 0.2 is raised to 0.15.
            scale = scale < 0.15f ? 0.15f : (scale > 0.6f ? 0.6f : scale);
            station->setScale(scale);
            const int rumor = worldRumorType();
            // Rumors 11 and 12 dress the station in building work. Both pictures are its children,
            // so they are placed in its own measure and scale with it: the overlay in front at 1,
            // the underlay behind at -1.
            if (rumor == 11 || rumor == 12) {
                const sg::SGSize size = station->getContentSize();
                if (sg::SGSprite* over = sg::SGSprite::create("planets/orbital_construction_overlay.png")) {
                    over->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
                    over->setPosition(sg::SGPoint(0.55f * size.width, 0.4f * size.height));
                    station->addChild(over, 1);
                }
                if (sg::SGSprite* under = sg::SGSprite::create("planets/orbital_construction_underlay.png")) {
                    // The height follows the picture chosen above. Odd ids use orbital_2, and that
                    // one and the orbital_rf picture take 0.75. The orbital_1 picture takes 0.8.
                    const bool high = zoneId % 2 == 1 || zone->getZoneStoryId() == 13023;
                    under->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
                    under->setPosition(sg::SGPoint(0.55f * size.width, (high ? 0.75f : 0.8f) * size.height));
                    station->addChild(under, -1);
                }
            }
            if (rumor == 11 || rumor == 12) {
                // The marker goes on the panel layer and not on the station, so it is given the
                // station's scale and position instead of inheriting them.
                addOrbitalSelector("Orbital Zone", rumor == 12 ? "Spin Construction" : "Spin",
                                   std::max(station->getScale(), 0.15f), station->getPosition());
            }
            planetInfoLayer->addChild(station, 101);
        }
    }

    sg::SGNode* block = sg::SGNode::create();
    std::string name = zone->getName();
    if (name.size() > kNameLimit) {
        name = name.substr(0, kNameLimit) + "...";
    }
    float nameWidth = 0.0f;
    if (sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(name.c_str(), "fonts/font_kv2_modal_title.fnt")) {
        label->setAnchorPoint(sg::SGPoint(0, 1));
        label->setScale(1.3f);
        block->addChild(label);
        // The width before the label's scale of 1.3 is applied. It is used further down to size
        // the frame.
        nameWidth = label->getContentSize().width;
    }
    if (sg::SGLabelBMFont* type = sg::SGLabelBMFont::create(zoneTypeName(zone->getZoneType()),
                                                             CCGInterfaceBuilder::kBodyFont)) {
        type->setAnchorPoint(sg::SGPoint(0, 1));
        type->setPosition(sg::SGPoint(6, -40));
        type->setScale(1.2f);
        block->addChild(type);
    }

    KVECharacterRankModel* rank = regionMap->getCharacterRank(zone->getFactionId());
    sg::SGSprite* banner = frameSprite(std::string("small_") + factionBannerImage(zone->getFactionId()));
    banner->setAnchorPoint(sg::SGPoint(0, 1));
    banner->setPosition(sg::SGPoint(-36, 0));
    block->addChild(banner);
    // The hover takes the faction from the rank when there is one, and from the zone otherwise, so
    // the banner has its hover even without a rank.
    if (KVHoverLateBindFaction* hover =
            KVHoverLateBindFaction::create(rank != nullptr ? rank->getFactionId() : zone->getFactionId(), regionMap)) {
        hoverLayer->addHover(banner, hover);
    }

    const std::string star = starFrame(gamedb::zoneBookmarkType(*db, zoneId));
    if (sg::SGMenuItemSprite* item = createImageButton(star.c_str(), this,
                                                       menu_selector(KVWorldOrbit::onBookmarkZuza), -1, false)) {
        // The tag carries the zone's id to onBookmarkZuza, which has no other way to know which
        // star was clicked.
        item->setTag(zoneId);
        item->attachHover(
            createHover("Bookmark Zone", "Zuza a Zone to locate it faster on the map and in the atlas.", ""), this);
        sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
        menu->alignItemsHorizontally();
        menu->setPosition(sg::SGPoint(268, -52));
        block->addChild(menu, 24);
    }

    if (auto* separator = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_separator.png")) {
        // The strip is turned by 90 degrees below, so its height of 280 becomes its length across
        // the block.
        separator->setContentSize(sg::SGSize(4, 280));
        separator->setAnchorPoint(sg::SGPoint(0, 0));
        separator->setPosition(sg::SGPoint(0, -70));
        separator->setRotation(90);
        block->addChild(separator);
    }
    if (auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_frame_dropout.png")) {
        // The frame is turned as well, so this is its length across. It is at least 325 and grows
        // once the name is wider than 285: a name of 300 gives 340.
        const int longSide = std::max(325, static_cast<int>(nameWidth + 40));
        frame->setContentSize(sg::SGSize(218, static_cast<float>(longSide)));
        frame->setAnchorPoint(sg::SGPoint(0, 0));
        frame->setPosition(sg::SGPoint(-15, 15));
        frame->setRotation(90);
        block->addChild(frame, -1);
    }

    // Known since the orbit came up: the panel, drawn again as the save
    // moves, only reads.
    KVERumorZoneModel* zoneRumor = gamedb::readRumorZoneByZone(*db, zoneId);
    const int zoneRumorId = zoneRumor != nullptr ? zoneRumor->getId() : -1;
    // Without a rumor the type is 0, which matches none of the rumor cases below, so later tests
    // can compare the type without looking at the id again.
    const int zoneRumorType = zoneRumorId != -1 ? zoneRumor->getRumorType() : 0;

    std::vector<RatingRow> rows;
    // Wilderness shows three ratings for exploration, any other zone the seven of a settlement.
    if (wild) {
        rows = {
            {"Danger", zone->getDangerRating(), "icon_prop_danger.png",
             "A Danger rating of %d out of 10 determines how difficult Exploration is here."},
            {"Richness", zone->getRichnessRating(), "icon_prop_reward.png",
             "An Richness rating of %d out of 10 determines how rich the rewards for Exploration could be."},
            {"Explorer", zone->getExplorerRating(), "icon_prop_explorer.png",
             "An Explorer rating of %d out of 10 determines how many rounds of Exploration is possible each year."},
        };
    } else {
        // The rumors change some of the figures shown. Starport and Spice take the zone's rumor
        // into account, Trade Law those of the quadrant, the planet and the zone together. The
        // other four come straight from the zone.
        const KVRumorSlot zoneSlot(zoneRumorId, zoneRumorType);
        const KVRumorSlot quadrantSlot(getWorld() != nullptr ? gamedb::readRumorQuadrantOfPlanet(*db, *getWorld())
                                                             : nullptr);
        rows = {
            {"Economy", zone->getEconRating(), "icon_prop_credits.png",
             "Determines quantity and base price of trade goods. \nRated %d out of 28."},
            {"Starport", ratingWithRumorMinimum(KVZoneFacts(zone), zoneSlot), "icon_prop_starport.png",
             "Determines efficiency and capabilities of starship engineering. \nRated %d out of 10."},
            {"Military", zone->getMilitaryRating(), "icon_prop_military.png",
             "Determines power and scale of military forces. \nRating %d out of 10."},
            {"Government", zone->getGovRating(), "icon_prop_government.png",
             "Determines scope and competence of zone leadership. \nRated %d out of 10."},
            {"Spice", ratingWithRumorBonus(KVZoneFacts(zone), zoneSlot), "icon_prop_spice.png",
             "Determines availability of Spice and Entertainers. \nRated %d out of 10."},
            {"Trade Law",
             adjustRatingByRumors(KVZoneFacts(zone), quadrantSlot, KVRumorSlot(getPlanetRumor()), zoneSlot),
             "icon_prop_tradelaw.png", "Determines how restricted trade is in the Exchange. \nRated %d out of 10."},
            {"Population", zone->getPopulationRating(), "icon_prop_population.png",
             "Determines scope and scale of this zone's economic demands. \nRated %d out of 10."},
        };
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        // The column's place comes from its row number, so a row left out leaves a gap and the
        // rest do not close up: without Military, the third row, nothing is drawn around x 80.
        if (rows[r].value == -1) {
            continue;
        }
        const float x = 40.0f * static_cast<float>(r);
        if (sg::SGNode* bar = createProgressBar(static_cast<float>(rows[r].value), 10.0f, 0, 60, false, false)) {
            // The bar is made lying down and turned to stand upright above its icon.
            bar->setRotation(-90);
            bar->setPosition(sg::SGPoint(x + 30, -155));
            block->addChild(bar);
        }
        sg::SGSprite* icon = frameSprite(rows[r].icon);
        icon->setPosition(sg::SGPoint(x + 20, -170));
        block->addChild(icon);
        if (KVHover* hover = KVHover::create(0, rows[r].title, formatText(rows[r].hover, rows[r].value), "", "")) {
            hoverLayer->addHover(icon, hover);
        }
    }

    // The land button, by the first case that holds.
    const int planetRumorType = worldRumorType();
    // The type alone is not enough for the quarantine and blockade cases. The rumor must also
    // exist with a real id.
    const bool hasPlanetRumor = getPlanetRumor() != nullptr && getPlanetRumor()->getId() != -1;
    std::string suffix;
    std::string title = "Attempt Landing";
    std::string body = "Order the crew to attempt an atmospheric reentry and landing. A Pilot check will be required "
                       "and saving Talents can prevent failure.";
    bool enabled = true;
    // The order of the cases decides when several hold. A station under planet rumor 1 shows Run
    // Blockade and not Attempt Docking, because the blockade is tested first. Wilderness skips
    // both planet cases.
    if (hasPlanetRumor && planetRumorType == 5 && !wild) {
        suffix = "_quarantine";
        title = "Quarantine Rumor";
        body = "Some disastrous event on the faction holding has caused the starport and security forces to suspend "
               "all landings of Velmorrans. We can help end this Rumor by Patrolling.";
    } else if (hasPlanetRumor && !wild && (planetRumorType == 1 || planetRumorType == 7)) {
        suffix = "blockade";
        title = "Run Blockade";
        body = "A blockade in orbit is attempting to stop Velmorrans from landing on this faction holding. A Pilot "
               "check will be required to land here and saving Talents cannot prevent failures.";
    } else if (zoneRumorType == 23) {
        title = "Nowhere to Land";
        body = "The indie holding is in ruins. It has been razed to the ground by Duvori.";
        // The one case that turns the button off. The suffix stays empty, so the button keeps the
        // plain landing picture.
        enabled = false;
    } else if (zone->getZoneType() == kOrbitalStation) {
        suffix = "_dock";
        title = "Attempt Docking";
        body = "Order the crew to attempt a docking at the orbital station. No Skill check or fuel is required for "
               "landing at an orbital.";
    }
    // Comes after the cases so that it replaces their hover words. The picture's suffix and the
    // enabled state are left as the cases set them.
    if (landed) {
        title = "Return to Landing Zone";
        body = "Return to the zone where your ship is currently landed at no cost of fuel or time.";
    }
    sg::SGSprite* normal = frameSprite("btn_minigameblue_normal.png");
    sg::SGSprite* pressed = frameSprite("btn_minigameblue_pressed.png");
    sg::SGSprite* disabled = frameSprite("btn_minigameblue_disabled.png");
    const std::string textNormal = "btn_text_land" + suffix + "_normal.png";
    const std::string textPressed = "btn_text_land" + suffix + "_pressed.png";
    int part = 0;
    // Each of the three images needs a text sprite of its own, since a node can have one parent.
    // The normal image takes the normal text, the pressed and the disabled ones both take the
    // pressed text.
    for (sg::SGSprite* image : {normal, pressed, disabled}) {
        sg::SGSprite* text = frameSprite(part == 0 ? textNormal : textPressed);
        text->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        text->setPosition(sg::SGPoint(148, 40));
        image->addChild(text);
        ++part;
    }
    sg::SGMenuItemSprite* land =
        sg::SGMenuItemSprite::create(normal, pressed, disabled, this, menu_selector(KVWorldOrbit::onZoneButton));
    // As with the star, the tag holds the zone's id, so that the shared handler can tell the land
    // buttons apart.
    land->setTag(zoneId);
    land->setEnabled(enabled);
    if (KVHover* hover = KVHover::create(0, title, body, keyText, "")) {
        land->attachHover(hover, this);
    }
    sg::SGMenu* landMenu = sg::SGMenu::create(land, nullptr);
    landMenu->alignItemsVerticallyWithPadding(0);
    landMenu->setPosition(sg::SGPoint(146, -230));
    block->addChild(landMenu, 25);

    // The rank and the rumor read above are handed on, so the marks agree with the rest of the
    // block and nothing is read twice.
    addServiceMarks(block, zone, rank, zoneRumorId, zoneRumorType);

    // The zone's marks (the lowest part of the block, 285 points below it and
    // 40 high) stay above the event list's column on a short window: at the
    // smallest design height, 980, the block at H/2 + 280 would put them at
    // 465 to 505, across the top of the list's panel at 493.
    constexpr float kMarksDepth = 285.0f + 20.0f + 8.0f;
    // With the panel's top at 493 the block may not go below 493 + 313 = 806. A height of 980
    // would give 490 + 280 = 770 and is raised to 806, which puts the marks at 501 to 541. From a
    // height of 1052 on, the usual place is high enough.
    const float blockY = std::max(static_cast<float>(halfH + 280), KVHudEventList::kPanelBottom +
                                                                       KVHudEventList::kPanelHeight + kMarksDepth);
    // The first block stands 440 points in from the right edge, any other at 180 from the left.
    block->setPosition(index == 1 ? sg::SGPoint(static_cast<float>(layerWidth - 440), blockY)
                                  : sg::SGPoint(180, blockY));
    planetInfoLayer->addChild(block, 10);
}

void KVWorldOrbit::addServiceMarks(sg::SGNode* block, KVEMapZoneModel* zone, KVECharacterRankModel* rank,
                                   int zoneRumorId, int zoneRumorType)
{
    CCGGameDb* db = getGameDb();
    // A missing rank counts as a reputation of 0, which is above all four service limits, so no
    // service is shown as denied.
    const int rep = rank != nullptr ? rank->getRep() : 0;
    int k = 0;
    // Puts a mark in the next column and moves on, so the order of the calls is the order on
    // screen. The mark is returned for callers that still want to change it.
    auto place = [&](const std::string& frame, sg::SGNode* hover) {
        sg::SGSprite* mark = frameSprite(frame);
        mark->setPosition(sg::SGPoint(40.0f * k + 20, -285));
        block->addChild(mark);
        if (hover != nullptr) {
            hoverLayer->addHover(mark, hover);
        }
        ++k;
        return mark;
    };
    auto hover = [](const std::string& title, const std::string& body) -> sg::SGNode* {
        return KVHover::create(0, title, body, "", "");
    };
    if (zone->getZoneType() == kWilderness) {
        if (zone->getExplorerRating() > 0) {
            place("mapmark_explore.png",
                  hover("Exploration", "Seek riches and hidden knowledge on the planet's untamed surface."));
        }
        if (zone->getCacheRating() > 0) {
            sg::SGSprite* stash = place("mapmark_stash.png", hover("Stashed Cargo",
                                                                    "We have hidden trade goods in this wilderness "
                                                                    "zone."));
            // The mark is placed first and hidden when nothing is stashed, so it keeps its column
            // and the marks after it do not move.
            stash->setVisible(gamedb::countStashCargoInZone(*db, zone->getId()) > 0);
        }
    } else {
        // Zone rumor 9 brings refuel and repair whatever the starport rating is. Doctor and spice
        // still depend on the zone's own ratings.
        const bool boom = zoneRumorType == 9;
        // A service the zone lacks gets the empty mark, and one it has is shown as denied when the
        // reputation is below the limit.
        struct Service {
            bool present;
            const char* frame;
            const char* denied;
            int limit;
            const char* title;
            const char* body;
        };
        // Repair asks for more than refuel: a starport of 3 without rumor 9 has fuel but no
        // repairs. The limits differ too: at a reputation of -25 fuel is still sold, since its
        // limit is -30, while repair, doctor and spice are denied if the zone has them.
        const Service services[] = {
            {boom || zone->getStarportRating() > 1, "mapmark_refuel.png", "mapmark_refuel_denied.png", -30, "Refuel",
             "Purchase precious Water-Fuel to keep your Void Reactor operating safely."},
            {boom || zone->getStarportRating() > 3, "mapmark_repair.png", "mapmark_repair_denied.png", -20, "Repair",
             "Purchase repairs to your vessel's hull, components and weapons."},
            {zone->getEconRating() > 9, "mapmark_doctor.png", "mapmark_doctor_denied.png", -10, "Doctor",
             "Seek healing for your Crew and Officers."},
            {zone->getSpiceRating() > 2, "mapmark_spice.png", "mapmark_spice_denied.png", -15, "Spice",
             "Recover morale for your Crew and Officers."},
        };
        for (const Service& service : services) {
            if (service.present) {
                place(rep >= service.limit ? service.frame : service.denied, hover(service.title, service.body));
            } else {
                // Fills the column so that each service keeps its place. In a settled zone the
                // marks after the services therefore start in the fifth column, at x 180.
                place("mapmark_empty.png", nullptr);
            }
        }
    }
    // These last marks apply to wilderness and settled zones alike, and they take a column just
    // when there is something to show.
    const int contacts = gamedb::countGameContactsKnownInZone(*db, zone->getId());
    if (contacts > 0) {
        place("mapmark_contact.png", hover("Contact", formatText("We have %d Contacts among the gravs here.", contacts)));
    }
    if (zoneRumorId > 0) {
        place("mapmark_rumor.png",
              KVHoverLateBindGenericArray::create(zoneRumorPropertyLines(zoneRumorType), -1,
                                                  zoneRumorName(zoneRumorType),
                                                  zoneRumorText(zoneRumorType, zone->getName()), ""));
    }
    if (gamedb::countGameMissionStepsKnownInZone(*db, zone->getId()) > 0) {
        place("mapmark_mission.png", hover("Mission", "We have a Mission that involves this Zone."));
    }
}

// ---- The bookmark star ----

void KVWorldOrbit::onBookmarkZuza(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    if (item == nullptr) {
        return;
    }
    playSoundEffect(kBookmarkSound, false);
    CCGGameDb* db = getGameDb();
    const int zoneId = item->getTag();
    // Filled in by the step below through the reference. The new star is chosen from what
    // cycleZoneBookmark returned, not from the picture on screen.
    int type = 0;
    gamedb::runUnderSavepoint(*db->getDb(), "zone_star", [db, zoneId, &type] {
        type = gamedb::cycleZoneBookmark(*db, zoneId);
    });
    sg::SGSpriteFrame* frame =
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(starFrame(type).c_str());
    // The bookmark has been changed by now. If the picture is missing, the old star stays on
    // screen until the panel is built again.
    if (frame == nullptr) {
        return;
    }
    // The button has separate pictures for its normal and its pressed state. Both must change, or
    // the old color would come back while the star is held down.
    for (sg::SGNode* image : {item->getNormalImage(), item->getSelectedImage()}) {
        if (auto* sprite = dynamic_cast<sg::SGSprite*>(image)) {
            sprite->setDisplayFrame(frame);
        }
    }
}
