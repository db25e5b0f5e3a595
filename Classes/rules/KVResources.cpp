/*
 * Looks up trade resources by id in one constant table and works out exchange prices from a base
 * price and a grade. The lookups for name, description and base price go through findResource,
 * which turns a 1-based id into a row or null, and each of them supplies its own fallback for
 * null. Pricing is a separate step: the price functions take a plain base price, such as the one
 * resourceBasePrice returns, clamp the grade and read one shared factor table. The tables are
 * constant and no call leaves state behind, so the functions can be called in any order.
 */
#include "rules/KVResources.h"

#include <cstdlib>

#include "base/SGString.h"

namespace {

// A row carries no id of its own: its place in kResources is the id, less one. Inserting or moving
// a row would therefore renumber the goods after it and separate them from their icons, which are
// also chosen by id.
struct Resource {
    const char* name;
    int basePrice;
    // May be null, so read it through resourceDescription, which puts the name in its place.
    const char* description;
};

// Rare goods (51..61) describe themselves by name: their description is null.
const Resource kResources[61] = {
    {"Biomass", 10, "Waste and byproduct material from a variety of industrial and biological sources."},
    {"Scrap", 15, "Broken hulls, wrecked machinery and stripped components, sold by weight to foundries that melt them down."},
    {"Duranium", 15, "A common structural metal mined on countless worlds. Cheap, heavy and always in demand for construction."},
    {"Hydrogen Fuel", 28, "Compressed hydrogen drawn from gas giants and ice worlds. The simplest fuel for reactors and surface craft."},
    {"Methane Fuel", 20, "Methane refined from swamp worlds and gas pockets. A dirty but cheap fuel for colonies and generators."},
    {"Leather", 20, "Tanned hides of farmed and wild beasts, worked into boots, harnesses and upholstery."},
    {"Trichromium", 20, "A brittle metal that hardens alloys. Mining worlds ship it raw to refineries across the quadrant."},
    {"Sarkspar Ore", 20, "Dense ore veined with rare earths. Refineries prize it for the metals they can draw from it."},
    {"Synthetic Food", 30, "Protein paste and vat-grown staples. Tasteless, but it feeds stations and mining camps that grow nothing."},
    {"Valhydride", 30, "A reactive salt used in batteries and chemical plants. It must be kept dry in transit."},
    {"Ursalite Ore", 30, "A heavy, glittering ore mined for the conductive metal that refineries extract from it."},
    {"Edible Plants", 40, "Fresh vegetables, fruit and herbs from garden worlds, prized wherever food is grown in vats."},
    {"Frozen Food", 40, "Meat, fish and produce flash-frozen for long hauls between farming worlds and cities."},
    {"Kambrinite Ore", 40, "A green crystalline ore that refineries turn into heat-resistant plating."},
    {"Grain", 50, "Bulk cereals from farming worlds. Grain feeds populations and livestock from core to frontier."},
    {"Hydrocarbon Crude", 50, "Unrefined oil pumped from planetary deposits, the raw stock of fuels and polymers."},
    {"Raw Spice", 300, "This unique substance is a fungus-like organism that grows in a fragile, crystalline structure. As a crucial medical, spiritual and social substance, spice trade is regulated because of its addictive nature."},
    {"Duranthium Alloy", 40, "Duranium refined and alloyed into beams and sheets. The backbone of habs, docks and ship frames."},
    {"Fertilizer", 40, "Nutrient compounds that let farming worlds coax crops from poor soil."},
    {"Pesticides", 60, "Chemical agents that protect crops from blight and vermin. Toxic and carefully handled."},
    {"Vudka", 70, "A potent grain spirit distilled on farming worlds and drunk in every spice hall of the quadrant."},
    {"Ready To Eat Rations", 80, "Sealed meals that keep for years. Crews, soldiers and colonists live on them far from home."},
    {"Carbonite Crystals", 85, "Hard crystals grown under pressure, used for cutting tools and optical parts."},
    {"Stronkium Alloy", 120, "A light, strong alloy for hull plating and machine frames, made in refineries from several ores."},
    {"Hydrocarbon Fuel", 100, "Refined fuel for engines, generators and small craft. Every port burns it."},
    {"Electronic Components", 105, "Circuit boards, sensors and power regulators that every machine needs and every colony lacks."},
    {"Basic Medicines", 110, "Antibiotics, painkillers and field dressings. Clinics across the quadrant depend on steady supply."},
    {"Refined Ursalite", 145, "Purified ursalite, a conductor for power grids, reactors and heavy electronics."},
    {"Ferrochromium Alloy", 180, "A corrosion-proof alloy for reactors, pressure hulls and industrial plants."},
    {"Polymer Ingots", 150, "Raw plastics cast into ingots, ready to be moulded into a thousand everyday goods."},
    {"Refined Kambrinite", 150, "Kambrinite processed into heat-resistant plates for engines and re-entry shields."},
    {"Refined Spice", 400, "Raw spice cleaned and concentrated for medicine and ritual. Its trade is licensed and watched."},
    {"Crystals", 100, "Cut and polished crystals for lenses, lasers and jewellery."},
    {"Clothing", 145, "Work clothes, uniforms and everyday garments made in industrial zones for the masses."},
    {"Narcotic Spice", 500, "Some spice is refined into more potent forms, which bring on narcotic effects when ingested. These forms of Spice are tightly regulated, if not banned on many worlds. "},
    {"Luxury Rations", 250, "Fine foods, wines and delicacies for the tables of the rich and the noble houses."},
    {"Water Purifiers", 180, "Filtration plants that make poisoned or brackish water drinkable. Frontier colonies cannot live without them."},
    {"Weapon Components", 500, "Barrels, triggers, power cells and targeting parts. Many worlds restrict their trade."},
    {"Luxury Clothing", 320, "Tailored garments of rare fabrics, worn at court and in the salons of luxury worlds."},
    {"Advanced Electronics", 600, "Computing cores, sensor suites and control systems made only in high tech zones."},
    {"Explosives", 650, "Volatile chemical mixtures, industrial explosives are used for blasting, mining and deep space construction. Dangerous to transport and sell, these goods are often tightly controlled in Exchanges."},
    {"Small Craft Components", 2000, "Engines, frames and avionics for interdictors, bombers and shuttles, shipped to hangars and yards."},
    {"Advanced Medicines", 700, "Gene therapies, surgical supplies and rare drugs that only well-funded hospitals can afford."},
    {"Power Generators", 2750, "Reactors and generators that power whole settlements. Heavy, costly and vital to new colonies."},
    {"Capital Ship Components", 2500, "These military armaments are a vital strategic resource and therefore only the most trusted Faction merchants are given permission to transport them to shipyards for installation."},
    {"Gas Processors", 1400, "Plants that scrub, separate and compress atmospheric gases for industry and life support."},
    {"Ore Extractors", 1600, "Heavy drills and excavators that open new mines. Mining worlds always need more."},
    {"Terraforming Components", 1800, "Atmosphere processors and soil engines that slowly make a hostile world livable."},
    {"Crop Harvesters", 360, "Automated harvesters that reap the fields of farming worlds."},
    {"Spice Extractors", 1000, "Delicate machines that lift spice crystals intact from the ground where they grow."},
    {"Rideze Xeno Artifacts", 2100, nullptr},
    {"Kaffange Royal Jelly", 1800, nullptr},
    {"Kongon Locusts", 2400, nullptr},
    {"Bexian Spice Tea", 3000, nullptr},
    {"Pruvia Blooms", 2800, nullptr},
    {"Cadavost Plating", 3600, nullptr},
    {"Zozovir Medical Bays", 4000, nullptr},
    {"Iridlaentine", 5000, nullptr},
    {"Travor Spice Wax", 6000, nullptr},
    {"Kraesline Shards", 12800, nullptr},
    {"Duvori Xeno Artifacts", 4800, nullptr},
};

// Ids count from 1 while the array counts from 0, so id 1 is row 0 (Biomass) and id 61 is row 60
// (Duvori Xeno Artifacts). Ids of 0, below 0 or above 61 give null, and callers must test for that
// before reading a field.
const Resource* findResource(int id)
{
    // The range test comes before the index is formed, so no address outside the array is ever
    // computed. The limit 61 is written out here and in the array's size, and the two must change
    // together.
    return id >= 1 && id <= 61 ? &kResources[id - 1] : nullptr;
}

// Keeps grade + 10 within 0..20, the valid indexes of kBuyFactors. A grade of -14 becomes -10 and
// one of 12 becomes 10.
int clampGrade(int grade)
{
    return grade < -10 ? -10 : (grade > 10 ? 10 : grade);
}

// Factors for grades -10..10.
const double kBuyFactors[21] = {1.75, 1.7, 1.6, 1.5, 1.45, 1.4, 1.3, 1.2, 1.15, 1.05, 1.0,
                                0.95, 0.9, 0.85, 0.8, 0.77, 0.74, 0.71, 0.7, 0.69, 0.68};

}  // namespace

const char* resourceName(int id)
{
    if (const Resource* resource = findResource(id)) {
        return resource->name;
    }
    // The id is put into the text so that a bad one can be recognised on screen: 62 shows as
    // "ERROR (62)".
    return sg::SGString::createWithFormat("ERROR (%d)", id)->getCString();
}

// Tells two cases apart that both lack a description: an unknown id gives "ERROR", while a known
// good with a null description gives its name. Id 51 thus returns "Rideze Xeno Artifacts", and the
// result is never null.
const char* resourceDescription(int id)
{
    const Resource* resource = findResource(id);
    if (resource == nullptr) {
        return "ERROR";
    }
    return resource->description != nullptr ? resource->description : resource->name;
}

// Works from the number alone and does not consult the table, so an id without a row still yields
// a file name: 0 gives "icon_resource_0.png" and 62 gives "icon_resource_62.png".
const char* resourceIcon(int id)
{
    if (id < 0) {
        return "icon_resource_stash.png";
    }
    return sg::SGString::createWithFormat("icon_resource_%d.png", id)->getCString();
}

int resourceBasePrice(int id)
{
    const Resource* resource = findResource(id);
    // An unknown id costs 0, and since the price functions multiply, its buying and selling prices
    // come out as 0 too.
    return resource != nullptr ? resource->basePrice : 0;
}

// Scales the base price by the factor of the clamped grade. Scrap, with a base of 15, costs 15 *
// 1.75 = 26.25, so 26, at grade -10, and 15 * 0.68 = 10.2, so 10, at grade 10.
int priceForExchangeGrade(int grade, int basePrice)
{
    grade = clampGrade(grade);
    // The table also holds 1.0 for grade 0, so this shortcut agrees with it and merely skips the
    // trip through floating point.
    if (grade == 0) {
        return basePrice;
    }
    // Adding 10 moves grades -10..10 onto indexes 0..20. The cast drops the fraction and does not
    // round.
    return static_cast<int>(basePrice * kBuyFactors[grade + 10]);
}

// Below grade 0 the factor is the buying factor, so both prices match; from grade 0 upwards it
// stays at 0.68 however plentiful the good is. With a base of 100, grade 0 buys at 100 and sells
// at 68. At grade 10 the buying factor has also fallen to 0.68 and the two prices meet again.
int sellPriceForExchangeGrade(int grade, int basePrice)
{
    grade = clampGrade(grade);
    // Selling where a good is scarce earns what buying there costs.
    const double factor = grade < 0 ? kBuyFactors[grade + 10] : 0.68;
    return static_cast<int>(basePrice * factor);
}

const char* exchangePriceIcon(int grade)
{
    // Clamping before taking the absolute value keeps std::abs away from the smallest int, whose
    // positive counterpart does not fit. Grades -4 and 4 share one icon.
    return sg::SGString::createWithFormat("icon_exchange_price%d.png", std::abs(clampGrade(grade)))->getCString();
}

const char* exchangeDemandGradeLabel(int demand)
{
    // Demand indexes this array directly, with no offset, because its scale starts at 0 and not at
    // -10 as price grades do: 0 is "F", 5 is "B-" and 10 is "A+".
    static const char* const kLabels[11] = {"F", "D", "C-", "C", "C+", "B-", "B", "B+", "A-", "A", "A+"};
    if (demand >= 0 && demand <= 10) {
        return kLabels[demand];
    }
    return sg::SGString::createWithFormat("icon_exchange_price%lld.png", std::llabs(static_cast<long long>(demand)))->getCString();
}
