#pragma once

#include <string>

class KVNewGameDifficultyModel;

// How the pickers of the captain profile screen (faction list, map list,
// create-galaxy dialog, difficulty screen) report back to that screen. The
// screen is the only implementer; pickers keep it as a plain pointer, since
// it outlives them. The four accessors are the interface's own; the screen
// supplies the five notifications.
class KVNewGameProfileDelegate {
public:
    KVNewGameProfileDelegate() = default;
    KVNewGameProfileDelegate(const KVNewGameProfileDelegate&) = delete;
    KVNewGameProfileDelegate& operator=(const KVNewGameProfileDelegate&) = delete;
    // Gives up the held difficulty settings.
    virtual ~KVNewGameProfileDelegate();

    virtual std::string getCaptainName() { return m_captainName; }
    virtual void setCaptainName(std::string name) { m_captainName = std::move(name); }
    // The held settings, or null; the caller gets no reference of its own.
    virtual KVNewGameDifficultyModel* getDifficultyModel() { return m_difficultyModel; }
    // Retains the new settings and releases the old; the same object again
    // changes nothing.
    virtual void setDifficultyModel(KVNewGameDifficultyModel* model);

    // The starting faction the player chose.
    virtual void factionChosen(int factionId) = 0;
    // The Map row the player chose (or the map just generated).
    virtual void mapChosen(int mapId) = 0;
    // New difficulty settings, never null.
    virtual void difficultyChosen(KVNewGameDifficultyModel* model) = 0;
    // Closes the open picker; with none open, leaves for the main menu.
    virtual void closePicker() = 0;
    // Closes the open picker and opens a fresh map list.
    virtual void openMapList() = 0;

private:
    std::string m_captainName;
    KVNewGameDifficultyModel* m_difficultyModel = nullptr;
};
