// The career counters, one per score type.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/world/KVEGameScoreModel.h"

namespace {

void fillScore(const CppSQLite3Query& row, KVEGameScoreModel* m) { KVE_GAME_SCORE_COLUMNS(GAMEDB_FILL_INT) }

}  // namespace

std::map<int, int> CCGGameDb::readGameScoresMap()
{
    CCG_COUNT_CALL();
    std::map<int, int> scores;
    const gamedb::SqlText sql("SELECT * FROM GameScore;");
    for (CppSQLite3Query rows = m_db->execQuery(sql); !rows.eof(); rows.nextRow()) {
        // The first row of a type stays, as the single reader takes it.
        scores.emplace(gamedb::readIntOr(rows, "scoreType", 0), gamedb::readIntOr(rows, "scoreValue", 0));
    }
    return scores;
}

KVEGameScoreModel* CCGGameDb::readGameScore(int scoreType)
{
    KVEGameScoreModel* score = gamedb::preparedOne<KVEGameScoreModel>(stmtReadGameScore, fillScore, scoreType);
    if (score->getId() == -1) {
        score->setScoreType(scoreType);
    }
    return score;
}

int CCGGameDb::saveGameScore(KVEGameScoreModel* score)
{
    if (score->getId() > 0) {
        return gamedb::preparedChange(stmtUpdateGameScore, score->getScoreValue(), score->getScoreType());
    }
    // A model that names no row: a type counted before keeps its one row,
    // and the model then names that row, so saving it again updates.
    const KVEGameScoreModel* stored =
        gamedb::preparedOne<KVEGameScoreModel>(stmtReadGameScore, fillScore, score->getScoreType());
    if (stored->getId() > 0) {
        gamedb::preparedChange(stmtUpdateGameScore, score->getScoreValue(), score->getScoreType());
        score->setId(stored->getId());
    } else {
        score->setId(
            gamedb::preparedInsert(*m_db, stmtInsertGameScore, score->getScoreType(), score->getScoreValue()));
    }
    return score->getId();
}
