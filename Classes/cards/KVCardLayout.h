#pragma once

#include <string>

#include "base/SGGeometry.h"

// Where the five cards and the two panels of a card-draw screen stand for a
// window size, and how one card's value is shown. Pure values, so that every
// window size can be checked without drawing.
struct KVCardLayout {
    static constexpr int kCardWidth = 248;
    static constexpr int kCardHeight = 401;

    float cardScale = 1.0f;
    sg::SGPoint cardSize{kCardWidth, kCardHeight};
    int cardGap = 12;
    int cardRowMargin = 0;
    int bottomMargin = 30;
    int topBand = 130;
    sg::SGPoint panelSize;
    sg::SGPoint leftPanelOrigin;
    sg::SGPoint rightPanelOrigin;
    sg::SGPoint panelInset{48, 36};
};

// The layout for a screen of that size in points: the cards shrink evenly
// when the row of five does not fit the width, or the height above the
// panels; the panels take the height the cards leave.
KVCardLayout computeCardLayout(int screenWidth, int screenHeight);

// The centre of the card at row index 0..4.
sg::SGPoint cardCentre(const KVCardLayout& layout, int screenHeight, int index);

// The face frame: gold for a card of magnitude 5 or more.
const char* cardFaceFrame(int number);
// The value badge and the result marker: a card of 0 counts as a risk.
const char* cardBadgeFrame(int number);
const char* cardMarkerFrame(int number);
// "+3" for a reward, "-2" or "0" for a risk.
std::string cardValueText(int number);

// When a card's back starts turning (after `delay`) and how long the turn
// takes, for its row index; the card-speed option quickens both.
struct KVCardFlipTiming {
    float delay;
    float duration;
};
KVCardFlipTiming cardFlipTiming(int index, bool doubleSpeed);

// The seconds of a drawn card's result display: the other cards fade one
// step after another, the drawn card moves to the first place (and its
// sound plays), the result frame and its lines fade in, then the way on is
// offered and the screen's after-result step runs. The card-speed option
// takes the short set.
struct KVCardResultTiming {
    float fadeStep;
    float fadeOut;
    float cardStart;
    float move;
    float resultStart;
    float frameFade;
    float lineStep;
    float afterBase;
};
KVCardResultTiming cardResultTiming(bool fast);

// A result line's icon is shown at most 50 points tall: the scale it takes,
// from its height and the scale it already has.
float resultIconScale(float iconHeight, float scale);
// The height of a result line's row: its text plus 12, or its icon as shown
// (with the scale above) when that is taller, each in whole points.
int resultRowHeight(float textHeight, float iconHeight, float scale);
