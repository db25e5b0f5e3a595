#pragma once

#include <vector>

#include "rules/KVZoneServiceRules.h"

class CCGDataDb;
class CCGGameDb;
class KVECharacterLevelModel;
class KVEGameCharacterModel;

// Who a landed crew service lists and serves, in the order it serves them:
// one gathering for each service, taken by the hub's quote and its action
// and by the spice hall's screen alike, so that the screens list, tick and
// charge the same members.
struct KVCrewServiceRoll {
    // The service's rows in its order; the first `served` are the ones it
    // reaches.
    std::vector<KVEGameCharacterModel*> listed;
    // Each row's own part of the bill.
    std::vector<int> shares;
    int served = 0;
};

// A member as the ward bills her.
KVDoctorPatient zoneDoctorPatient(KVEGameCharacterModel* member);

// The wounded the clinic treats (never the untreatable kind), the most
// wounded first; the supplies reach the first of them. Each share is the
// member's own bill at the point price.
KVCrewServiceRoll zoneDoctorRoll(const std::vector<KVEGameCharacterModel*>& crew, int supplies, int pointPrice);

// The members below the hall's morale line who owe a leave fee, the lowest
// morale first; the rounds of spice reach the first of them. Each share is
// the member's fee.
KVCrewServiceRoll zoneSpiceRoll(CCGGameDb& db, const std::vector<KVEGameCharacterModel*>& crew, int hallRating,
                                bool razizad, int spiceRounds);

// The members whose pay period has run out at the turn: a pending level-up
// stands just below the first row, the others follow in the crew's order,
// the captain's kind only with a level-up. Every row is paid; each share is
// the member's wage due. `levels` (when given) gets each row's level by
// experience, a row of _id -1 where the data has none.
KVCrewServiceRoll zoneWagesRoll(CCGDataDb* data, const std::vector<KVEGameCharacterModel*>& crew, int turn,
                                std::vector<KVECharacterLevelModel*>* levels = nullptr);
