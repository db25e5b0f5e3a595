#pragma once

namespace sg {
class SGDictionary;
}
class KV2CoreDb;
class KVEOptionModel;

// A screen that hosts the options or the key-binding screen and keeps the
// options dictionary (Option rows by key: the group-0 defaults, a key-binding
// group's defaults, then the stored rows over them).
class KVEOptionsDelegate {
public:
    virtual ~KVEOptionsDelegate();

    // After every change on the options screen, and by the hosts at start.
    virtual void optionsChanged() = 0;
    // When the options or key-binding screen closes.
    virtual void optionsClosed() = 0;
    virtual sg::SGDictionary* getOptions() { return m_options; }
    // Retains the new dictionary, releases the old.
    virtual void setOptions(sg::SGDictionary* options);

    // A fresh dictionary: group-0 defaults, then the group's defaults and the
    // stored rows of the group and of group 0. A profile that cannot be read
    // leaves the dictionary held before and raises its failure.
    void loadOptions(KV2CoreDb* database, int group);
    // Stores the entry's value at once, as one step of the profile: a row
    // not stored yet is inserted (taking its new _id), any other updated. A
    // key without an entry gets a new game-option entry (group 0). A refusal
    // leaves the entry as the profile holds it and is raised to the caller.
    // False, writing nothing, without a dictionary.
    bool writeOption(KV2CoreDb* database, int key, int value);
    // The entry's value, 0 when the dictionary lacks the key.
    int getOptionValue(int key);
    // A volume's value (key 4 or 5) held to its ten steps: the profile may
    // have been edited by hand.
    int getVolumeSteps(int key);
    KVEOptionModel* getOption(int key);

private:
    sg::SGDictionary* m_options = nullptr;
};
