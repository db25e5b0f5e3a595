/*
 * Hands out a string literal, which callers must never free.
 */
#include "director/SGVersion.h"

namespace sg {

const char* sgVersion()
{
    return "sg-engine 2.2.6";
}

}  // namespace sg
