// The ship's planned course: quadrant steps in travel order, then at most
// one world step. The order of the course is the order of _id, which grows
// with every insert, so every reader orders by it rather than trusting the
// scan.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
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

sg::SGArray* CCGGameDb::readGamePathSteps()
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVEGamePathStepModel>(*m_db, fillPathStep, "SELECT * FROM GamePathStep ORDER BY _id;");
}

KVEGamePathStepModel* CCGGameDb::readGamePathStep()
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEGamePathStepModel>(*m_db, fillPathStep,
                                                  "SELECT * FROM GamePathStep ORDER BY _id LIMIT 1;");
}

KVEGamePathStepModel* CCGGameDb::readGamePathDest()
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEGamePathStepModel>(*m_db, fillPathStep,
                                                  "SELECT * FROM GamePathStep ORDER BY _id DESC LIMIT 1;");
}

int CCGGameDb::insertGamePathStep(KVEGamePathStepModel* step)
{
    CCG_COUNT_CALL();
    return gamedb::runInsert(*m_db, "INSERT INTO GamePathStep (quadrantId,worldId) VALUES (%d,%d);",
                             step->getQuadrantId(), step->getWorldId());
}

int CCGGameDb::purgeGamePathSteps()
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "DELETE FROM GamePathStep;");
}

int CCGGameDb::deleteGamePathStep(int stepId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "DELETE FROM GamePathStep WHERE _id = %d;", stepId);
}
