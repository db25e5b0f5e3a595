/*
 * Fills the call table with the system's functions and keeps one shared, changeable copy, made on
 * first use.
 */
#include "support/SGFileCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace sg {

namespace {

// open() takes variable arguments, so it needs this fixed signature to fit the table.
int openFile(const char* path, int flags, int mode) { return ::open(path, flags, static_cast<mode_t>(mode)); }

}  // namespace

SGFileCalls SGFileCalls::system()
{
    return {&openFile, &::write, &::fchmod, &::fsync, &::close, &::rename, &::unlink};
}

SGFileCalls& SGFileCalls::inForce()
{
    static SGFileCalls calls = system();
    return calls;
}

}  // namespace sg
