#pragma once

#include <functional>
#include <string>

namespace sg {
class SGNode;
}
class KVEGameCharacterModel;
class KVEGameContactModel;
class KVEGenericTableItem;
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

    // A line said by the member (null: no speaker shown).
    virtual void showBark(const std::string& text, KVEGameCharacterModel* speaker, int flag) = 0;
    // Consult mode with no lines.
    virtual void resetForConsult() = 0;
    // The region-map introduction, while the game still allows it.
    virtual void addRegionMapAdvice() = 0;
    // Advice on money and crew pay, when it applies.
    virtual void addMoneyAdvice() = 0;
    virtual void addDialogLine(int speakerKind, const std::string& text) = 0;
    virtual void appendLineItem(KVEGenericTableItem* item) = 0;
    virtual int lineCount() = 0;
    // Marks the box open on its first page and shows it.
    virtual void openOnFirstPage() = 0;

    // Makes an owner's box: a node that also carries this interface, for the
    // context the owner passes and the running game's region map. Null
    // while no maker is registered (the owner then has no box).
    using Maker = std::function<sg::SGNode*(int context, KVRegionMap* host)>;
    static void setMaker(Maker maker);
    static const Maker& maker();
    // The made node's interface, or null; the caller adds the node.
    static KVHudBarkBox* make(int context, KVRegionMap* host, sg::SGNode** node);
};
