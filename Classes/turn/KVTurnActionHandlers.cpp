// The handlers of the queued map actions. Until each gets its own rules they
// leave the game as it is, so that the queue can serve every type.
#include "turn/KVTurnProcessor.h"

void KVTurnProcessor::handleStoryEvent(const MapAction& /*action*/) {}
void KVTurnProcessor::openShipStatus() {}
void KVTurnProcessor::openGalacticMap(MapAction /*action*/) {}
void KVTurnProcessor::openAtlas(const MapAction& /*action*/) {}
void KVTurnProcessor::openFactions(const MapAction& /*action*/) {}
void KVTurnProcessor::openCrewManifest() {}
void KVTurnProcessor::handleArrival(const MapAction& /*action*/) {}
void KVTurnProcessor::handleGateJump(const MapAction& /*action*/) {}
void KVTurnProcessor::refreshEventList() {}
void KVTurnProcessor::refreshDate() {}
void KVTurnProcessor::handleMutiny() {}
void KVTurnProcessor::routePendingCombat(bool /*force*/) {}
void KVTurnProcessor::handleShipContact(const MapAction& /*action*/) {}
void KVTurnProcessor::handleGameOver() {}
void KVTurnProcessor::handleSpiritLoss(const MapAction& /*action*/) {}
void KVTurnProcessor::handleZoneRoll(const MapAction& /*action*/) {}
void KVTurnProcessor::handleBanner(const MapAction& /*action*/) {}
