#pragma once

class CCGDataDb;
class CCGGameDb;
class KVMapShipSprite;

// Fills a new figure of the active ship from the save and the static data:
// its rows, the effects of its working compartments, its crew with their
// job skills and the counts the map and HUD read. A tile outside a map of
// mapWidth x mapHeight tiles becomes (1, 1). Returns null when the save has
// no active ship. hazardDieSides becomes 41 when the captain has trait 167.
KVMapShipSprite* setUpShipFigureRows(CCGGameDb& db, CCGDataDb& data, int turn, int mapWidth, int mapHeight,
                                     int& hazardDieSides);
