#pragma once

#include <optional>
#include <string>

#include "newgame/KVCaptainLook.h"
#include "ui/KVLayer.h"

class KVSpineManager;
namespace sg {
class SGArray;
class SGMenu;
}  // namespace sg

// The captain's figure on the profile screen: face and uniform arrows, the
// gender button and the animated preview holding the profession's weapon.
// It covers the screen it is added to (at the origin) and places its
// controls in that screen's right-hand column; the screen reads the chosen
// ids and the appearance key from it when the game starts.
class KVCaptainAppearance : public KVLayer {
public:
    static constexpr int kPreviewTag = 14004;

    // The profession's option7 picks the preview's weapon. A random gender,
    // face and uniform start the figure.
    static KVCaptainAppearance* create(int professionOption7);
    ~KVCaptainAppearance() override;
    virtual bool initWithWeapon(int professionOption7);

    virtual int getHeadId() { return m_headId; }
    virtual void setHeadId(int id) { m_headId = id; }
    virtual int getOutfitId() { return m_outfitId; }
    virtual void setOutfitId(int id) { m_outfitId = id; }
    virtual int getAccessoryId() { return m_accessoryId; }
    virtual void setAccessoryId(int id) { m_accessoryId = id; }
    virtual std::string getAppearanceKey() { return m_appearanceKey; }
    virtual void setAppearanceKey(std::string key) { m_appearanceKey = std::move(key); }
    virtual bool getIsMale() { return m_isMale; }
    virtual void setIsMale(bool male) { m_isMale = male; }
    virtual int getOutfitIndex() { return m_outfitIndex; }
    virtual void setOutfitIndex(int index) { m_outfitIndex = index; }
    virtual int getHeadIndex() { return m_headIndex; }
    virtual void setHeadIndex(int index) { m_headIndex = index; }
    virtual sg::SGArray* getHeadItems() { return m_headItems; }
    virtual void setHeadItems(sg::SGArray* items);
    virtual sg::SGArray* getOutfitItems() { return m_outfitItems; }
    virtual void setOutfitItems(sg::SGArray* items);
    virtual sg::SGMenu* getMaleButtonMenu() { return m_maleButtonMenu; }
    virtual sg::SGMenu* getFemaleButtonMenu() { return m_femaleButtonMenu; }
    virtual sg::SGMenu* getFaceSwitchMenu() { return m_faceSwitchMenu; }
    virtual sg::SGMenu* getUniformSwitchMenu() { return m_uniformSwitchMenu; }
    virtual KVSpineManager* getSpineManager() { return m_spineManager; }

    // Counts and an art check used instead of the installed ones (for a
    // screen that knows better, and for tests); the next list build uses them.
    void setLookCounts(const KVCaptainLookCounts& counts) { m_countsOverride = counts; }
    void setArtCheck(KVCaptainLookArtCheck check) { m_artCheck = std::move(check); }
    void setWeaponOption(int professionOption7) { m_weaponOption = professionOption7; }

    virtual void buildAppearanceLists();
    virtual void refreshPreview();
    // The figure of the current choice, or null when its skeleton cannot be
    // made; either way the appearance key is brought up to date.
    virtual sg::SGNode* createCaptainSkeleton();

private:
    void modalBoxClosed(int, int) override {}
    virtual void switchGender(sg::SGObject* sender = nullptr);
    void previousFace(sg::SGObject* sender = nullptr);
    void nextFace(sg::SGObject* sender = nullptr);
    void previousUniform(sg::SGObject* sender = nullptr);
    void nextUniform(sg::SGObject* sender = nullptr);

    sg::SGMenu* arrowPair(sg::SEL_MenuHandler previous, sg::SEL_MenuHandler next, const char* title,
                          const char* body);
    sg::SGMenu* genderMenu(const char* frame, const char* title, const char* body);
    sg::SGArray* buildItems(bool isFace, int currentId, int& index);
    void stepThrough(bool isFace, bool forward);
    void showGenderButtons();

    int m_headId = 1;
    int m_outfitId = 1;
    int m_accessoryId = 0;
    std::string m_appearanceKey;
    bool m_isMale = true;
    int m_outfitIndex = 0;
    int m_headIndex = 0;
    sg::SGArray* m_headItems = nullptr;
    sg::SGArray* m_outfitItems = nullptr;
    sg::SGMenu* m_maleButtonMenu = nullptr;
    sg::SGMenu* m_femaleButtonMenu = nullptr;
    sg::SGMenu* m_faceSwitchMenu = nullptr;
    sg::SGMenu* m_uniformSwitchMenu = nullptr;
    KVSpineManager* m_spineManager = nullptr;
    int m_weaponOption = 0;
    std::optional<KVCaptainLookCounts> m_countsOverride;
    KVCaptainLookArtCheck m_artCheck;
};
