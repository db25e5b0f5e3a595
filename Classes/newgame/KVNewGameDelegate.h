#pragma once

class KVEGameNewCharacterModel;

// What the new-game template screen shares with the screens it opens: the
// captain under construction, and word back when a new template was saved.
class KVNewGameDelegate {
public:
    KVNewGameDelegate() = default;
    KVNewGameDelegate(const KVNewGameDelegate&) = delete;
    KVNewGameDelegate& operator=(const KVNewGameDelegate&) = delete;
    // Releases the captain.
    virtual ~KVNewGameDelegate();

    virtual KVEGameNewCharacterModel* getNewCharacter() { return m_newCharacter; }
    // Retains the new captain, releases the old.
    virtual void setNewCharacter(KVEGameNewCharacterModel* captain);
    virtual int getWizardValue() { return m_wizardValue; }
    virtual void setWizardValue(int value) { m_wizardValue = value; }
    // A template row with the id and its file were written.
    virtual void reloadTemplates(int templateId) = 0;

private:
    KVEGameNewCharacterModel* m_newCharacter = nullptr;
    int m_wizardValue = 0;
};
