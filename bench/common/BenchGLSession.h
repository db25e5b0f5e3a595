#pragma once

// The GL context of the benchmarks that draw: a window (hidden unless asked)
// with a 2D projection for one benchmark run, ended with the run. Without a
// display or a context the run is skipped with the reason.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchWants.h"
#include "base/SGAutoreleasePool.h"
#include "director/SGDirector.h"
#include "director/SGMessageBox.h"
#include "platform/SGGLView.h"
#include "render/SGTextureCache.h"

namespace sgbench {

class BenchGLSession {
public:
    struct Options {
        float width = 640;
        float height = 480;
        bool showWindow = false;
        // Called with the director before it takes the view (clocks and the like).
        void (*prepareDirector)(sg::SGDirector*) = nullptr;
    };

    explicit BenchGLSession(benchmark::State& state) : BenchGLSession(state, Options{}) {}

    BenchGLSession(benchmark::State& state, const Options& options)
    {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || display[0] == '\0') {
            sgbench::skipForWant(state, "no display: run under xvfb-run");
            return;
        }
        sg::SGSetMessageBoxPresenter(nullptr);
        m_view = sg::SGGLView::sharedOpenGLView();
        if (m_view == nullptr) {
            sgbench::skipForWant(state, "no GL window");
            return;
        }
        m_view->setFrameSize(options.width, options.height);
        if (options.showWindow) {
            m_view->show();
        }
        m_director = sg::SGDirector::sharedDirector();
        if (options.prepareDirector != nullptr) {
            options.prepareDirector(m_director);
        }
        m_director->setOpenGLView(m_view);
        m_director->setProjection(sg::kSGDirectorProjection2D);
        sg::SGPoolManager::sharedPoolManager()->push();
    }

    ~BenchGLSession()
    {
        if (m_director == nullptr) {
            return;
        }
        sg::SGPoolManager::sharedPoolManager()->pop();
        sg::SGTextureCache::purgeSharedTextureCache();
        // The purge ends the view and its window (unless the run did already).
        sg::SGDirector* current = sg::SGDirector::sharedDirector();
        if (current->getOpenGLView() == m_view) {
            current->purgeDirector();
        }
    }

    BenchGLSession(const BenchGLSession&) = delete;
    BenchGLSession& operator=(const BenchGLSession&) = delete;

    bool ready() const { return m_director != nullptr; }

    // Ends a drawn frame as the director's loop does: the picture is
    // presented, which hands the frame's commands to the driver and lets it
    // recycle their memory. Frames drawn without it pile up in the driver,
    // each one dearer than the last, as no running game ever draws.
    void endFrame()
    {
        if (m_view != nullptr) {
            m_view->swapBuffers();
        }
    }
    sg::SGDirector* director() const { return m_director; }

private:
    sg::SGGLView* m_view = nullptr;
    sg::SGDirector* m_director = nullptr;
};

}  // namespace sgbench
