#pragma once

#include <string>
#include <vector>

// The talent manifest's kinds of talent: each talent of the crew falls into
// one counting class, by its talent type, by its action and result types
// (the card draws and their passives) or by its bare action type, and each
// row of the manifest counts one class.
namespace talentmanifest {

constexpr int kSectionCount = 14;

// The counting classes: a bare action type is itself; the others are set
// apart by large offsets.
constexpr int byTalentType(int talentType) { return 1000000 + talentType; }
constexpr int byActionResult(int actionType, int resultType, int variant = 0)
{
    return 2000000 + actionType * 1000 + resultType * 10 + variant;
}

// The class of a talent, by the first rule that matches.
int talentClass(int talentType, int actionType, int resultType, const std::string& skillType);

struct Row {
    int section;
    int countingClass;
    const char* icon;
    const char* title;
    const char* text;
};

const char* sectionTitle(int section);
// Every row of every section, in section order and in each section's order.
const std::vector<Row>& rows();

// What decides a talent's class.
struct TalentKind {
    int talentType = 0;
    int actionType = 0;
    int resultType = 0;
    std::string skillType;
};
// The rows whose class none of the talents falls into, once each (a row
// standing in two sections is named by its first).
std::vector<Row> rowsWithoutTalents(const std::vector<TalentKind>& talents);

}  // namespace talentmanifest
