/*
 * Translates the codes of a contact's offer into names, sales lines and icon file names. Mission
 * families are indexed directly because their codes run without gaps from 1, while services,
 * discounts and offer icons are searched by code. Each public function has a fallback of its own,
 * so an unknown code still yields a text or an image name. The tables are constant and the results
 * are string literals, so calls may come in any order.
 */
#include "rules/KVContactOfferTexts.h"
#include "rules/KVCodeTable.h"

#include <cstddef>

namespace {

using kvrules::CodeText;
using kvrules::lookUp;

// Index = mission code - 1, so the order is the key. A comma lost between two entries would join
// their texts and move the later families down by one.
const char* const kMissionFamilies[] = {
    "Smuggler Missions",  "Diplomatic Missions", "Merchant Missions",    "Bounty Missions",
    "Warden Missions",    "Sabotage Missions",   "Military Missions",    "Explorer Missions",
    "Espionage Missions", "Prince Missions",     "Medical Missions",     "Commercial Missions",
    "Radev Agent Missions", "Xeno Hunter Missions", "Salvage Missions", "Scientific Missions",
};

// Holds the same codes as kServiceLines, which supplies the pitch and icon. A service added here
// alone would have a name but the fallback blurb and picture.
const CodeText kServices[] = {
    {21, "Weaponry"},         {22, "Specialist Gear"},    {23, "Combat Armor"},
    {24, "Military Gear"},    {25, "Introductions"},      {26, "Rare Trade Goods"},
    {27, "Trait Conditioning"}, {28, "Salvage Rumors"},   {29, "Economic Rumors"},
    {41, "Wing Specialist Gear"}, {44, "Recruitment Rumors"},
};

// Separate from the services, so a code works only with its own function: 31 is "Discounted
// Repairs" here but "Special Service" when passed to contactServiceName.
const CodeText kDiscounts[] = {
    {31, "Discounted Repairs"}, {32, "Discounted Fuel"},    {33, "Discounted Upgrades"},
    {34, "Discounted New Ships"}, {35, "Discounted Spice"}, {36, "Discounted Medical"},
    {40, "Discounted New Small Craft"},
};

struct ServiceLine {
    int service;
    const char* pitch;
    const char* propIcon;
};

// Rows are found by their code, so their order is free, but a repeated code would leave the later
// row unused. Services may share an icon, as 22, 24 and 41 do.
const ServiceLine kServiceLines[] = {
    {21, "Equip your crew with only the best weapons", "icon_prop_icon_contact_service_weapon.png"},
    {22, "Push your performance to its limits", "icon_prop_icon_contact_service_gear.png"},
    {23, "Armor is your first line of defense in combat", "icon_prop_icon_contact_service_armor.png"},
    {24, "Military gear for combat officers", "icon_prop_icon_contact_service_gear.png"},
    {25, "Meet connected and allied Contacts", "icon_prop_icon_contact_intro.png"},
    {26, "Buy rare and valuable resources only available in this quadrant", "icon_prop_icon_contact_utr.png"},
    {27, "Advanced techniques can remove negative Traits.", "icon_prop_icon_contact_traits.png"},
    {28, "Pay to learn new Salvage Rumors from across the galaxy.", "icon_prop_icon_contact_rumor.png"},
    {29, "Pay to learn new economic Rumors from across the galaxy.", "icon_prop_icon_contact_rumor.png"},
    {41, "Equip your ace wing pilots with the best", "icon_prop_icon_contact_service_gear.png"},
    {44, "Pay to learn new recruitment Rumors from across the galaxy.", "icon_prop_icon_contact_rumor.png"},
};

// Returns the whole row so that the blurb and the icon come from one search rule. Null means the
// code is not listed, for instance 30, and both callers test for it before reading a field.
const ServiceLine* serviceLineOf(int offerService)
{
    for (const ServiceLine& line : kServiceLines) {
        if (line.service == offerService) {
            return &line;
        }
    }
    return nullptr;
}

// Offer types whose row has an icon of its own; the rest show the
// introduction icon.
const CodeText kOfferIcons[] = {
    {1, "icon_contact_mission.png"},        {2, "icon_contact_edict.png"},
    {3, "icon_contact_rank.png"},           {4, "icon_contact_permit.png"},
    {5, "icon_contact_details.png"},        {6, "icon_contact_blackmarket.png"},
    {7, "icon_contact_recruit.png"},        {15, "icon_contact_intel.png"},
    {16, "icon_contact_pardon.png"},        {19, "icon_contact_discount.png"},
    {21, "icon_contact_service_weapon.png"}, {22, "icon_contact_service_gear.png"},
    {23, "icon_contact_service_armor.png"}, {24, "icon_contact_service_gear.png"},
    {26, "icon_contact_utr.png"},           {27, "icon_contact_traits.png"},
    {28, "icon_contact_rumor.png"},         {29, "icon_contact_rumor.png"},
    {41, "icon_contact_service_gear.png"},  {43, "icon_contact_intel_science.png"},
    {44, "icon_contact_rumor.png"},
};

}  // namespace

const char* missionFamilyName(int offerMission)
{
    // Codes 1 to 16 pass, given the 16 entries. Code 0 or 17 gets the plain word "Missions", which
    // still reads as a heading.
    if (offerMission < 1 || offerMission > static_cast<int>(sizeof kMissionFamilies / sizeof kMissionFamilies[0])) {
        return "Missions";
    }
    return kMissionFamilies[offerMission - 1];
}

const char* contactServiceName(int offerService)
{
    // The search compares codes one by one, so the gap between 29 and 41 needs no filler rows; 35
    // simply ends in the fallback.
    return lookUp(kServices, offerService, "Special Service");
}

const char* contactDiscountName(int offerDiscount)
{
    return lookUp(kDiscounts, offerDiscount, "Special Discount");
}

const char* contactServiceBlurb(int offerService)
{
    const ServiceLine* line = serviceLineOf(offerService);
    return line != nullptr ? line->pitch : "Special services are rare (UNDEFINED)";
}

const char* contactServicePropIcon(int offerService)
{
    const ServiceLine* line = serviceLineOf(offerService);
    // Service 30 ends here with the story icon, whereas service 25 has a row and gets the
    // introduction one.
    return line != nullptr ? line->propIcon : "icon_prop_icon_contact_story.png";
}

const char* contactOfferIcon(int offerType)
{
    // Takes the offer type, not a service code, though several numbers coincide: 21 shows the
    // weapon icon. Type 25 has no row and so relies on the fallback for its introduction icon.
    return lookUp(kOfferIcons, offerType, "icon_contact_intro.png");
}
