#pragma once

namespace sg {
class SGArray;
class SGDictionary;
}
class CCGGameDb;
class KVEGameJobModel;
class KVEJobModel;

// The jobs a crew member holds and may learn, their levels, the job rows of
// one level as the generators read them, and the job skill bonuses of a
// ship's crew.
// Each operation runs on the open save database it is given.
namespace gamedb {

constexpr int kJobSkillSpiritFloor = 25;

// ---- Shared generation
// Every static job row of the level, keyed by job type (gameCharacterId
// -1: held by nobody).
sg::SGDictionary* readJobLevel(CCGGameDb& db, int jobLevel);
// The job row of the type at the level (levels above 32 count as 32),
// through the caller's cache of levels read; null when the level has no
// such job.
KVEJobModel* lookupCachedJob(CCGGameDb& db, sg::SGDictionary* jobCache, int jobType, int jobLevel);

// ---- Crew jobs
// A held job pairs with its Job row on type and level; a job without one
// drops out of the lists and the skill sums (not out of the level sum).
// The crew member's jobs with their names, by name.
sg::SGArray* readGameJobs(CCGGameDb& db, int gameCharacterId);
// The first of them in the database's order; _id -1 when he has none.
KVEGameJobModel* readGameJob(CCGGameDb& db, int gameCharacterId);
// The job levels he holds, summed; 0 without jobs.
int sumGameCharacterJobLevels(CCGGameDb& db, int gameCharacterId);
// Writes jobLevel and experience of the row the model's _id names.
void updateGameJob(CCGGameDb& db, KVEGameJobModel* job);
// The level-1 rows of enabled jobs whose type he holds at no level, by
// name; gameCharacterId -1 in each.
sg::SGArray* readJobsAvailable(CCGGameDb& db, int gameCharacterId);
// The Job rows of the levels he holds (the Job row's _id), by name.
sg::SGArray* readJobsActive(CCGGameDb& db, int gameCharacterId);
// The skill bonuses of the jobs of the ship's crew members whose spirit is
// above kJobSkillSpiritFloor, jobs 25, 35 and 36 left out. A skill with
// no job to sum reads -1, as do _id, jobType and jobLevel.
KVEJobModel* sumShipCrewJobSkills(CCGGameDb& db, int gameShipId);

}  // namespace gamedb
