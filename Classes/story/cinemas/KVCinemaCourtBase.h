#pragma once

#include <string>
#include <vector>

#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"

namespace sg {
class SGArray;
}
class KVEBlock2Model;
class KVESelectBlockBoxDelegate;

// A court audience: the captain, received at a noble court, picks one member
// to speak with. The members present stand left and right of the captain's
// banner with the name of the story block speaking with them would start;
// a click hands that block to the block player and leaves; Back, the back
// key and the panel's two returns leave without a choice, and say so to the
// delegate, which keeps the court open in the save until it is left.
class KVCinemaCourtBase : public KVLayer, public KVMapGameActivity {
public:
    static constexpr float kCloseFade = 0.17f;
    static constexpr int kMemberMenuZ = 6;

    // One member of a court's table: present when its story state is held
    // (0: always), speaking through its member block.
    struct Member {
        const char* portrait;
        const char* name;
        int presenceState;
        int memberBlock;
    };

    ~KVCinemaCourtBase() override;

    virtual bool initCourt(int eventId, KVMapGameActivity* host);
    // Before initCourt: the members of the court shown before, as the save
    // keeps them, stand in place of those the court would choose now.
    void keepMembers(sg::SGArray* kept);
    virtual sg::SGArray* getMembers() { return m_members; }
    virtual void setMembers(sg::SGArray* members);
    // Fills the members and sets the title and the banner's faction.
    virtual void fillMembers();
    virtual void buildHub();
    virtual void closeCourt();
    // The block speaking with a member would start: the first member of the
    // member block's group (or of a nested group) whose preconditions hold;
    // an empty block (_id -1) when there is none.
    virtual KVEBlock2Model* resolveMemberBlock(int blockId);
    virtual KVESelectBlockBoxDelegate* getDelegate() { return m_delegate; }
    virtual void setDelegate(KVESelectBlockBoxDelegate* delegate) { m_delegate = delegate; }
    virtual const std::string& getBackgroundPath() { return m_backgroundPath; }
    virtual void setBackgroundPath(const std::string& path) { m_backgroundPath = path; }
    virtual const std::string& getTitle() { return m_title; }
    virtual void setTitle(const std::string& title) { m_title = title; }
    virtual int getBannerFactionId() { return m_bannerFactionId; }
    virtual void setBannerFactionId(int factionId) { m_bannerFactionId = factionId; }

    void keyBackClicked() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    // The scale of the portraits with this many members on a window this wide.
    static float memberScale(int members, int width);

protected:
    KVCinemaCourtBase() = default;
    // Fills the members from a court's table.
    void fillFrom(const std::vector<Member>& table);

private:
    virtual void onMemberTapped(sg::SGObject* sender);

    void onBack(sg::SGObject* sender);
    void onReturn(sg::SGObject* sender);
    void onReturnToMap(sg::SGObject* sender);
    // Left without a choice: the delegate is told once, before the court goes.
    void tellLeft();
    bool passes(KVEBlock2Model* block);

    sg::SGArray* m_members = nullptr;  // retained
    sg::SGArray* m_kept = nullptr;     // retained
    KVESelectBlockBoxDelegate* m_delegate = nullptr;
    std::string m_backgroundPath = "tiles/Spacebox_1.jpg";
    std::string m_title = "Prince's Court";
    int m_bannerFactionId = 0;
    bool m_leaving = false;
};
