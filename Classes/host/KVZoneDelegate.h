#pragma once

#include <string>

class CCGGameDb;
class KVECharacterRankModel;
class KVEGameZoneEconModel;
class KVEGameZoneStateModel;
class KVEMapPlanetModel;
class KVEMapZoneModel;
class KVERumorPlanetModel;
class KVERumorQuadrantModel;
class KVERumorZoneModel;
class KVEShipsLogModel;
class KVETalentModel;
class KVEZoneCrewResultModel;
class KVEZoneShipResultModel;
namespace sg {
class SGNode;
class SGObject;
}

// How every screen over a landed zone talks back to the zone's hub: a
// service opened or closed, the header to redraw, a log entry or a spoken
// line to show, a combat to start; the answers on which services the zone
// offers and at what discount; the zone's rows; and each landed service as
// a status record and its action. Operations a host does not answer give
// "nothing here": 0, null or empty.
class KVZoneDelegate {
public:
    virtual ~KVZoneDelegate();

    // ---- Callbacks ----
    virtual void onServiceClosed() = 0;
    virtual void onServiceOpened(sg::SGNode* screen) = 0;
    // The open service's screen gave way to another of the same service (the
    // exchange's Buy and Sell), which the hub would make as `kind`.
    virtual void onServiceReplaced(sg::SGNode* screen, int kind)
    {
        onServiceClosed();
        onServiceOpened(screen);
    }
    virtual void refreshZoneHeader() = 0;
    virtual void addLogEntry(KVEShipsLogModel* entry) = 0;
    // True when a pending combat was handed over.
    virtual bool startPendingCombat() = 0;
    virtual std::string zoneImagePath() = 0;
    virtual void showServiceBackdrop(bool visible) {}
    virtual void showMessageLine(std::string text) {}
    virtual void setReturnAction(int action, int value) {}

    // ---- Access tests: 0 none, -1 denied, -2 rank needed, 1 open, 2 needed now ----
    virtual int wagesAccess() { return 0; }
    virtual int recruitAccess() { return 0; }
    virtual int refuelAccess() { return 0; }
    virtual int repairAccess() { return 0; }
    virtual int upgradeAccess() { return 0; }
    virtual int componentAccess() { return 0; }
    virtual int spiceLeaveAccess() { return 0; }
    virtual int doctorAccess() { return 0; }
    virtual int newShipAccess() { return 0; }
    virtual int dryDockAccess() { return 0; }
    virtual int isExchangeClosedByRep() { return 0; }
    virtual int fuelUnitPrice() { return 0; }
    virtual int serviceDiscount(int key) { return 0; }
    virtual std::string serviceDiscountSource(int key) { return std::string(); }
    virtual int effectiveTradeLawRating() { return 0; }
    virtual int effectiveStarportRating() { return 0; }
    virtual int effectiveSpiceRating() { return 0; }

    // ---- The zone's rows (retained) ----
    virtual KVEMapZoneModel* getMapZone() { return m_zone; }
    virtual void setMapZone(KVEMapZoneModel* zone);
    virtual KVEMapPlanetModel* getMapPlanet() { return m_planet; }
    virtual void setMapPlanet(KVEMapPlanetModel* planet);
    virtual KVERumorZoneModel* getZoneRumor() { return m_zoneRumor; }
    virtual void setZoneRumor(KVERumorZoneModel* rumor);
    virtual KVERumorPlanetModel* getPlanetRumor() { return m_planetRumor; }
    virtual void setPlanetRumor(KVERumorPlanetModel* rumor);
    virtual KVERumorQuadrantModel* getQuadrantRumor() { return m_quadrantRumor; }
    virtual void setQuadrantRumor(KVERumorQuadrantModel* rumor);
    virtual KVECharacterRankModel* getFactionRank() { return m_factionRank; }
    virtual void setFactionRank(KVECharacterRankModel* rank);
    virtual KVEGameZoneStateModel* getZoneState() { return m_zoneState; }
    virtual void setZoneState(KVEGameZoneStateModel* state);
    virtual KVEGameZoneEconModel* getZoneEcon() { return m_zoneEcon; }
    virtual void setZoneEcon(KVEGameZoneEconModel* econ);

    virtual void loadZoneState() {}

    // ---- The zone's economy ----
    // Leaves property 8 holding the zone's current economy row, built afresh
    // (and stored) when the zone has none or it has grown too old.
    virtual void refreshZoneEconomy(CCGGameDb* gameDb, int turn);
    // The current rumours' types; 0 when there is none.
    virtual int planetRumorType();
    virtual int zoneRumorType();

    // ---- Landed services: a fresh status record, and its action ----
    virtual KVEZoneShipResultModel* repairStatus() { return nullptr; }
    virtual void repairAction(KVEZoneShipResultModel* record) {}
    virtual KVEZoneCrewResultModel* doctorStatus() { return nullptr; }
    virtual void doctorAction(KVEZoneCrewResultModel* record) {}
    virtual KVEZoneCrewResultModel* spiceLeaveStatus() { return nullptr; }
    virtual void spiceLeaveAction(KVEZoneCrewResultModel* record) {}
    virtual KVEZoneCrewResultModel* wagesStatus() { return nullptr; }
    virtual void wagesAction(KVEZoneCrewResultModel* record) {}
    // amount -1 fills the tanks.
    virtual KVEZoneShipResultModel* refuelStatus(int amount) { return nullptr; }
    virtual void refuelAction(KVEZoneShipResultModel* record) {}
    virtual KVEZoneCrewResultModel* recruitStatus() { return nullptr; }
    virtual void refreshServicePanel() {}
    // The ready talent of the action a service's discount is quoted with:
    // drawn once and kept while the hub stands, so that every screen that
    // quotes the service, and its action, take the same one.
    virtual KVETalentModel* quotedServiceTalent(int actionType) { return nullptr; }
    // Empty while the quote's talent still holds at the press (ready, its
    // holder aboard); else why its discount no longer holds, and the kept
    // draw is given up so that the next quote draws again.
    virtual std::string quotedTalentLapse(sg::SGObject* talent, int actionType) { return std::string(); }
    // The kept draw is spent: the next quote draws again.
    virtual void forgetQuotedTalent(int actionType) {}

private:
    KVEMapZoneModel* m_zone = nullptr;
    KVEMapPlanetModel* m_planet = nullptr;
    KVERumorZoneModel* m_zoneRumor = nullptr;
    KVERumorPlanetModel* m_planetRumor = nullptr;
    KVERumorQuadrantModel* m_quadrantRumor = nullptr;
    KVECharacterRankModel* m_factionRank = nullptr;
    KVEGameZoneStateModel* m_zoneState = nullptr;
    KVEGameZoneEconModel* m_zoneEcon = nullptr;
};
