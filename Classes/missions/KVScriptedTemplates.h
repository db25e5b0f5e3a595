#pragma once

#include <span>
#include <vector>

class KVMissionFactory;

// The hand-written story missions. A template's body writes the mission the
// factory holds: its type, title and texts, route, segments, steps, items and
// the story rows the mission needs. Each group of templates keeps its table
// in a file of its own.
using KVScriptedBody = void (*)(KVMissionFactory& factory);

struct KVScriptedTemplate {
    int templateId;
    KVScriptedBody body;
};

// Relief deliveries, the crimson pox, duvori hunts and pirate defence: 630 to 706.
std::span<const KVScriptedTemplate> reliefTemplates();
// Bribery and stockpile runs, hunts, prison transfers and pit fights: 900 to 2213.
std::span<const KVScriptedTemplate> underworldTemplates();
// Lab intrigue, spy trail, lost colony, corsair vendetta, arbiter escorts: 3101 to 5101.
std::span<const KVScriptedTemplate> frontierTemplates();
// The prince's diplomacy, court evidence, the collective's errands and the
// bombing conspiracy: 5110 to 5201 and 5402.
std::span<const KVScriptedTemplate> courtTemplates();
// Hidden lab, envoys, couriers, relocations, lost expeditions and the lost
// warship: 5403 to 10023.
std::span<const KVScriptedTemplate> expeditionTemplates();
// The heir's case, witness protection and the death-warrant hunt: 5310 to 5317.
std::span<const KVScriptedTemplate> heirTemplates();

// The body of a template id; null for an id without a template.
KVScriptedBody findScriptedTemplate(int templateId);

// Every template id that has a body, ascending.
std::vector<int> scriptedTemplateIds();
