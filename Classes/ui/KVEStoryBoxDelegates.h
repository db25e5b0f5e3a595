#pragma once

// How the choice box of the story engine reports back to whoever opened it.
class KVESelectBlockBoxDelegate {
public:
    virtual ~KVESelectBlockBoxDelegate() = default;
    // The box closed without a choice.
    virtual void selectBlockBoxClosed() = 0;
    // The id of the chosen story block; the receiver reads it again and runs
    // it only when its preconditions still hold.
    virtual void selectBlockBoxChose(int blockId) = 0;
};

// How the dialogue box of the story engine reports back.
class KVEDialogBoxDelegate {
public:
    virtual ~KVEDialogBoxDelegate() = default;
    // The box has shown its last page.
    virtual void dialogBoxFinished() = 0;
    // Whether the box may be skipped.
    virtual bool dialogBoxCanSkip() = 0;
};
