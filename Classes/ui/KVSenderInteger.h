#pragma once

namespace sg {
class SGObject;
}  // namespace sg

// The whole number a pressed button carries as its user object (an index, a
// code, a choice); the fallback for a sender without one.
int senderInteger(sg::SGObject* sender, int fallback = -1);
