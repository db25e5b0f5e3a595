/*
 * Turns exchange data into words and table cells: the quantity and notice texts, the verdicts of
 * the buy and sell panels, and the rows of both tables. Each verdict is an ordered list of lines,
 * where a refusal sets the blocked flag and ends the search. On a legal exchange both panels go
 * through legalExchangeVerdict first and add their own closing line when it settles nothing; a
 * black market (tier other than 0) is judged by permit and demand instead. Rows are filled by tag,
 * so the tags given in buildRowCell and those looked up in fillRowCell have to change together.
 */
#include "trade/KVExchangeTexts.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableViewCell.h"
#include "labels/SGLabelBMFont.h"
#include "models/ship/KVCargoOrder.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRankTitles.h"
#include "rules/KVResources.h"
#include "rules/KVTextFormat.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KVLayer.h"

namespace exchangetext {

namespace {

// Declared apart from its definition because GCC does not take the attribute on a definition. It
// lets the compiler check each call's arguments against its format, in both branches of a
// conditional format too.
std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The variable arguments reach formatTextV unconverted, so a %s needs a plain character pointer; a
// std::string has to be passed through c_str().
std::string printed(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

}  // namespace

// Only exactly 1 takes the singular, so 0 reads "0 Units".
std::string units(int count) { return printed(count == 1 ? "%d Unit" : "%d Units", count); }

std::string unitsAtPrice(int count, int total)
{
    // Besides giving the empty text, this keeps the division below away from a zero count.
    if (count <= 0) {
        return "0 Units";
    }
    // The average is a whole-number division that drops the remainder: 3 units for 1000 show a
    // price of 333 each.
    return printed(count == 1 ? "%d Unit @ %s" : "%d Units @ %s", count, formatMoney(total / count));
}

// The amount is what was paid for the whole lot, not a unit price as in unitsAtPrice.
std::string purchased(int count, int resourceId, int paid)
{
    return printed("Purchased %d %s for %s", count, resourceName(resourceId), formatMoney(paid));
}

// As with purchased, credits is the total for the lot.
std::string sold(int count, int resourceId, int credits)
{
    return printed("Sold %d %s for %s", count, resourceName(resourceId), formatMoney(credits));
}

namespace {

// The legal exchange's rows and the first verdict that applies; the part
// both panels share.
bool legalExchangeVerdict(const Verdict& v, std::vector<Line>& lines, bool* blocked, bool holdingText)
{
    const char* g = resourceName(v.resourceId);
    // Pushed before any test, so the caption rows head the list whichever verdict follows. A
    // filled caption is what marks a Line as a caption and value row.
    lines.push_back({printed("%d vs. %d Trade Law", v.legal, v.tradeLaw), kBlueFont, "Legality:"});
    // A good with permit 0 needs none and gets no permit row.
    if (v.permit > 0) {
        lines.push_back({printed("%s's (Rank %d)", traderRankTitle(v.permit), v.permit), kBlueFont, "Permit:"});
    }
    // A good is legal while its legality is at least the world's Trade Law. Legality 4 under Trade
    // Law 6 is refused, and the text then names 4 as the highest law that would still allow it;
    // legality 6 under law 6 passes.
    if (v.legal < v.tradeLaw) {
        lines.push_back({printed("This world's legal codes (Trade Law %d) make %s illegal to trade here. Unless we "
                                 "can find a world with Trade Law %d or lower, we will need to seek out a Black "
                                 "Market.",
                                 v.tradeLaw, g, v.legal),
                         kRedFont});
        *blocked = true;
        return true;
    }
    // Faction 0 is an Independent world, where a permit is not enforced. This has to stand before
    // the two refusals below, which test the same shortfall and would block the good.
    if (v.factionId == 0 && v.permit > v.permitRank) {
        lines.push_back({printed("On Faction worlds, a %s's Permit (Rank %d) would be required, but here on an "
                                 "Independent world, we are free to trade as we see fit.",
                                 traderRankTitle(v.permit), v.permit),
                         kBlueFont});
        return true;
    }
    // Split from the next case so that the text can name the permit held; that needs a rank of at
    // least 1.
    if (v.permit > v.permitRank && v.permitRank >= 1) {
        lines.push_back({printed("As we only hold a %s's Permit (Rank %d), we cannot buy or sell %s.",
                                 traderRankTitle(v.permitRank), v.permitRank, g),
                         kRedFont});
        *blocked = true;
        return true;
    }
    // Catches the shortfalls left over, where the rank held is 0 or lower and there is no title to
    // name.
    if (v.permit > v.permitRank) {
        lines.push_back({printed("We lack the required permit to buy or sell %s.", g), kRedFont});
        *blocked = true;
        return true;
    }
    // Reached with the permit requirement met. The rank named is the one held, not the one
    // required: rank 3 for a rank 2 good reads as Rank 3. The buy panel asks for this line; the
    // sell panel does not, so its own demand line can follow.
    if (holdingText && v.permit > 0) {
        lines.push_back({printed("Holding our %s's Permit (Rank %d), we are among the privileged Traders who can "
                                 "buy or sell %s.",
                                 traderRankTitle(v.permitRank), v.permitRank, g),
                         kBlueFont});
        return true;
    }
    // No line but the caption rows has been added, and blocked is untouched; the caller goes on
    // with its own wording.
    return false;
}

}  // namespace

// The flag is written only when the good is refused and is never cleared here, so the caller
// passes a valid pointer to a bool that starts out false. A good that can be bought and has
// nothing special to say may return with the caption rows alone.
std::vector<Line> buyVerdict(const Verdict& v, bool* blocked)
{
    std::vector<Line> lines;
    const char* g = resourceName(v.resourceId);
    // In a black market the legality does not refuse a good; it merely picks between two wordings.
    // The permit rank stands for the reach of the trading house, and no caption rows are added.
    if (v.tier != 0) {
        if (v.permit > v.permitRank) {
            lines.push_back({printed("Each illegal trading house commands access to certain trade goods. This "
                                     "black market trades equivalent to a %s's Permit (Rank %d), and therefore "
                                     "lacks access to buying or selling %s.",
                                     traderRankTitle(v.permitRank), v.permitRank, g),
                             kRedFont});
            *blocked = true;
        } else if (v.permit > 0) {
            lines.push_back({printed("In this trade house, which commands access equal to a %s's Permit (Rank %d), "
                                     "%s is up for purchase or sale.",
                                     traderRankTitle(v.permitRank), v.permitRank, g),
                             kBlueFont});
        } else if (!v.demandMode) {
            // The good needs no permit and is on offer. With legality 3, a Trade Law of 5 gives
            // the underworld wording and a law of 3 the street legal one.
            lines.push_back({v.legal < v.tradeLaw
                                 ? printed("While illegal in the standard Exchanges, trading in %s is welcome in the "
                                           "underworld (Legality %d).",
                                           g, v.legal)
                                 : printed("Trading in %s is street legal and allowed in the top-side Exchanges "
                                           "(Legality %d).",
                                           g, v.legal),
                             kBlueFont});
        } else {
            *blocked = true;
            // The good is already blocked at this point; the economy value decides only whether
            // the market is said to hunger for it (0 or below) or to be flooded (above 0).
            if (v.econValue <= 0) {
                lines.push_back({v.legal < v.tradeLaw
                                     ? printed("Black market trade houses hunger for %s as it is illegal in the "
                                               "Exchanges (Legality %d).",
                                               g, v.legal)
                                     : printed("While %s is street legal (Legality %d), such cargo is still in "
                                               "demand at this illegal trading house.",
                                               g, v.legal),
                                 kBlueFont});
            } else {
                lines.push_back({v.legal < v.tradeLaw
                                     ? printed("Black market trading houses lust for %s, but the illegal markets are "
                                               "flooded at this moment (Legality %d).",
                                               g, v.legal)
                                     : printed("As %s are street legal and sold both in the Exchanges and in illegal "
                                               "trading houses, the markets are currently flooded (Legality %d).",
                                               g, v.legal),
                                 kBlueFont});
            }
        }
        return lines;
    }
    if (legalExchangeVerdict(v, lines, blocked, true)) {
        return lines;
    }
    // In demand mode the world wants the good and does not offer it, so buying is blocked
    // whichever of the two texts is shown.
    if (v.demandMode) {
        lines.push_back({v.econValue > 0
                             ? printed("This world consumes %s but its markets are currently flooded.", g)
                             : printed("The markets of this world hunger for %s and will buy it from you if you can "
                                       "deliver.",
                                       g),
                         kBlueFont});
        *blocked = true;
    }
    return lines;
}

// Keeps buyVerdict's rule for the flag: set on a refusal, never cleared. Demand mode plays no part
// here, and weak demand changes the wording without blocking the sale.
std::vector<Line> sellVerdict(const Verdict& v, bool* blocked)
{
    std::vector<Line> lines;
    const char* g = resourceName(v.resourceId);
    if (v.tier != 0) {
        if (v.permit > v.permitRank) {
            lines.push_back({printed("Each illegal trading house commands access to certain trade goods. This "
                                     "black market trades equivalent to a %s's Permit (Rank %d), and therefore "
                                     "lacks the ability to move %s.",
                                     traderRankTitle(v.permitRank), v.permitRank, g),
                             kRedFont});
            *blocked = true;
        } else if (v.econValue <= 0) {
            // An economy value of exactly 0 counts as demand, as it does in the buy panel.
            lines.push_back({v.legal < v.tradeLaw
                                 ? printed("Black market trade houses hunger for %s as it is illegal in the "
                                           "Exchanges (Legality %d).",
                                           g, v.legal)
                                 : printed("While %s is street legal (Legality %d), such cargo is still in demand at "
                                           "this illegal trading house.",
                                           g, v.legal),
                             kBlueFont});
        } else {
            lines.push_back({v.legal < v.tradeLaw
                                 ? printed("The black market is willing to move %s, but there is little demand "
                                           "(Legality %d).",
                                           g, v.legal)
                                 : printed("%s is street legal and can trade in the top-side Exchanges (Legality "
                                           "%d). There is little demand for it, however.",
                                           g, v.legal),
                             kBlueFont});
        }
        return lines;
    }
    // Passing false leaves out the line about the permit held, so a permitted good falls through
    // to the demand line below.
    if (legalExchangeVerdict(v, lines, blocked, false)) {
        return lines;
    }
    lines.push_back({v.econValue <= 0 ? printed("The economy of this world hungers for %s.", g)
                                      : printed("We could sell %s here, but there is little demand.", g),
                     kBlueFont});
    return lines;
}

std::string allianceNote(int factionId, int allyId, int permitRank)
{
    // The rank printed is the one after the increase, not the size of the step.
    return printed("The Trade Alliance between %s and %s has increased our Permit Rank to %d.",
                   factionShortName(factionId), factionShortName(allyId), permitRank);
}

std::string demandList(const KVEResourcesByResourceModel* good, bool rareNote)
{
    // The cargo screens' line, word for word: a good no kind of zone wants
    // reads the same on the exchange as in the hold.
    return cargoDemandText(good, rareNote && good != nullptr ? good->getId() : 0);
}

namespace {

// A new cell's children, in the order they are drawn, standing where the
// table's columns put them; the row's values are given to them afterwards.
void buildRowCell(KVLayer& screen, sg::extension::SGTableViewCell* cell, bool sale, int width, int height,
                  int priceX, int middleX, int legalX, int nameWidth, int legalIconInset)
{
    if (auto* background = screen.createSplitRowBackground(width, height)) {
        cell->addChild(background, 0);
    }
    // Tag 9987 is how fillRowCell finds the highlight again to show it on the selected row.
    if (auto* highlight = screen.createSplitRowHighlight(width, height, false)) {
        cell->addChild(highlight, 0, 9987);
    }
    const float mid = static_cast<float>(height) / 2;
    // A picture is shown through a sprite frame set for each row.
    const auto sprite = [&](int tag, sg::SGPoint anchor, sg::SGPoint at) -> sg::SGSprite* {
        // Created without a picture; the sprite is still added and tagged, so that fillRowCell can
        // give it a frame for each row.
        sg::SGSprite* s = sg::SGSprite::create();
        if (s != nullptr) {
            s->setAnchorPoint(anchor);
            s->setPosition(at);
            cell->addChild(s, 0, tag);
        }
        return s;
    };
    // A label keeps the builder's bottom-left anchor unless one is given.
    const auto label = [&](const char* font, float wrap, int tag, const sg::SGPoint* anchor, sg::SGPoint at) {
        if (sg::SGLabelBMFont* l = screen.createLabel("", wrap, tag, font)) {
            if (anchor != nullptr) {
                l->setAnchorPoint(*anchor);
            }
            l->setPosition(at);
            cell->addChild(l, 0, tag);
        }
    };
    const sg::SGPoint leftMiddle(0, 0.5f);
    const sg::SGPoint centre(0.5f, 0.5f);
    const sg::SGPoint bottomCentre(0.5f, 0);
    const sg::SGPoint price(static_cast<float>(priceX - 30), mid);
    // The legality number is anchored at its bottom centre, so it is set 10 below the middle: in a
    // row 80 high it stands at 30, while the icon beside it is centred at 40.
    const sg::SGPoint number(static_cast<float>(legalX - 100), mid - 10);
    const sg::SGPoint standing(static_cast<float>(legalX - legalIconInset), mid);
    sprite(124, leftMiddle, sg::SGPoint(2, mid));
    // The buying layout. Tag 204 is its lower blue figure, whereas in the sale layout 204 is the
    // upper white one and the lower figure has tags 206 and 406; fillRowCell has to pick the same
    // layout to fill the right labels.
    if (!sale) {
        label(kTitleFont, static_cast<float>(nameWidth + 40), 201, &leftMiddle, sg::SGPoint(62, mid));
        sprite(202, centre, sg::SGPoint(static_cast<float>(priceX + 36), mid));
        label(kWhiteFont, 0, 203, &bottomCentre, sg::SGPoint(static_cast<float>(middleX), 36));
        label(kBlueFont, 0, 204, &bottomCentre, sg::SGPoint(static_cast<float>(middleX), 6));
        sprite(300, centre, standing);
        label(kBlueFont, 0, 209, &bottomCentre, number);
        label(kBodyFont, 0, 205, &centre, price);
        return;
    }
    if (sg::SGSprite* banner = sprite(125, leftMiddle, sg::SGPoint(static_cast<float>(width - 28), mid))) {
        banner->setScale(0.23f);
    }
    // No anchor is given, so the name and the units below it are placed by their bottom-left
    // corners.
    label(kTitleFont, 0, 201, nullptr, sg::SGPoint(62, 26));
    label(kYellowFont, 0, 203, nullptr, sg::SGPoint(72, 9));
    sprite(202, centre, sg::SGPoint(static_cast<float>(priceX + 36), mid));
    // Both totals are made; a loss shows the red one.
    label(kWhiteFont, 0, 204, &bottomCentre, sg::SGPoint(static_cast<float>(middleX), 36));
    // This label and the red one after it share one spot; fillRowCell shows one of them at a time.
    label(kBlueFont, 0, 206, &bottomCentre, sg::SGPoint(static_cast<float>(middleX), 6));
    label(kRedFont, 0, 406, &bottomCentre, sg::SGPoint(static_cast<float>(middleX), 6));
    label(kBodyFont, 0, 205, &centre, price);
    label(kBlueFont, 0, 209, &bottomCentre, number);
    sprite(300, centre, standing);
}

}  // namespace

void fillRowCell(KVLayer& screen, sg::extension::SGTableViewCell* cell, const RowCell& row, int width, int height,
                 int priceX, int middleX, int legalX, int nameWidth)
{
    // The units text alone tells the two tables apart: a sale row must carry one and a buying row
    // must leave it empty, or the cell gets the other layout.
    const bool sale = !row.unitsText.empty();
    // A cell the table reuses keeps its children; only a new one makes them.
    if (cell->getChildByTag(201) == nullptr) {
        buildRowCell(screen, cell, sale, width, height, priceX, middleX, legalX, nameWidth, row.legalIconInset);
    }
    if (sg::SGNode* highlight = cell->getChildByTag(9987)) {
        highlight->setVisible(row.selected);
    }
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    // A frame that cannot be found hides the sprite; otherwise a reused cell would go on showing
    // the previous row's picture.
    const auto picture = [&](int tag, const char* frameName, bool visible) {
        if (auto* s = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(tag))) {
            sg::SGSpriteFrame* frame = frames->spriteFrameByName(frameName);
            if (frame != nullptr) {
                s->setDisplayFrame(frame);
            }
            s->setVisible(visible && frame != nullptr);
        }
    };
    const auto text = [&](int tag, const std::string& value, bool visible = true) {
        if (auto* l = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag))) {
            l->setString(value.c_str());
            l->setVisible(visible);
        }
    };
    picture(124, resourceIcon(row.resourceId), true);
    text(201, row.name);
    // A withheld row loses its price icon, but its price text is still written below.
    picture(202, exchangePriceIcon(row.grade), !row.withheld);
    if (!sale) {
        text(203, row.columnTop);
        text(204, row.columnBottom);
    } else {
        // Raw goods carry no maker: their banner stays hidden.
        picture(125, factionBannerImage(std::max(0, row.bannerFaction)), row.bannerFaction >= 0);
        text(203, row.unitsText);
        text(204, row.columnTop);
        // Both labels get the value, and the flag shows exactly one. Setting both on each fill
        // also undoes the choice left by the row that used the cell before.
        text(206, row.columnBottom, !row.bottomRed);
        text(406, row.columnBottom, row.bottomRed);
    }
    text(205, row.priceText);
    text(209, "[" + std::to_string(row.legal) + "]");
    picture(300, exchange::tradeStandingIcon(row.standing), true);
}

}  // namespace exchangetext
