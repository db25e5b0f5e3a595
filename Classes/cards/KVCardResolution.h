#pragma once

class CCGDataDb;
class CCGGameDb;
class KVEExplorerResultModel;
class KVMapShipSprite;
class KVTurnProcessor;
class KVZoneBaseRoller;

// What the resolution of a drawn card (orbit, exploration, black market)
// reaches through its screen: the save, the static data, the turn processor
// and the ship's figure, with the drawn position and, once drawn, the card.
class KVCardResolution {
protected:
    KVCardResolution(KVZoneBaseRoller* screen, int position);

    int m_position;
    CCGGameDb* m_db = nullptr;
    CCGDataDb* m_data = nullptr;
    KVTurnProcessor* m_turns = nullptr;
    KVMapShipSprite* m_figure = nullptr;
    KVEExplorerResultModel* m_card = nullptr;
};
