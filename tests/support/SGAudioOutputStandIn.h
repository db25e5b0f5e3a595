#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/SGAudioDevice.h"

namespace sgtest {

// The sound output for a test's length: a device opened while it is set
// goes to it instead of the platform's sound system, and the test pulls the
// mix itself, so what would be heard is read without an audio thread.
class SGAudioOutputStandIn {
public:
    SGAudioOutputStandIn()
    {
        sg::SGAudioDevice::setStandIn([this](sg::SGAudioDevice::MixFunction mix) {
            if (mix) {
                ++m_opens;
            }
            m_mix = std::move(mix);
        });
    }
    ~SGAudioOutputStandIn() { sg::SGAudioDevice::setStandIn(nullptr); }
    SGAudioOutputStandIn(const SGAudioOutputStandIn&) = delete;
    SGAudioOutputStandIn& operator=(const SGAudioOutputStandIn&) = delete;

    bool isOpen() const { return static_cast<bool>(m_mix); }
    // Opens so far, closed again or not.
    int opens() const { return m_opens; }

    // The next `frames` stereo frames, interleaved; none while closed.
    std::vector<int16_t> pull(int frames)
    {
        if (!m_mix) {
            return {};
        }
        std::vector<int16_t> out(static_cast<size_t>(frames) * sg::SGAudioDevice::kChannels);
        m_mix(out.data(), frames);
        return out;
    }

private:
    sg::SGAudioDevice::MixFunction m_mix;
    int m_opens = 0;
};

}  // namespace sgtest
