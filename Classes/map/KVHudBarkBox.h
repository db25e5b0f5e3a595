#pragma once

#include <string>

class KVEGameCharacterModel;
class KVEGenericTableItem;

// What the region-map HUD asks of the officers' advice box: short spoken
// lines, and the Consult box it fills with advice and opens. The story
// engine's box implements it on its node.
class KVHudBarkBox {
public:
    virtual ~KVHudBarkBox() = default;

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
};
