// The jobs a crew member holds and may learn, their levels, the job rows of
// one level as the generators read them, and the job skill bonuses of a
// ship's crew.
#include <algorithm>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CrewJobs.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/crew/KVEGameJobModel.h"
#include "models/crew/KVEJobModel.h"

using gamedb::readInt;
using gamedb::readText;

namespace {

void fillHeldJob(const CppSQLite3Query& row, KVEGameJobModel* m)
{
    KVE_GAME_JOB_COLUMNS(GAMEDB_FILL_INT)
    m->setJobName(readText(row, "jobName"));
}

// The Job row's name, type, level and bonuses; enabled and sortBy are not
// read.
void fillJobLevelRow(const CppSQLite3Query& row, KVEJobModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setJobName(readText(row, "jobName"));
    m->setJobType(readInt(row, "jobType"));
    m->setJobLevel(readInt(row, "jobLevel"));
    gamedb::readCrewSkills(row, m);
}

void fillJobOnOffer(const CppSQLite3Query& row, KVEJobModel* m)
{
    fillJobLevelRow(row, m);
    m->setGameCharacterId(-1);
}

// A row of a level as the generators take it, with its enabled flag and
// sort order.
void fillJobOfLevel(const CppSQLite3Query& row, KVEJobModel* m)
{
    fillJobOnOffer(row, m);
    m->setEnabled(readInt(row, "enabled"));
    m->setSortBy(readInt(row, "sortBy"));
}

// Job rows above this level are read as this level.
constexpr int kHighestCachedJobLevel = 32;

void fillJobHeld(const CppSQLite3Query& row, KVEJobModel* m)
{
    fillJobLevelRow(row, m);
    m->setGameCharacterId(readInt(row, "gameCharacterId"));
}

// An aggregate always gives its one row; a skill summed over no job is NULL
// and reads -1.
void fillShipCrewJobSums(const CppSQLite3Query& row, KVEJobModel* m)
{
    m->setId(-1);
    m->setJobName("");
    m->setJobType(-1);
    m->setJobLevel(-1);
    gamedb::readCrewSkills(row, m);
}

}  // namespace

sg::SGArray* gamedb::readGameJobs(CCGGameDb& db, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameJobModel>(
        *db.getDb(), fillHeldJob,
        "SELECT GameJob.*, data.Job.jobName FROM GameJob INNER JOIN data.Job ON GameJob.jobType = data.Job.jobType "
        "AND GameJob.jobLevel = data.Job.jobLevel WHERE GameJob.gameCharacterId = %d ORDER by data.Job.jobName ASC;",
        gameCharacterId);
}

KVEGameJobModel* gamedb::readGameJob(CCGGameDb& db, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameJobModel>(
        *db.getDb(), fillHeldJob,
        "SELECT GameJob.*, data.Job.jobName FROM GameJob INNER JOIN data.Job ON GameJob.jobType = data.Job.jobType "
        "AND GameJob.jobLevel = data.Job.jobLevel WHERE GameJob.gameCharacterId = %d LIMIT 1;",
        gameCharacterId);
}

int gamedb::sumGameCharacterJobLevels(CCGGameDb& db, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    db.requireOpen();
    return gamedb::preparedCount(db.stmtSumCharacterJobLevels, gameCharacterId);
}

void gamedb::updateGameJob(CCGGameDb& db, KVEGameJobModel* job)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(), "UPDATE GameJob SET jobLevel=%d,experience=%d WHERE _id = %d;", job->getJobLevel(),
                      job->getExperience(), job->getId());
}

// NOT EXISTS rather than NOT IN: one held job without a type (NULL) would
// make NOT IN offer no job at all.
sg::SGArray* gamedb::readJobsAvailable(CCGGameDb& db, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEJobModel>(*db.getDb(), fillJobOnOffer,
                                          "SELECT * FROM data.Job \t\t\t   WHERE jobLevel = 1 AND \t\t\t   enabled = 1 "
                                          "AND \t\t\t   NOT EXISTS (SELECT 1 FROM GameJob WHERE GameJob.jobType = "
                                          "data.Job.jobType AND gameCharacterId = %d)\t\t\t   ORDER BY jobName ASC;",
                                          gameCharacterId);
}

sg::SGArray* gamedb::readJobsActive(CCGGameDb& db, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEJobModel>(
        *db.getDb(), fillJobHeld,
        "SELECT * FROM data.Job INNER JOIN GameJob ON GameJob.jobType = data.Job.jobType AND GameJob.jobLevel = "
        "data.Job.jobLevel WHERE GameJob.gameCharacterId = %d ORDER by jobName ASC;",
        gameCharacterId);
}

KVEJobModel* gamedb::sumShipCrewJobSkills(CCGGameDb& db, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedOne<KVEJobModel>(db.stmtSumShipCrewJobSkills, fillShipCrewJobSums, gameShipId,
                                            kJobSkillSpiritFloor);
}

sg::SGDictionary* gamedb::readJobLevel(CCGGameDb& db, int jobLevel)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedDict<KVEJobModel>(db.stmtReadJobsOfLevel, fillJobOfLevel, &KVEJobModel::getJobType,
                                             jobLevel);
}

KVEJobModel* gamedb::lookupCachedJob(CCGGameDb& db, sg::SGDictionary* jobCache, int jobType, int jobLevel)
{
    CCG_COUNT_CALL_ON(db);
    const int level = std::min(jobLevel, kHighestCachedJobLevel);
    auto* jobs = dynamic_cast<sg::SGDictionary*>(jobCache->objectForKey(level));
    if (jobs == nullptr) {
        jobs = gamedb::readJobLevel(db, level);
        jobCache->setObject(jobs, level);
    }
    return dynamic_cast<KVEJobModel*>(jobs->objectForKey(jobType));
}
