#pragma once

class KVLayer;
class KVNewGameDelegate;
class KVNewGamePriorityList;

// The detail screens of the customising screen, made for the wizard's captain
// and given the customising screen as their host (not retained). Each is
// autoreleased; null when it cannot be made.
KVLayer* createAttributesDetail(KVNewGameDelegate* wizardDelegate, KVNewGamePriorityList* host);
KVLayer* createSkillsDetail(KVNewGameDelegate* wizardDelegate, KVNewGamePriorityList* host);
KVLayer* createProfessionDetail(KVNewGameDelegate* wizardDelegate, KVNewGamePriorityList* host);
KVLayer* createContactsDetail(KVNewGameDelegate* wizardDelegate, KVNewGamePriorityList* host);
