/*
 * Holds the new-map dialog's quadrant count, density and generator version and turns them, or a
 * pasted seed, into a generated galaxy. The steppers change one value each and report through a
 * shared helper that also drops the held seed. Pasting checks a seed and copies its values into
 * the settings; creation then prefers that seed over a freshly drawn number. Both routes meet in
 * one generation step, which makes the map, stores the options and only then hands the map on and
 * closes the dialog.
 */
#include "newgame/KVNewMapSettings.h"

#include <exception>

#include "newgame/KVGalaxySeed.h"
#include "rules/KVRules.h"

namespace {

constexpr int kEffectStep = 1;
constexpr int kEffectRefused = 24;

}  // namespace

// The services are held by reference and not owned, so they must outlive this object. The density
// text is built last because it depends on the density settled just above.
KVNewMapSettings::KVNewMapSettings(KVNewMapServices& services, std::string mapName, int storedQuadrants,
                                   int storedDensity, int storedVersion)
    : m_services(services), m_mapName(std::move(mapName))
{
    setUsesVersion2(storedVersion == 0 || storedVersion == 2);
    if (storedQuadrants != 0) {
        m_quadrantCount = storedQuadrants;
    }
    if (storedDensity != 0) {
        m_density = storedDensity;
    }
    refreshDensityText();
}

std::string KVNewMapSettings::quadrantLabel() const { return std::to_string(m_quadrantCount) + " Quadrants"; }

// The bands are below 20, 20 to 28, 29 to 35, 36 to 45, and everything above, so the default count
// of 30 already reads as large-sized.
std::string KVNewMapSettings::quadrantText() const
{
    if (m_quadrantCount < 20) {
        return "Galaxies with few quadrants can be less forgiving and the Factions you ally with will hold less "
               "territory overall.";
    }
    if (m_quadrantCount <= 28) {
        return "Moderate-sized galaxies have the best balance between the Factions and can be easier to play.";
    }
    if (m_quadrantCount <= 35) {
        return "Large-sized galaxies can lead to longer travel requirements and multiple-jump missions, but can be "
               "rewarding in size and scope.";
    }
    if (m_quadrantCount <= 45) {
        return "Galaxies with a huge number of quadrants are huge and unforgiving, at times leaving large swathes of "
               "territory dangerous, wild, or in the hands of your enemies.";
    }
    return "Galaxies with the maximum number of quadrants are vast and can be difficult to navigate. Some "
           "interstellar journeys may take years in-game to complete.";
}

std::string KVNewMapSettings::densityLabel() const { return std::string(galaxyDensityName(m_density)) + " Density"; }

// Caches the text for the current density, so it has to run after every change to m_density. A
// higher number means a sparser galaxy. Within 2 to 14 a stepper move of 2 always lands in another
// group, for example 4 to 6 to 8, so each step taken changes the text.
void KVNewMapSettings::refreshDensityText()
{
    switch (m_density) {
    case 2:
    case 3:
        m_densityText = "Maximum density galaxies feature tightly interlinked quadrants and fewer backwater places or "
                        "separated clusters.";
        break;
    case 4:
        m_densityText = "Packed galaxies feature tightly linked clusters of quadrants with the occasional longer "
                        "corridor between them.";
        break;
    case 5:
    case 6:
        m_densityText = "Standard density galaxies feature the best mix of clusters, alternate routes, and isolated "
                        "quadrants.";
        break;
    case 7:
    case 8:
        m_densityText = "Scattered galaxies feature small pockets of linked quadrants with longer stretches of "
                        "travel in between.";
        break;
    case 9:
    case 10:
        m_densityText = "Sparse galaxies can be difficult to play because they are spread out with only a few "
                        "clusters of quadrants and more long corridors and isolated quadrants.";
        break;
    case 11:
    case 12:
        m_densityText = "Very sparse galaxies can be difficult to play because they are spread so thin, with very "
                        "limited clusters of quadrants and more long corridors and isolated quadrants.";
        break;
    case 13:
    case 14:
        m_densityText = "Minimum density galaxies can be difficult to play because they are very spread out with "
                        "rare clusters of quadrants, many long routes and isolated space.";
        break;
    default:
        break;
    }
}

void KVNewMapSettings::afterStep(bool taken, const char* refusal)
{
    if (taken) {
        m_services.playSoundEffect(kEffectStep);
    } else {
        m_services.showMessage(refusal);
        m_services.playSoundEffect(kEffectRefused);
    }
    // A refused press discards the seed too. While a seed is held, create ignores the steppers, so
    // keeping it would make the step have no effect on the map. The values the seed filled in
    // remain: after a seed with 25 quadrants, one press of fewer gives 24 and the next map gets a
    // newly drawn number.
    if (!m_seedText.empty()) {
        m_seedText.clear();
        m_seedLabel.clear();
    }
}

void KVNewMapSettings::fewerQuadrants()
{
    const bool taken = m_quadrantCount > kMinQuadrantCount;
    if (taken) {
        --m_quadrantCount;
    }
    afterStep(taken, "Minimum Quadrants");
}

void KVNewMapSettings::moreQuadrants()
{
    // The ceiling depends on the generator version, so it is looked up at each press.
    const bool taken = m_quadrantCount < maxQuadrantCountFor(m_useV2 ? 2 : 1);
    if (taken) {
        ++m_quadrantCount;
    }
    afterStep(taken, "Maximum Quadrants");
}

void KVNewMapSettings::sparser()
{
    // The whole step must fit, otherwise nothing changes; the density is never clamped to the
    // limit. Steps of 2 also keep it odd or even, so a seed's density of 5 moves to 7, never to 6.
    const bool taken = m_density + 2 <= kMaxDensity;
    if (taken) {
        m_density += 2;
    }
    afterStep(taken, "Minimum Map Density.");
    refreshDensityText();
}

void KVNewMapSettings::denser()
{
    const bool taken = m_density - 2 >= kMinDensity;
    if (taken) {
        m_density -= 2;
    }
    // The lowest number is the densest map, hence a maximum message at the minimum value.
    afterStep(taken, "Maximum Map Density.");
    refreshDensityText();
}

void KVNewMapSettings::setUsesVersion2(bool useV2)
{
    m_useV2 = useV2;
    if (!m_useV2 && m_quadrantCount > kMaxQuadrantCountV1) {
        m_quadrantCount = kMaxQuadrantCountV1;
    }
}

bool KVNewMapSettings::validateSeedText(const std::string& text)
{
    KVGalaxySeed seed;
    const KVSeedCheck check = checkGalaxySeed(text, seed);
    if (check != KVSeedCheck::Valid) {
        m_services.showMessage(seedCheckMessage(check, true));
        return false;
    }
    // Switching to version 1 may lower the current count, so this comes before the seed's own
    // count is written below.
    if ((seed.version == 2) != m_useV2) {
        setUsesVersion2(seed.version == 2);
    }
    m_quadrantCount = seed.quadrantCount;
    m_density = seed.density;
    refreshDensityText();
    return true;
}

void KVNewMapSettings::parseSeed(const std::string& text)
{
    KVGalaxySeed seed;
    const KVSeedCheck check = checkGalaxySeed(text, seed);
    if (check != KVSeedCheck::Valid) {
        // Here a check result may have no message, in which case the seed is refused silently.
        if (const char* message = seedCheckMessage(check, false)) {
            m_services.showMessage(message);
        }
        return;
    }
    m_quadrantCount = seed.quadrantCount;
    m_density = seed.density;
    // The seed's version is passed on directly; the checkbox state is not consulted or changed
    // here.
    generateAndFinish(seed.version, seed.number);
}

void KVNewMapSettings::paste()
{
    const std::string text = m_services.clipboardText();
    if (text.empty()) {
        return;
    }
    if (validateSeedText(text)) {
        m_seedLabel = text;
        m_seedText = text;
    } else {
        m_seedText.clear();
        m_seedLabel = kSeedPlaceholder;
    }
}

void KVNewMapSettings::create()
{
    // Every seed that validated is taken, whatever its length.
    if (!m_seedText.empty()) {
        parseSeed(m_seedText);
        return;
    }
    const int number = drawGalaxySeedNumber();
    generateAndFinish(m_useV2 ? 2 : 1, number);
}

void KVNewMapSettings::generateAndFinish(int version, int seedNumber)
{
    KVGalaxyMapRequest request;
    request.name = m_mapName;
    request.version = version;
    request.quadrantCount = m_quadrantCount;
    request.density = m_density;
    request.seedNumber = seedNumber;
    int mapId = 0;
    // Generation and option storage are guarded separately because their failures end differently:
    // without a map the dialog stays open and no option is written, while with a map it must still
    // be handed over.
    try {
        mapId = m_services.generateGalaxy(request);
    } catch (const std::exception& e) {
        // Nothing was kept: the player may try again.
        m_services.playSoundEffect(kEffectRefused);
        m_services.tellRefused("The galaxy could not be made.", e, {});
        return;
    }
    try {
        m_services.writeOption(kOptionVersion, version);
        m_services.writeOption(kOptionQuadrants, m_quadrantCount);
        m_services.writeOption(kOptionDensity, m_density);
    } catch (const std::exception& e) {
        // The map stands; only the choices the next new map starts from are
        // not kept. The dialog closes once the player has read why.
        m_services.tellRefused("The map is made, but its settings could not be kept for the next map.", e,
                               [this, mapId] { finish(mapId); });
        return;
    }
    finish(mapId);
}

// Reached only once a map exists. The choice is reported before the list opens, and closing the
// dialog comes last.
void KVNewMapSettings::finish(int mapId)
{
    m_services.mapChosen(mapId);
    m_services.openMapList();
    m_services.closeDialog(0.17f);
}

void KVNewMapSettings::cancel()
{
    m_services.playSoundEffect(kEffectStep);
    m_services.closeDialog(0.25f);
}

// Unlike cancel, this also closes the map list, and it plays no sound.
void KVNewMapSettings::back()
{
    m_services.closeMapList();
    m_services.closeDialog(0.17f);
}
