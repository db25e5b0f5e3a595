#pragma once

namespace sg {

// Whether the program has been asked to end (an end signal came while its
// loop ran): a wait anywhere under the loop (a lock another program holds)
// gives up at once rather than hold the end back. Noting it is safe in a
// signal handler.
void sgNoteEndAsked();
void sgClearEndAsked();
bool sgEndAsked();

}  // namespace sg
