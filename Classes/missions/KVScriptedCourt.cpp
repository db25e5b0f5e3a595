#include "missions/KVMissionFactory.h"
#include "missions/KVScriptedTemplates.h"

std::span<const KVScriptedTemplate> courtTemplates()
{
    return {};
}
