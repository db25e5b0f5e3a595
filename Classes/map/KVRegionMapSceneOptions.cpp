// What the options screen changes on the region map: the stored options
// applied at once when it closes, and the HUD given back when it (or a list
// laid over the map) is dismissed.

#include <exception>

#include "services/KVSoundEffects.h"
#include "audio/SimpleAudioEngine.h"
#include "base/SGDictionary.h"
#include "db/coredb/KV2CoreDb.h"
#include "director/SGLog.h"
#include "map/KVRegionMapScene.h"
#include "models/profile/KVEOptionModel.h"
#include "rules/KVLogTexts.h"

namespace {

// Volumes are stored as steps of a tenth.
float optionsVolumeFromSteps(int steps)
{
    return static_cast<float>(static_cast<double>(steps) / 10.0);
}

}  // namespace

void KVRegionMapScene::optionsChanged()
{
    applyStoredOptions(getCoreDb());
}

void KVRegionMapScene::optionsClosed()
{
    overlayDidClose();
}

void KVRegionMapScene::applyProfileOptions()
{
    try {
        applyStoredOptions(getCoreDb());
    } catch (const std::exception& failure) {
        // The game plays on with the options it had; the profile's refusal
        // is told by the game.
        sg::SGLog("The stored options could not be read: %s", failure.what());
        takeProfileFailure(failure);
    }
}

void KVRegionMapScene::applyStoredOptions(KV2CoreDb* profile)
{
    if (profile == nullptr) {
        return;
    }
    // The map's key bindings ride in the same dictionary as the general
    // options; a stored row replaces its default.
    sg::SGDictionary* options = sg::SGDictionary::create();
    setOptions(options);
    KVEOptionModel::createDefaultKeyBindings(kOptionGroupGame, options);
    KVEOptionModel::createDefaultKeyBindings(kOptionGroupMap, options);
    profile->readOptions(kOptionGroupMap, options);

    const int musicSteps = getOptionValue(kOptionMusicVolume);
    const int effectSteps = getOptionValue(kOptionEffectsVolume);
    const bool musicMutedNow = getOptionValue(kOptionMusicMuted) == 1;
    const bool effectsMutedNow = getOptionValue(kOptionEffectsMuted) == 1;

    // Only the value 1 switches a flag on.
    applyOptions(getOptionValue(kOptionMapSpeed) == 1, getOptionValue(kOptionRightClickMode) == 1);
    cardSpeedDouble = getOptionValue(kOptionCardSpeed) == 1;
    fastCrewCombat = getOptionValue(kOptionCrewCombatSpeed) == 1;
    fastShipCombat = getOptionValue(kOptionShipCombatSpeed) == 1;

    sgaudio::SimpleAudioEngine* audio = sgaudio::SimpleAudioEngine::sharedEngine();
    musicVolume = optionsVolumeFromSteps(musicSteps);
    audio->setBackgroundMusicVolume(musicVolume);
    effectsVolume = optionsVolumeFromSteps(effectSteps);
    audio->setEffectsVolume(effectsVolume);
    musicOff = musicMutedNow;
    effectsOff = effectsMutedNow;
    if (musicOff) {
        audio->stopBackgroundMusic(true);
        // No track playing, so unmuting later starts the map music again.
        currentTrack = 0;
    } else {
        preloadMusicTracks();
        playMapMusic();
    }

    // Rebuilt from the bindings in dictionary order: a key code bound to two
    // actions goes to the one met last. The names are overwritten per
    // action, not cleared.
    keyBindings.clear();
    SGDICT_FOREACH(options, element)
    {
        auto* option = static_cast<KVEOptionModel*>(element->getObject());
        if (option->getOptionGroup() != kOptionGroupMap) {
            continue;
        }
        keyBindings[option->getOptionValue()] = option->getOptionKey();
        keyNames[option->getOptionKey()] = keyName(option->getOptionValue());
    }
}
