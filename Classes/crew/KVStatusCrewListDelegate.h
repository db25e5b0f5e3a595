#pragma once

class KVEGameCharacterModel;

// What the character sheet asks of the crew list that opened it: a rebuild
// after it changed a member, and the members around one in the list's shown
// order, so that the sheet pages as the list shows them.
class KVStatusCrewListDelegate {
public:
    virtual ~KVStatusCrewListDelegate() = default;

    // Rebuilds the shown list; keepScroll keeps the scroll offset.
    virtual void refreshCrewList(bool keepScroll) = 0;
    // The member after (before) the one with the GameCharacter row id, going
    // round at the ends; an id not shown gives the first (last) member, the
    // member itself when it is the only one shown, and null when nobody is.
    virtual KVEGameCharacterModel* nextCrewMember(int id) = 0;
    virtual KVEGameCharacterModel* previousCrewMember(int id) = 0;
};
