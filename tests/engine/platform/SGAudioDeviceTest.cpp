#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/SGAudioDevice.h"

namespace {

// Sets an environment variable for the test's length.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const char* value) : m_name(name)
    {
        if (const char* current = std::getenv(name)) {
            m_previous = current;
        }
        ::setenv(name, value, 1);
    }
    ~EnvironmentValue()
    {
        if (m_previous) {
            ::setenv(m_name.c_str(), m_previous->c_str(), 1);
        } else {
            ::unsetenv(m_name.c_str());
        }
    }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};

// A machine whose audio system starts but has no device to open (SDL's file
// output pointed at a folder that does not exist): the open fails, and the
// audio system stays up until close, which the start of the program would
// otherwise wait on while it shuts down.
TEST(SGAudioDeviceTest, AFailedOpenKeepsTheAudioSystemUpUntilClose)
{
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    const EnvironmentValue driver("SDL_AUDIODRIVER", "disk");
    const EnvironmentValue file("SDL_DISKAUDIOFILE", "/nonexistent-folder/sg-audio-test.raw");
    {
        sg::SGAudioDevice device;
        int mixed = 0;
        EXPECT_FALSE(device.open([&](int16_t*, int) { ++mixed; }));
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        // Without a device the lock and unlock do nothing.
        device.lock();
        device.unlock();
        device.close();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        EXPECT_EQ(mixed, 0);
    }
    {
        // The destructor closes as well.
        sg::SGAudioDevice device;
        EXPECT_FALSE(device.open([](int16_t*, int) {}));
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
