#pragma once

#include <array>
#include <string>

#include "base/SGGeometry.h"

class KVEShipDeckCompartmentModel;

// Component types the panels treat apart.
namespace kvcomponent {
constexpr int kEngine = 3;
constexpr int kWeapon = 4;
constexpr int kOffensive = 26;
}  // namespace kvcomponent

// The skill rating rows and the weapon or engine property rows of a ship
// component's detail panel: what each row shows and where it stands.
struct KVComponentRow {
    std::string icon = "icon_prop_shipops.png";
    std::string text;
    bool shown = false;
};

struct KVComponentRows {
    std::array<KVComponentRow, 4> rating;
    std::array<std::string, 4> ratingTitle;
    std::array<std::string, 4> ratingBody;
    std::array<KVComponentRow, 5> property;
    // Weapons and engines show their property rows; other components none.
    bool hasProperties = false;
};

// building: a build words the void row of a wide browse panel as the build
// does ("Causes Void Dmg"), a refresh as the refresh does ("Cause Void Dmg").
KVComponentRows componentRows(const KVEShipDeckCompartmentModel* component, bool compactLayout, bool browseMode,
                              bool building);

// Icon positions of the rows in a panel of height H; values stand 20 to the
// right (and, for rating rows, 10 lower).
sg::SGPoint ratingIconPosition(int row, bool compactLayout, float height);
sg::SGPoint propertyIconPosition(int row, bool compactLayout, float height);

// The compartment category label under a component's picture.
const char* componentCategoryLabel(int componentType);

// The low end of a radiation or void damage range: 1 + v x 0.3, truncated.
int specialDamageLow(int value);
