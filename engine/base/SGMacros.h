#pragma once

#include "base/SGCreate.h"

// Ownership helpers for reference-counted engine objects.
#define SG_SAFE_RETAIN(p)        do { if (p) { (p)->retain(); } } while (0)
#define SG_SAFE_RELEASE(p)       do { if (p) { (p)->release(); } } while (0)
#define SG_SAFE_RELEASE_NULL(p)  do { if (p) { (p)->release(); (p) = nullptr; } } while (0)
#define SG_SAFE_DELETE(p)        do { delete (p); (p) = nullptr; } while (0)
#define SG_SAFE_DELETE_ARRAY(p)  do { delete[] (p); (p) = nullptr; } while (0)

// Two-phase construction: allocate, run init(), autorelease; a failed init
// destroys the object and yields null, and one that throws frees it on the
// way out (sg::createInitialised).
#define SG_CREATE_FUNC(__TYPE__)                                                              \
    static __TYPE__* create()                                                                 \
    {                                                                                         \
        return sg::createInitialised(new __TYPE__(), [](__TYPE__* made) { return made->init(); }); \
    }
