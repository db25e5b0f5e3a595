// A library with thread-local data of its own, loaded at run time: glibc
// gives each thread that touches it a block from malloc.

namespace {
__thread char s_block[48];
}  // namespace

extern "C" __attribute__((visibility("default"))) char* sgDynamicTlsBlock()
{
    return s_block;
}
