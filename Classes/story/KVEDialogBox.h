#pragma once

#include <memory>
#include <string>

#include "nodes/SGNode.h"
#include "ui/CCGInterfaceBuilder.h"

namespace sg {
class SGArray;
class SGLabelBMFont;
}  // namespace sg
class KVEDialogBoxDelegate;
class KVEDialog2Model;
class KVEGameCharacterModel;
class KVRegionMap;
class KVStoryLineView;
struct KVStorySpeaker;

// One conversation of the story shown over the whole window: the lines of a
// dialogue group page by page, each beside its speaker's portrait and name,
// with a page counter, "<Click to advance>" and Skip all. A click (or the
// owner's advance for the space key) shows the next line once the box has
// been up for half a second; after the last line, or on Skip all, the box
// tells its delegate once and removes itself.
class KVEDialogBox : public sg::SGNode, public CCGInterfaceBuilder {
public:
    static constexpr int kCatcherTag = 4241;
    static constexpr int kSkipAllTag = 9972;
    static constexpr int kSkipAllPriority = -1025;
    static constexpr int kCatcherPriority = -1024;
    static constexpr float kReadyDelay = 0.5f;

    // Null when no line is left after filtering; the delegate has then
    // already been told that the conversation is over.
    static KVEDialogBox* create(sg::SGArray* lines, KVEDialogBoxDelegate* delegate, KVRegionMap* host,
                                const std::string& defaultPortraitPath, const std::string& defaultSpeakerName);

    KVEDialogBox();
    ~KVEDialogBox() override;

    virtual bool initWithLines(sg::SGArray* lines, KVEDialogBoxDelegate* delegate, KVRegionMap* host,
                               const std::string& defaultPortraitPath, const std::string& defaultSpeakerName);
    // False when no line was left: the box has then finished.
    virtual bool showNextLine();
    virtual void setReady();
    // The next line, as a click on the box shows it: the owner's space key.
    void advance();

    bool isReady() const { return m_ready; }
    int getLineNumber() const { return m_lineNumber; }
    sg::SGLabelBMFont* getCounterLabel() const { return m_counterLabel; }
    sg::SGArray* getLines() const { return m_lines; }
    const KVStoryLineView& view() const { return *m_view; }

private:
    virtual void onAdvance(sg::SGObject* sender);
    virtual void onSkipAll(sg::SGObject* sender);

    void filterLines();
    KVStorySpeaker speakerOf(KVEDialog2Model* line);
    sg::SGArray* crewInOrder();

    sg::SGArray* m_lines = nullptr;  // retained
    sg::SGLabelBMFont* m_counterLabel = nullptr;
    int m_lineNumber = 1;
    bool m_ready = false;
    bool m_finished = false;
    std::string m_defaultPortraitPath;
    std::string m_defaultSpeakerName;
    KVEDialogBoxDelegate* m_delegate = nullptr;
    KVRegionMap* m_host = nullptr;
    KVEGameCharacterModel* m_chosenDoctor = nullptr;      // retained
    KVEGameCharacterModel* m_chosenNegotiator = nullptr;  // retained
    std::unique_ptr<KVStoryLineView> m_view;
};
