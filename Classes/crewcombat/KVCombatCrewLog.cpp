// Toasts and the blow-by-blow log of a crew fight. Every shown line is also
// kept by the map with its kind, so that the result screens can list and
// colour the fight's log; both lists are trimmed with the panel.

#include <string>

#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGDelayTime.h"
#include "actions/SGSequence.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "crewcombat/KVCombatCrew.h"
#include "director/SGDirector.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "nodes/SGLayer.h"
#include "services/KVTextFit.h"
#include "sprites/SGSprite.h"

namespace {

// Draws short notices that fade in and out over the fight, and keeps a scrolling column of log
// lines. A line either waits in logLabels through queueLogLine or is placed at once by addLogLine,
// which then also places the waiting ones. Both get their labels from makeLogLine, which reuses
// lines that trimming has taken off the panel. The running logHeight decides where the next line
// goes and when old ones must leave.
const char* crewQueuedLineFont(int kind)
{
    return kind == 0 ? "fonts/kv2_body_small_blue.fnt" : "fonts/kv2_body_small_white.fnt";
}

const char* crewShownLineFont(int kind)
{
    return kind == 0 ? "fonts/kv2_body_small_blue.fnt" : "fonts/kv2_body_yellow.fnt";
}

constexpr const char* kToastTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr float kToastTitleWidth = 600.0f;
// How far in from the plate's sides a toast's title keeps.
constexpr float kToastTitleInset = 20.0f;

// Callers set opacity to 0 first, so that a part is not seen at full strength before its fade
// starts. Nothing here removes the node afterwards; it stays invisible until the next toast
// removes it by tag.
void crewFadeToastPart(sg::SGNode* node, float in, float hold, float out)
{
    node->runAction(sg::SGSequence::create(sg::SGFadeIn::create(in), sg::SGDelayTime::create(hold),
                                           sg::SGFadeOut::create(out)));
}

}  // namespace

void KVCombatCrew::showToast(const char* title, const char* text)
{
    if (overlayLayer == nullptr) {
        return;
    }
    const float W = static_cast<float>(sceneWidth / 2);
    const float H = static_cast<float>(sceneHeight);
    // Old parts go first, so a toast that arrives while another is still fading replaces it
    // instead of drawing over it.
    overlayLayer->removeChildByTag(kToastBackgroundTag, true);
    overlayLayer->removeChildByTag(kToastTitleTag, true);
    overlayLayer->removeChildByTag(kToastTextTag, true);
    float plateWidth = 0.0f;
    if (sg::SGSprite* background = sg::SGSprite::createWithSpriteFrameName("ui_combat_toast.png")) {
        plateWidth = background->getContentSize().width;
        background->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        background->setPosition(sg::SGPoint(W, H - 246.0f));
        background->setOpacity(0);
        background->setTag(kToastBackgroundTag);
        overlayLayer->addChild(background);
        crewFadeToastPart(background, 0.35f, 2.0f, 0.5f);
    }
    // The actor's name is a toast's title too: a long name the player gave
    // takes a narrower face, so that it stands on the plate.
    const std::string heading = title != nullptr ? title : "";
    const char* headFont =
        plateWidth > 0.0f
            ? textfit::nameFont(heading, kToastTitleFont, kToastTitleWidth, {plateWidth - 2.0f * kToastTitleInset, 1})
            : kToastTitleFont;
    if (sg::SGLabelBMFont* head = createLabel(heading.c_str(), kToastTitleWidth, kToastTitleTag, headFont)) {
        // The title stands with its bottom edge at H - 160 and the text hangs from H - 176, so a
        // gap of 16 stays between them whatever their heights. With H = 768 these are 608 and 592.
        head->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        head->setPosition(sg::SGPoint(W, H - 160.0f));
        head->setOpacity(0);
        overlayLayer->addChild(head);
        crewFadeToastPart(head, 0.2f, 2.2f, 0.4f);
    }
    if (sg::SGLabelBMFont* body = createLabel(text != nullptr ? text : "", 300.0f, kToastTextTag,
                                              "fonts/kv2_body_small_blue.fnt")) {
        body->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        body->setScale(0.9f);
        body->setPosition(sg::SGPoint(W, H - 176.0f));
        body->setOpacity(0);
        overlayLayer->addChild(body);
        crewFadeToastPart(body, 0.3f, 2.1f, 0.3f);
    }
}

sg::SGLabelBMFont* KVCombatCrew::makeLogLine(const std::string& text, const char* fontFile)
{
    // Spares are grouped by font file, so a reused label already has the right face and needs only
    // new text.
    auto* spares = spareLogLines != nullptr ? dynamic_cast<sg::SGArray*>(spareLogLines->objectForKey(fontFile))
                                            : nullptr;
    if (spares != nullptr && spares->count() > 0) {
        auto* line = static_cast<sg::SGLabelBMFont*>(spares->lastObject());
        // Taking the line out of the array drops the array's hold on it. The retain and
        // autorelease pair keeps it alive until the caller has added it elsewhere.
        line->retain();
        line->autorelease();
        spares->removeLastObject();
        line->setString(text.c_str());
        return line;
    }
    const float width = sg::SGDirector::sharedDirector()->getWinSize().width * 0.25f + 10.0f;
    return createLabel(text.c_str(), width, -1, fontFile);
}

void KVCombatCrew::queueLogLine(const std::string& text, int kind)
{
    sg::SGLabelBMFont* line = makeLogLine(text, crewQueuedLineFont(kind));
    if (line == nullptr || logLabels == nullptr) {
        return;
    }
    line->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
    logLabels->addObject(line);
    // Pushed together with the label, so that index i means the same line in logEntries and
    // logLabels; addLogLine relies on that pairing.
    logEntries.push_back(kind);
}

void KVCombatCrew::addLogLine(const std::string& text, int kind)
{
    if (logLayer == nullptr || logLines == nullptr) {
        return;
    }
    auto show = [&](sg::SGLabelBMFont* line, const std::string& lineText, int lineKind) {
        line->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
        line->setPosition(sg::SGPoint(0.0f, static_cast<float>(-logHeight)));
        logLayer->addChild(line);
        logLines->addObject(line);
        if (mapHost != nullptr) {
            mapHost->combatRecords1.push_back(lineText);
            mapHost->combatRecords2.push_back(std::to_string(lineKind));
        }
        logHeight = static_cast<int>(static_cast<float>(logHeight) + line->getContentSize().height);
    };
    // The new line is shown before the queued ones: with A and B waiting, adding C gives C, A, B.
    if (sg::SGLabelBMFont* line = makeLogLine(text, crewShownLineFont(kind))) {
        show(line, text, kind);
    }
    for (unsigned i = 0; i < logLabels->count(); ++i) {
        auto* pending = static_cast<sg::SGLabelBMFont*>(logLabels->objectAtIndex(i));
        show(pending, pending->getString(), i < logEntries.size() ? logEntries[i] : 0);
    }
    logLabels->removeAllObjects();
    logEntries.clear();

    const int limit = static_cast<int>(sg::SGDirector::sharedDirector()->getWinSize().height - 170.0f);
    int shift = 0;
    // Drops lines from the top until the column fits. With a window 768 high the limit is 598: at
    // logHeight 610, dropping a line of 24 leaves 586 and a shift of 24.
    while (logHeight > limit && logLines->count() > 0) {
        auto* oldest = static_cast<sg::SGLabelBMFont*>(logLines->objectAtIndex(0));
        const float height = oldest->getContentSize().height;
        shift = static_cast<int>(static_cast<float>(shift) + height);
        logHeight = static_cast<int>(static_cast<float>(logHeight) - height);
        oldest->removeFromParentAndCleanup(true);
        if (spareLogLines != nullptr) {
            auto* spares = dynamic_cast<sg::SGArray*>(spareLogLines->objectForKey(oldest->getFntFile()));
            if (spares == nullptr) {
                spares = sg::SGArray::create();
                spareLogLines->setObject(spares, oldest->getFntFile());
            }
            // The spare list must take the line before logLines lets go of it below, or the label
            // could be freed in between.
            spares->addObject(oldest);
        }
        logLines->removeObjectAtIndex(0);
        if (mapHost != nullptr && !mapHost->combatRecords1.empty()) {
            mapHost->combatRecords1.erase(mapHost->combatRecords1.begin());
            if (!mapHost->combatRecords2.empty()) {
                mapHost->combatRecords2.erase(mapHost->combatRecords2.begin());
            }
        }
    }
    // The lines left move up by the height removed, so the new oldest one stands at the top again.
    for (unsigned i = 0; shift != 0 && i < logLines->count(); ++i) {
        auto* line = static_cast<sg::SGLabelBMFont*>(logLines->objectAtIndex(i));
        line->setPosition(line->getPosition() + sg::SGPoint(0.0f, static_cast<float>(shift)));
    }
}

void KVCombatCrew::toggleCombatLog(sg::SGObject*)
{
    if (logLayer == nullptr) {
        return;
    }
    // Only visibility changes, so lines added while the log is hidden are there when it is shown
    // again.
    const bool show = !logLayer->isVisible();
    logLayer->setVisible(show);
    if (sg::SGNode* background = overlayLayer->getChildByTag(kLogBackgroundTag)) {
        background->setVisible(show);
    }
}
