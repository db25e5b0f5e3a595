#pragma once

class KVEBlock2Model;

// How the choice box of the story engine reports back to whoever opened it.
class KVESelectBlockBoxDelegate {
public:
    virtual ~KVESelectBlockBoxDelegate() = default;
    // The box closed without a choice.
    virtual void selectBlockBoxClosed() = 0;
    // The story block of the chosen option.
    virtual void selectBlockBoxChose(KVEBlock2Model* option) = 0;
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
