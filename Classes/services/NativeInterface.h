#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sg {
class SGString;
}

// The services that reach past the engine: the system browser, the version
// text, this installation's identifier, the clipboard and the analytics
// page-view hit. Callers make one on the stack per use. Results are
// autoreleased engine strings.
class NativeInterface {
public:
    static constexpr const char* kVersion = "v3.1.79";

    // Empties the cached identifier, so the next hit reads it afresh.
    NativeInterface();
    virtual ~NativeInterface() = default;

    // Opens a web address in the system browser; anything but an http or
    // https address is refused. Always "none".
    sg::SGString* openUrl(const std::string& address);
    sg::SGString* versionString();
    // The machine's identifier: "ZoDEviv" and the system volume's serial,
    // else the machine's GUID without its braces, else the configured
    // fallback shared by every machine.
    sg::SGString* machineId();
    // The same choice over the sources given.
    static std::string machineIdFrom(std::optional<uint32_t> volumeSerial, const std::string& hardwareGuid,
                                     const std::string& fallback);
    void copyToClipboard(const std::string& text);
    // One page-view hit to the configured collector: "OK" when it went out
    // (whatever the answer), "NOK" when nothing could be sent, "ENDED" when
    // the program was asked to end before it had gone out, "OFF" when no
    // collector is configured.
    sg::SGString* trackPageView(const char* pageName, int level, int difficulty, int gameId, int turn);

    // The form body of a hit, every value escaped.
    static std::string pageViewBody(const std::string& trackingId, const std::string& clientId,
                                    const std::string& pageName, int level, int difficulty, int gameId, int turn);
    // Percent-encoding of a form value: letters, digits and "-._~" stay.
    static std::string escapeFormValue(const std::string& value);

    // Test seams: what opening an address and copying a text do (the SDL
    // services when empty).
    static void setUrlOpener(std::function<bool(const std::string&)> opener);
    static void setClipboardWriter(std::function<bool(const std::string&)> writer);
    // The cached identifier as the last hit used it.
    static const std::string& cachedMachineId();
};
