/*
 * Shows the current turn as a date, a day of the week and a career turn above a fixed calendar
 * note. The first show builds the frame and keeps both changing labels; later shows just write new
 * text into them and pass the box's anchor on to the frame. The turn is read from the region map's
 * game data at each show, so a hidden box does no updating.
 */
#include "ui/KVHoverDate.h"

#include <algorithm>

#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVRegionMap.h"
#include "models/profile/KV2GameDataModel.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVPanelText.h"
#include "ui/KVLabelOrBlank.h"
#include "ui/KVFrameOrBlank.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

// Swaps a retained label.
void keepDateLabel(sg::SGLabelBMFont*& held, sg::SGLabelBMFont* label)
{
    // Setting the label already held must change nothing. Otherwise the new label is retained
    // before the old one is released, and null simply drops the held one.
    if (label == held) {
        return;
    }
    if (label != nullptr) {
        label->retain();
    }
    if (held != nullptr) {
        held->release();
    }
    held = label;
}

}  // namespace

KVHoverDate::~KVHoverDate()
{
    keepDateLabel(dateLabel, nullptr);
    keepDateLabel(turnLabel, nullptr);
}

KVHoverDate* KVHoverDate::create(KVRegionMap* map)
{
    auto* box = new KVHoverDate();
    if (!box->initWithRegionMap(0, map)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool KVHoverDate::initWithRegionMap(int /*unused*/, KVRegionMap* map)
{
    if (!SGNode::init()) {
        return false;
    }
    // The map is kept as a plain pointer and first read in a show; the hide below returns before
    // it is needed.
    built = false;
    regionMap = map;
    setVisible(false);
    setAnchorPoint(SGPoint(0.0f, 1.0f));
    return true;
}

void KVHoverDate::setDateLabel(sg::SGLabelBMFont* label) { keepDateLabel(dateLabel, label); }

void KVHoverDate::setTurnLabel(sg::SGLabelBMFont* label) { keepDateLabel(turnLabel, label); }

// Spreads the ten turns of a week over days 0 to 6 by cutting off the fraction. Turn 46 gives 6 /
// 1.4 = 4.28, so day 4; turns 40 and 41 both give day 0.
int KVHoverDate::dayOfWeek(int turn) { return static_cast<int>(static_cast<double>(turn % 10) / 1.4); }

std::string KVHoverDate::dateText(int turn) { return panelText("%s, Day %d", formatGameDate(turn), dayOfWeek(turn)); }

// Turn 47 reads as 47 - 35 = 12.
std::string KVHoverDate::turnText(int turn) { return panelText("Turn %d", turn - kCareerStartTurn); }

const char* KVHoverDate::explanation()
{
    return "The solar date format is YEAR.WEEK. There are 52 weeks in a year and 7 days in a week. A year is 520 "
           "Turns, a week is 10 Turns and a day is 1.4 Turns. Your career started at 210.03 or Turn 40.";
}

int KVHoverDate::currentTurn()
{
    // Without a map or game data the texts are made for turn 0.
    KV2GameDataModel* data = regionMap != nullptr ? regionMap->getGameData() : nullptr;
    return data != nullptr ? data->getTurn() : 0;
}

void KVHoverDate::setVisible(bool visible)
{
    setNodeVisible(visible);
    if (!visible) {
        return;
    }
    const int turn = currentTurn();
    if (!built) {
        build(turn);
        return;
    }
    if (dateLabel != nullptr) {
        dateLabel->setString(dateText(turn).c_str());
    }
    if (turnLabel != nullptr) {
        turnLabel->setString(turnText(turn).c_str());
    }
    if (sg::SGNode* frame = getChildByTag(kFrameTag)) {
        frame->setAnchorPoint(getAnchorPoint());
    }
}

void KVHoverDate::build(int turn)
{
    removeAllChildrenWithCleanup(true);
    auto* frame = nineSliceOrBlank("ui_hoverbox_3.png");
    frame->setAnchorPoint(getAnchorPoint());
    frame->setTag(kFrameTag);
    sg::SGLabelBMFont* note = labelOrBlank(explanation(), "fonts/kv2_body_small_white.fnt", 550.0f);
    note->setTag(2001);
    note->setPosition(SGPoint(16.0f, 12.0f));
    note->setScale(0.9f);
    note->setAnchorPoint(SGPoint(0.0f, 0.0f));
    frame->addChild(note, 1);
    sg::SGLabelBMFont* date = labelOrBlank(dateText(turn).c_str(), "fonts/font_kv2_table4_title.fnt");
    date->setScale(1.0f);
    date->setAnchorPoint(SGPoint(0.0f, 0.0f));
    date->setTag(2000);
    setDateLabel(date);
    frame->addChild(date, 1);
    // The trailing underscore matters: a local called turnText would hide the method that its own
    // initializer calls.
    sg::SGLabelBMFont* turnText_ = labelOrBlank(turnText(turn).c_str(), "fonts/font_kv2_yellow.fnt");
    const SGSize noteSize = note->getContentSize();
    const SGSize dateSize = date->getContentSize();
    date->setPosition(SGPoint(16.0f, noteSize.height + 12.0f));
    turnText_->setScale(1.0f);
    turnText_->setAnchorPoint(SGPoint(1.0f, 0.0f));
    turnText_->setTag(2002);
    frame->addChild(turnText_, 1);
    setTurnLabel(turnText_);
    // The turn label is anchored at its right edge, which sits at the wider of this row and the
    // note. A date 350 wide and a turn 120 wide give 522, so the turn starts at 402, 36 after the
    // date ends at 366. With a narrower row the turn moves right to the note's width.
    const float rowWidth = dateSize.width + turnText_->getContentSize().width + 32.0f + 20.0f;
    turnText_->setPosition(SGPoint(rowWidth > noteSize.width ? rowWidth : noteSize.width, noteSize.height + 12.0f));
    frame->setContentSize(SGSize(std::max(rowWidth, noteSize.width) + 32.0f,
                                 std::max(dateSize.height + noteSize.height + 16.0f, 60.0f)));
    addChild(frame);
    built = true;
}
