#pragma once

#include <string>
#include <vector>

#include "menus/SGMenu.h"
#include "services/KVEMenuBoxDelegate.h"
#include "ui/KVLayer.h"

class KVRegionMap;

// The pause menu of a running game: continue, options, save slots, quit to
// the main menu, where the game stands, and the lore book and wiki links.
class KVEMenuBox : public KVLayer {
public:
    static constexpr int kWikiTag = 9;
    static constexpr int kLoreBookTag = 10;
    static constexpr int kRegionLineTag = 12002;
    static constexpr int kDateLineTag = 12000;
    static constexpr int kTurnLineTag = 12001;
    // A permadeath game may write save slots only before this turn.
    static constexpr int kPermadeathSlotTurn = 155;

    static KVEMenuBox* create(KVEMenuBoxDelegate* delegate, KVRegionMap* activity);

    virtual bool init(KVEMenuBoxDelegate* delegate, KVRegionMap* activity);
    virtual KVEMenuBoxDelegate* getDelegate() { return m_delegate; }
    virtual void setDelegate(KVEMenuBoxDelegate* delegate) { m_delegate = delegate; }
    virtual KVRegionMap* getActivity() { return m_activity; }
    virtual void setActivity(KVRegionMap* activity) { m_activity = activity; }

    void keyBackClicked() override;
    void keyReleased(int keyCode) override;

    // The four action buttons, top to bottom.
    sg::SGMenu* getButtonMenu() { return m_buttons; }
    // The texts of the game lines, top to bottom.
    const std::vector<std::string>& gameLines() const { return m_gameLines; }
    bool saveSlotsRefused() const;

private:
    void modalBoxClosed(int tag, int answer) override;
    void onContinue(sg::SGObject* sender);
    void onOptions(sg::SGObject* sender);
    void onSaveSlots(sg::SGObject* sender);
    void onQuitToMenu(sg::SGObject* sender);
    void onLoreBook(sg::SGObject* sender);
    void onWiki(sg::SGObject* sender);

    KVEMenuBox() = default;
    using KVLayer::init;
    void closeThen(int effect, void (KVRegionMap::*then)());

    KVEMenuBoxDelegate* m_delegate = nullptr;
    KVRegionMap* m_activity = nullptr;
    sg::SGMenu* m_buttons = nullptr;
    std::vector<std::string> m_gameLines;
};
