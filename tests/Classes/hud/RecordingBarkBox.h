#pragma once

#include <string>
#include <vector>

#include "hud/KVHudBarkBox.h"
#include "nodes/SGNode.h"

class KVMapOverlayDelegate;

namespace hudtest {

// The officers' box as an owner screen drives it, recorded: what the screen
// asked it to say and show. Registered as the box maker, so the screen under
// test gets one of these wherever the story engine's box would stand.
class RecordingBarkBox : public sg::SGNode, public KVHudBarkBox {
public:
    static RecordingBarkBox* create()
    {
        auto* box = new RecordingBarkBox();
        box->init();
        box->autorelease();
        return box;
    }

    // Registers a maker of fresh boxes; the last one made and the context it
    // was made for are kept in made and madeContext when given.
    static void install(RecordingBarkBox** made = nullptr, int* madeContext = nullptr)
    {
        KVHudBarkBox::setMaker([made, madeContext](int context, KVRegionMap*) -> sg::SGNode* {
            auto* box = create();
            if (made != nullptr) {
                *made = box;
            }
            if (madeContext != nullptr) {
                *madeContext = context;
            }
            return box;
        });
    }
    static void uninstall() { KVHudBarkBox::setMaker(nullptr); }

    void setOverlayDelegate(KVMapOverlayDelegate* delegate) override { overlay = delegate; }
    void addCrewBark(KVEGameCharacterModel* speaker, const std::string& text, bool) override
    {
        crewSpeakers.push_back(speaker);
        lines.push_back(text);
        transcript.push_back(text);
    }
    void addContactBark(KVEGameContactModel*, const std::string& text, bool) override
    {
        contactLines.push_back(text);
        transcript.push_back(text);
    }
    void hideBark() override
    {
        ++hidden;
        transcript.push_back("(hidden)");
    }
    void showAdvice(int context) override
    {
        contexts.push_back(context);
        boxOpen = opensOnAdvice;
    }
    void showDesertionAdvice(int deserted) override
    {
        desertionsTold.push_back(deserted);
        showAdvice(13);
    }
    void showBark(const std::string& text, KVEGameCharacterModel* speaker, int) override
    {
        lines.push_back(text);
        transcript.push_back(text);
        barks.push_back(text);
        speakers.push_back(speaker);
    }
    void addDialogLine(int, const std::string& text) override { dialog.push_back(text); }
    bool isBoxOpen() override { return boxOpen; }
    void setOwnerPanelTop(int top) override { ownerPanelTop = top; }

    // The crew counts each desertion advice was asked to tell of.
    std::vector<int> desertionsTold;
    // What the crew said, queued or shown, in order.
    std::vector<std::string> lines;
    // Who said the lines added to the box (not shown at once), in order.
    std::vector<KVEGameCharacterModel*> crewSpeakers;
    // What contacts said.
    std::vector<std::string> contactLines;
    // Everything in order, crew and contacts, with "(hidden)" where the
    // bubble was cleared.
    std::vector<std::string> transcript;
    // The shown barks alone, with their speakers.
    std::vector<std::string> barks;
    std::vector<KVEGameCharacterModel*> speakers;
    // Script lines.
    std::vector<std::string> dialog;
    // Contexts the Consult advice was asked for.
    std::vector<int> contexts;
    int hidden = 0;
    // Whether asking for advice opens the box (the box then reads open).
    bool opensOnAdvice = false;
    bool boxOpen = false;
    KVMapOverlayDelegate* overlay = nullptr;
    // The height the owner reserves for its top panel.
    int ownerPanelTop = 0;
};

} // namespace hudtest
