#pragma once

#include <map>
#include <string>
#include <vector>

#include "services/KVActivities.h"
#include "ui/KVLayer.h"

namespace sg::extension {
class SGControlSlider;
}
class KV2HoverLayer;
class KVELinearLayerColumns;
class KVEGameNewCharacterModel;
class KVNewGameDelegate;
class KVNewGamePriorityList;

// One value the player spreads points over: its tag (slider n, value label
// 1000 + n), the captain's member, its name and texts, and its column.
struct KVPointsEntry {
    int tag;
    int (KVEGameNewCharacterModel::*get)() const;
    void (KVEGameNewCharacterModel::*set)(int);
    const char* name;
    const char* help;
    const char* hoverTitle;  // null: no hover box
    const char* hoverText;
    int column;
};

// The shared shape of the attribute and skill points screens: a counter, an
// introduction, two columns of value label, help text and slider, and Reset
// and Save. Every slider move is written into the wizard's captain at once;
// Save only closes. Each value stays between the screen's lower limit (read
// from the captain at every use) and its maximum, also when the limits
// changed since the slider was built.
class KVNewGamePointsScreen : public KVLayer, public KVBaseGameActivity {
public:
    static constexpr int kCounterTag = 100;
    static constexpr int kValueLabelTagBase = 1000;

    virtual KVNewGamePriorityList* getHostScreen() { return m_hostScreen; }
    virtual void setHostScreen(KVNewGamePriorityList* host) { m_hostScreen = host; }
    virtual KVNewGameDelegate* getWizardDelegate() { return m_wizardDelegate; }
    virtual void setWizardDelegate(KVNewGameDelegate* delegate) { m_wizardDelegate = delegate; }
    virtual KVELinearLayerColumns* getLayout() { return m_layout; }
    virtual KV2HoverLayer* getHoverLayer() { return m_hoverLayer; }

    sg::extension::SGControlSlider* sliderFor(int tag);
    sg::SGLabelBMFont* labelFor(int tag);
    std::string counterText();

protected:
    // The fixed measures of one screen.
    struct Shape {
        int panelWidth, panelHeight;
        int layoutWidth, introWidth, columnWidth, helpWidth;
        int spaceAfterIntro;
        int layoutBand;   // the layout's top is H - trunc((H - band) / 2)
        int footerDrop;   // the footer sits at H / 2 - drop + 18
        bool spacers;     // a spacer image after the first two entries of a column
        const char* columnTitles[2];
    };

    bool initPoints(KVNewGameDelegate* wizardDelegate, const Shape& shape, const std::vector<KVPointsEntry>& entries);
    KVEGameNewCharacterModel* captain();
    virtual int lowerLimit() = 0;
    virtual int upperLimit() = 0;
    virtual int pointsAllowed() = 0;
    virtual int pointsSpent() = 0;
    virtual std::string counterFormat(bool changed) = 0;
    virtual std::string introText() = 0;

    std::vector<KVPointsEntry> m_entries;
    bool m_changed = false;

private:
    void modalBoxClosed(int, int) override {}
    void onSliderChanged(sg::SGObject* sender, unsigned int event);
    void onResetButton(sg::SGObject* sender);
    void onSaveButton(sg::SGObject* sender);

    const KVPointsEntry* entryFor(int tag) const;

    KVNewGamePriorityList* m_hostScreen = nullptr;
    KVNewGameDelegate* m_wizardDelegate = nullptr;
    KVELinearLayerColumns* m_layout = nullptr;
    KV2HoverLayer* m_hoverLayer = nullptr;
    // Held by the layout, which places its nodes only once it is shown.
    sg::SGLabelBMFont* m_counter = nullptr;
    std::map<int, sg::extension::SGControlSlider*> m_sliders;
    std::map<int, sg::SGLabelBMFont*> m_valueLabels;
};

// The six attributes, from the attribute base to 30.
class KVNewGameAttributes : public KVNewGamePointsScreen {
public:
    static constexpr int kMaximum = 30;
    static KVNewGameAttributes* create(KVNewGameDelegate* wizardDelegate);
    virtual bool init(KVNewGameDelegate* wizardDelegate);
    int getAttributePoints() const { return m_attributePoints; }
    int getAttributeBase() const { return m_attributeBase; }

protected:
    int lowerLimit() override;
    int upperLimit() override { return kMaximum; }
    int pointsAllowed() override;
    int pointsSpent() override;
    std::string counterFormat(bool changed) override;
    std::string introText() override;

private:
    int m_attributePoints = 0;
    int m_attributeBase = 0;
};

// Twelve of the seventeen skills, from 0 to 10.
class KVNewGameSkills : public KVNewGamePointsScreen {
public:
    static constexpr int kMaximum = 10;
    static KVNewGameSkills* create(KVNewGameDelegate* wizardDelegate);
    virtual bool init(KVNewGameDelegate* wizardDelegate);
    int getSkillPoints() const { return m_skillPoints; }

protected:
    int lowerLimit() override { return 0; }
    int upperLimit() override { return kMaximum; }
    int pointsAllowed() override;
    int pointsSpent() override;
    std::string counterFormat(bool changed) override;
    std::string introText() override;

private:
    int m_skillPoints = 0;
};
