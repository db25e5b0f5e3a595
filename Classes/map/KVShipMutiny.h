#pragma once

#include <string>

#include "ui/KVLayerCommandList.h"

namespace sg {
class SGArray;
class SGDictionary;
class SGNode;
}  // namespace sg
class KVCombatDelegate;
class KVEGameCharacterModel;
class KVEGenericTableItem;
class KVMapShipSprite;
class KVTurnProcessor;

// The screen of a mutiny on board: it reckons who mutinies and what they
// would take to stand down, and offers the captain to fight them, pay them,
// raise everyone's pay or use a ready crew talent. Any of these ends the
// mutiny; the captain then leaves through "Mutiny Over", which deletes the
// pending combat. Two more tabs list the mutineers and the loyal crew.
class KVShipMutiny : public KVLayerCommandList {
public:
    static constexpr int kMoraleThreshold = 25;
    static constexpr int kHeaderTag = 6640;
    // Option ids of the order rows.
    static constexpr int kLeave = 1;
    static constexpr int kFight = 2;
    static constexpr int kPay = 3;
    static constexpr int kRaisePay = 4;
    // Row kinds.
    static constexpr int kOrderRow = 1;
    static constexpr int kTalentRow = 2;

    // Null when the screen cannot be built.
    static KVShipMutiny* create(KVCombatDelegate* delegate, KVRegionMap* mapHost);
    // Registers the screen with the combat router's table.
    static void registerCombatScreen();

    KVShipMutiny() = default;
    ~KVShipMutiny() override;

    virtual bool init(KVCombatDelegate* delegate, KVRegionMap* mapHost);

    // The purse, the traits' effects on morale and the mutineers.
    virtual void computeMutiny();
    virtual void buildOrderList();
    void playTalent(int row, KVETalentModel* talent);
    // An order or a talent is one step of the save: a write the save refuses
    // undoes it whole, and the game is made again from the save.
    template <class Body>
    void asStep(const char* name, Body&& body);
    virtual void payReparations();
    virtual void raiseSalaries();
    virtual void fightMutineers();
    virtual void leaveMutiny();
    virtual void buildTabPanel(int tab);

    virtual bool isMutinyActive() { return m_mutinyActive; }
    virtual void setMutinyActive(bool active) { m_mutinyActive = active; }
    virtual std::string getNote() { return m_note; }
    virtual void setNote(const std::string& note) { m_note = note; }

    int getPurse() const { return m_purse; }
    sg::SGArray* getMutineers() const { return m_mutineers; }
    sg::SGArray* getResults() const { return m_results; }
    const std::string& getHeaderText() const { return m_headerText; }

    // The command list's slots.
    void showTab(int tab) override { buildTabPanel(tab); }
    void buildOptionList() override { buildOrderList(); }

    // A member who joins a mutiny: morale at or below the threshold and not
    // the captain.
    static bool isMutineer(const KVEGameCharacterModel* member);

private:
    virtual void orderChosen(int row);
    void useTalent(int row, KVETalentModel* talent) override;
    void runCommand(int row) override { orderChosen(row); }

    KVMapShipSprite* shipFigure();
    KVTurnProcessor* turns();
    sg::SGDictionary* crew();
    void prepareCrew();
    // The member an execution takes: the lowest spirit below 200 who is not
    // the captain, the first met on a tie; null when there is none.
    KVEGameCharacterModel* findVictim();
    // The mutiny is over and its pending combat marked settled (state 2).
    void settleMutiny();
    // Order steps shared by fighting, paying and raising pay: settled, then
    // committed.
    void endMutinyByOrder();
    void addResult(const std::string& title, const std::string& text, const std::string& image, int kind,
                   int option);
    void raiseEveryoneSpirit(int amount);
    // The ship figure's average morale read again from the save.
    void refreshAverageMorale();
    std::string jobName(const KVEGameCharacterModel* member);
    // The captain's log line and the death count of an execution.
    void recordExecution(KVEGameCharacterModel* victim, const std::string& verb);
    sg::SGNode* buildCrewRow(KVEGameCharacterModel* member, int width, bool mutineerTab);

    KVCombatDelegate* m_delegate = nullptr;
    int m_purse = 0;
    bool m_mutinyActive = true;
    std::string m_note;
    std::string m_headerText;
    sg::SGArray* m_mutineers = nullptr;
    sg::SGArray* m_results = nullptr;
};
