#pragma once

namespace sg {

// Shows a modal message with an OK button and no owner window. The window
// layer installs the presenter (it owns the toolkit); without one the text
// goes to the log and to standard error, so nothing is ever lost headless.
using SGMessageBoxPresenter = void (*)(const char* text, const char* title);

void SGMessageBox(const char* text, const char* title);
void SGSetMessageBoxPresenter(SGMessageBoxPresenter presenter);
// The presenter in place; null when there is none.
SGMessageBoxPresenter SGGetMessageBoxPresenter();

}  // namespace sg
