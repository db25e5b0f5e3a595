#pragma once

#include <string>

// The one place that talks HTTP: a POST of a body to an address, on the
// calling thread, bounded by a connection and a whole-transfer time-out, and
// given up at once when the program is asked to end (sg::sgEndAsked). The
// HTTP library is loaded by the first request, not by the program's start.
enum class KVHttpResult {
    NoHandle,  // the client could not be set up (or the HTTP library is missing); nothing was sent
    Sent,      // the server answered (any status)
    Failed,    // no answer: refused, timed out, bad address
    Ended,     // given up, or never begun, as the program was asked to end
};

KVHttpResult httpPostForm(const std::string& address, const std::string& body, long connectTimeoutMs,
                          long transferTimeoutMs);
