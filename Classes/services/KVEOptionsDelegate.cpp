/*
 * Fills a dictionary of options for one group and serves reads and writes of single entries from
 * it. loadOptions builds the dictionary and installs it with setOptions; lookups and writeOption
 * reach it through the virtual getOptions, so a host that overrides that is served from its own.
 */
#include "services/KVEOptionsDelegate.h"

#include <algorithm>

#include "base/SGDictionary.h"
#include "db/coredb/KV2CoreDb.h"
#include "models/profile/KVEOptionModel.h"

KVEOptionsDelegate::~KVEOptionsDelegate()
{
    if (m_options != nullptr) {
        m_options->release();
        m_options = nullptr;
    }
}

void KVEOptionsDelegate::setOptions(sg::SGDictionary* options)
{
    // Retained before the old one is released, so passing the dictionary already held cannot free
    // it in between.
    if (options != nullptr) {
        options->retain();
    }
    if (m_options != nullptr) {
        m_options->release();
    }
    m_options = options;
}

void KVEOptionsDelegate::loadOptions(KV2CoreDb* database, int group)
{
    sg::SGDictionary* options = sg::SGDictionary::create();
    KVEOptionModel::createDefaultKeyBindings(kOptionGroupGame, options);
    if (group != kOptionGroupGame) {
        KVEOptionModel::createDefaultKeyBindings(group, options);
    }
    database->readOptions(group, options);
    // Installed last: a failure raised by readOptions skips this line.
    setOptions(options);
}

KVEOptionModel* KVEOptionsDelegate::getOption(int key)
{
    sg::SGDictionary* options = getOptions();
    return options != nullptr ? static_cast<KVEOptionModel*>(options->objectForKey(key)) : nullptr;
}

int KVEOptionsDelegate::getOptionValue(int key)
{
    KVEOptionModel* option = getOption(key);
    return option != nullptr ? option->getOptionValue() : 0;
}

int KVEOptionsDelegate::getVolumeSteps(int key)
{
    // A stored 14 gives 10, -3 gives 0.
    return std::clamp(getOptionValue(key), 0, 10);
}

bool KVEOptionsDelegate::writeOption(KV2CoreDb* database, int key, int value)
{
    sg::SGDictionary* options = getOptions();
    if (options == nullptr) {
        return false;
    }
    database->storeOption(options, key, value);
    return true;
}
