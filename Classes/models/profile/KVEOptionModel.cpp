#include "models/profile/KVEOptionModel.h"

KVEOptionModel* KVEOptionModel::createWithValues(int optionGroup, int optionKey, int optionValue)
{
    KVEOptionModel* option = create();
    if (option != nullptr) {
        option->setOptionGroup(optionGroup);
        option->setOptionKey(optionKey);
        option->setOptionValue(optionValue);
    }
    return option;
}
