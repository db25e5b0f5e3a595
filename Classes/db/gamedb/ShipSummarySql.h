#pragma once

// The column list of a ship summary: sums over the counted components
// (skills, capacities, bonuses, mass, value, signature) and the largest
// engine id and drive mass. Summing no rows gives 0, not NULL, so a ship
// whose every component is broken shows no capacity rather than -1.
// Callers append their FROM and WHERE.
#define KVE_SHIP_SUMMARY_SELECT \
    "SELECT COALESCE(SUM(skPilot), 0) as skPilot, COALESCE(SUM(skShipOps), 0) as skShipOps, " \
    "COALESCE(SUM(skGunnery), 0) as skGunnery, COALESCE(SUM(skElectronics), 0) as skElectronics, " \
    "COALESCE(SUM(skNavigation), 0) as skNavigation, COALESCE(SUM(skExplorer), 0) as skExplorer, " \
    "COALESCE(SUM(holdsCargo), 0) as holdsCargo, COALESCE(SUM(holdsCrew), 0) as holdsCrew, " \
    "COALESCE(SUM(holdsOfficer), 0) as holdsOfficer, COALESCE(SUM(jumpCost), 0) as jumpCost, " \
    "COALESCE(SUM(armorBonus), 0) as armorBonus, COALESCE(SUM(fuelBonus), 0) as fuelBonus, " \
    "COALESCE(SUM(holdsGuest), 0) as holdsGuest, COALESCE(SUM(holdsPrisoner), 0) as holdsPrisoner, " \
    "COALESCE(SUM(holdsCraft), 0) as holdsCraft, COALESCE(SUM(medicalRating), 0) as medicalRating, " \
    "COALESCE(SUM(deflectionBonus), 0) as deflectionBonus, COALESCE(SUM(mass), 0) as mass, " \
    "COALESCE(MAX(shipEngineId), 0) as shipEngineId, COALESCE(MAX(driveMass), 0) as driveMass, " \
    "COALESCE(SUM(installValue), 0) as installValue, COALESCE(SUM(installTime), 0) as installTime, " \
    "COALESCE(SUM(signature), 0) as signature "
