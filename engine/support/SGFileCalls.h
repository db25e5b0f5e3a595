#pragma once

#include <sys/types.h>

#include <cstddef>

namespace sg {

// The system calls a file the program keeps is written, synced and put in
// place through. In force are the system's own unless a test has put others
// in their place: it refuses a sync or a rename no other way.
struct SGFileCalls {
    int (*open)(const char* path, int flags, int mode);
    ssize_t (*write)(int fd, const void* data, size_t length);
    int (*fchmod)(int fd, mode_t mode);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);

    static SGFileCalls system();
    // The calls the engine's file writes make, which a test may change.
    static SGFileCalls& inForce();
};

}  // namespace sg
