#include "services/KVGraphicsConfig.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "rules/KVAppearance.h"
#include "director/SGLog.h"
#include "support/SGFileUtils.h"
#include "support/SGSmallFile.h"

int GraphicsConfig::maleOutfits = 0;
int GraphicsConfig::femaleOutfits = 0;
int GraphicsConfig::maleHeads = 0;
int GraphicsConfig::femaleHeads = 0;
int GraphicsConfig::hats = 0;
int GraphicsConfig::glasses = 0;
int GraphicsConfig::armbands = 0;
int GraphicsConfig::gloves = 0;

bool GraphicsConfig::load(const std::string& json)
{
    rapidjson::Document document;
    // Iterative: a deeply nested file must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (document.HasParseError() || !document.IsObject()) {
        return false;
    }
    // The file lies beside the program where anyone may edit it; ids are
    // built from these counts, and a count past 99 would run one id range
    // (male, female, added, packed accessory codes) into the next.
    auto count = [&](const char* key) {
        const auto member = document.FindMember(key);
        const int value = member != document.MemberEnd() && member->value.IsInt() ? member->value.GetInt() : 0;
        return std::clamp(value, 0, kMaxCount);
    };
    maleOutfits = count("MaleOutfits");
    femaleOutfits = count("FemaleOutfits");
    maleHeads = count("MaleHeads");
    femaleHeads = count("FemaleHeads");
    hats = count("Hats");
    glasses = count("Glasses");
    armbands = count("Armbands");
    gloves = count("Gloves");
    KVAppearanceCounts figures;
    figures.maleOutfits = maleOutfits;
    figures.femaleOutfits = femaleOutfits;
    figures.maleHeads = maleHeads;
    figures.femaleHeads = femaleHeads;
    setAppearanceCounts(figures);
    return true;
}

bool GraphicsConfig::loadFile(const char* fileName)
{
    const std::string path = sg::SGFileUtils::sharedFileUtils()->fullPathForFilename(fileName);
    std::string text;
    const sg::SGSmallFileRead read = sg::sgReadSmallFile(path, kMaxFileBytes, text);
    if (read == sg::SGSmallFileRead::TooLarge) {
        sg::SGLog("%s is larger than %zu bytes; not read", path.c_str(), kMaxFileBytes);
    }
    if (read != sg::SGSmallFileRead::Read || text.empty()) {
        return false;
    }
    return load(text);
}
