#pragma once

// The zone hub's own controls as a player knows them, for pressMatching and
// findNode: the services panel's blocks, tabs and bars by the service's
// picture or the name its header reads, and the column's cards of the
// contacts and of the mission steps.

#include <functional>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "labels/SGLabelProtocol.h"
#include "menus/SGMenuItemSprite.h"
#include "support/SGPressDrawn.h"

namespace zonetest {

namespace detail {

inline bool carries(sg::SGNode* node, const std::function<bool(sg::SGNode*)>& match)
{
    if (node == nullptr) {
        return false;
    }
    if (match(node)) {
        return true;
    }
    sg::SGArray* children = node->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        if (carries(static_cast<sg::SGNode*>(children->objectAtIndex(i)), match)) {
            return true;
        }
    }
    return false;
}

}  // namespace detail

// The pictures a service's button takes by its state, from the service's
// picture ("icon_landed_refuel"): plain, ready, wanting, switched off,
// refused, above the captain's rank, and the tab of an open service.
inline std::vector<std::string> serviceIcons(const std::string& base)
{
    std::vector<std::string> frames;
    for (const char* state : {"", "_ok", "_notok", "_disabled", "_denied", "_rank", "_tab"}) {
        frames.push_back(base + state + ".png");
    }
    return frames;
}

// A button of the services panel whose face carries one of the service's
// pictures: a block's body, a tab of the row, a button of the starport or
// the exchange bar.
inline std::function<bool(sg::SGNode*)> serviceButton(const std::string& base)
{
    const std::vector<std::string> frames = serviceIcons(base);
    return [frames](sg::SGNode* node) {
        auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node);
        return item != nullptr && detail::carries(item->getNormalImage(), [&frames](sg::SGNode* part) {
                   for (const std::string& frame : frames) {
                       if (sgtest::showsFrame(part, frame)) {
                           return true;
                       }
                   }
                   return false;
               });
    };
}

// A tab of the row of pictures the panel stands as while a service is open
// (or its bar is shrunk): the tab's face is the service's picture itself.
inline std::function<bool(sg::SGNode*)> serviceTab(const std::string& base)
{
    return sgtest::itemWithAnyIcon(serviceIcons(base));
}

// The header of a service's block (or of the exchange bar), known by the
// service's name it reads; a count after the name ("Medic (3)") is read past.
inline std::function<bool(sg::SGNode*)> serviceHeader(const std::string& name)
{
    return [name](sg::SGNode* node) {
        auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node);
        return item != nullptr && detail::carries(item->getNormalImage(), [&name](sg::SGNode* part) {
                   auto* label = dynamic_cast<sg::SGLabelProtocol*>(part);
                   const std::string text = label != nullptr && label->getString() != nullptr ? label->getString() : "";
                   if (text.compare(0, name.size(), name) != 0) {
                       return false;
                   }
                   const std::string rest = text.substr(name.size());
                   return rest.empty() || (rest.size() > 3 && rest.compare(0, 2, " (") == 0 && rest.back() == ')' &&
                                           rest.find_first_not_of("0123456789", 2) == rest.size() - 1);
               });
    };
}

// The badge a mission step's card shows where a contact's card shows the
// contact's portrait.
inline bool carriesStepBadge(sg::SGNode* card)
{
    return detail::carries(card,
                           [](sg::SGNode* part) { return sgtest::showsFrame(part, "clist_result_missionsuccess.png"); });
}

// A contact's card in the hub's column; the cards are told apart by the
// contact's id each carries.
inline std::function<bool(sg::SGNode*)> contactCard(int contactId)
{
    return [contactId](sg::SGNode* node) {
        return sgtest::itemWithIcon("ui_bark_contact.png", contactId)(node) && !carriesStepBadge(node);
    };
}

// A mission step's card in the hub's column, by the step's id it carries.
inline std::function<bool(sg::SGNode*)> stepCard(int stepId)
{
    return [stepId](sg::SGNode* node) {
        return sgtest::itemWithIcon("ui_bark_contact.png", stepId)(node) && carriesStepBadge(node);
    };
}

// The opener of a service as the panel stands: the block's header by the
// service's name, or, while a service is open, the service's tab.
inline std::function<bool(sg::SGNode*)> serviceOpener(const std::string& name, const std::string& base)
{
    return [header = serviceHeader(name), tab = serviceTab(base)](sg::SGNode* node) {
        return header(node) || tab(node);
    };
}

}  // namespace zonetest
