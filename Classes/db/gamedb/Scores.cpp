// The career counters, one per score type.
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/Scores.h"
#include "models/world/KVEGameScoreModel.h"

namespace {

constexpr int kContactsMetScore = 10;

void fillScore(const CppSQLite3Query& row, KVEGameScoreModel* m) { KVE_GAME_SCORE_COLUMNS(GAMEDB_FILL_INT) }

}  // namespace

std::map<int, int> gamedb::readGameScoresMap(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    std::map<int, int> scores;
    const gamedb::SqlText sql("SELECT * FROM GameScore;");
    for (CppSQLite3Query rows = db.getDb()->execQuery(sql); !rows.eof(); rows.nextRow()) {
        // The first row of a type stays, as the single reader takes it.
        scores.emplace(gamedb::readIntOr(rows, "scoreType", 0), gamedb::readIntOr(rows, "scoreValue", 0));
    }
    return scores;
}

std::map<int, int> gamedb::readCareerScores(CCGGameDb& db)
{
    std::map<int, int> scores = readGameScoresMap(db);
    scores[kContactsMetScore] = countContactsMet(db);
    return scores;
}

KVEGameScoreModel* gamedb::readGameScore(CCGGameDb& db, int scoreType)
{
    KVEGameScoreModel* score = gamedb::preparedOne<KVEGameScoreModel>(db.stmtReadGameScore, fillScore, scoreType);
    if (score->getId() == -1) {
        score->setScoreType(scoreType);
    }
    return score;
}

int gamedb::saveGameScore(CCGGameDb& db, KVEGameScoreModel* score)
{
    if (score->getId() > 0) {
        return gamedb::preparedChange(db.stmtUpdateGameScore, score->getScoreValue(), score->getScoreType());
    }
    // A model that names no row: a type counted before keeps its one row,
    // and the model then names that row, so saving it again updates.
    const KVEGameScoreModel* stored =
        gamedb::preparedOne<KVEGameScoreModel>(db.stmtReadGameScore, fillScore, score->getScoreType());
    if (stored->getId() > 0) {
        gamedb::preparedChange(db.stmtUpdateGameScore, score->getScoreValue(), score->getScoreType());
        score->setId(stored->getId());
    } else {
        score->setId(
            gamedb::preparedInsert(*db.getDb(), db.stmtInsertGameScore, score->getScoreType(), score->getScoreValue()));
    }
    return score->getId();
}
