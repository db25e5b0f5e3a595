#pragma once

#include <exception>
#include <functional>
#include <string>

#include "newgame/KVGalaxyMapMaker.h"

// What the new-map dialog needs of the world around it: messages and sounds,
// the clipboard, the generator, the profile's options and the wizard.
class KVNewMapServices {
public:
    virtual ~KVNewMapServices() = default;
    virtual void showMessage(const std::string& text) = 0;
    // What did not happen for a failure of the profile or of a file the
    // game keeps, told with the failure's file and reason in a box that
    // stays until it is closed; then runs once it is (at once when no box
    // stands).
    virtual void tellRefused(const std::string& what, const std::exception& failure, std::function<void()> then) = 0;
    virtual void playSoundEffect(int effect) = 0;
    // The clipboard's plain text; empty when there is none.
    virtual std::string clipboardText() = 0;
    // Makes the galaxy; the new map's id. Raises when it cannot.
    virtual int generateGalaxy(const KVGalaxyMapRequest& request) = 0;
    virtual void writeOption(int key, int value) = 0;
    virtual void mapChosen(int mapId) = 0;
    virtual void openMapList() = 0;
    virtual void closeMapList() = 0;
    // Input off and the dialog's scene popped with a fade of the seconds.
    virtual void closeDialog(float seconds) = 0;
};

// The settings and actions of the new-map dialog: quadrant count, density
// and generator version set by steppers and a checkbox, or all three taken
// from a pasted seed; Create makes the map and hands it to the wizard.
class KVNewMapSettings {
public:
    static constexpr int kOptionQuadrants = 23;
    static constexpr int kOptionDensity = 24;
    static constexpr int kOptionVersion = 25;
    static constexpr const char* kSeedPlaceholder = "kv-v01-?\?-?-????????";

    // The stored options (0 when missing): a non-zero count or density
    // replaces 30 and 4; a version of 0 or 2 selects the version-2 generator.
    KVNewMapSettings(KVNewMapServices& services, std::string mapName, int storedQuadrants, int storedDensity,
                     int storedVersion);

    int quadrantCount() const { return m_quadrantCount; }
    int density() const { return m_density; }
    bool usesVersion2() const { return m_useV2; }
    const std::string& seedText() const { return m_seedText; }
    const std::string& seedLabel() const { return m_seedLabel; }
    const std::string& mapName() const { return m_mapName; }
    void setMapName(const std::string& name) { m_mapName = name; }

    // "%d Quadrants" and the description of the count.
    std::string quadrantLabel() const;
    std::string quadrantText() const;
    // "%s Density" and the description of the density.
    std::string densityLabel() const;
    const std::string& densityText() const { return m_densityText; }

    // The steppers: one step, or the refusal message; any press discards a seed.
    void fewerQuadrants();
    void moreQuadrants();
    void sparser();
    void denser();
    // The checkbox; version 1 caps the count at 40.
    void setUsesVersion2(bool useV2);

    // Checks a seed and fills the settings from it; shows the refusal.
    bool validateSeedText(const std::string& text);
    // Checks a seed and, when valid, makes its map and finishes.
    void parseSeed(const std::string& text);
    void paste();
    void create();
    void cancel();
    void back();

private:
    void afterStep(bool taken, const char* refusal);
    void refreshDensityText();
    void generateAndFinish(int version, int seedNumber);
    // The new map is the wizard's, and the dialog closes on its list.
    void finish(int mapId);

    KVNewMapServices& m_services;
    std::string m_mapName;
    int m_quadrantCount = 30;
    int m_density = 4;
    bool m_useV2 = true;
    std::string m_seedText;
    std::string m_seedLabel = kSeedPlaceholder;
    std::string m_densityText;
};
