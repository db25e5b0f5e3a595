#pragma once

#include "models/ship/KVEShipConfigurationModel.h"

// The meaning the enemy ship generator gives the settings of its outfit
// request: the challenge level, the upgrade budget (one component other than
// a default each), the fitting style (1 armed captains, 2 traders, 0 other)
// and the three weight factors of the component classes x, y and z.
namespace outfit {

inline int challengeLevel(const KVEShipConfigurationModel* r) { return r->getSetting1(); }
inline int upgradeBudget(const KVEShipConfigurationModel* r) { return r->getSetting2(); }
inline int fittingStyle(const KVEShipConfigurationModel* r) { return r->getSetting5(); }
inline double weightFactorX(const KVEShipConfigurationModel* r) { return r->getFactor1(); }
inline double weightFactorY(const KVEShipConfigurationModel* r) { return r->getFactor2(); }
inline double weightFactorZ(const KVEShipConfigurationModel* r) { return r->getFactor3(); }

inline void setUpgradeBudget(KVEShipConfigurationModel* r, int budget) { r->setSetting2(budget); }
inline void setFittingStyle(KVEShipConfigurationModel* r, int style) { r->setSetting5(style); }

// A request for a fight of the level: budget twice the level, style 0,
// every weight factor 1.0.
inline KVEShipConfigurationModel* makeRequest(int level)
{
    KVEShipConfigurationModel* r = KVEShipConfigurationModel::create();
    r->setSetting1(level);
    r->setSetting2(2 * level);
    r->setSetting5(0);
    r->setFactor1(1.0);
    r->setFactor2(1.0);
    r->setFactor3(1.0);
    return r;
}

}  // namespace outfit
