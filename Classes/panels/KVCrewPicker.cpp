/*
 * Turns an array of candidates into the filtered and sorted rows of a table, shows each row as a
 * reusable crew card and builds the button panels of the drop-down. fillCrewRows reads the active
 * filters and the sort mode, then replaces the rows, the row count and the selection together.
 * crewCell and cycleRowStar look members up in those rows by index, so an index means something
 * only for the rows it was given out for. The panel builders only attach ids and modes to buttons;
 * the filtering and sorting happen when fillCrewRows next runs.
 */
#include "panels/KVCrewPicker.h"

#include <algorithm>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "extensions/SGTableView.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVCrewOrder.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "services/KVSoundEffects.h"
#include "ui/KVSenderInteger.h"
#include "sprites/SGSprite.h"

// An id without a case lets everyone through, so a filter that a screen adds has no effect until
// the screen's override handles it.
bool KVCrewPicker::passesFilter(KVEGameCharacterModel* member, int filterId)
{
    switch (filterId) {
    case 2: {
        // Either surplus is enough: a level that grants 3 job levels to a member who has taken 2
        // passes, whatever the talents say. Without level info the member fails.
        KVECharacterLevelModel* level = member->getLevelInfo();
        return level != nullptr &&
               (level->getJob() > member->getJobLevelTotal() || level->getTalent() > member->getTalentCount());
    }
    case 5: return member->getCrewTypeId() != 3;
    // The limit is in points and not a share of the maximum, and one of the two figures at 50 is
    // enough.
    case 9: return member->getHealth() <= 50 || member->getSpirit() <= 50;
    case 10:
    case 11:
    case 12:
    // Star filters 10 to 13 stand for the marks 1 to 4, so filter 12 looks for mark 12 - 9 = 3.
    // Mark 0, no star, has its own id below.
    case 13: return member->getIsStarred() == filterId - 9;
    case 14: return member->getIsStarred() == 0;
    default: return true;
    }
}

// Only ids listed in `filterIds` count; another active filter is ignored. `candidates` must not be
// null and must hold crew members only, because its elements are cast without a check.
void KVCrewPicker::fillCrewRows(sg::SGArray* candidates, std::initializer_list<int> filterIds,
                                const std::function<void(KVEGameCharacterModel*)>& prepare)
{
    // A member carries one star mark, so two star filters that both had to hold would leave
    // nobody. They are therefore collected apart and joined by "or", the others by "and". With 2,
    // 10 and 12 active, the rows are the members who can level and have mark 1 or 3.
    std::vector<int> strict;
    std::vector<int> stars;
    sg::SGDictionary* active = getActiveFilters();
    for (int id : filterIds) {
        if (active != nullptr && active->objectForKey(id) != nullptr) {
            (id >= 10 && id <= 14 ? stars : strict).push_back(id);
        }
    }
    std::vector<KVEGameCharacterModel*> kept;
    for (unsigned i = 0; i < candidates->count(); ++i) {
        auto* member = static_cast<KVEGameCharacterModel*>(candidates->objectAtIndex(i));
        // With no strict filter active all_of is true for the empty list, so everybody is kept.
        // The star test needs its own check for emptiness, since any_of over an empty list is
        // false and would drop everybody.
        bool keep = std::all_of(strict.begin(), strict.end(), [&](int id) { return passesFilter(member, id); });
        if (keep && !stars.empty()) {
            keep = std::any_of(stars.begin(), stars.end(), [&](int id) { return passesFilter(member, id); });
        }
        if (keep) {
            kept.push_back(member);
        }
    }
    // The crew lists' orders are strict: equal names or figures fall to the
    // member's id, so the order is the same on every opening.
    const KVCrewOrder order = crewOrderForSortMode(getSortOrder());
    // The comparator must never put two members each before the other, or std::sort has undefined
    // behaviour.
    std::sort(kept.begin(), kept.end(),
              [order](KVEGameCharacterModel* a, KVEGameCharacterModel* b) { return order(a, b); });
    sg::SGArray* table = sg::SGArray::create();
    for (KVEGameCharacterModel* member : kept) {
        // Runs after filtering and sorting, and for kept members only, so what it changes in a
        // member affects neither his place nor whether he is shown.
        if (prepare) {
            prepare(member);
        }
        table->addObject(member);
    }
    // The count must match the new array, and the old selection is dropped because its index may
    // now point at another member.
    setRows(table);
    rowCount = static_cast<int>(table->count());
    selectedIndex = -1;
}

sg::extension::SGTableViewCell* KVCrewPicker::crewCell(sg::extension::SGTableView* table, unsigned int idx,
                                                       kvcrewcell::Variant variant, KVMapShipSprite* ship,
                                                       sg::SEL_MenuHandler starSelector)
{
    // An index past the end, or an element of another type, gives no member; a new cell then stays
    // empty.
    auto* member = rows != nullptr && idx < rows->count()
                       ? dynamic_cast<KVEGameCharacterModel*>(rows->objectAtIndex(idx))
                       : nullptr;
    sg::extension::SGTableViewCell* cell = table->dequeueCell();
    kvcrewcell::Context context;
    context.variant = variant;
    context.builder = this;
    context.data = getDataDb();
    context.ship = ship;
    context.starTarget = this;
    context.starSelector = starSelector;
    const bool selected = static_cast<int>(idx) == selectedIndex;
    // The background's tag tells a cell that already carries a card from an empty one. A cell that
    // was returned without a member has no such child, so it is built when it comes back for one.
    if (cell != nullptr && cell->getChildByTag(kvcrewcell::kBackgroundTag) != nullptr) {
        if (member != nullptr) {
            kvcrewcell::refresh(cell, context, member, static_cast<int>(idx), selected);
        }
        return cell;
    }
    if (cell == nullptr) {
        cell = KVLayerHalfTableCell::create();
    }
    // Whatever a reused cell without a card still holds must go before the parts are added.
    cell->removeAllChildrenWithCleanup(true);
    if (member != nullptr) {
        // The list width and row height count only here; refresh takes no size, so a built card
        // keeps the one it was built with.
        kvcrewcell::build(cell, context, member, static_cast<int>(idx), selected, static_cast<float>(listWidth),
                          static_cast<float>(rowHeight));
    }
    return cell;
}

// The sound comes first, so it is heard even when the press leads to nothing.
void KVCrewPicker::cycleRowStar(sg::SGObject* sender, int sound)
{
    playSoundEffect(sound, false);
    const int index = senderInteger(sender);
    // The number on the star may be older than the present rows, so it is checked against them
    // before use.
    if (index < 0 || rows == nullptr || index >= static_cast<int>(rows->count())) {
        return;
    }
    auto* member = dynamic_cast<KVEGameCharacterModel*>(rows->objectAtIndex(static_cast<unsigned>(index)));
    // A refused save returns false and the rows are not reloaded; cycleStar has then already put
    // up its notice.
    if (member != nullptr && kvcrewcell::cycleStar(this, getGameDb(), member) && tableView != nullptr) {
        reloadRows();
    }
}

sg::SGMenu* KVCrewPicker::buildAssignMenu(int count, int sizedFor, sg::SEL_MenuHandler selector)
{
    sg::SGMenu* assign = sg::SGMenu::createWithArray(sg::SGArray::create());
    const char* const frames[] = {"btn_table9_assign1", "btn_table9_assign2", "btn_table9_assign3",
                                  "btn_table9_assign4"};
    for (int i = 0; i < count; ++i) {
        // There are four pictures, so the fifth button and later ones reuse the last: for i = 5,
        // min(5, 3) picks frame 3. The user object still holds 5, so the handler can tell them
        // apart. A button that can't be made is skipped without renumbering the rest.
        if (sg::SGMenuItemSprite* button = createButton(frames[std::min(i, 3)], this, selector, -1, true)) {
            button->setUserObject(sg::SGInteger::create(i));
            assign->addChild(button);
        }
    }
    assign->alignItemsVerticallyWithPadding(6.0f);
    assign->setTouchPriority(-1002);
    // The height follows `sizedFor` and not the buttons made: 4 gives 40 * 4 + 10 = 170 points,
    // even if only two are shown.
    assign->setContentSize(sg::SGSize(130.0f, static_cast<float>(40 * sizedFor + 10)));
    return assign;
}

sg::SGNode* KVCrewPicker::buildFilterPanel(const OptionRow& first, const OptionRow& second, int touchPriority)
{
    // The ids must agree with the cases of passesFilter. The star row is the same for each screen;
    // its ids 10 to 14 are the range that fillCrewRows treats as alternatives.
    const std::vector<OptionRow> rows = {first,
                                         second,
                                         {{"zuza_gold_normal", 10},
                                          {"zuza_red_normal", 11},
                                          {"zuza_blue_normal", 12},
                                          {"zuza_green_normal", 13},
                                          {"zuza_disabled", 14}}};
    sg::SGNode* filters = sg::SGNode::create();
    filters->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    filters->setContentSize(sg::SGSize(280.0f, 152.0f));
    // Each filter is one picture, dimmed while pressed.
    const float rowY[] = {126.0f, 74.0f, 22.0f};
    // rowY is read by row number without a check, so another row needs another height there.
    for (size_t r = 0; r < rows.size(); ++r) {
        sg::SGMenu* menu = sg::SGMenu::createWithArray(sg::SGArray::create());
        for (const auto& [frame, id] : rows[r]) {
            if (sg::SGMenuItemSprite* item =
                    createImageButton(frame, this, kitAction(TableAction::FilterOption), -1, true)) {
                addFilterOption(item, id);
                menu->addChild(item);
            }
        }
        menu->alignItemsHorizontallyWithPadding(r == 2 ? 10.0f : 14.0f);
        menu->setTouchPriority(touchPriority);
        menu->setPosition(sg::SGPoint(140.0f, rowY[r]));
        filters->addChild(menu);
    }
    return filters;
}

sg::SGNode* KVCrewPicker::buildSortPanel(const char* nameUp, const char* nameDown, int touchPriority)
{
    const std::vector<OptionRow> rows = {
        {{"btn_filter_fighters_normal", 1}, {nameUp, 2}, {nameDown, 3}},
        {{"btn_sort_job_normal", 4}, {"btn_sort_name_recruit", 5}, {"btn_sort_salary_normal", 6}}};
    sg::SGNode* sorts = sg::SGNode::create();
    sorts->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    sorts->setContentSize(sg::SGSize(240.0f, 110.0f));
    const float rowY[] = {74.0f, 22.0f};
    for (size_t r = 0; r < rows.size(); ++r) {
        sg::SGMenu* menu = sg::SGMenu::createWithArray(sg::SGArray::create());
        for (const auto& [frame, mode] : rows[r]) {
            if (sg::SGMenuItemSprite* item =
                    createImageButton(frame, this, kitAction(TableAction::SortOption), -1, true)) {
                // The mode travels as the button's user object, so the one sort action serves all
                // six buttons.
                item->setUserObject(sg::SGInteger::create(mode));
                menu->addChild(item);
            }
        }
        menu->alignItemsHorizontallyWithPadding(14.0f);
        menu->setTouchPriority(touchPriority);
        menu->setPosition(sg::SGPoint(120.0f, rowY[r]));
        sorts->addChild(menu);
    }
    return sorts;
}

sg::SGMenuItemSprite* KVCrewPicker::createCaptionedButton(const char* normalCaption, const char* pressedCaption,
                                                          sg::SEL_MenuHandler selector)
{
    sg::SGMenuItemSprite* button = createButton("btn_minigameblue2", this, selector, -1, true);
    if (button == nullptr) {
        return nullptr;
    }
    // Each face gets a caption sprite of its own, since a node can have only one parent. The
    // disabled face shares the pressed caption.
    for (sg::SGNode* face : {button->getNormalImage(), button->getSelectedImage(), button->getDisabledImage()}) {
        const bool normal = face == button->getNormalImage();
        sg::SGSprite* caption = sg::SGSprite::createWithSpriteFrameName(normal ? normalCaption : pressedCaption);
        // A missing face or caption picture costs only that caption; the button is still returned.
        if (face != nullptr && caption != nullptr) {
            caption->setPosition(sg::SGPoint(148.0f, 40.0f));
            face->addChild(caption);
        }
    }
    return button;
}
