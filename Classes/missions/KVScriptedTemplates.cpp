/*
 * Gathers the template tables of six story groups behind one lookup by id and one sorted list of
 * ids.
 */
#include "missions/KVScriptedTemplates.h"

#include <algorithm>
#include <array>

namespace {

using TemplateTable = std::span<const KVScriptedTemplate> (*)();

constexpr std::array<TemplateTable, 6> kTemplateGroups = {
    reliefTemplates, underworldTemplates, frontierTemplates, courtTemplates, expeditionTemplates, heirTemplates,
};

} // namespace

// The first match in group order wins; an unknown id gives null, which the caller has to test
// before calling the body.
KVScriptedBody findScriptedTemplate(int templateId)
{
    for (TemplateTable group : kTemplateGroups) {
        for (const KVScriptedTemplate& entry : group()) {
            if (entry.templateId == templateId) {
                return entry.body;
            }
        }
    }
    return nullptr;
}

std::vector<int> scriptedTemplateIds()
{
    std::vector<int> ids;
    for (TemplateTable group : kTemplateGroups) {
        for (const KVScriptedTemplate& entry : group()) {
            ids.push_back(entry.templateId);
        }
    }
    // Sorting hides the group order and puts repeated ids side by side.
    std::sort(ids.begin(), ids.end());
    return ids;
}
