/*
 * Turns a window size into card and panel geometry, and a card's number into its frames, text and
 * timings. computeCardLayout comes first, since cardCentre reads the card size, gap and margin it
 * settled. No function keeps state, so equal inputs give equal results.
 */
#include "cards/KVCardLayout.h"

#include <algorithm>
#include <cstdlib>

KVCardLayout computeCardLayout(int screenWidth, int screenHeight)
{
    KVCardLayout l;
    int panelHeight = 250;
    const int available = screenHeight - l.bottomMargin - l.topBand - 274;
    const int spare = screenWidth - ((KVCardLayout::kCardWidth + l.cardGap) * 5 + l.cardRowMargin);
    float widthScale = 1.0f;
    if (spare < 0) {
        // Integer division spreads the shortfall over the five cards while the gaps keep their
        // size: at width 1280 spare is -20, so each card becomes 244 wide and the row fills the
        // window.
        widthScale = static_cast<float>(spare / 5 + KVCardLayout::kCardWidth) / KVCardLayout::kCardWidth;
    } else {
        l.cardRowMargin = spare / 2;
    }
    if (available > KVCardLayout::kCardHeight) {
        l.cardScale = widthScale;
        l.cardSize = sg::SGPoint(KVCardLayout::kCardWidth * l.cardScale, KVCardLayout::kCardHeight * l.cardScale);
        panelHeight = 250 + std::max(0, available - static_cast<int>(l.cardSize.y));
    } else {
        const float heightScale = static_cast<float>(available) / KVCardLayout::kCardHeight;
        l.cardScale = std::min(widthScale, heightScale);
        l.cardSize = sg::SGPoint(KVCardLayout::kCardWidth * l.cardScale, KVCardLayout::kCardHeight * l.cardScale);
    }
    const int inset = std::min(l.cardRowMargin / 2, 60);
    l.panelSize = sg::SGPoint(screenWidth / 2 - inset - 50, panelHeight - 20);
    l.leftPanelOrigin = sg::SGPoint(inset, l.bottomMargin + 46);
    l.rightPanelOrigin = sg::SGPoint(screenWidth / 2 + 44, 76);
    return l;
}

sg::SGPoint cardCentre(const KVCardLayout& l, int screenHeight, int index)
{
    // The +20 lets the card's top edge reach 20 points into the top band.
    return sg::SGPoint((l.cardSize.x + l.cardGap) * index + l.cardRowMargin + l.cardSize.x / 2,
                       screenHeight - l.topBand + 20 - l.cardSize.y / 2);
}

const char* cardFaceFrame(int number)
{
    return std::abs(number) >= 5 ? "ui_explorer_card_gold.png" : "ui_explorer_card_standard.png";
}

const char* cardBadgeFrame(int number)
{
    return number > 0 ? "ui_explorer_card_reward.png" : "ui_explorer_card_risk.png";
}

const char* cardMarkerFrame(int number)
{
    return number > 0 ? "ui_explorer_card_result_good.png" : "ui_explorer_card_result_bad.png";
}

std::string cardValueText(int number) { return number > 0 ? "+" + std::to_string(number) : std::to_string(number); }

KVCardFlipTiming cardFlipTiming(int index, bool doubleSpeed)
{
    // Turns overlap: at normal speed card 1 starts at 0.12 s, before card 0 ends at 0.2 s.
    return doubleSpeed ? KVCardFlipTiming{index * 0.04f, 0.08f} : KVCardFlipTiming{index * 0.12f, 0.2f};
}

KVCardResultTiming cardResultTiming(bool fast)
{
    if (fast) {
        // Values fill the struct by position, so their order must follow its fields.
        return {0.15f, 0.15f, 0.65f, 0.17f, 0.6f, 0.05f, 0.1f, 0.85f};
    }
    return {0.75f, 0.55f, 3.35f, 0.35f, 3.6f, 0.2f, 0.25f, 3.9f};
}

// A 100-point icon at scale 0.8 would stand 80 tall, so it gets 0.5; a height of 0 never reaches
// the division.
float resultIconScale(float iconHeight, float scale) { return iconHeight * scale > 50 ? 50 / iconHeight : scale; }

int resultRowHeight(float textHeight, float iconHeight, float scale)
{
    const int text = static_cast<int>(textHeight + 12);
    const int icon = static_cast<int>(iconHeight * resultIconScale(iconHeight, scale));
    return std::max(text, icon);
}
