#pragma once

#include "host/KVMapGameActivity.h"
#include "ui/KVLayer.h"

namespace sg {
class SGArray;
}
class KVESelectBlockBoxDelegate;

// The captain's choice among the story blocks of a block group, on a screen
// of its own: "< CHOOSE >" in the middle and up to eight options around it,
// each pointed at by an arrow. A click on an option, or the keys A to F for
// the first six, hands the option's block (and, after a dialogue option of a
// relaunching group, the group block again) to the delegate and pops the
// screen at once. There is no other way out.
class KVESelectBlockBox : public KVLayer, public KVMapGameActivity {
public:
    static constexpr int kOptionZ = 10;

    // Null when the screen cannot be built.
    static KVESelectBlockBox* create(sg::SGArray* options, int groupBlockId, bool relaunch);

    ~KVESelectBlockBox() override;

    virtual bool initWithOptions(sg::SGArray* options, int groupBlockId, bool relaunch);
    bool init() override;
    virtual void chooseOption(int index);
    void keyWentDown(int keyCode) override;
    void keyBackClicked() override {}
    void onEnterTransitionDidFinish() override;

    virtual sg::SGArray* getOptions() { return m_options; }
    virtual KVESelectBlockBoxDelegate* getDelegate() { return m_delegate; }
    virtual void setDelegate(KVESelectBlockBoxDelegate* delegate) { m_delegate = delegate; }
    virtual int getGroupBlockId() { return m_groupBlockId; }
    virtual void setGroupBlockId(int id) { m_groupBlockId = id; }
    virtual bool getRelaunch() { return m_relaunch; }
    virtual void setRelaunch(bool relaunch) { m_relaunch = relaunch; }

private:
    virtual void onOptionTapped(sg::SGObject* sender);

    sg::SGArray* m_options = nullptr;  // retained
    KVESelectBlockBoxDelegate* m_delegate = nullptr;
    int m_groupBlockId = 0;
    bool m_relaunch = false;
    bool m_chosen = false;
};
