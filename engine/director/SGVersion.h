#pragma once

namespace sg {

// The engine's version text.
const char* sgVersion();

}  // namespace sg
