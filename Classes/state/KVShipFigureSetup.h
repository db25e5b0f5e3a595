#pragma once

class CCGDataDb;
class CCGGameDb;
class KVMapShipSprite;
namespace sg {
class SGArray;
}

// Fills a new figure of the active ship from the save and the static data:
// its rows, the effects of its working compartments, its crew with their
// job skills and the counts the map and HUD read. A tile outside a map of
// mapWidth x mapHeight tiles becomes (1, 1). Returns null when the save has
// no active ship. hazardDieSides becomes 41 when the captain has trait 167.
KVMapShipSprite* setUpShipFigureRows(CCGGameDb& db, CCGDataDb& data, int turn, int mapWidth, int mapHeight,
                                     int& hazardDieSides);

// Puts the values the save holds back into the figure's ship model and the
// models of its crew, so that memory agrees with the save again after
// writes were rolled back; members the save no longer has are left alone.
void restoreShipFigureRows(CCGGameDb& db, KVMapShipSprite* figure);

// The compartments read from the save take the held figure's place: a held
// compartment whose row is still there keeps its object and takes the read
// values, so that a screen holding it shows the save.
void takeShipCompartments(KVMapShipSprite* figure, sg::SGArray* read);

// The ship effects of the captain's traits (those whose characterEffectId
// is below 0 name the ship effect -characterEffectId), added to the figure's
// effect list and totals after the compartments' effects.
void addCaptainShipEffects(CCGDataDb& data, KVMapShipSprite* figure);
