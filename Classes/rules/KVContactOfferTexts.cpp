#include "rules/KVContactOfferTexts.h"
#include "rules/KVCodeTable.h"

#include <cstddef>

namespace {

using kvrules::CodeText;
using kvrules::lookUp;

const char* const kMissionFamilies[] = {
    "Smuggler Missions",  "Diplomatic Missions", "Merchant Missions",    "Bounty Missions",
    "Warden Missions",    "Sabotage Missions",   "Military Missions",    "Explorer Missions",
    "Espionage Missions", "Prince Missions",     "Medical Missions",     "Commercial Missions",
    "Radev Agent Missions", "Xeno Hunter Missions", "Salvage Missions", "Scientific Missions",
};

const CodeText kServices[] = {
    {21, "Weaponry"},         {22, "Specialist Gear"},    {23, "Combat Armor"},
    {24, "Military Gear"},    {25, "Introductions"},      {26, "Rare Trade Goods"},
    {27, "Trait Conditioning"}, {28, "Salvage Rumors"},   {29, "Economic Rumors"},
    {41, "Wing Specialist Gear"}, {44, "Recruitment Rumors"},
};

const CodeText kDiscounts[] = {
    {31, "Discounted Repairs"}, {32, "Discounted Fuel"},    {33, "Discounted Upgrades"},
    {34, "Discounted New Ships"}, {35, "Discounted Spice"}, {36, "Discounted Medical"},
    {40, "Discounted New Small Craft"},
};

}  // namespace

const char* missionFamilyName(int offerMission)
{
    if (offerMission < 1 || offerMission > static_cast<int>(sizeof kMissionFamilies / sizeof kMissionFamilies[0])) {
        return "Missions";
    }
    return kMissionFamilies[offerMission - 1];
}

const char* contactServiceName(int offerService)
{
    return lookUp(kServices, offerService, "Special Service");
}

const char* contactDiscountName(int offerDiscount)
{
    return lookUp(kDiscounts, offerDiscount, "Special Discount");
}
