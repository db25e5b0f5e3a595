#pragma once

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "panels/KVCrewCell.h"
#include "ui/KVLayerHalfTable.h"

class KVEGameCharacterModel;

// The half table from which a screen picks crew members (the crew-combat
// team, the small craft's pilots): the candidates filtered and sorted as the
// drop-down says, one crew card a row with its star, and the drop-down's
// assign, filter and sort panels.
class KVCrewPicker : public KVLayerHalfTable {
public:
    // The filters the pickers share: 2 can level, 5 officers, 9 injured or
    // low morale, 10..13 the star of that colour, 14 no star; a screen adds
    // its own.
    virtual bool passesFilter(KVEGameCharacterModel* member, int filterId);
    // A crew row has no place on the map.
    void plotCourse(int) override {}
    void showOnMap(int) override {}

protected:
    // One row of picture buttons of a drop-down panel: frame and id.
    using OptionRow = std::vector<std::pair<const char*, int>>;

    // The rows: the candidates that pass every active filter of `filterIds`
    // and, when any star filter (10..14) is active, one of those, in the
    // drop-down's order; `prepare` (when set) sees each before it is shown.
    void fillCrewRows(sg::SGArray* candidates, std::initializer_list<int> filterIds,
                      const std::function<void(KVEGameCharacterModel*)>& prepare);
    // The row's crew card, built once and then refreshed in place.
    sg::extension::SGTableViewCell* crewCell(sg::extension::SGTableView* table, unsigned int idx,
                                             kvcrewcell::Variant variant, KVMapShipSprite* ship,
                                             sg::SEL_MenuHandler starSelector);
    // The star of a row was pressed: the member's next star colour, stored.
    void cycleRowStar(sg::SGObject* sender, int sound);
    // The assign panel: `count` numbered buttons whose user object is their
    // index, in a panel sized for `sizedFor` of them.
    sg::SGMenu* buildAssignMenu(int count, int sizedFor, sg::SEL_MenuHandler selector);
    // The filter panel: the screen's two rows over the row of the stars.
    sg::SGNode* buildFilterPanel(const OptionRow& first, const OptionRow& second, int touchPriority);
    // The sort panel: fighters first, by name (the screen's two pictures),
    // by job, by recruitment, by salary.
    sg::SGNode* buildSortPanel(const char* nameUp, const char* nameDown, int touchPriority);
    // The big blue button with its caption on each face.
    sg::SGMenuItemSprite* createCaptionedButton(const char* normalCaption, const char* pressedCaption,
                                                sg::SEL_MenuHandler selector);
};
