#pragma once

#include <string>

#include "models/KVEModelColumns.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameContactTraitModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "ui/KVLayerHalfTable.h"

namespace sg {
class SGMenuItemSprite;
}
class KVELinearLayer;
class KVEGameMissionModel;
class KVMissionSource;

// The half-screen list of what one contact offers the captain: a header row
// ("Discuss New Missions") whose detail holds the contact's limit, words and
// goal cards, then one row per offer. A goal card asks the mission factory
// for an offer of its kind; an offer is accepted from Take Action or from its
// step list, once the captain meets its requirements. Stale offers expire
// whenever the list is rebuilt. The contact screen lays it over itself and is
// told (screen hook 13) when the contact's offers change.
class KVZoneContactMissionOffer : public KVLayerHalfTable {
public:
    static constexpr int kScreenTag = 9992;
    static constexpr int kCellWidth = 335;
    static constexpr int kCellHeight = 135;
    static constexpr int kOffersChanged = 13;
    static constexpr int kAcceptCode = 1;
    static constexpr int kAcceptAction = 6;
    static constexpr int kAcceptWaypointAction = 1;
    static constexpr int kCardMenuTag = 7201;
    // The versus frame on a conflict card's images.
    static constexpr int kCardVersusTag = 7203;
    static constexpr int kReviewBarTag = 7202;
    static constexpr int kRouteBlockTag = 1251255;
    static constexpr int kTitleTag = 201;
    static constexpr int kStatusTag = 1000;
    static constexpr int kRouteTextTag = 203;
    static constexpr int kFirstStepTag = 204;
    static constexpr int kBannerTag = 124;
    static constexpr int kItemIconTag = 125;
    static constexpr int kMarkerTag = 9988;
    static constexpr const char* kTitle = "Mission Offers";

    // Null when the layer cannot start.
    static KVZoneContactMissionOffer* create(int contactId, KVRegionMap* host);
    virtual bool init(int contactId, KVRegionMap* host);
    ~KVZoneContactMissionOffer() override;

    // ---- Properties ----
    // The mission panel of the selected offer, made by the status screens.
    KVELinearLayer* getDetailPanel() const { return m_detailPanel; }
    KVE_MODEL_RETAINED(KVEGameContactModel, Contact, m_contact)
    KVE_MODEL_INT(EffectiveRep, m_effectiveRep)
    KVE_MODEL_INT(MaxConcurrentMissions, m_maxConcurrentMissions)
    KVE_MODEL_INT(CommittedMissions, m_committedMissions)
    KVE_MODEL_BOOL(ContextRowsChosen, m_contextRowsChosen)
    KVE_MODEL_RETAINED(KVEGameContactModel, LinkContext, m_linkContext)
    KVE_MODEL_RETAINED(KVEGameConflictModel, ConflictContext, m_conflictContext)
    KVE_MODEL_RETAINED(KVEGameContactTraitModel, TraitContext, m_traitContext)
    KVE_MODEL_RETAINED(KVERumorPlanetModel, PlanetRumorContext, m_planetRumorContext)
public:
    // The landed zone the offers come from (passed on to the factory);
    // borrowed.
    KVMissionSource* getZoneDelegate() const { return m_zoneDelegate; }
    void setZoneDelegate(KVMissionSource* zone) { m_zoneDelegate = zone; }
    // The contact screen that opened this one: told through its screen hook
    // when the contact's offers change; borrowed.
    KVLayer* getContactDetails() const { return m_contactDetails; }
    void setContactDetails(KVLayer* screen) { m_contactDetails = screen; }
    sg::SGMenuItemSprite* getAcceptButton() const { return m_acceptButton; }
    sg::SGMenuItemSprite* getAcceptWaypointButton() const { return m_acceptWaypointButton; }
    // The node the detail area shows now: the header, a step list or the
    // acceptance report.
    sg::SGNode* getDetailNode() const { return contentNode; }

    // ---- The list ----
    void refreshTable(bool keepOffset, bool showDetail) override;
    sg::SGNode* buildDetailPanel(int index) override;
    void plotCourse(int index) override;
    void showOnMap(int) override {}
    void performAltRowAction(int index) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    // The mission panel's accept buttons: code 1 accepts the selected offer.
    void screenHook(int code, int value) override;

    // ---- Header and goal cards ----
    KVELinearLayer* buildOfferHeader();
    sg::SGMenuItemSprite* buildMissionKindCard(bool enabled, int width, int kind, const std::string& title,
                                               const std::string& text);

    // ---- Acceptance ----
    // row: the table row (0 is the header); plot: set the course to the
    // first step. Refusals show one message and change nothing.
    void acceptOffer(int row, bool plot);

    // The figures of one offer from the steps of the save (any order of
    // missions; only the offer's own are used).
    void computeOfferFigures(KVEGameMissionModel* offer, sg::SGArray* steps);

private:
    void modalBoxClosed(int tag, int answer) override;
    void requestTraitMission(sg::SGObject* sender = nullptr);
    void requestConflictMission(sg::SGObject* sender = nullptr);
    void requestLinkMission(sg::SGObject* sender = nullptr);
    void requestPlanetRumorMission(sg::SGObject* sender = nullptr);
    void reviewMoreMissions(sg::SGObject* sender = nullptr);
    void showGalacticRoutes(sg::SGObject* sender = nullptr);
    void onBack(sg::SGObject* sender = nullptr);
    void onShipStatus(sg::SGObject* sender = nullptr);

    void seedStoryGoal();
    void chooseContextRows();
    void requestMission(int kind, int kindArg);
    bool checkRequirements(int row, KVEGameMissionModel* offer);
    KVELinearLayer* acceptAndReport(KVEGameMissionModel* offer, bool plot, bool& closes);
    void addCargoRows(KVELinearLayer* report, KVEGameMissionModel* offer, int width);
    void applyTalents(KVELinearLayer* report, KVEGameMissionModel* offer, int width);
    void applyStoryConsequences(KVEGameMissionModel* offer);
    void plotFirstStep(KVEGameMissionModel* offer);
    void showReport(KVELinearLayer* report);
    void refuse(const std::string& text);
    int currentTurn();
    KVEGameMissionModel* offerAt(int row);

    KVELinearLayer* m_detailPanel = nullptr;
    KVMissionSource* m_zoneDelegate = nullptr;
    KVLayer* m_contactDetails = nullptr;
    sg::SGMenuItemSprite* m_acceptButton = nullptr;
    sg::SGMenuItemSprite* m_acceptWaypointButton = nullptr;
    std::string m_plotMessage;
    // The node the next detail shows in place of the selected row's (the
    // acceptance report).
    sg::SGNode* m_pendingDetail = nullptr;
};
