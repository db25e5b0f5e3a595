// A captain template file read from arbitrary bytes: the strict parse and
// the type check of every key and contact element. A file that is taken must
// give exactly the values it holds again when read a second time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "newgame/KVCaptainTemplateFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KVCaptainTemplate first;
    if (parseCaptainTemplate(reinterpret_cast<const char*>(data), size, first) != KVTemplateParse::Read) {
        return 0;
    }
    KVCaptainTemplate second;
    if (parseCaptainTemplate(reinterpret_cast<const char*>(data), size, second) != KVTemplateParse::Read ||
        first.priorities != second.priorities || first.skills != second.skills ||
        first.attributes != second.attributes || first.shipId != second.shipId ||
        first.professionId != second.professionId || first.contactIds != second.contactIds) {
        std::abort();
    }
    return 0;
}
