#pragma once

#include <string>
#include <vector>

#include "support/SGSAXParser.h"

namespace sg {

class SGArray;
class SGDictionary;
class SGObject;

// Builds dictionaries, arrays and strings from the SAX events of a property
// list. Every scalar becomes a SGString holding its unconverted text.
class SGDictMaker : public SGSAXDelegator {
public:
    enum SGSAXResult { SAX_RESULT_NONE = 0, SAX_RESULT_DICT, SAX_RESULT_ARRAY };
    enum SGSAXState {
        SAX_NONE = 0,
        SAX_KEY,
        SAX_DICT,
        SAX_INT,
        SAX_REAL,
        SAX_STRING,
        SAX_ARRAY,
    };

    SGDictMaker() = default;
    ~SGDictMaker() override;
    SGDictMaker(const SGDictMaker&) = delete;
    SGDictMaker& operator=(const SGDictMaker&) = delete;

    // The root read from the file, retained once for the caller; null when
    // the file could not be read, was not well-formed or held no root of
    // the kind asked for.
    SGDictionary* dictionaryWithContentsOfFile(const char* pFileName);
    SGArray* arrayWithContentsOfFile(const char* pFileName);

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, int len) override;

private:
    bool parseFile(const char* pFileName, SGSAXResult resultType);
    void reset();
    // Adds a finished value to the open container: the current array or the
    // current dictionary under the current key. Values outside any open
    // container are dropped.
    void storeValue(SGObject* value, SGSAXState parentState);

    SGSAXResult _resultType = SAX_RESULT_NONE;
    SGArray* _rootArray = nullptr;         // retained
    SGDictionary* _rootDict = nullptr;     // retained
    SGDictionary* _curDict = nullptr;      // top of _dictStack or null
    std::vector<SGDictionary*> _dictStack;  // each retained while open
    std::string _curKey;
    std::string _curValue;
    SGSAXState _state = SAX_NONE;
    std::vector<SGSAXState> _stateStack;
    SGArray* _array = nullptr;             // top of _arrayStack or null
    std::vector<SGArray*> _arrayStack;     // each retained while open
};

}  // namespace sg
