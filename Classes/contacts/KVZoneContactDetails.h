#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contacts/KVContactOfferLevels.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "host/KVMapOverlayDelegate.h"
#include "ui/KVEGridView.h"
#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"
#include "storyengine/KVBlockTest.h"

namespace sg {
class SGArray;
class SGLabelBMFont;
class SGMenu;
}  // namespace sg
class KV2HoverLayer;
class KVEBlock2Model;
class KVECharacterRankModel;
class KVEGameCharacterModel;
class KVEGameContactModel;
class KVEGenericTableItem;
class KVEShipsLogModel;
class KVETalentModel;
class KVELinearLayer;
class KVHudBarkBox;
class KVRegionMapHudEverywhere;
class KVZoneDelegate;

// The screen on which the captain deals with one contact of the landed zone:
// on the left who the contact is (portrait, name, title, faction, bookmark,
// Influence and the Personal, Faction and Effective Reputation); on the
// right the "Offered Services" grid, and over it the offer panel of the
// service touched with its level strip and purchase dialog. Purchases run as
// one unit of the save each and are committed at once. Child screens report
// through screenHook (code, value). Back pops the scene with a 0.17 s fade.
class KVZoneContactDetails : public KVLayer,
                             public KVEGridViewDataSource,
                             public KVEGridViewDelegate,
                             public KVMapGameActivity,
                             public KVMapOverlayDelegate {
public:
    // Service and purchase kinds.
    static constexpr int kCourtMissions = 1;
    static constexpr int kEdict = 2;
    static constexpr int kRank = 3;
    static constexpr int kPermit = 4;
    static constexpr int kKnownDetails = 5;
    static constexpr int kBlackMarket = 6;
    static constexpr int kRecruit = 7;
    static constexpr int kSellIntel = 15;
    static constexpr int kPardon = 16;
    static constexpr int kStoryService = 18;
    static constexpr int kDiscount = 19;
    static constexpr int kUniversalPardon = 39;
    static constexpr int kSellScientificIntel = 43;

    static constexpr int kOfferPanelTag = 2000;
    static constexpr int kStarTag = 1;
    static constexpr int kTitleTag = 14300;
    static constexpr int kCellIconTag = 124;
    static constexpr int kCellTitleTag = 201;
    static constexpr int kCellTextTag = 202;
    static constexpr int kCellStatusTag = 203;
    static constexpr int kBarkBoxContext = 7;
    static constexpr int kBarkBoxZ = 103;
    static constexpr int kChildScreenZ = 102;
    static constexpr float kPushFade = 0.18f;
    static constexpr float kPopFade = 0.17f;
    static constexpr int kClickSound = 1;
    static constexpr int kBookmarkSound = 78;
    static constexpr int kPromotionSound = 79;
    static constexpr int kRefusalSound = 24;
    // Game states read and written here.
    static constexpr int kReviewRecruitsState = 141;
    static constexpr int kUniversalPardonState = 6090;
    // Captain's log entry types.
    static constexpr int kEdictLog = 5;
    static constexpr int kPermitLog = 6;
    static constexpr int kRankLog = 7;
    static constexpr int kPardonLog = 12;
    // Crew talents' action types.
    static constexpr int kRankTalent = 31;
    static constexpr int kPermitTalent = 32;
    static constexpr int kEdictTalent = 33;
    static constexpr int kTraitTalent = 34;
    static constexpr int kPardonTalent = 125;

    // Null when the contact is not in the save (the half-built screen is
    // destroyed).
    static KVZoneContactDetails* create(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap, int contactId);
    // Registers the screen as the one the zone hub's contact visit opens.
    static void registerOpener();

    KVZoneContactDetails();
    ~KVZoneContactDetails() override;

    virtual bool init(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap, int contactId);
    // (Re)reads the contact, its traits, the standing, the Effective
    // Reputation and the pending missions (the stale ones expire). False when
    // the row is gone.
    virtual bool loadContact(int contactId);
    // One chance after a completed deal to learn one unknown trait.
    virtual void learnContactTrait();

    // ---- Levels (the contact, standing, zone and money as they are now) ----
    KVContactOfferLevels levels();
    virtual sg::SGNode* buildLevelTrack(int kind);

    // ---- Services ----
    virtual void buildServiceList();
    // True when an offer panel was shown.
    virtual bool openOffer(int kind);
    void setOfferTitle(std::string text);
    sg::SGNode* showPurchaseDialog(int kind, int credits, int personalRepCost, int repRequired, int influenceRequired,
                                   int userValue, int secondKind, const std::string& title, const std::string& note);
    void purchaseOffer(int kind, int value);
    // The next level's price and reputation burn, less the discounts, taken
    // from the money (in memory) and the contact (written).
    void chargeOffer(int kind, int creditDiscountPercent, int repDiscountPercent, int extraCredits);
    // Runs one story block over the contact when its conditions hold.
    // False when nothing was played (the block does not hold now, or no
    // player could be made). A due row given goes in the block's own step.
    bool runStoryBlock(int blockId, int dueId = 0);
    // The same after 0.1 s (the block of a child message or a story hook),
    // kept due in the save in a step of its own (inside the caller's, if
    // open) until the block's step plays it; a refusal goes to the caller.
    void runStoryBlockSoon(int blockId);

    // The next grade of a standing ladder (2 edict, 3 rank, 4 permit) as the
    // offer shows it and the purchase takes it, with the talent given (null:
    // none) and the reason it cannot be bought now.
    struct StandingQuote {
        int current = 0;
        int level = 0;
        int influence = 0;
        int repRequired = 0;
        int burn = 0;
        int price = 0;
        int state = 0;
        int discount = 0;
        int burnCut = 0;
        bool blocked = true;
        std::string note;
        std::string talentText;
        KVEGameCharacterModel* owner = nullptr;
    };
    StandingQuote quoteStanding(int kind, KVETalentModel* talent);

    KVELinearLayer* buildRankOffer();
    KVELinearLayer* buildEdictOffer();
    KVELinearLayer* buildPermitOffer();
    KVELinearLayer* buildPardonOffer();
    KVELinearLayer* buildIntelSaleOffer(int sort);
    // What the captain knows of the contact: residence, influence, traits,
    // connections and recent activities.
    KVELinearLayer* buildKnownDetails();
    KVELinearLayer* buildBlackMarketOffer();
    KVELinearLayer* buildDiscountOffer();
    // The highest black-market level reached in a row from level 1; 0 for
    // none.
    int blackMarketAccessLevel();
    // Opens the black-market card screen at the level reached; nothing is
    // charged.
    void purchaseBlackMarketAccess();
    // ---- Recruits ----
    static constexpr int kRecruitOfficer = 20;
    static constexpr int kRecruitSecond = 37;
    static constexpr int kRecruitSecondOfficer = 38;
    static constexpr int kRecruitSheetTag = 9;
    KVELinearLayer* buildRecruitOffer();
    sg::SGNode* buildReviewToggleRow(int menuTag, const std::string& text, const char* image);
    // The offer level reached in a row from level 1 (0 to 8).
    int recruitOfferLevel();
    // The level a recruit of the kind is made at: the buttons show it and the
    // purchase makes it.
    int recruitLevelFor(int jobConfigId);
    bool hasRoomAboard(bool officer);
    void purchaseRecruit(int jobConfigId, bool officer);
    void showRecruitSheet();
    // 1 keeps the recruit, 2 dismisses it, anything else keeps it.
    void answerRecruitSheet(int choice);
    int getPendingRecruitId() const { return pendingRecruitId; }
    bool isRecruitSheetOpen() const { return recruitSheetOpen; }
    bool isReviewEachRecruit() const { return reviewEachRecruit; }
    const std::vector<std::string>& getRecruitSheetTexts() const { return recruitSheetTexts; }
    // ---- Dealers, rare goods, reconditioning, introductions, rumours ----
    static constexpr int kBuyEquipment = 9;
    static constexpr int kSellEquipment = 10;
    static constexpr int kIntroduction = 25;
    static constexpr int kRareGoods = 26;
    static constexpr int kRecondition = 27;
    static constexpr int kSalvageRumors = 28;
    static constexpr int kEconomicRumors = 29;
    static constexpr int kRecruitRumors = 44;
    static constexpr int kRumorButtonsTag = 9972;
    // The unknown rumours of a rumour service (28, 29, 44); 0 for others.
    int unknownRumorCount(int kind);
    KVELinearLayer* buildRumorOffer(int kind);
    void purchaseRumor(int kind);
    // ---- Rare trade goods ----
    KVELinearLayer* buildRareGoodsOffer();
    void purchaseRareGoods();
    // The most units the money and the free hold allow at the unit price.
    int rareGoodsMaxQuantity();
    int getRareGoodsResourceId() const { return rareGoodsResourceId; }
    int getRareGoodsUnitPrice() const { return rareGoodsUnitPrice; }
    int getRareGoodsQuantity() const { return rareGoodsQuantity; }
    void setRareGoodsQuantity(int units) { rareGoodsQuantity = units; }
    // The dialog's quantity section: the slider with its units and title,
    // and the holder of the total and the purchase button.
    sg::SGNode* buildRareGoodsQuantity(int kind);
    sg::SGLabelBMFont* getUnitsLabel() const { return unitsLabel; }
    sg::SGLabelBMFont* getTotalPriceLabel() const { return totalPriceLabel; }
    static constexpr int kRareGoodsSliderTag = 1000;
    // ---- Equipment dealing ----
    KVELinearLayer* buildEquipmentOffer();
    // The highest item level the contact sells now (kind 21..24, 41).
    int equipmentLevelCap(int kind);
    void openEquipmentBuyList();
    void openEquipmentSellList();
    bool isEquipmentListOpen() const { return equipmentListOpen; }
    int getDealerKind() const { return dealerKind; }
    // ---- Trait reconditioning ----
    KVELinearLayer* buildReconditionOffer();
    void purchaseReconditioning(int traitRowId);
    // The price of reconditioning a trait of a crew member of the level.
    int reconditionPrice(int level);
    // ---- Introductions ----
    KVELinearLayer* buildIntroductionOffer();
    void purchaseIntroduction(int allyId);
    // The price of an introduction to the ally of the link score, before
    // talent and trait discounts.
    int introductionPriceFor(int linkScore);
    int getPendingExchangeResource() const { return pendingExchangeResource; }
    void openCourtMissions();
    void openIntelSaleList(int sort);
    void purchaseRank();
    void purchaseEdict();
    void purchasePermit();
    void purchasePardon();
    void purchaseUniversalPardon(int factionId);

    // ---- Handlers ----
    // Messages of the screens opened over this one (code, value).
    void screenHook(int code, int value) override;
    virtual void closeOfferPanel();
    virtual void setOpenOfferPanel(sg::SGNode* panel);
    virtual void refreshHeader(bool bounce);
    virtual void addEventEntry(KVEShipsLogModel* entry);
    virtual void closeOfferView();
    // Takes the offer panel away and shows the services under it again.
    void removeOfferPanel();
    // The offer's close button stands where the screen's does: one of the two
    // shows at a time.
    void showOfferClose();
    void hideOfferClose();
    void leaveScreen();
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void keyBackClicked() override;
    void keyReleased(int keyCode) override;
    // The mission offer list closed.
    void overlayDidClose() override;
    void showPoint(sg::SGPoint point, int id) override {}

    // ---- The services grid ----
    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::SGNode* gridCellForItem(sg::extension::SGTableView* table, int itemIndex, sg::SGNode* existing) override;
    void scrollViewDidScroll(sg::extension::SGScrollView* view) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView* view) override {}

    // ---- Fields ----
    KVEGridView* getServiceGrid() const { return serviceGrid; }
    int getServiceRowCount() const { return serviceRowCount; }
    sg::SGArray* getServiceRows() const { return serviceRows; }
    int getPendingMissionCount() const { return pendingMissionCount; }
    bool isOfferViewOpen() const { return offerViewOpen; }
    bool isMissionOfferOpen() const { return missionOfferOpen; }
    KVEGameContactModel* getContact() const { return contact; }
    KVECharacterRankModel* getFactionStanding() const { return factionStanding; }
    int getEffectiveRep() const { return effectiveRep; }
    KVETalentModel* getPendingTalent() const { return pendingTalent; }
    void setPendingTalent(KVETalentModel* talent);
    KVZoneDelegate* getZoneDelegate() const { return zoneDelegate; }
    sg::SGMenu* getBookmarkMenu() const { return bookmarkMenu; }
    sg::SGMenu* getScreenCloseMenu() const { return screenCloseMenu; }
    sg::SGMenu* getOfferCloseMenu() const { return offerCloseMenu; }
    sg::SGLabelBMFont* getPersonalRepLabel() const { return personalRepLabel; }
    sg::SGLabelBMFont* getFactionRepLabel() const { return factionRepLabel; }
    sg::SGLabelBMFont* getEffectiveRepLabel() const { return effectiveRepLabel; }
    sg::SGLabelBMFont* getInfluenceLabel() const { return influenceLabel; }
    sg::SGLabelBMFont* getContactTitleLabel() const { return contactTitleLabel; }
    sg::SGLabelBMFont* getOfferTitleLabel() const { return offerTitleLabel; }
    int getStoryBlockOverride() const { return storyBlockOverride; }
    void setStoryBlockOverride(int blockId)
    {
        storyBlockOverride = blockId;
        decideStoryRowAgain();
    }
    bool getStoryBlockRan() const { return storyBlockRan; }
    int getOfferPanelWidth() const { return offerPanelWidth; }
    // The node the open offer shows (its column of texts and dialogs).
    sg::SGNode* getOfferBody() const { return offerBody; }
    // The last line the contact or an officer spoke, and the last notice, for
    // the record whatever box shows them.
    const std::string& lastSpokenLine() const { return spokenLine; }
    const std::string& lastNotice() const { return noticeText; }
    void showNotice(std::string text) override;

private:
    void onPurchaseButton(sg::SGObject* sender);
    void toggleReviewEachRecruit(sg::SGObject* sender);
    void modalBoxClosed(int tag, int answer) override;
    // The result panel's waypoint button: its user object holds the planet.
    void plotRouteToRumor(sg::SGObject* sender);
    // The rare goods' slider moved: the quantity, the units and the total.
    void updateUnitsLabel(sg::SGObject* slider, unsigned int event);
    void onCloseButton(sg::SGObject* sender);
    void onBookmarkTapped(sg::SGObject* sender);
    void onStatusButton(sg::SGObject* sender);
    void gridItemTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell,
                         int itemIndex) override;

    KVMapShipSprite* shipFigure();
    int currentTurn();
    int currentMoney();
    int shipId();
    void contactSays(const std::string& text);
    void crewSays(KVEGameCharacterModel* speaker, const std::string& text);
    // Runs a purchase's writes as one unit of the save and commits it; a
    // failure undoes the save's writes and the screen's models and is told.
    bool runPurchase(const char* name, const std::function<void()>& op);
    void writeCaptainsLog(int entryType, const std::string& text);
    void writeGameData();
    void buildLeftColumn();
    void buildServicesPanel();
    void addStoryRow();
    // The block the story row offers (the scheduled one, or a member of its
    // group), tested now; null when none holds.
    KVEBlock2Model* chooseStoryRow();
    void decideStoryRowAgain();
    // A due row of a block played over this contact, with its standing.
    gamedb::DueBlock storyDue(int blockId);
    KVELinearLayer* buildStandingOffer(int kind);
    void purchaseStanding(int kind);
    void buyPardon(int factionId);
    // The ready talent of the action type, or null (the reader's empty model
    // becomes null).
    KVETalentModel* readyTalent(int actionType);
    KVEGameCharacterModel* talentOwner(KVETalentModel* talent);
    void bounceLabel(sg::SGLabelBMFont* label, float pause, float fade);
    bool storyBlockPasses(int blockId, bool withStanding);
    // An ask of a story block, with the screen's standing and contact or
    // with neither.
    blocktest::Ask storyAsk(int blockId, bool withStanding);
    void runPendingStoryBlock();
    void runScenarioHooks();
    // Shows a body in the offer view as an offer is shown.
    void showOfferBody(KVELinearLayer* body);
    void openEquipmentList(bool buying);
    sg::SGArray* reconditionRows(int school);
    int reconditionSchool();

    KVEGridView* serviceGrid = nullptr;
    int serviceGridTopOffset = 0;
    int serviceRowCount = 0;
    int selectedServiceIndex = -1;
    int pendingMissionCount = 0;
    sg::SGArray* serviceRows = nullptr;  // retained
    bool reviewEachRecruit = false;
    bool scenarioHooksDone = false;
    KVRegionMapHudEverywhere* hudFooter = nullptr;
    KVHudBarkBox* barkBox = nullptr;
    sg::SGNode* barkBoxNode = nullptr;
    bool offerScrollViewBuilt = false;
    bool offerViewOpen = false;
    sg::SGMenu* screenCloseMenu = nullptr;
    KVETalentModel* pendingTalent = nullptr;  // retained
    bool servicesPanelBuilt = false;
    int offerPanelWidth = 0;
    sg::SGPoint servicesBodyPosition;
    sg::SGPoint servicesBodySize;
    sg::SGPoint servicesGridSize;
    sg::SGLabelBMFont* contactTitleLabel = nullptr;
    sg::SGLabelBMFont* personalRepLabel = nullptr;
    sg::SGLabelBMFont* effectiveRepLabel = nullptr;
    sg::SGLabelBMFont* factionRepLabel = nullptr;
    sg::SGLabelBMFont* influenceLabel = nullptr;
    sg::SGLabelBMFont* offerTitleLabel = nullptr;
    sg::SGNode* offerTitleBox = nullptr;
    sg::SGMenu* offerCloseMenu = nullptr;
    KVEGameContactModel* contact = nullptr;             // retained
    KVECharacterRankModel* factionStanding = nullptr;  // retained
    int effectiveRep = 0;
    sg::SGMenu* bookmarkMenu = nullptr;
    bool equipmentListOpen = false;
    bool storyBlockRan = false;
    int storyBlockOverride = -1;
    // The story row as decided for this showing: its block, -1 for none.
    bool storyRowDecided = false;
    int storyRowBlock = -1;
    bool offerPanelOpen = false;
    sg::SGNode* openOfferPanelNode = nullptr;
    KVZoneDelegate* zoneDelegate = nullptr;
    bool missionOfferOpen = false;
    KV2HoverLayer* hoverLayer = nullptr;
    sg::SGNode* offerHolder = nullptr;
    sg::SGNode* offerBody = nullptr;
    int pendingStoryBlock = -1;
    // The save's row that keeps that block due until its step plays it.
    int pendingStoryDue = 0;
    int pendingRecruitId = -1;
    int rareGoodsResourceId = 0;
    std::string rareGoodsName;
    int rareGoodsUnitPrice = 0;
    int rareGoodsQuantity = 0;
    // The rare-goods dialog's labels while it is open.
    sg::SGLabelBMFont* unitsLabel = nullptr;
    sg::SGLabelBMFont* totalPriceLabel = nullptr;
    int pendingExchangeResource = -1;
    // The equipment service whose offer was opened last (a contact may deal
    // in two kinds).
    int dealerKind = 0;
    bool recruitSheetOpen = false;
    std::vector<std::string> recruitSheetTexts;
    std::string spokenLine;
    std::string noticeText;
};
