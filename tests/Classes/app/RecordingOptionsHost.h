#pragma once

#include "services/KVEOptionsDelegate.h"

namespace apptest {

// Counts what the options tell their host.
class RecordingOptionsHost : public KVEOptionsDelegate {
public:
    void optionsChanged() override { ++changes; }
    void optionsClosed() override { ++closes; }
    int changes = 0;
    int closes = 0;
};

}  // namespace apptest
