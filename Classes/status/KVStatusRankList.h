#pragma once

#include <string>

#include "ui/KVLayerHalfTable.h"

namespace sg {
class SGArray;
}  // namespace sg
class KVECharacterRankModel;
class KVEGameConflictModel;
class KVEGameContactModel;
class KVELinearLayer;
class KVRegionMap;
class KVStatusListRow;

// The Factions and Conflicts list: the captain's standing with every faction
// (reputation, rank, permit, edict), each faction followed by a row of its
// conflicts, as a half-screen table over the map or another screen; beside
// it the selected faction's detail. The pin, filters and sort are kept in
// the save under the list's own keys.
class KVStatusRankList : public KVLayerHalfTable {
public:
    static constexpr int kPinKey = 47;
    static constexpr int kFilterKey = 48;
    static constexpr int kSortKey = 49;
    static constexpr int kRowWidth = 500;
    static constexpr int kRowHeight = 180;
    static constexpr int kPoliticsKeyAction = 6003;

    // Row kinds.
    static constexpr int kFactionRow = 1;
    static constexpr int kConflictRow = 2;

    // Sort ids.
    static constexpr int kSortByType = 1;
    static constexpr int kSortByName = 2;
    static constexpr int kSortByFaction = 5;
    static constexpr int kSortByRep = 6;
    static constexpr int kSortByRepLow = 8;
    static constexpr int kDefaultSort = kSortByRep;

    // The containers of a cell and the parts inside them.
    static constexpr int kConflictLayoutTag = 1;
    static constexpr int kFactionLayoutTag = 2;
    static constexpr int kBackgroundTag = 9986;
    static constexpr int kHighlightTag = 9987;
    static constexpr int kBannerTag = 124;
    static constexpr int kNameTag = 201;
    static constexpr int kRepTag = 202;
    static constexpr int kBadgeTag = 800;
    static constexpr int kBadgeTextTag = 900;
    static constexpr int kFirstIconTag = 124;
    static constexpr int kSecondIconTag = 125;
    static constexpr int kFirstNameTag = 201;
    static constexpr int kSecondNameTag = 301;
    static constexpr int kFirstLineTag = 204;
    static constexpr int kSecondLineTag = 304;
    static constexpr int kFirstVersusTag = 210;
    static constexpr int kSecondVersusTag = 310;
    static constexpr int kMoreTag = 202;
    static constexpr int kConflictIconTag = 300;

    static constexpr const char* kTitle = "Factions and Conflicts";
    static constexpr const char* kEmptyText =
        "No Factions in this filter scope. That is very worrisome. Are you alone?";

    static KVStatusRankList* create(int hostKind, int contextId, KVRegionMap* regionMap);
    bool init(int hostKind, int contextId, KVRegionMap* regionMap);
    ~KVStatusRankList() override;

    // Reads the ranks and conflicts, drops the hidden factions and shows the
    // rows from the top.
    void loadRanks();

    void refreshTable(bool keepOffset, bool showDetail) override;
    sg::SGNode* buildDetailPanel(int index) override;
    void plotCourse(int index) override {}
    void showOnMap(int index) override {}
    void keyReleased(int key) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;

    bool getShowCoalition() const { return showCoalition; }
    bool getStateFlag10011() const { return stateFlag10011; }
    bool getStateFlag10012() const { return stateFlag10012; }
    int getContextId() const { return contextId; }
    sg::SGArray* getConflicts() { return conflicts; }
    void setConflicts(sg::SGArray* list);
    sg::SGArray* getRanks() { return ranks; }
    void setRanks(sg::SGArray* list);

    // "%s is winning by %d pts" and its kin; alliances hold the stronger
    // position instead of winning.
    static std::string conflictLine(KVEGameConflictModel* conflict, bool allianceWords);
    // The sentence on the captain's reputation with a faction.
    static std::string reputationSentence(int rep, const std::string& factionLongName);

private:
    sg::SGNode* buildSortPanel();
    KVStatusListRow* rowAt(int index) const;
    KVECharacterRankModel* rankAt(int index) const;
    KVEGameConflictModel* conflictAt(int index) const;
    bool involves(KVEGameConflictModel* conflict, int factionId) const;
    void fillFactionLayout(sg::SGNode* cell, KVStatusListRow* row, bool selected);
    void fillConflictLayout(sg::SGNode* cell, KVStatusListRow* row);
    void addConflictBlock(KVELinearLayer* layout, KVEGameConflictModel* conflict, int ownFaction, float width);
    void addContactRow(KVELinearLayer* layout, KVEGameContactModel* contact, float width);

    bool showCoalition = false;
    bool stateFlag10011 = false;
    bool stateFlag10012 = false;
    int contextId = 0;
    sg::SGArray* conflicts = nullptr;
    sg::SGArray* ranks = nullptr;
};
