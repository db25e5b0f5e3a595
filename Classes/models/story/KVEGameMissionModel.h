#pragma once

#include <string>

#include "models/story/KVEGameMissionModelBase.h"

// A mission with its start zone's place (from the reads that join the map)
// and the values a contact's offer list works out for display.
class KVEGameMissionModel : public KVEGameMissionModelBase {
public:
    SG_CREATE_FUNC(KVEGameMissionModel)

    bool init() override;

    KVE_MODEL_TEXT(Name, m_name)
    KVE_MODEL_INT(WorldId, m_worldId)
    KVE_MODEL_TEXT(PlanetName, m_planetName)
    KVE_MODEL_INT(QuadId, m_quadId)
    KVE_MODEL_TEXT(QuadName, m_quadName)
    // The offer list's figures: routeValue1 the whole route, routeValue2 the
    // way to the first step (jumps above 0, minus AU below 0, 0 local), and
    // totalPayment the pay shown.
    KVE_MODEL_INT(RouteValue1, m_routeValue1)
    KVE_MODEL_INT(RouteValue2, m_routeValue2)
    KVE_MODEL_INT(TotalPayment, m_totalPayment)
    KVE_MODEL_INT(FirstStepZoneId, m_firstStepZoneId)

public:
    // What the payment is multiplied by at currentTurn: 1 until the deadline,
    // then a half (three quarters for story missions above type 1000) that
    // shrinks slowly with every further late stretch, never below a quarter.
    virtual float getOverdueFactor(int currentTurn) const;
    // The percent of the payment lost at currentTurn: 0 until the deadline.
    int getOverduePercentLost(int currentTurn) const;
    // A payment at the (single-precision) late factor, the product taken
    // whole and truncated: the one rule for the figure a screen shows and
    // the figure the mission pays.
    static int scaledPayment(int amount, double factor);
    // A payment as the mission pays it at currentTurn.
    int paymentAt(int amount, int currentTurn) const;
    // Whether a mission due at endTurn is late at currentTurn. It pays less
    // only from the turn after its deadline, so the deadline's own turn is
    // still in time: every screen's deadline follows this rule.
    static bool isOverdue(int endTurn, int currentTurn);
    // The time left to the deadline as every screen writes it: the years and
    // weeks, the days only when neither shows.
    static std::string timeLeftText(int endTurn, int currentTurn);
};
