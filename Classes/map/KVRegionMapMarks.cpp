/*
 * Picks four mark images by walking a rule table and an array of offered flags with one index, so
 * both must keep the same slot order.
 */
#include "map/KVRegionMapMarks.h"

#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorZoneModel.h"

namespace {

struct MapServiceRule {
    int deniedBelow;
    const char* frame;
    const char* deniedFrame;
};

constexpr MapServiceRule kMapServiceRules[4] = {
    {-30, "mapmark_refuel.png", "mapmark_refuel_denied.png"},
    {-20, "mapmark_repair.png", "mapmark_repair_denied.png"},
    {-10, "mapmark_doctor.png", "mapmark_doctor_denied.png"},
    {-15, "mapmark_spice.png", "mapmark_spice_denied.png"},
};

}  // namespace

KVServiceMarks serviceMarkFrames(const KVEMapZoneModel* zone, const KVERumorZoneModel* rumor, int rep)
{
    // A rating of exactly 9 for doctor or 2 for spice is not enough.
    const bool offered[4] = {zone->hasStarportAbove1(rumor), zone->hasStarportAbove3(rumor),
                             zone->getEconRating() > 9, zone->getSpiceRating() > 2};
    KVServiceMarks marks;
    for (int i = 0; i < 4; ++i) {
        const MapServiceRule& rule = kMapServiceRules[i];
        if (!offered[i]) {
            marks.frames[i] = "mapmark_empty.png";
        } else {
            // The bound itself still serves: at rep -20 repair keeps its plain mark, at -21 it is
            // denied, while refuel holds until -31.
            marks.frames[i] = rep < rule.deniedBelow ? rule.deniedFrame : rule.frame;
        }
    }
    return marks;
}
