#pragma once

#include <string>
#include <vector>

#include "rules/KVExchangeRules.h"

class KVEResourcesByResourceModel;
class KVLayer;
namespace sg::extension {
class SGTableViewCell;
}

// The exchange's wording: the detail panels' verdicts, the quantity labels,
// the notices, and the cells of the two tables.
namespace exchangetext {

constexpr const char* kTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kBlueFont = "fonts/kv2_body_small_blue.fnt";
constexpr const char* kRedFont = "fonts/font_body_red.fnt";
constexpr const char* kWhiteFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kItalicFont = "fonts/kv2_font_body_italics.fnt";
constexpr const char* kYellowFont = "fonts/font_kv2_yellow.fnt";
constexpr const char* kBodyFont = "fonts/kv2_font_body.fnt";

// "1 Unit", "3 Units".
std::string units(int count);
// "0 Units", "1 Unit @ $400", "2 Units @ $410" (the average price).
std::string unitsAtPrice(int count, int total);
std::string purchased(int count, int resourceId, int paid);
std::string sold(int count, int resourceId, int credits);

// A line of a verdict; one with a caption is a caption and value row (the
// text then is the value).
struct Line {
    std::string text;
    const char* font;
    std::string caption;
};
struct Verdict {
    int legal = 0;
    int permit = 0;
    int permitRank = 0;
    int tier = 0;
    int tradeLaw = 0;
    int factionId = 0;
    int resourceId = 0;
    double econValue = 0.0;
    bool demandMode = false;
};
// Why a good may or may not be bought here; blocked is set when it may not.
std::vector<Line> buyVerdict(const Verdict& v, bool* blocked);
// The same for selling.
std::vector<Line> sellVerdict(const Verdict& v, bool* blocked);
std::string allianceNote(int factionId, int allyId, int permitRank);
// "In demand on Pop, Mining Zones." from the good's negative weights: the
// cargo screens' line (cargoDemandText), with the rare goods' note when asked.
std::string demandList(const KVEResourcesByResourceModel* good, bool rareNote);

struct RowCell {
    int resourceId = 0;
    std::string name;
    std::string unitsText;
    int grade = 0;
    std::string priceText;
    std::string columnTop;
    std::string columnBottom;
    bool bottomRed = false;
    int legal = 0;
    exchange::TradeStanding standing = exchange::TradeStanding::Legal;
    bool withheld = false;
    bool selected = false;
    // The maker whose banner stands at the row's end; -1 hides it.
    int bannerFaction = -1;
    // How far the legality icon stands left of the column's centre.
    int legalIconInset = 0;
};
void fillRowCell(KVLayer& screen, sg::extension::SGTableViewCell* cell, const RowCell& row, int width, int height,
                 int priceX, int middleX, int legalX, int nameWidth);

}  // namespace exchangetext
