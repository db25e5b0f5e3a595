#pragma once

#include <functional>

namespace sg {
class SGMenuItemSprite;
class SGNode;
}  // namespace sg

// The filter panel of the star atlases: the thirty-four filter buttons in
// their rows of two columns (clear and visits, range, services, finds,
// bookmark stars; the faction banners), within a node the half table's
// filter drop-down shows. Each atlas makes its own buttons and registers
// them as its filters.
namespace kvatlas {

struct FilterButtonSpec {
    int id;
    const char* frame;
    // Null for a button without a hover.
    const char* title;
    const char* body;
};

// makeButton makes and registers the button of a filter; null leaves it out.
sg::SGNode* buildFilterPanel(const std::function<sg::SGMenuItemSprite*(const FilterButtonSpec&)>& makeButton);

}  // namespace kvatlas
