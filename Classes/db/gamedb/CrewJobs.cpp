// The jobs a crew member holds and may learn, their levels, the job rows of
// one level as the generators read them, and the job skill bonuses of a
// ship's crew.
#include <algorithm>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/gamedb/CCGGameDb.h"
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

sg::SGArray* CCGGameDb::readGameJobs(int gameCharacterId)
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVEGameJobModel>(
        *m_db, fillHeldJob,
        "SELECT GameJob.*, data.Job.jobName FROM GameJob INNER JOIN data.Job ON GameJob.jobType = data.Job.jobType "
        "AND GameJob.jobLevel = data.Job.jobLevel WHERE GameJob.gameCharacterId = %d ORDER by data.Job.jobName ASC;",
        gameCharacterId);
}

KVEGameJobModel* CCGGameDb::readGameJob(int gameCharacterId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEGameJobModel>(
        *m_db, fillHeldJob,
        "SELECT GameJob.*, data.Job.jobName FROM GameJob INNER JOIN data.Job ON GameJob.jobType = data.Job.jobType "
        "AND GameJob.jobLevel = data.Job.jobLevel WHERE GameJob.gameCharacterId = %d LIMIT 1;",
        gameCharacterId);
}

int CCGGameDb::sumGameCharacterJobLevels(int gameCharacterId)
{
    CCG_COUNT_CALL();
    requireOpen();
    return gamedb::preparedCount(stmtSumCharacterJobLevels, gameCharacterId);
}

void CCGGameDb::updateGameJob(KVEGameJobModel* job)
{
    CCG_COUNT_CALL();
    gamedb::runChange(*m_db, "UPDATE GameJob SET jobLevel=%d,experience=%d WHERE _id = %d;", job->getJobLevel(),
                      job->getExperience(), job->getId());
}

sg::SGArray* CCGGameDb::readJobsAvailable(int gameCharacterId)
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVEJobModel>(*m_db, fillJobOnOffer,
                                          "SELECT * FROM data.Job \t\t\t   WHERE jobLevel = 1 AND \t\t\t   enabled = 1 "
                                          "AND \t\t\t   jobType NOT IN (SELECT jobType FROM GameJob WHERE "
                                          "gameCharacterId = %d)\t\t\t   ORDER BY jobName ASC;",
                                          gameCharacterId);
}

sg::SGArray* CCGGameDb::readJobsActive(int gameCharacterId)
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVEJobModel>(
        *m_db, fillJobHeld,
        "SELECT * FROM data.Job INNER JOIN GameJob ON GameJob.jobType = data.Job.jobType AND GameJob.jobLevel = "
        "data.Job.jobLevel WHERE GameJob.gameCharacterId = %d ORDER by jobName ASC;",
        gameCharacterId);
}

KVEJobModel* CCGGameDb::sumShipCrewJobSkills(int gameShipId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedOne<KVEJobModel>(stmtSumShipCrewJobSkills, fillShipCrewJobSums, gameShipId,
                                            kJobSkillSpiritFloor);
}

sg::SGDictionary* CCGGameDb::readJobLevel(int jobLevel)
{
    CCG_COUNT_CALL();
    return gamedb::preparedDict<KVEJobModel>(stmtReadJobsOfLevel, fillJobOfLevel, &KVEJobModel::getJobType, jobLevel);
}

KVEJobModel* CCGGameDb::lookupCachedJob(sg::SGDictionary* jobCache, int jobType, int jobLevel)
{
    CCG_COUNT_CALL();
    const int level = std::min(jobLevel, kHighestCachedJobLevel);
    auto* jobs = dynamic_cast<sg::SGDictionary*>(jobCache->objectForKey(level));
    if (jobs == nullptr) {
        jobs = readJobLevel(level);
        jobCache->setObject(jobs, level);
    }
    return dynamic_cast<KVEJobModel*>(jobs->objectForKey(jobType));
}
