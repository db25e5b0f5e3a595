// The save's note of the galaxy map it plays on.
#include "db/gamedb/CCGGameDb.h"

int CCGGameDb::readMapId() { return m_db->execScalar("SELECT mapId FROM MapData LIMIT 1;", 0); }
