#pragma once

#include <string>
#include <vector>

class CCGDataBaseDb;
class KV2CoreDb;

// One row of the map list: a stored Map row, or the create entry (id -1).
struct KVMapListRow {
    int id = -1;
    std::string name;
    std::string desc;
    std::string seed;
};

// What one faction holds on a map and where its captains start.
struct KVMapFactionLine {
    int factionId = 0;
    std::string text;
};

// The rows of the wizard's map list and what its detail panel offers for
// each: the seed line and its copy button, the captains line and whether
// the map may be deleted.
class KVMapListModel {
public:
    explicit KVMapListModel(KV2CoreDb& core);

    // The create entry, then every stored map in id order; a profile that
    // cannot be read raises its failure and leaves the rows as they were.
    void reload(const char* createDescription = kCreateDescription);
    const std::vector<KVMapListRow>& rows() const { return m_rows; }

    // "New Map", the default maps' counts, or a generated map's count.
    std::string subtitle(int index) const;
    // "Map Seed: \"...\"", or what stands in for a missing seed.
    std::string seedLine(int index) const;
    bool offersCopy(int index) const { return index >= 2; }
    // Captains playing on the map; -1 when the panel shows no captains line
    // (the create entry, the default maps, a map without a seed, a profile
    // that cannot be read).
    int captainCount(int index) const;
    std::string captainsLine(int index) const;
    // Only a generated map that no captain plays on.
    bool offersDelete(int index) const { return captainCount(index) == 0; }
    // One line per faction 1 to 9 about where its captains start and what it
    // holds, read from the map's galaxy file; none for the create entry or
    // when the file is missing (an existing map is opened, never made).
    std::vector<KVMapFactionLine> factionLines(int index, CCGDataBaseDb& data) const;
    // Removes the map's row, in one step of the profile, then its galaxy
    // file, and lists the maps afresh; false (nothing removed) when the map
    // may not be deleted or the profile refuses, with its reason in refused
    // and the maps listed as the profile holds them.
    bool deleteMap(int index, std::string* refused = nullptr);

    static constexpr const char* kCreateDescription =
        "Generate a new map which can be shared between Captains or with friends via map seed";
    static constexpr const char* kCreateDescriptionAfterDelete =
        "Create a new galactic map which you share with other captains and friends by sharing the map seed. You can "
        "create maps using the v1 or v2 map generator. Your captains can start their career on either type of map. "
        "The default map is a v1 seed at this time.";

private:
    KV2CoreDb& m_core;
    std::vector<KVMapListRow> m_rows;
};
