// The ship's planned course: quadrant steps in travel order, then at most
// one world step. The order of the course is the order of _id, which grows
// with every insert, so every reader orders by it rather than trusting the
// scan.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/TravelPath.h"
#include "models/world/KVEGamePathStepModel.h"

using gamedb::readInt;

namespace {

void fillPathStep(const CppSQLite3Query& row, KVEGamePathStepModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setQuadrantId(readInt(row, "quadrantId"));
    m->setWorldId(readInt(row, "worldId"));
}

}  // namespace

sg::SGArray* gamedb::readGamePathSteps(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGamePathStepModel>(*db.getDb(), fillPathStep,
                                                   "SELECT * FROM GamePathStep ORDER BY _id;");
}

KVEGamePathStepModel* gamedb::readGamePathStep(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGamePathStepModel>(*db.getDb(), fillPathStep,
                                                  "SELECT * FROM GamePathStep ORDER BY _id LIMIT 1;");
}

KVEGamePathStepModel* gamedb::readGamePathDest(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGamePathStepModel>(*db.getDb(), fillPathStep,
                                                  "SELECT * FROM GamePathStep ORDER BY _id DESC LIMIT 1;");
}

int gamedb::insertGamePathStep(CCGGameDb& db, KVEGamePathStepModel* step)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runInsert(*db.getDb(), "INSERT INTO GamePathStep (quadrantId,worldId) VALUES (%d,%d);",
                             step->getQuadrantId(), step->getWorldId());
}

int gamedb::purgeGamePathSteps(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GamePathStep;");
}

int gamedb::deleteGamePathStep(CCGGameDb& db, int stepId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GamePathStep WHERE _id = %d;", stepId);
}
