#pragma once

#include <functional>
#include <string>

namespace sg {
class SGNode;
}
class KVEGameCharacterModel;
class KVEGameContactModel;
class KVMapOverlayDelegate;
class KVRegionMap;

// What an owner screen asks of the officers' box: queued barks of the crew
// and of contacts, and the Consult advice it opens. The story engine's box
// implements it on its node and registers the maker every owner screen uses,
// so a screen never names the box's class.
class KVHudBarkBox {
public:
    virtual ~KVHudBarkBox() = default;

    // The owner's overlay interface, told when the advice box closes.
    virtual void setOverlayDelegate(KVMapOverlayDelegate* delegate) = 0;
    // Queued remarks; interrupt drops what is queued first.
    virtual void addCrewBark(KVEGameCharacterModel* member, const std::string& text, bool interrupt) = 0;
    virtual void addContactBark(KVEGameContactModel* contact, const std::string& text, bool interrupt) = 0;
    // Every queued bark removed and the bubble hidden at once.
    virtual void hideBark() = 0;
    // The Consult advice of the owner's context.
    virtual void showAdvice(int context) = 0;

    // A line said by the member, queued as a crew bark (null: nothing).
    virtual void showBark(const std::string& text, KVEGameCharacterModel* speaker, int flag) = 0;
    // A script line: speaker 1 the captain, 2 a crew member drawn when shown.
    virtual void addDialogLine(int speakerKind, const std::string& text) = 0;
    // The advice box is open (its steps are playing).
    virtual bool isBoxOpen() = 0;
    // Height of the owner's top panel, for the advice rectangles of the
    // screens that have one.
    virtual void setOwnerPanelTop(int top) { (void)top; }
    // The ship combat screen's Consult: hides the barks, runs the combat
    // script, hands the orders tab it explains to selectTab (1 Weapons,
    // 2 Talents, 3 Craft) and opens the box, or closes it when every topic
    // has been given; the tab.
    virtual int showCombatAdvice(const std::function<void(int)>& selectTab)
    {
        (void)selectTab;
        return 0;
    }
    // The ship status screen's Consult.
    virtual void showShipStatusAdvice() {}
    // The advice of a landing on which crew deserted, telling how many left.
    virtual void showDesertionAdvice(int deserted) = 0;

    // Makes an owner's box: a node that also carries this interface, for the
    // context the owner passes and the running game's region map. Null
    // while no maker is registered (the owner then has no box).
    using Maker = std::function<sg::SGNode*(int context, KVRegionMap* host)>;
    static void setMaker(Maker maker);
    static const Maker& maker();
    // The made node's interface, or null; the caller adds the node.
    static KVHudBarkBox* make(int context, KVRegionMap* host, sg::SGNode** node);
};
