/*
 * Writes each message to the log, then hands it to one process-wide presenter, or to standard
 * error while none is installed.
 */
#include "director/SGMessageBox.h"

#include <cstdio>

#include "director/SGLog.h"

namespace sg {

namespace {
SGMessageBoxPresenter gPresenter = nullptr;
}

void SGSetMessageBoxPresenter(SGMessageBoxPresenter presenter)
{
    gPresenter = presenter;
}

SGMessageBoxPresenter SGGetMessageBoxPresenter()
{
    return gPresenter;
}

void SGMessageBox(const char* text, const char* title)
{
    // Null becomes an empty string, so neither the %s conversions nor the presenter receive a null
    // pointer.
    const char* safeText = text != nullptr ? text : "";
    const char* safeTitle = title != nullptr ? title : "";
    SGLog("%s: %s", safeTitle, safeText);
    if (gPresenter != nullptr) {
        gPresenter(safeText, safeTitle);
    } else {
        std::fprintf(stderr, "%s: %s\n", safeTitle, safeText);
    }
}

}  // namespace sg
