/*
 * Fills the manifest's grid with crew cards and answers the star button on them. For each index
 * asked for, a new cell is built or a recycled one refilled, both through kvcrewcell with the same
 * context. A press on a star finds its member by the index the sender carries, moves the star on
 * and reloads the grid where it was scrolled.
 */
#include "crew/KVCrewListParts.h"
#include "crew/KVStatusCrewList.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "panels/KVCrewCell.h"
#include "services/KVSoundEffects.h"
#include "ui/KVEGridView.h"
#include "ui/KVSenderInteger.h"

namespace {

constexpr int kCrewCellStarSound = 78;

}  // namespace

sg::SGSize KVStatusCrewList::cellSizeForTable(sg::extension::SGTableView*)
{
    const float width = gridView != nullptr ? gridView->getViewSize().width : 0.0f;
    return sg::SGSize(width, static_cast<float>(kCellHeight));
}

kvcrewcell::Context KVStatusCrewList::cellContext()
{
    kvcrewcell::Context context;
    context.variant = kvcrewcell::Variant::Manifest;
    context.builder = this;
    context.data = getDataDb();
    context.ship = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    context.starTarget = this;
    context.starSelector = menu_selector(KVStatusCrewList::cycleZuza);
    return context;
}

sg::SGNode* KVStatusCrewList::gridCellForItem(sg::extension::SGTableView*, int itemIndex, sg::SGNode* existing)
{
    KVEGameCharacterModel* member = memberAt(itemIndex);
    if (member == nullptr) {
        // An index without a member still yields a node: the recycled cell as it is, or an empty
        // one.
        return existing != nullptr ? existing : sg::SGNode::create();
    }
    if (existing == nullptr) {
        sg::SGNode* cell = sg::SGNode::create();
        kvcrewcell::build(cell, cellContext(), member, itemIndex, false, kCellWidth, kCellHeight);
        return cell;
    }
    kvcrewcell::refresh(existing, cellContext(), member, itemIndex, false);
    return existing;
}

void KVStatusCrewList::reloadGridKeepingOffset()
{
    if (gridView == nullptr) {
        return;
    }
    const sg::SGPoint kept = gridView->getContentOffset();
    gridView->reloadData();
    // Read between the reload and the restore, so it holds the position the reload gave, not the
    // kept one.
    gridTopOffset = static_cast<int>(gridView->getContainer()->getPosition().y);
    gridView->setContentOffset(kept, false);
}

void KVStatusCrewList::cycleZuza(sg::SGObject* sender)
{
    playSoundEffect(kCrewCellStarSound, false);
    KVEGameCharacterModel* member = memberAt(senderInteger(sender));
    // The grid is reloaded only when cycleStar reports success.
    if (member != nullptr && kvcrewcell::cycleStar(this, getGameDb(), member)) {
        reloadGridKeepingOffset();
    }
}
