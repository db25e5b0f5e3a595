#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"
#include "host/KVMapOverlayDelegate.h"
#include "missions/KVMissionSource.h"
#include "host/KVZoneDelegate.h"
#include "zone/KVZoneRules.h"

namespace sg {
class SGMenu;
class SGMenuItem;
class SGMenuItemSprite;
}  // namespace sg
class KVHudBarkBox;
class KVHudEventList;
class KVRegionMapHudEverywhere;
class KVTurnProcessor;
class KVEGameCharacterModel;

// The hub shown while the ship is landed in a zone: the zone's picture (or
// the landing pad behind starport services), the map's HUD bar and event
// list, the zone panel on the right (ratings, known contacts, mission steps
// due here) and the service panel at the bottom. Every service screen over
// it talks back through KVZoneDelegate. Back pops the hub's scene.
class KVZone : public KVLayer,
               public KVMapGameActivity,
               public KVZoneDelegate,
               public KVMapOverlayDelegate,
               public KVMissionSource {
public:
    static constexpr int kBackdropTagBase = 20000;
    static constexpr int kZonePictureIndex = 1;
    static constexpr int kPadIndex = 4;
    static constexpr int kShipTopTag = 2000;
    static constexpr int kServicePanelZ = 23;
    // The officer's line for a service that cannot be opened here.
    static constexpr const char* kClosedServiceLine = "That service is closed to us here for now.";
    // How far the full service panel stands above its place: at the foot the
    // HUD's menu groups and fuel gauge, drawn over the panel, would cover the
    // lower part of the starport bar's buttons.
    static constexpr float kServicePanelLift = 20.0f;
    // The full service panel's reach right of its middle (its plate is 812
    // wide, two points right of the middle), and the room it keeps from the
    // contacts' column and the event list's column beside it.
    static constexpr float kFullPanelHalfWidth = 408.0f;
    static constexpr float kServicePanelGap = 8.0f;
    // The middle of the column of contact and mission-step cards.
    static constexpr float kContactsColumnX = 178.0f;
    // How far the full service panel stands right of its centred place on a
    // hub of that width: left enough that the event list's full rows leave
    // its right column whole, never so far that it reaches over the cards of
    // the contacts' column (of cards that wide), which are pressed.
    static float fullPanelShift(float hubWidth, float contactCardWidth);
    // Whether the full service panel, so placed, leaves the event list's
    // column of full rows clear. Where it does not, the list keeps to its
    // narrow column of icons even with no service open, so that it stands
    // over none of the panel's blocks.
    static bool fullPanelClearsEventList(float hubWidth, float contactCardWidth);
    static constexpr int kServiceScreenZ = 22;
    static constexpr int kStashZ = 25;
    static constexpr int kGaugeTag = 2000;
    static constexpr int kHexMenuTag = 3004;
    static constexpr int kHexHolderTag = 3005;
    static constexpr int kBarkBoxContext = 4;
    static constexpr int kRefusalSound = 24;
    static constexpr int kClickSound = 1;
    static constexpr int kBookmarkSound = 78;
    static constexpr float kPushFade = 0.18f;
    static constexpr float kPopFade = 0.17f;
    // Game-state rows the hub reads and writes.
    static constexpr int kShrunkState = 47;
    static constexpr int kLandedZoneState = 48;
    static constexpr int kRefuelLogType = 34;
    static constexpr int kExpiredLogType = 2;

    // Null when the zone or its planet is missing from the map (logged).
    static KVZone* create(int zoneId, KVRegionMap* regionMap);
    // Registers the hub as the one the region map and the orbit push.
    static void registerOpener();
    // Makes the screens that later services bring, by service; until one is
    // registered its opener refuses as for a closed service.
    // kind: the exchange's 9 buy or 10 sell, the bay's 1 refuel or 2 repair,
    // the stash's 1 when the zone holds a stash.
    using ServiceScreenMaker = std::function<sg::SGNode*(KVZone* hub, int kind)>;
    static void setServiceScreenMaker(int service, ServiceScreenMaker maker);
    static std::map<int, ServiceScreenMaker>& serviceMakerTable();
    // The expedition's key among the service makers.
    static constexpr int kExpeditionScreen = 15;

    KVZone();
    ~KVZone() override;
    virtual bool init(int zoneId, KVRegionMap* regionMap);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void keyBackClicked() override;

    // ---- KVZoneDelegate: callbacks ----
    void onServiceClosed() override;
    void onServiceOpened(sg::SGNode* screen) override;
    void onServiceReplaced(sg::SGNode* screen, int kind) override;
    void refreshZoneHeader() override;
    // Also the log of the missions promised here.
    void addLogEntry(KVEShipsLogModel* entry) override;
    // The landed zone as the missions made here start from it.
    KVEMapZoneModel* missionSourceZone() override;
    KVEMapPlanetModel* missionSourcePlanet() override;
    bool startPendingCombat() override;
    std::string zoneImagePath() override;
    void showServiceBackdrop(bool visible) override;
    void showMessageLine(std::string text) override;
    void setReturnAction(int action, int value) override;
    // ---- KVZoneDelegate: access and ratings ----
    int wagesAccess() override;
    int recruitAccess() override;
    int refuelAccess() override;
    int repairAccess() override;
    int upgradeAccess() override;
    int spiceLeaveAccess() override;
    int doctorAccess() override;
    int newShipAccess() override;
    int dryDockAccess() override;
    int isExchangeClosedByRep() override;
    int fuelUnitPrice() override;
    int serviceDiscount(int key) override;
    std::string serviceDiscountSource(int key) override;
    int effectiveTradeLawRating() override;
    int effectiveStarportRating() override;
    int effectiveSpiceRating() override;
    // ---- KVZoneDelegate: state and services ----
    void loadZoneState() override;
    KVEZoneShipResultModel* repairStatus() override;
    void repairAction(KVEZoneShipResultModel* record) override;
    KVEZoneCrewResultModel* doctorStatus() override;
    void doctorAction(KVEZoneCrewResultModel* record) override;
    KVEZoneCrewResultModel* spiceLeaveStatus() override;
    void spiceLeaveAction(KVEZoneCrewResultModel* record) override;
    KVEZoneCrewResultModel* wagesStatus() override;
    void wagesAction(KVEZoneCrewResultModel* record) override;
    KVEZoneShipResultModel* refuelStatus(int amount) override;
    void refuelAction(KVEZoneShipResultModel* record) override;
    KVEZoneCrewResultModel* recruitStatus() override;
    void refreshServicePanel() override;
    KVETalentModel* quotedServiceTalent(int actionType) override;
    std::string quotedTalentLapse(sg::SGObject* talent, int actionType) override;
    void forgetQuotedTalent(int actionType) override;
    // The panel's node and its row of tabs, made once and added to the hub
    // before its bar, so that the bar's buttons are asked for a touch first.
    void makeServicePanelNode();
    virtual KVEZoneShipResultModel* upgradeShipStatus();
    virtual KVEZoneShipResultModel* newShipStatus();
    virtual KVEZoneShipResultModel* dryDockStatus();

    // A bound key acts when it is let go; nothing while an overlay covers
    // the hub.
    void keyReleased(int keyCode) override;

    // ---- Contact visits under civil unrest ----
    static constexpr int kRiskBoxTag = 11;
    // The warning banner's typed text and its title.
    static constexpr int kBannerTextTag = 3110;
    static constexpr int kBannerTitleTag = 3111;
    static constexpr int kCivilUnrestRumor = 7;
    static constexpr int kRiotLogType = 18;
    static constexpr int kRiotScoreType = 19;
    // Makes the details screen of a contact visited from the hub; until the
    // contact screens register it, a visit logs and the hub stays.
    // Opens the contact's details: at once, or in a rioting zone after the
    // captain accepts the risk (refused outright below -10 Rep).
    void visitContact(int contactId);

    // ---- KVMapOverlayDelegate ----
    void overlayDidClose() override;
    void showPoint(sg::SGPoint point, int id) override {}
    void overlayRefresh() override;

    // The tale a spice leave's storytellers told, written into the entry
    // with the morale they added (2 each).
    static void tellStorytellerTale(KVEShipsLogModel* entry, int storytellers);

    // ---- Landing effects (in init's order) ----
    // A random crew member may catch the zone's infection.
    void rollContagion();
    // Unhappy ordinary crew may leave the ship in a town with a spice hall.
    void runDesertion();
    // The first ready landing talent of the crew that has an effect.
    void applyLandingTalents();
    // Refuels when the captain asked for it and the starport sells fuel.
    void autoRefuel();
    // The ship came from elsewhere rather than landing again where it was.
    bool isNewArrival() const { return newArrival; }
    static constexpr int kAutoRefuelState = 34;
    static constexpr int kDesertionAdviceState = 3019;

    // ---- Own operations ----
    void rollZoneState();
    void buildZoneBackdrop();
    void selectBackdrop(int index);
    // Marks the HUD's names and fuel line and rebuilds its status line.
    void redrawStatusLine();
    void showZonePanel();
    void playLandingEvents();
    // The warning banner over the hub: the typed text, the title, the icon
    // beside it (none when empty) and two sweeping warning streaks. It hides
    // the hub's controls; the next enter transition shows them again. The
    // kind is not read: the banner always takes the warning style.
    void showZoneBanner(int kind, std::string text, std::string title, std::string iconFrame);

    void openExpedition();

    // ---- Fields ----
    bool getSkipExitEffects() const { return skipExitEffects; }
    void setSkipExitEffects(bool value) { skipExitEffects = value; }
    bool isOverlayOpen() const { return overlayOpen; }
    void setOverlayOpen(bool value) { overlayOpen = value; }
    sg::SGNode* getContactsLayer() const { return contactsLayer; }
    sg::SGNode* getRatingsLayer() const { return ratingsLayer; }
    bool isZonePanelLoaded() const { return zonePanelLoaded; }
    void setZonePanelLoaded(bool value) { zonePanelLoaded = value; }
    int getCurrentService() const { return currentService; }
    void setCurrentService(int value) { currentService = value; }
    int getContactCount() const { return contactCount; }
    int getMissionStepCount() const { return missionStepCount; }
    bool getTasksNeedAttention() const { return tasksNeedAttention; }
    sg::SGNode* getOpenServiceScreen() const { return openServiceScreen; }
    int getBackdropIndex() const { return backdropIndex; }
    sg::SGNode* getBackdropLayer() const { return backdropLayer; }
    sg::SGNode* getMainLayer() const { return mainLayer; }
    sg::SGNode* getOverlayLayer() const { return overlayLayer; }
    KVHudEventList* getEventList() const { return eventList; }
    KVRegionMapHudEverywhere* getHud() const { return hud; }
    KVHudBarkBox* getBarkBox() const { return barkBox; }
    bool isLandingEventsPlayed() const { return landingEventsPlayed; }
    bool isHudBuilt() const { return hudBuilt; }
    const std::string& getZonePicturePath() const { return zonePicturePath; }
    sg::SGMenu* getBookmarkMenu() const { return bookmarkMenu; }
    bool getOpenStashOnEnter() const { return openStashOnEnter; }
    bool isServiceOpen() const { return serviceOpen; }
    sg::SGNode* getServicePanelNode() const { return servicePanelNode; }
    bool isTasksBarShrunk() const { return tasksBarShrunk; }
    int getVisitingContactId() const { return visitingContactId; }
    int getZoneId() const { return zoneId; }

    // The last refusal or message spoken, for the record of the hub's
    // officers whatever box shows it.
    const std::string& lastSpokenLine() const { return spokenLine; }

private:
    // ---- Status overlays and hotkeys ----
    void onMissionsButton(sg::SGObject* sender);
    void onPoliticsButton(sg::SGObject* sender);
    void onContactsButton(sg::SGObject* sender);
    void onRumorsButton(sg::SGObject* sender);
    void onAtlasButton(sg::SGObject* sender);
    void onGalacticMapButton(sg::SGObject* sender);
    void onCrewButton(sg::SGObject* sender);
    void onConsultButton(sg::SGObject* sender);
    // The answer of the civil-unrest risk box.
    void modalBoxClosed(int tag, int answer) override;
    void toggleBookmark(sg::SGObject* sender);
    void onBackButton(sg::SGObject* sender);
    void onStatusButton(sg::SGObject* sender);
    // Openers (the sender is a pressed item, or the hub for a hotkey).
    void openExchange(sg::SGObject* sender);
    void openSpiceHall(sg::SGObject* sender);
    void openRefuel(sg::SGObject* sender);
    void openRepair(sg::SGObject* sender);
    void openClinic(sg::SGObject* sender);
    void openSpiceLeave(sg::SGObject* sender);
    void openPayWages(sg::SGObject* sender);
    void openRecruit(sg::SGObject* sender);
    void openStash(sg::SGObject* sender);
    void startExpedition(sg::SGObject* sender);
    void openUpgradeShip(sg::SGObject* sender);
    void openNewShip(sg::SGObject* sender);
    void openDryDock(sg::SGObject* sender);
    // Quick actions of the panel's blocks.
    void onQuickRefuel(sg::SGObject* sender);
    void onQuickRepair(sg::SGObject* sender);
    void onQuickDoctor(sg::SGObject* sender);
    void onQuickSpiceLeave(sg::SGObject* sender);
    void onQuickPayWages(sg::SGObject* sender);
    void onAllTasks(sg::SGObject* sender);
    void onToggleTasks(sg::SGObject* sender);
    void onContactButton(sg::SGObject* sender);
    void onMissionStepButton(sg::SGObject* sender);

    // Per talent action, the GameTalent row the services' quotes were made
    // with, kept until spent or no longer holding.
    std::map<int, int> quotedTalentIds;

    // The width of a contact's card, as the contacts' column draws it.
    static float contactCardWidth();
    // The event list in its narrow column while a service is open or where
    // the full panel would lie under its full rows; in its full column else.
    void layOutEventList();
    void setZonePanelShown(bool shown);
    KVZoneAccessInput accessInput();
    int zoneRumorType() override;
    int currentMoney();
    // The ship's crew in the save's order.
    std::vector<KVEGameCharacterModel*> crewMembers();
    KVTurnProcessor* turnProcessor();
    std::string jobName(int jobType);
    // Where the hub's crew services are had, as its log lines name it.
    std::string crewServicePlace();
    // A quick service's charge, written inside the service's own step.
    void chargeQuickService(int cost, int turns, bool zoneState);
    // After a quick service stood: the hub's supplies, the map's figures and
    // the checkpoint.
    void settleQuickService();
    void quickCrewService(sg::SGObject* sender, const char* name, void (KVZone::*action)(KVEZoneCrewResultModel*));
    KVMapShipSprite* shipFigure();
    int currentTurn();
    // The service's talent discount from the quote's talent: the holder's
    // skill for it and the service's base, none without a talent that gives
    // one or with its holder gone.
    int quotedTalentBonus(KVETalentModel* talent, int base);
    // Runs a service operation as one unit of the save; a failure rolls it
    // back, is reported and leaves the hub usable.
    bool runService(const char* name, const std::function<void()>& op);
    void drawBookmarkStar();
    void refuse(const std::string& text);
    void say(const std::string& text, bool interrupt);
    sg::SGNode* buildFullPanel(KVEZoneCrewResultModel* doctor, KVEZoneCrewResultModel* spice,
                               KVEZoneCrewResultModel* wages, KVEZoneCrewResultModel* recruit,
                               KVEZoneShipResultModel* repair, KVEZoneShipResultModel* refuel,
                               KVEZoneShipResultModel* upgrade, KVEZoneShipResultModel* newShip,
                               KVEZoneShipResultModel* dryDock, KVEZoneCrewResultModel* exchange,
                               const std::string& buyIcon, const std::string& sellIcon);
    sg::SGNode* buildServiceBlock(sg::SGObject* record, int code, bool status2, const std::string& title,
                                  const std::string& icon, const std::string& text,
                                  sg::SEL_MenuHandler quick, sg::SEL_MenuHandler opener);
    sg::SGMenuItem* buildServiceTab(sg::SGObject* record, const std::string& icon, bool available, bool status2,
                                    sg::SEL_MenuHandler quick, sg::SEL_MenuHandler opener);
    void addTaskButtons(sg::SGNode* panel, bool shrunk);
    void buildRatingBlock();
    void buildHudOnce();
    void openStatusList(int list);
    // A landed service run from its key: not in the wilderness, and only
    // when its status record says it is available.
    void hotkeyQuickService(int action);
    // The refuel key's run of an available refuel record: the refuel, then
    // the save, the zone's state and the ship's figures as every key settles.
    void hotkeyRefuel(KVEZoneShipResultModel* record);
    // Pushes the contact's details screen; false when none is made.
    bool openContactScreen(int contactId);
    // The riot of a refused-by-fate visit: Rep lost, a street battle pending.
    void startStreetBattle();
    void readContactsAndSteps();
    // The mission steps' "Due in" lines told again from the current turn,
    // once time has passed at the hub since they were written.
    void refreshStepDueLines();
    void settleExpiredMissions();
    // Opens a child service screen through its registered maker after the
    // gates passed; refuses as for a closed service when none is made.
    void openChildService(int code, int backdrop, int kind, int zOrder);
    // The service screen made by its maker and laid over the hub; false,
    // with nothing shown, when none is made. Quietly: no click.
    bool makeChildService(int code, int kind, int zOrder, bool quietly);
    // A step the hub ran beneath an open service screen (a quick service's
    // key) changed the save: the screen is made again from it, as it opens.
    void showOpenServiceAfresh();
    bool starportGatesRefuse();
    void openShipScene(sg::SGObject* sender, int service, bool starportGates,
                       KVEZoneShipResultModel* (KVZone::*status)());
    bool isStarportClosed();

    int zoneId = 0;
    bool newArrival = false;
    bool skipExitEffects = false;
    bool overlayOpen = false;
    // Set while a quick service runs from its key: the keys play no click,
    // and every one writes the zone's state as it settles.
    bool quickServiceByKey = false;
    sg::SGNode* contactsLayer = nullptr;
    sg::SGNode* ratingsLayer = nullptr;
    bool zonePanelLoaded = false;
    int currentService = zoneservice::kNone;
    // The service whose screen is open, kept where currentService is not:
    // the exchange switched between Buy and Sell.
    int shownService = zoneservice::kNone;
    // How the open service was made, to make it again.
    int currentServiceKind = 0;
    int currentServiceZ = 0;
    int contactCount = 0;
    int missionStepCount = 0;
    // Each listed step's card and the turn its mission is due, and the turn
    // their due lines were written at.
    std::vector<std::pair<sg::SGNode*, int>> stepDueCards;
    int stepDueTurn = -1;
    bool tasksNeedAttention = false;
    // Best contact discount per key 32, 31, 33, 34, 35, 36, 40 and who gives it.
    std::array<int, 7> discounts{};
    std::array<std::string, 7> discountSources;
    sg::SGNode* openServiceScreen = nullptr;
    int backdropIndex = 1;
    sg::SGNode* backdropLayer = nullptr;
    sg::SGNode* mainLayer = nullptr;
    sg::SGNode* overlayLayer = nullptr;
    KVHudEventList* eventList = nullptr;
    KVRegionMapHudEverywhere* hud = nullptr;
    KVHudBarkBox* barkBox = nullptr;
    sg::SGNode* barkBoxNode = nullptr;
    bool landingEventsPlayed = false;
    bool hudBuilt = false;
    std::string zonePicturePath;
    sg::SGMenu* bookmarkMenu = nullptr;
    bool openStashOnEnter = false;
    bool serviceOpen = false;
    sg::SGNode* servicePanelNode = nullptr;
    // The compact panel's row of tabs: one menu for the hub's life, filled
    // anew at each rebuild, so that it keeps its place in the touch order
    // under the bar's buttons drawn over its ends.
    sg::SGMenu* serviceTabRow = nullptr;
    bool tasksBarShrunk = false;
    int visitingContactId = -1;
    std::string spokenLine;
};
