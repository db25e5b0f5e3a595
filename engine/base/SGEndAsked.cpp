#include "base/SGEndAsked.h"

#include <csignal>

namespace sg {

namespace {
volatile std::sig_atomic_t s_endAsked = 0;
}  // namespace

void sgNoteEndAsked() { s_endAsked = 1; }

void sgClearEndAsked() { s_endAsked = 0; }

bool sgEndAsked() { return s_endAsked != 0; }

}  // namespace sg
