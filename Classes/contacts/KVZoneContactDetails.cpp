/*
 * Builds and runs the screen of one contact: a portrait column with reputation and influence on
 * the left, a list of services on the right, and offers that open over that list. Construction
 * happens in init, which reads the contact before it lays anything out, while story hooks and the
 * label animation wait until the scene transition has finished. Screens opened on top report back
 * through screenHook with a numeric code, which changes the contact or standing in memory, writes
 * it under a savepoint and refreshes the header. A handful of open flags decides what the close
 * button, the back key and the wheel act on. Database writes go through savepoints, so a step that
 * fails leaves no partial rows.
 */
#include "contacts/KVZoneContactDetails.h"

#include <algorithm>
#include <exception>
#include <string>

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGEaseIn.h"
#include "actions/SGEaseOut.h"
#include "actions/SGFadeIn.h"
#include "actions/SGMoveBy.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactTraits.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "hud/KVHudBarkBox.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/story/KVEGameBlockContactModel.h"
#include "models/story/KVEGameBlockZoneModel.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameContactTraitModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "services/KVBlackMarketScreens.h"
#include "services/KVContactDetailsOpener.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"
#include "ui/KVHoverLateBindFaction.h"
#include "ui/SGScrollViewHover.h"

namespace {

constexpr const char* kUnknownPortrait = "dialogs/contact_unknown.jpg";

// The bookmark colours 0 to 4 as star frames; any other value shows none.
const char* contactStarFrame(int starred)
{
    // Names are kept without the extension, so callers append ".png" before they look the frame
    // up. The order of the array is the stored bookmark value, so reordering it would recolour
    // existing bookmarks.
    static const char* const frames[] = {"zuza_disabled", "zuza_gold_normal", "zuza_red_normal", "zuza_blue_normal",
                                         "zuza_green_normal"};
    // The range test keeps a value such as 7 or -1 from indexing past the five names; it falls
    // back to the same frame as 0.
    return starred >= 0 && starred <= 4 ? frames[starred] : frames[0];
}

// A reader can report a missing row in two ways, as a null pointer or as a model whose id is -1,
// so both have to be tested before the row is used.
bool contactRowAbsent(sg::SGObject* row, int id) { return row == nullptr || id == -1; }

// The header's two lines of who the contact is: they read right from the
// screen's first frame, through the fade in, and again after every refresh.
std::string contactTitleText(KVEGameContactModel* contact)
{
    return formatContactText("%s %s", factionShortName(contact->getFactionId()), contact->getTitle().c_str());
}

std::string influenceText(KVEGameContactModel* contact)
{
    return formatContactText("%d/100 Influence", contact->getInfluenceScore());
}

}  // namespace

// Two-phase construction: init can refuse, and then the object is deleted directly because it has
// not yet been autoreleased. On success the caller receives an autoreleased screen and must add it
// to a parent or retain it to keep it. Null means that nothing was opened.
KVZoneContactDetails* KVZoneContactDetails::create(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap,
                                                   int contactId)
{
    auto* screen = new KVZoneContactDetails();
    if (screen->init(zoneDelegate, regionMap, contactId)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

// Hands a factory to the opener, so code that knows nothing of this class can still create the
// screen. The lambda captures nothing and therefore keeps no screen or map alive.
void KVZoneContactDetails::registerOpener()
{
    KVContactDetailsOpener::setMaker([](KVZoneDelegate* zone, KVRegionMap* map, int contactId) -> sg::SGNode* {
        return KVZoneContactDetails::create(zone, map, contactId);
    });
}

KVZoneContactDetails::KVZoneContactDetails() = default;

// Releases the five objects this class retains itself. Any of them may still be null, for example
// when init refused before the contact was loaded. Nodes added as children are not listed here,
// since their parent holds them.
KVZoneContactDetails::~KVZoneContactDetails()
{
    for (sg::SGObject* held : {static_cast<sg::SGObject*>(contact), static_cast<sg::SGObject*>(factionStanding),
                               static_cast<sg::SGObject*>(serviceRows), static_cast<sg::SGObject*>(pendingTalent),
                               static_cast<sg::SGObject*>(openOfferPanelNode)}) {
        if (held != nullptr) {
            held->release();
        }
    }
}

// The new talent is retained before the old one is released. With the opposite order, passing in
// the talent already held could destroy it between the two calls. Null drops the held talent.
void KVZoneContactDetails::setPendingTalent(KVETalentModel* talent)
{
    if (talent != nullptr) {
        talent->retain();
    }
    if (pendingTalent != nullptr) {
        pendingTalent->release();
    }
    pendingTalent = talent;
}

bool KVZoneContactDetails::init(KVZoneDelegate* zone, KVRegionMap* map, int contactId)
{
    // A null map is refused at once because the lines below call it without a check. The zone
    // delegate, in contrast, may be null and is tested at each use.
    if (!KVLayer::init() || map == nullptr) {
        return false;
    }
    zoneDelegate = zone;
    KVTurnProcessor* turns = map->getTurnProcessor();
    // The turn processor's data database is preferred, with the map's static data standing in when
    // there is no processor. The game database is tested only after this call.
    borrowFrom(map, turns != nullptr ? turns->host().turnDataDb() : map->getStaticData());
    regionMap = map;
    const sg::SGSize size = getContentSize();
    layerWidth = static_cast<int>(size.width);
    layerHeight = static_cast<int>(size.height);
    if (getGameDb() == nullptr) {
        return false;
    }
    // The trade sheet holds the rare goods' purchase holder and button.
    for (const char* sheet : {"sheets/contactbatch.plist", "sheets/tradebatch.plist"}) {
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }

    hoverLayer = KV2HoverLayer::create();
    // The hover layer sits at 1000, above the footer at 23 and the menus, so hover texts are not
    // covered by them. It can be null, which is why later users test it.
    if (hoverLayer != nullptr) {
        addChild(hoverLayer, 1000);
    }
    KVEGameStateModel* review = getGameDb()->readGameState(kReviewRecruitsState);
    // What counts is that the state row exists; its stored value is not looked at.
    reviewEachRecruit = review != nullptr && review->getId() != -1;
    // This has to come before the layout, because the left column, the star and the hovers read
    // the contact and its faction standing.
    if (!loadContact(contactId)) {
        sg::SGLog("The contact %d is not in the save: its screen is not opened", contactId);
        return false;
    }

    const int w = layerWidth;
    const int h = layerHeight;
    // All sizes follow from the layer. For a layer of 1280 by 720, the offer panel is 780 wide,
    // the services body is 800 by 604 with its corner at (450, 82), and the grid inside it is 760
    // by 502.
    offerPanelWidth = w - 500;
    servicesBodyPosition = sg::SGPoint(450, 82);
    servicesBodySize = sg::SGPoint(static_cast<float>(w - 480), static_cast<float>(h - 116));
    servicesGridSize = sg::SGPoint(servicesBodySize.x - 40, servicesBodySize.y - 102);

    // The call returns the box and hands its node back through the last argument. Both can be
    // null, and then contactSays and crewSays just remember their text.
    barkBox = KVHudBarkBox::make(kBarkBoxContext, map, &barkBoxNode);
    if (barkBox != nullptr && barkBoxNode != nullptr) {
        addChild(barkBoxNode, kBarkBoxZ);
    }
    buildLeftColumn();

    // The bookmark star.
    const std::string star = std::string(contactStarFrame(contact->getIsStarred())) + ".png";
    // Two separate sprites are made from the same frame because a node can have only one parent,
    // and the item adopts its normal and selected images as children.
    sg::SGMenuItemSprite* starItem = sg::SGMenuItemSprite::create(
        sg::SGSprite::createWithSpriteFrameName(star.c_str()), sg::SGSprite::createWithSpriteFrameName(star.c_str()),
        this, menu_selector(KVZoneContactDetails::onBookmarkTapped));
    if (starItem != nullptr) {
        starItem->attachHover(
            createHover("Bookmark Contact", "Zuza this Contact to locate them faster in the Contact list.", ""), this);
        // onBookmarkTapped finds the item again by this tag inside bookmarkMenu.
        starItem->setTag(kStarTag);
        starItem->setScale(1.5f);
        bookmarkMenu = sg::SGMenu::create(starItem, nullptr);
        bookmarkMenu->setPosition(sg::SGPoint(64, h - 88));
        addChild(bookmarkMenu, 10);
    }

    sg::SGMenuItemSprite* close =
        createButton("btn_closemodal", this, menu_selector(KVZoneContactDetails::onCloseButton));
    screenCloseMenu = sg::SGMenu::create(close, nullptr);
    // Placed from the body's top right corner: with the 1280 by 720 layer that corner is (1250,
    // 686) and the button stands at (1226, 675).
    screenCloseMenu->setPosition(sg::SGPoint(servicesBodyPosition.x + servicesBodySize.x - 24,
                                             servicesBodyPosition.y + servicesBodySize.y - 11));
    addChild(screenCloseMenu, 5);

    addMainMenuTrio(true, true, map->canReturnToOrbit(), menu_selector(KVZoneContactDetails::onStatusButton),
                    menu_selector(KVZoneContactDetails::onCloseButton), kitAction(KitAction::ReturnToOrbit),
                    map->keyLabels());

    hudFooter = KVRegionMapHudEverywhere::create();
    if (hudFooter != nullptr) {
        hudFooter->setDelegate(map);
        hudFooter->buildFooter(0, currentMoney());
        addChild(hudFooter, 23);
    }
    buildServiceList();
    return true;
}

void KVZoneContactDetails::onStatusButton(sg::SGObject*)
{
    if (regionMap != nullptr) {
        regionMap->openShipStatus();
    }
}

// Replaces the held contact and standing, applies story adjustments, expires old offers and counts
// the rest. It returns false before touching any field if the row is missing, so a failed reload
// leaves the former contact in place. It runs again after a story block and after a trait is
// learned, so a pointer to the old contact must not be kept across it unless retained.
bool KVZoneContactDetails::loadContact(int contactId)
{
    CCGGameDb* db = getGameDb();
    KVEGameContactModel* read = gamedb::readGameContact(*db, contactId);
    if (read == nullptr || read->getId() == -1 || read->getId() != contactId) {
        return false;
    }
    read->retain();
    if (contact != nullptr) {
        contact->release();
    }
    contact = read;
    // The standing is optional: with none found, the field becomes null and the faction's
    // reputation counts as 0 from here on.
    KVECharacterRankModel* standing = regionMap->getCharacterRank(contact->getFactionId());
    if (standing != nullptr) {
        standing->retain();
    }
    if (factionStanding != nullptr) {
        factionStanding->release();
    }
    factionStanding = standing;

    // What the contact's screen writes as it loads (the story contacts'
    // adjustments, the offers that expired) is one step.
    KVESavepoint loading(*db->getDb(), "contact_load");
    // The story contacts' adjustments.
    KVEGameStateModel* s25 = db->readGameState(25);
    const bool state25 = s25 != nullptr && s25->getId() != -1;
    // The faction test makes this adjustment happen once: after the write the contact belongs to
    // faction 12 and the condition no longer holds. The mission goal is replaced only while state
    // 26 does not exist.
    if (contact->getStoryContactId() == 6000 && contact->getFactionId() != 12 && state25) {
        contact->setFactionId(12);
        KVEGameStateModel* s26 = db->readGameState(26);
        if (s26 == nullptr || s26->getId() == -1) {
            contact->setMissionGoalId(6022);
            contact->setMissionGoalType(4);
        }
        gamedb::updateGameContact(*db, contact);
    } else if (KVTurnProcessor* turns = regionMap->getTurnProcessor();
               turns != nullptr && turns->getStoryPhase() == 4 && contact->getStoryContactId() == 9027) {
        // These values are set on the model and not written at this point, so each load sets them
        // again while the story phase is 4.
        contact->setMissionGoalId(6022);
        contact->setMissionGoalType(4);
        contact->setOfferMission(7);
    }

    // Every trait, known or not, sets the factors of prices and requirements.
    contact->computeModifiers(gamedb::readGameContactTraits(*db, contact->getId()));
    // Must follow computeModifiers, which sets the factors from the traits just read.
    // refreshHeader repeats this calculation whenever the reputations may have changed.
    effectiveRep = contact->computeRepChange(factionStanding != nullptr ? factionStanding->getRep() : 0);

    // Pending offers that have waited beyond 40 % of their time expire.
    const int turn = currentTurn();
    sg::SGArray* pending = gamedb::readGameMissionsPending(*db, contact->getId());
    // The count is cast to int before 1 is subtracted, so an empty list starts at -1 and the loop
    // is skipped; an unsigned count would wrap round to a huge index. A null list starts at -1 as
    // well.
    for (int i = pending != nullptr ? static_cast<int>(pending->count()) - 1 : -1; i >= 0; --i) {
        auto* mission = static_cast<KVEGameMissionModel*>(pending->objectAtIndex(static_cast<unsigned>(i)));
        // The floats matter, since an integer division would give 0 for an offer still within its
        // span. An offer created on turn 100 that ends on turn 200 is kept on turn 140 (40 / 100
        // is not above 0.4) and expires on turn 141.
        const float elapsed = static_cast<float>(turn - mission->getCreatedTurn());
        const float span = static_cast<float>(mission->getEndTurn() - mission->getCreatedTurn());
        // A span of 0 expires once any turn has passed and never before.
        const bool stale = span != 0.0f ? elapsed / span > 0.4f : elapsed > 0.0f;
        // Missions of type 1000 and above are exempt, however long they have waited.
        if (!stale || mission->getMissionType() >= 1000) {
            continue;
        }
        gamedb::deleteGameMission(*db, mission->getId());
        // The item is a row of its own, looked up by the mission's id. Not every mission has one,
        // hence the test before the delete.
        KVEGameMissionItemModel* item = gamedb::readGameMissionItem(*db, mission->getId());
        if (item != nullptr && item->getId() != -1) {
            gamedb::deleteGameMissionItem(*db, item->getId());
        }
    }
    loading.release();
    // Counted after the expiry above, so the offers just deleted are no longer included.
    pendingMissionCount = gamedb::countGameMissionsPendingIncludeStory(*db, contact->getId());
    return true;
}

// Builds the nodes once, from the contact loaded by init. Texts that can change later are kept in
// fields for refreshHeader; the name, the portrait and the banner are not updated by it.
void KVZoneContactDetails::buildLeftColumn()
{
    const float h = static_cast<float>(layerHeight);
    sg::SGNode* column = sg::SGNode::create();
    column->setContentSize(sg::SGSize(450, h));
    column->setAnchorPoint(sg::SGPoint(0, 1));
    // With the anchor at its top left and the full layer height, the column's own origin falls on
    // the layer's origin. Children can therefore use h minus an offset and hang from the top edge:
    // at a height of 720, the name's top edge is at 264.
    column->setPosition(sg::SGPoint(0, h));
    addChild(column, 2);

    auto* back = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg6.png");
    if (back != nullptr) {
        // Marks the patch of 10 by 10 that stretches, so the corners of the frame keep their shape
        // when the panel is resized to the layer's height.
        back->setCapInsets(sg::SGRect(200, 155, 10, 10));
        back->setContentSize(sg::SGSize(450, h - 86));
        back->setAnchorPoint(sg::SGPoint(0, 1));
        back->setPosition(sg::SGPoint(0, h - 8));
        column->addChild(back);
    }
    sg::SGLabelBMFont* name =
        createLabel(contact->getDisplayName().c_str(), 380, -1, "fonts/font_kv2_modal_title.fnt");
    name->setAnchorPoint(sg::SGPoint(0, 1));
    name->setScale(1.2f);
    name->setPosition(sg::SGPoint(114, h - 456));
    column->addChild(name, 3);  // over the header bar below it
    auto* headerRow = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table7_headerrow.png");
    if (headerRow != nullptr) {
        headerRow->setContentSize(sg::SGSize(290, headerRow->getContentSize().height));
        headerRow->setAnchorPoint(sg::SGPoint(0.5f, 0));
        headerRow->setPosition(sg::SGPoint(246, h - 491));
        column->addChild(headerRow);
    }
    contactTitleLabel = createLabel(contactTitleText(contact).c_str(), 260, -1, "fonts/font_kv2_table4_title.fnt");
    contactTitleLabel->setAnchorPoint(sg::SGPoint(0, 1));
    contactTitleLabel->setPosition(sg::SGPoint(122, h - 489));
    column->addChild(contactTitleLabel);

    influenceLabel = createLabel(influenceText(contact).c_str(), 300, -1, "fonts/font_kv2_table4_title.fnt");
    influenceLabel->setAnchorPoint(sg::SGPoint(0.5f, 1));
    influenceLabel->setPosition(sg::SGPoint(215, h - 658));
    column->addChild(influenceLabel, 3);  // on the standing plate
    sg::SGSprite* repBack = sg::SGSprite::createWithSpriteFrameName("ui_rep_bg.png");
    if (repBack != nullptr) {
        repBack->setAnchorPoint(sg::SGPoint(0.5f, 0));
        repBack->setPosition(sg::SGPoint(215, h - 676));
        column->addChild(repBack);
    }
    if (hoverLayer != nullptr) {
        if (KVHover* hover = KVHover::create(
                1, "Contact Influence",
                "Influence indicates a Contact's strength and security within their faction. High Influence is "
                "required for many services, such as granting Ranks or Permits. Influence also determines the "
                "scope and power of a Contact's actions, including creating Rumors, starting Conflicts, sending "
                "Bounty Hunters after your Captain or striking against enemy Contacts.",
                "", "")) {
            hoverLayer->addHover(influenceLabel, hover);
        }
        if (KVHover* hover = KVHover::create(
                0, "Effective Reputation",
                "Effective Rep is a combination of Personal Rep (your relationship with the individual Contact) "
                "and Faction Rep. Depending on your Contact's Traits, profession, perspective on legality and "
                "respect for their own faction, your Faction Rep will have a greater or lesser impact on "
                "Effective Rep, but is on average added at a 3:1 ratio.",
                "", "");
            hover != nullptr && repBack != nullptr) {
            hoverLayer->addHover(repBack, hover);
        }
    }
    // Pairs each label field with its x position so that one loop can create all three. They start
    // empty and fully transparent; refreshHeader supplies the numbers and makes them visible,
    // which is why it has to run after the screen is built.
    struct RepLabel {
        sg::SGLabelBMFont** slot;
        float x;
    } reps[] = {{&personalRepLabel, 92}, {&factionRepLabel, 215}, {&effectiveRepLabel, 330}};
    for (const RepLabel& r : reps) {
        *r.slot = createLabel("", 200, -1, "fonts/font_body_gold.fnt");
        (*r.slot)->setAnchorPoint(sg::SGPoint(0.5f, 1));
        (*r.slot)->setPosition(sg::SGPoint(r.x, h - 576));
        (*r.slot)->setOpacity(0);
        column->addChild(*r.slot);
    }
    sg::SGLabelBMFont* faction =
        createLabel(factionShortName(contact->getFactionId()), 200, -1, "fonts/kv2_body_small_blue.fnt");
    faction->setAnchorPoint(sg::SGPoint(0.5f, 1));
    faction->setScale(1.1f);
    faction->setPosition(sg::SGPoint(215, h - 604));
    column->addChild(faction);

    sg::SGSprite* portrait = sg::SGSprite::create(contact->getPortraitPath().c_str());
    if (portrait == nullptr) {
        // A face the pictures lack (an old or edited save) still gets a figure in the frame.
        portrait = sg::SGSprite::create(kUnknownPortrait);
    }
    if (portrait != nullptr) {
        portrait->setAnchorPoint(sg::SGPoint(0, 1));
        portrait->setFlipX(true);
        portrait->setPosition(sg::SGPoint(18, h - 30));
        column->addChild(portrait, 2);
        auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table4_inner.png");
        if (frame != nullptr) {
            frame->setCapInsets(sg::SGRect(125, 110, 40, 10));
            // Together with the offsets, the frame reaches beyond the picture by 4 points on the
            // left, top and bottom and by 7 on the right. It is added at depth 1, below the
            // portrait at 2.
            frame->setContentSize(sg::SGSize(portrait->getContentSize().width + 11,
                                             portrait->getContentSize().height + 8));
            frame->setAnchorPoint(sg::SGPoint(0, 1));
            frame->setPosition(sg::SGPoint(14, h - 26));
            column->addChild(frame, 1);
        }
    }
    if (sg::SGSprite* banner = createFactionBanner(contact->getFactionId(), true)) {
        banner->setAnchorPoint(sg::SGPoint(0, 1));
        banner->setScale(0.55f);
        banner->setPosition(sg::SGPoint(48, h - 444));
        column->addChild(banner, 2);
        // The hover is built from the standing's faction, so without a standing the banner is
        // shown with no hover.
        if (hoverLayer != nullptr && factionStanding != nullptr) {
            if (KVHoverLateBindFaction* hover =
                    KVHoverLateBindFaction::create(factionStanding->getFactionId(), regionMap)) {
                hoverLayer->addHover(banner, hover);
            }
        }
    }
}

void KVZoneContactDetails::onBookmarkTapped(sg::SGObject*)
{
    playSoundEffect(kBookmarkSound, false);
    // Each tap moves to the next colour and 4 wraps to 0, so five taps bring the star back to
    // where it was.
    int starred = contact->getIsStarred() + 1;
    if (starred > 4) {
        starred = 0;
    }
    const int before = contact->getIsStarred();
    // The model has to carry the new value first, because the update writes the row from the
    // model.
    contact->setIsStarred(starred);
    try {
        gamedb::runUnderSavepoint(*getGameDb()->getDb(), "contact_star",
                                  [this] { gamedb::updateGameContact(*getGameDb(), contact); });
    } catch (...) {
        // The savepoint undoes rows, not objects in memory, so the old value is put back by hand
        // before the error goes on. Otherwise the next update of this contact would store the star
        // after all.
        contact->setIsStarred(before);
        throw;
    }
    auto* item = bookmarkMenu != nullptr ? dynamic_cast<sg::SGMenuItemSprite*>(bookmarkMenu->getChildByTag(kStarTag))
                                         : nullptr;
    // Reached only after the write succeeded, so the star on screen does not change for a bookmark
    // that was not saved.
    if (item != nullptr) {
        const std::string frame = std::string(contactStarFrame(starred)) + ".png";
        item->setNormalImage(sg::SGSprite::createWithSpriteFrameName(frame.c_str()));
        item->setSelectedImage(sg::SGSprite::createWithSpriteFrameName(frame.c_str()));
    }
}

// ---- Helpers ----

KVMapShipSprite* KVZoneContactDetails::shipFigure()
{
    return regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
}

int KVZoneContactDetails::currentTurn()
{
    KV2GameDataModel* data = getGameData();
    return data != nullptr ? data->getTurn() : 0;
}

int KVZoneContactDetails::currentMoney()
{
    KV2GameDataModel* data = getGameData();
    return data != nullptr ? data->getMoney() : 0;
}

int KVZoneContactDetails::shipId()
{
    // The result -1 stands for no ship, either because there is no figure or because the figure
    // carries no ship. readyTalent relies on it to skip its query.
    KVMapShipSprite* figure = shipFigure();
    return figure != nullptr && figure->getGameShip() != nullptr ? figure->getGameShip()->getId() : -1;
}

void KVZoneContactDetails::contactSays(const std::string& text)
{
    // The line is remembered even when there is no box to show it in.
    spokenLine = text;
    if (barkBox != nullptr) {
        barkBox->addContactBark(contact, text, true);
    }
}

void KVZoneContactDetails::crewSays(KVEGameCharacterModel* speaker, const std::string& text)
{
    spokenLine = text;
    // A null speaker is allowed, as talentOwner returns null for a crew member who is not aboard.
    // The text is then remembered but no bark appears.
    if (barkBox != nullptr && speaker != nullptr) {
        barkBox->addCrewBark(speaker, text, false);
    }
}

void KVZoneContactDetails::showNotice(std::string text)
{
    // The copy must come first, since the next statement moves the text away.
    noticeText = text;
    KVLayer::showNotice(std::move(text));
}

// Collects what offers are judged by into a fresh value. Without a standing or a zone the matching
// fields keep their defaults. The money is read at the time of the call, whereas effectiveRep is
// as recent as the last load or header refresh, so a held result goes out of date after a
// purchase.
KVContactOfferLevels KVZoneContactDetails::levels()
{
    KVContactOfferLevels::Captain captain;
    if (factionStanding != nullptr) {
        captain.rank = factionStanding->getRank();
        captain.permit = factionStanding->getPermit();
        captain.edict = factionStanding->getEdict();
        captain.standingFaction = factionStanding->getFactionId();
    }
    captain.effectiveRep = effectiveRep;
    captain.money = currentMoney();
    KVContactOfferLevels::Zone zone;
    KVEMapZoneModel* mapZone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    if (mapZone != nullptr) {
        zone.militaryRating = mapZone->getMilitaryRating();
        zone.econRating = mapZone->getEconRating();
    }
    return KVContactOfferLevels(contact, captain, zone);
}

void KVZoneContactDetails::addEventEntry(KVEShipsLogModel* entry)
{
    if (zoneDelegate != nullptr && entry != nullptr) {
        zoneDelegate->addLogEntry(entry);
    }
}

// Gives a talent for this kind of action on the captain's ship, or null both when there is no ship
// and when no row fits, so callers need a single test.
KVETalentModel* KVZoneContactDetails::readyTalent(int actionType)
{
    const int ship = shipId();
    if (ship == -1) {
        return nullptr;
    }
    KVETalentModel* talent = gamedb::readShipTalentRandomByAction(*getGameDb(), currentTurn(), actionType, ship);
    return contactRowAbsent(talent, talent != nullptr ? talent->getId() : -1) ? nullptr : talent;
}

KVEGameCharacterModel* KVZoneContactDetails::talentOwner(KVETalentModel* talent)
{
    KVMapShipSprite* figure = shipFigure();
    return figure != nullptr && talent != nullptr ? figure->getCrewMember(talent->getGameCharacterId()) : nullptr;
}

void KVZoneContactDetails::writeGameData()
{
    if (KV2GameDataModel* data = getGameData()) {
        getGameDb()->updateGameData(data);
    }
}

void KVZoneContactDetails::writeCaptainsLog(int entryType, const std::string& text)
{
    KVECaptainsLogModel* entry = KVECaptainsLogModel::create();
    KVERegionModel* region = regionMap != nullptr ? regionMap->getRegion() : nullptr;
    // Without a region the entry is filed under region 0 rather than being dropped.
    entry->setRegionId(region != nullptr ? region->getId() : 0);
    entry->setEntryTypeId(entryType);
    entry->setGameTurn(currentTurn());
    entry->setLogEntry(text);
    gamedb::insertCaptainsLog(*getGameDb(), entry);
}

// Runs a purchase as one database step. If it throws, the captain is told, the refusal sound plays
// and false comes back; if it succeeds, the map's save transaction is committed at once. The
// savepoint covers database rows only, so an operation that changes models in memory needs its own
// way to put them back, as onBookmarkTapped does.
bool KVZoneContactDetails::runPurchase(const char* name, const std::function<void()>& op)
{
    try {
        gamedb::runUnderSavepoint(*getGameDb()->getDb(), name, op);
    } catch (const std::exception& error) {
        sg::SGLog("The contact purchase %s failed and was undone: %s", name, error.what());
        tellRefusal("The deal could not be recorded and was called off.", error);
        playSoundEffect(kRefusalSound, false);
        return false;
    }
    if (regionMap != nullptr) {
        regionMap->commitSaveTransaction();
    }
    return true;
}

// ---- Header and handlers ----

void KVZoneContactDetails::refreshHeader(bool bounce)
{
    // Remembered before the possible reload, so that a story block that turned the contact into
    // another kind can be noticed below and the services rebuilt.
    const int kind = contact->getContactId();
    if (storyBlockRan) {
        // Cleared before loading so that one story block leads to one reload, not to a reload at
        // each refresh.
        storyBlockRan = false;
        loadContact(contact->getId());
    }
    if (contact->getContactId() != kind && serviceGrid != nullptr) {
        buildServiceList();
    }
    // Worked out afresh because screenHook changes the contact's reputation and the standing in
    // memory without a reload.
    effectiveRep = contact->computeRepChange(factionStanding != nullptr ? factionStanding->getRep() : 0);
    contactTitleLabel->setString(contactTitleText(contact).c_str());
    personalRepLabel->setString(formatContactText("%d", contact->getContactRep()).c_str());
    factionRepLabel->setString(
        formatContactText("%d", factionStanding != nullptr ? factionStanding->getRep() : 0).c_str());
    effectiveRepLabel->setString(formatContactText("%d", effectiveRep).c_str());
    influenceLabel->setString(influenceText(contact).c_str());
    if (bounce) {
        // The pauses grow from left to right, so the three numbers hop one after another as a
        // wave.
        bounceLabel(personalRepLabel, 0.2f, 0.15f);
        bounceLabel(factionRepLabel, 0.24f, 0.18f);
        bounceLabel(effectiveRepLabel, 0.28f, 0.21f);
    } else {
        for (sg::SGLabelBMFont* label : {personalRepLabel, factionRepLabel, effectiveRepLabel}) {
            // The labels are created transparent, so without the animation they have to be made
            // visible here.
            label->setOpacity(255);
        }
    }
    if (hudFooter != nullptr) {
        hudFooter->buildFooter(0, currentMoney());
    }
}

void KVZoneContactDetails::bounceLabel(sg::SGLabelBMFont* label, float pause, float fade)
{
    label->stopAllActions();
    label->setOpacity(0);
    auto up = [](float dy, float t) { return sg::SGEaseOut::create(sg::SGMoveBy::create(t, sg::SGPoint(0, dy)), 1); };
    auto down = [](float dy, float t) { return sg::SGEaseIn::create(sg::SGMoveBy::create(t, sg::SGPoint(0, -dy)), 1); };
    // The fade runs beside the hops and, with the values used here, ends before the first hop
    // begins (0.15 against a pause of 0.2 seconds). Rises and falls match at 9, 6 and 2 points, so
    // a full run ends at the height where it began. With a pause of 0.2 it lasts 1.08 seconds.
    sg::SGSequence* hops = sg::SGSequence::create(sg::SGDelayTime::create(pause), up(9, 0.2f), down(9, 0.2f),
                                                  up(6, 0.12f), down(6, 0.12f), up(2, 0.12f), down(2, 0.12f));
    label->runAction(sg::SGSpawn::create(sg::SGFadeIn::create(fade), hops));
}

// The single entry for reports from screens above this one. The code selects the event and the
// value carries an amount, a block id or a resource, or is ignored. A code with no case of its own
// closes the open offer panel.
void KVZoneContactDetails::screenHook(int code, int value)
{
    CCGGameDb* db = getGameDb();
    auto zoneRefresh = [this]() {
        if (zoneDelegate != nullptr) {
            zoneDelegate->refreshZoneHeader();
        }
        refreshHeader(false);
    };
    // What a screen over this one reports is written as a step of its own,
    // or as part of the reporter's step around it.
    auto inStep = [db](const std::function<void()>& write) {
        gamedb::runUnderSavepoint(*db->getDb(), "contact_report", write);
    };
    switch (code) {
    case 1:
        // The trading house the black market reached opens when this screen
        // shows again.
        pendingExchangeResource = value;
        break;
    case 2: {
        KVECharacterRankModel* standing = regionMap->getCharacterRank(contact->getFactionId());
        if (standing != nullptr) {
            // A gain is added directly, while a loss goes through loseRep as a positive amount: -3
            // becomes loseRep(3). A value of 0 takes the loss path with 0.
            if (value > 0) {
                standing->setRep(standing->getRep() + value);
            } else {
                standing->loseRep(-value);
            }
            inStep([&] { gamedb::updateCharacterRank(*db, standing); });
        }
        zoneRefresh();
        break;
    }
    case 3:
        contact->addInfluence(value);
        inStep([&] { gamedb::updateGameContact(*db, contact); });
        zoneRefresh();
        break;
    case 4:
        contact->setContactRep(contact->getContactRep() + value);
        inStep([&] { gamedb::updateGameContact(*db, contact); });
        zoneRefresh();
        break;
    case 5:
        // The error is caught here and turned into a notice, so it does not travel back into the
        // screen that made the report.
        try {
            runStoryBlockSoon(value);
        } catch (const std::exception& error) {
            sg::SGLog("Story block %d could not be kept due: %s", value, error.what());
            tellRefusal("That could not be recorded and did not happen.", error);
        }
        break;
    case 6:
        // This report has a fixed cost of 2 points of personal reputation; the value passed in
        // plays no part.
        contact->setContactRep(contact->getContactRep() - 2);
        inStep([&] { gamedb::updateGameContact(*db, contact); });
        zoneRefresh();
        contactSays("All yours, Velmorran.");
        break;
    case 7:
        refreshHeader(false);
        contactSays("Good trade, Captain.");
        break;
    case 8:
        contactSays("You don't have the credits, Captain.");
        break;
    case 9:
        if (barkBox != nullptr) {
            barkBox->hideBark();
        }
        break;
    case 10:
        learnContactTrait();
        break;
    case 11:
        contactSays("That equipment is beyond your reach, Captain.");
        break;
    case 12:
        // Restores what onEnter switched off before opening the exchange. onEnter also sends this
        // code itself when the exchange could not be opened.
        if (screenCloseMenu != nullptr) {
            screenCloseMenu->setVisible(true);
        }
        if (serviceGrid != nullptr) {
            serviceGrid->setTouchEnabled(true);
        }
        // The trading house's exchange closed: what its trades did to the
        // money and the standing shows on this screen again.
        refreshHeader(false);
        break;
    case 13:
        pendingMissionCount = gamedb::countGameMissionsPendingIncludeStory(*db, contact->getId());
        break;
    default:
        closeOfferPanel();
        break;
    }
}

void KVZoneContactDetails::setOpenOfferPanel(sg::SGNode* panel)
{
    // Set even when the panel is null, so that the back key does not leave the screen while an
    // offer is up. Passing the same panel again does not retain it twice.
    offerPanelOpen = true;
    if (panel != nullptr && panel != openOfferPanelNode) {
        // Held, so that a panel that leaves its parent on its own is never
        // touched after it is gone.
        panel->retain();
        if (openOfferPanelNode != nullptr) {
            openOfferPanelNode->release();
        }
        openOfferPanelNode = panel;
    }
}

void KVZoneContactDetails::closeOfferPanel()
{
    equipmentListOpen = false;
    offerPanelOpen = false;
    if (openOfferPanelNode != nullptr) {
        sg::SGNode* panel = openOfferPanelNode;
        // The field is cleared before the node is removed, so anything that runs during the
        // cleanup and comes back here finds no panel and cannot release it a second time.
        openOfferPanelNode = nullptr;
        // The panel may already have left its parent by itself. The reference held by this screen
        // keeps it valid until the release below, which must stay last.
        if (panel->getParent() != nullptr) {
            panel->removeFromParentAndCleanup(true);
        }
        panel->release();
    }
    buildServiceList();
}

void KVZoneContactDetails::closeOfferView()
{
    refreshHeader(true);
    if (offerScrollViewBuilt && getScrollView() != nullptr) {
        // The scroll view is hidden and moved back rather than destroyed, so it remains available
        // for the next offer.
        getScrollView()->setVisible(false);
        getScrollView()->setZOrder(1);
    }
    hideOfferClose();
    removeOfferPanel();
    setOfferTitle("Offered Services");
    offerViewOpen = false;
    // These pointers are not retained, so they are cleared together with the view to keep later
    // code from writing to labels that are gone.
    offerBody = nullptr;
    unitsLabel = nullptr;
    totalPriceLabel = nullptr;
}

void KVZoneContactDetails::removeOfferPanel()
{
    removeChildByTag(kOfferPanelTag, true);
    // The services show again where the panel stood over them.
    if (serviceGrid != nullptr) {
        serviceGrid->setVisible(true);
    }
}

// Swaps the two close buttons, so that a tap closes the offer and not the whole screen. Without an
// offer button the screen's own button is left showing.
void KVZoneContactDetails::showOfferClose()
{
    if (offerCloseMenu == nullptr) {
        return;
    }
    offerCloseMenu->setVisible(true);
    if (screenCloseMenu != nullptr) {
        screenCloseMenu->setVisible(false);
    }
}

void KVZoneContactDetails::hideOfferClose()
{
    // The visibility test matters: if the offer's button is not showing, there is nothing to swap
    // back, and going on would reveal a screen button that another overlay has hidden.
    if (offerCloseMenu == nullptr || !offerCloseMenu->isVisible()) {
        return;
    }
    offerCloseMenu->setVisible(false);
    if (screenCloseMenu != nullptr) {
        screenCloseMenu->setVisible(true);
    }
}

void KVZoneContactDetails::onCloseButton(sg::SGObject*)
{
    playSoundEffect(kClickSound, false);
    if (missionOfferOpen) {
        overlayDidClose();
    } else {
        keyBackClicked();
    }
}

// Closes at most one thing for each press, and the first flag that is set wins: mission offer,
// equipment list, offer view. The screen is left when none of these is open; if just
// offerPanelOpen is set, the key does nothing and the panel has to report its own closing through
// screenHook.
void KVZoneContactDetails::keyBackClicked()
{
    if (missionOfferOpen) {
        overlayDidClose();
    } else if (equipmentListOpen) {
        removeOfferPanel();
        setOfferTitle("Offered Services");
        hideOfferClose();
    } else if (offerViewOpen) {
        closeOfferView();
        setOfferTitle("Offered Services");
    } else if (!offerPanelOpen) {
        leaveScreen();
    }
}

void KVZoneContactDetails::leaveScreen()
{
    // Input goes off before the fade starts, so a tap during the transition cannot act on a screen
    // that is leaving.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kPopFade);
}

void KVZoneContactDetails::overlayDidClose()
{
    // Makes a second call do nothing, so the services are not rebuilt and the buttons not switched
    // again once the overlay has closed.
    if (!missionOfferOpen) {
        return;
    }
    missionOfferOpen = false;
    showMainMenuTrio();
    if (screenCloseMenu != nullptr) {
        screenCloseMenu->setVisible(true);
    }
    if (serviceGrid != nullptr) {
        serviceGrid->setTouchEnabled(true);
    }
    buildServiceList();
}

void KVZoneContactDetails::keyReleased(int keyCode)
{
    const bool wheel = keyCode == kWheelUpKey || keyCode == kWheelDownKey;
    if (missionOfferOpen || offerViewOpen || offerPanelOpen) {
        // The layer's own handling scrolls the offer panel by 25 points.
        KVLayer::keyReleased(keyCode);
    } else if (wheel && serviceGrid != nullptr) {
        // The wheel moves the service list only while no offer lies over it.
        scrollByKey(keyCode, serviceGrid, serviceGridTopOffset, -1);
    } else {
        KVLayer::keyReleased(keyCode);
    }
    // The key's meaning comes from the map's key bindings. Without a map the action is 0, so the
    // branch for 6044 can use regionMap without another test.
    const int action = regionMap != nullptr ? regionMap->keyActionOf(keyCode) : 0;
    if (action == 6009 && hudFooter != nullptr) {
        hudFooter->openCargoList();
    } else if (action == 6044) {
        KVTurnProcessor* turns = regionMap->getTurnProcessor();
        const bool combatPending = turns != nullptr && turns->hasPendingCombat();
        if (!combatPending) {
            playSoundEffect(kClickSound, false);
            // Drops all scenes above the root of the stack in one go, but not while a combat is
            // waiting to be fought.
            sg::SGDirector::sharedDirector()->popToSceneStackLevel(1);
        }
    }
}

void KVZoneContactDetails::onEnter()
{
    KVLayer::onEnter();
    // Here -1 means that nothing is pending, so 0 is a valid value and must not be treated as
    // empty.
    if (pendingExchangeResource <= -1) {
        return;
    }
    const int tier = pendingExchangeResource;
    // Cleared before the exchange opens. Otherwise this screen would open it again when it is
    // entered after the exchange has closed.
    pendingExchangeResource = -1;
    if (screenCloseMenu != nullptr) {
        screenCloseMenu->setVisible(false);
    }
    if (serviceGrid != nullptr) {
        serviceGrid->setTouchEnabled(false);
    }
    if (!openBlackMarketExchange(this, zoneDelegate, tier, regionMap)) {
        // Nothing opened over the screen: it stays usable.
        screenHook(12, 0);
        showNotice("The trading house's exchange is not available.");
        return;
    }
    closeOfferView();
    // closeOfferView has just cleared this flag. It is set again because the exchange counts as an
    // open offer for the back key and the wheel.
    offerViewOpen = true;
    // The exchange over the screen has its own close button.
    if (screenCloseMenu != nullptr) {
        // Hidden a second time because closeOfferView can bring the button back through
        // hideOfferClose.
        screenCloseMenu->setVisible(false);
    }
    learnContactTrait();
}

void KVZoneContactDetails::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    // This method also runs when a screen above is popped, so the services are rebuilt to match
    // what may have changed there.
    if (serviceGrid != nullptr) {
        buildServiceList();
    }
    // A story contact who is no longer found in the save, or whom the captain does not know, has
    // no screen to show: the zone is told and the screen leaves.
    if (contact->getStoryContactId() > 0 &&
        (gamedb::lookupGameContactByStoryId(*getGameDb(), contact->getStoryContactId()) == 0 ||
         contact->getCharacterKnows() == 0)) {
        if (zoneDelegate != nullptr) {
            zoneDelegate->onServiceClosed();
        }
        // Leaving is queued as an action so that the scene is popped on a later update and not
        // from inside the callback that ends the current transition. Input is not enabled on this
        // path.
        runAction(sg::SGCallFunc::create(this, callfunc_selector(KVZoneContactDetails::leaveScreen)));
        return;
    }
    setInputEnabled(true);
    if (!scenarioHooksDone) {
        // Set before the hooks run, so a failure is reported once and not tried again each time
        // the screen returns to the front.
        scenarioHooksDone = true;
        // What the hooks write and the block they settle to play stand or
        // fall together.
        try {
            gamedb::runUnderSavepoint(*getGameDb()->getDb(), "contact_hooks", [this] { runScenarioHooks(); });
        } catch (const std::exception& error) {
            sg::SGLog("The story of contact %d could not be recorded and was undone: %s", contact->getId(),
                      error.what());
            tellRefusal("That could not be recorded and did not happen.", error);
        }
    }
    refreshHeader(true);
}

// Starts story events that depend on the story phase (s) and the kind of contact (k). It expects
// to be called inside a savepoint, as it writes several rows that belong together. The order of
// the checks matters, since the earlier ones return and keep the later ones from running.
void KVZoneContactDetails::runScenarioHooks()
{
    CCGGameDb* db = getGameDb();
    KVTurnProcessor* turns = regionMap->getTurnProcessor();
    const int s = turns != nullptr ? turns->getStoryPhase() : 0;
    const int k = contact->getContactId();
    const int turn = currentTurn();
    // Tests for the presence of the row alone; a state stored with the value 0 still counts as
    // set.
    auto hasState = [db](int type) {
        KVEGameStateModel* state = db->readGameState(type);
        return state != nullptr && state->getId() != -1;
    };
    auto schedule = [this, db](int blockId) {
        KVEGameBlockContactModel* row = KVEGameBlockContactModel::create();
        row->setGameContactId(contact->getId());
        row->setBlockId(blockId);
        row->setTurn(-1);
        gamedb::insertGameBlockContact(*db, row);
    };
    // Kind 40 qualifies in phases 3, 10 and 11, kind 76 in phases 3 and 10 only. This stands
    // before the check for a due block, so the offer appears even when a block is waiting.
    if (((s == 3 || s == 10) && (k == 40 || k == 76)) || (s == 11 && k == 40)) {
        contact->setOfferMission(2);
        buildServiceList();
    }
    KVEGameBlockContactModel* due = gamedb::readGameBlockContact(*db, contact->getId(), turn);
    // A block is already due for this contact, so no further one is started on top of it.
    if (due != nullptr && due->getId() != -1) {
        return;
    }
    if (s == 1 && (k == 5 || k == 15 || k == 17 || k == 35) && !hasState(2001) && contact->getContactRep() > 0) {
        schedule(2002);
        KVEGameBlockZoneModel* zoneRow = KVEGameBlockZoneModel::create();
        zoneRow->setMapZoneId(-1);
        zoneRow->setBlockId(2010);
        // The zone block is dated 260 turns ahead: started on turn 40, it carries turn 300.
        zoneRow->setTurn(turn + 260);
        gamedb::insertGameBlockZone(*db, zoneRow);
        // The states keep the zone and the id of the contact who started this, so both can be read
        // back later without this screen.
        db->insertGameState(2007, contact->getMapZoneId());
        db->insertGameState(2009, contact->getId());
        runStoryBlockSoon(2001);
        return;
    }
    if (s == 3) {
        bool changed = false;
        if (k == 18 || k == 51) {
            setStoryBlockOverride(8027);
            // Kinds 18 and 51 get their block in any case, kinds 19 and 65 only when the contact
            // is not a story contact.
            changed = true;
        } else if ((k == 19 || k == 65) && contact->getStoryContactId() == 0) {
            setStoryBlockOverride(8026);
            changed = true;
        }
        if (changed) {
            buildServiceList();
            return;
        }
    }
    if ((k == 1 || k == 8 || k == 28) && hasState(25) && contact->getContactRep() >= 10 && !hasState(2081)) {
        // The state depends on the kind: 1 gives 2088, 8 gives 2090, and the remaining kind, 28,
        // gives 2089.
        db->insertGameState(k == 1 ? 2088 : k == 8 ? 2090 : 2089, 1);
        if (contact->isMalePortrait()) {
            db->insertGameState(2091, 1);
        }
        schedule(2082);
        db->insertGameState(2082, contact->getMapZoneId());
        db->insertGameState(2083, contact->getId());
        runStoryBlockSoon(2081);
    }
}

// ---- Learning a trait ----

void KVZoneContactDetails::learnContactTrait()
{
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* figure = shipFigure();
    KVETalentModel* talent = readyTalent(kTraitTalent);
    bool success = false;
    // With a talent of this result type, the holder's attribute 4 is the chance in percent: at 35,
    // rolls from 0 to 34 succeed. If the holder is not aboard the chance is 0.
    if (talent != nullptr && talent->getResultType() == 2) {
        KVEGameCharacterModel* holder = talentOwner(talent);
        const int wisdom = holder != nullptr ? holder->getAttribute(4) : 0;
        success = randomBelow(100) < wisdom;
    } else {
        // Otherwise a contact with positive personal reputation gets a first roll at 20 percent,
        // and a failure is followed by one at 5 percent. With even rolls that makes 24 percent in
        // all (20 plus 5 percent of the remaining 80), against 5 percent for the others.
        if (contact->getContactRep() > 0) {
            success = randomBelow(100) < 20;
        }
        if (!success) {
            success = randomBelow(100) < 5;
        }
    }
    if (!success) {
        return;
    }
    sg::SGArray* traits = contact->getTraits();
    KVEGameContactTraitModel* learned = nullptr;
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* trait = dynamic_cast<KVEGameContactTraitModel*>(traits->objectAtIndex(i));
        // The first unknown trait in list order is taken, so which one is learned is not random.
        if (trait != nullptr && trait->getCharacterKnows() == 0) {
            learned = trait;
            break;
        }
    }
    // With nothing left to learn, the method ends before any write, and the talent is not used up.
    if (learned == nullptr) {
        return;
    }
    // The trait learned, its line and the talent's use are one step.
    gamedb::runUnderSavepoint(*db->getDb(), "contact_trait", [&] {
        learned->setCharacterKnows(1);
        gamedb::updateGameContactTrait(*db, learned);
        const int turn = currentTurn();
        const std::string displayName = contact->getDisplayName();
        const char* name = displayName.c_str();
        const std::string traitName = learned->getName();
        if (talent != nullptr) {
            // A crew member who is not aboard has no line to speak.
            crewSays(talentOwner(talent),
                     formatContactText("Captain, I'm convinced that %s has the Trait %s.", name, traitName.c_str()));
            CCGDataDb* data = getDataDb();
            addEventEntry(KVEShipsLogModel::createTalentEntry(
                turn, talent, formatContactText("Learned that %s has %s Trait", name, traitName.c_str()),
                data != nullptr ? data->readJobConfigName(talent->getJobType(), false) : std::string()));
            // The use is recorded only on success; a failed roll returns earlier and leaves the
            // talent ready.
            gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
        } else {
            crewSays(figure != nullptr ? figure->rollRandomCrewMember() : nullptr,
                     formatContactText("Captain, we're convinced that %s has the Trait %s.", name, traitName.c_str()));
            addEventEntry(KVEShipsLogModel::createEntry(
                turn, 8, formatContactText("Realized that %s has %s Trait", name, traitName.c_str()),
                "Captain's Charisma"));
        }
    });
    // Reads the contact and its traits back from the save. The old contact is released here, so
    // traits and learned, which came from it, must not be used after this call.
    loadContact(contact->getId());
}
