#include "missions/KVMissionFactory.h"
#include "missions/KVScriptedTemplates.h"

std::span<const KVScriptedTemplate> reliefTemplates()
{
    return {};
}
