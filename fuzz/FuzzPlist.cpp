// Property lists read as a dictionary and as an array.
#include "FuzzSupport.h"
#include "base/SGArray.h"
#include "base/SGAutoreleasePool.h"
#include "base/SGDictionary.h"
#include "support/SGDictMaker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sgfuzz::setUpOnce();
    const std::string path = sgfuzz::writeInput(data, size, "input.plist");
    // One pool spans both reads. The inner blocks end each maker's life before the pop, and the
    // second read starts with a fresh maker.
    sg::SGPoolManager::sharedPoolManager()->push();
    {
        sg::SGDictMaker maker;
        sg::SGDictionary* dictionary = maker.dictionaryWithContentsOfFile(path.c_str());
        sgfuzz::report(dictionary != nullptr);
        if (dictionary != nullptr) {
            // The caller holds a reference to what the maker returns and must give it back, as
            // with the array below.
            dictionary->release();
        }
    }
    {
        sg::SGDictMaker maker;
        sg::SGArray* array = maker.arrayWithContentsOfFile(path.c_str());
        sgfuzz::report(array != nullptr);
        if (array != nullptr) {
            array->release();
        }
    }
    sg::SGPoolManager::sharedPoolManager()->pop();
    return 0;
}
