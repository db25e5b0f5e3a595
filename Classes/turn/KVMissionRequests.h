#pragma once

#include <functional>

class KVMissionSource;

// A mission the story asks the mission generator for.
struct KVMissionRequest {
    static constexpr int kScripted = 4;
    static constexpr int kConfigured = 7;

    int kind = kScripted;
    // The scripted template, or the configuration group of a configured one.
    int templateId = 0;
    // The issuing contact's row id; negative ids name the generator's own
    // contacts.
    int issuerContactId = 0;
    // The landed zone the request is asked from (not owned): the mission
    // starts there and names no destination on its planet. Null elsewhere.
    KVMissionSource* zone = nullptr;
    // The zone a delivery is bound for; -1 lets the template choose.
    int destinationZoneId = -1;
};

// The one way the story reaches the mission generator: the map's story arcs
// and the block player alike. The generator registers itself; until it does,
// no mission is made.
class KVMissionRequests {
public:
    // The new mission's row id; 0 when none was made, -1 when no generator
    // is registered.
    using Generator = std::function<int(const KVMissionRequest&)>;
    static int generate(const KVMissionRequest& request);
    static void setGenerator(Generator generator);
    static bool hasGenerator();
};
