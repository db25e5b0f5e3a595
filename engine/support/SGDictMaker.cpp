/*
 * Turns the start, text and end events of one parse into nested containers. Each open dict or
 * array sits on its own stack, and _stateStack records the order in which the two kinds were
 * opened, so a finished value goes to the innermost one. The root gets an extra reference that
 * outlives its stack entry and is handed to the caller at the end. Every parse starts and finishes
 * with reset(), so one maker can read several files in turn.
 */
#include "support/SGDictMaker.h"

#include <cstring>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGString.h"

namespace sg {

SGDictMaker::~SGDictMaker()
{
    reset();
}

void SGDictMaker::reset()
{
    // The stacks hold references only while a walk is inside the containers;
    // a document that ends early (or oddly) leaves some behind.
    for (SGDictionary* dict : _dictStack) {
        dict->release();
    }
    for (SGArray* array : _arrayStack) {
        array->release();
    }
    _dictStack.clear();
    _arrayStack.clear();
    _stateStack.clear();
    if (_rootDict != nullptr) {
        _rootDict->release();
        _rootDict = nullptr;
    }
    if (_rootArray != nullptr) {
        _rootArray->release();
        _rootArray = nullptr;
    }
    // These two only borrow from the stacks, so they are cleared and not released.
    _curDict = nullptr;
    _array = nullptr;
    _curKey.clear();
    _curValue.clear();
    _state = SAX_NONE;
    _resultType = SAX_RESULT_NONE;
}

bool SGDictMaker::parseFile(const char* pFileName, SGSAXResult resultType)
{
    reset();
    _resultType = resultType;
    SGSAXParser parser;
    if (!parser.init("UTF-8")) {
        return false;
    }
    parser.setDelegator(this);
    return parser.parse(pFileName);
}

SGDictionary* SGDictMaker::dictionaryWithContentsOfFile(const char* pFileName)
{
    if (!parseFile(pFileName, SAX_RESULT_DICT)) {
        reset();
        return nullptr;
    }
    // The root's reference moves to the caller. Clearing the member first keeps reset() from
    // releasing it.
    SGDictionary* result = _rootDict;
    _rootDict = nullptr;
    reset();
    return result;
}

SGArray* SGDictMaker::arrayWithContentsOfFile(const char* pFileName)
{
    if (!parseFile(pFileName, SAX_RESULT_ARRAY)) {
        reset();
        return nullptr;
    }
    SGArray* result = _rootArray;
    _rootArray = nullptr;
    reset();
    return result;
}

// The caller still owns its reference to the value and releases it afterwards, whether or not a
// container took it.
void SGDictMaker::storeValue(SGObject* value, SGSAXState parentState)
{
    if (parentState == SAX_ARRAY) {
        if (_array != nullptr) {
            _array->addObject(value);
        }
    } else if (parentState == SAX_DICT) {
        if (_curDict != nullptr) {
            _curDict->setObject(value, _curKey);
        }
    }
}

void SGDictMaker::startElement(void* ctx, const char* name, const char** atts)
{
    // Read before this element is pushed, so it names the enclosing container and not the new one.
    const SGSAXState parentState = _stateStack.empty() ? SAX_NONE : _stateStack.back();
    if (std::strcmp(name, "dict") == 0) {
        auto* dict = new SGDictionary();
        // Only the first dict met becomes the root; later ones find _rootDict already set.
        if (_resultType == SAX_RESULT_DICT && _rootDict == nullptr) {
            _rootDict = dict;
            // A second reference, since endElement() releases the stack's one when the dict
            // closes.
            _rootDict->retain();
        }
        _state = SAX_DICT;
        if (parentState == SAX_ARRAY) {
            if (_array != nullptr) {
                _array->addObject(dict);
            }
        } else if (parentState == SAX_DICT) {
            // The new dict is not pushed yet, so the top of the stack is still its parent.
            if (!_dictStack.empty()) {
                _dictStack.back()->setObject(dict, _curKey);
            }
        }
        // The stack's reference replaces the creation reference.
        _curDict = dict;
        _dictStack.push_back(dict);
        _stateStack.push_back(SAX_DICT);
    } else if (std::strcmp(name, "key") == 0) {
        _state = SAX_KEY;
    } else if (std::strcmp(name, "integer") == 0) {
        _state = SAX_INT;
    } else if (std::strcmp(name, "real") == 0) {
        _state = SAX_REAL;
    } else if (std::strcmp(name, "string") == 0) {
        _state = SAX_STRING;
    } else if (std::strcmp(name, "array") == 0) {
        _state = SAX_ARRAY;
        auto* array = new SGArray();
        if (_resultType == SAX_RESULT_ARRAY && _rootArray == nullptr) {
            _rootArray = array;
            _rootArray->retain();
        }
        if (parentState == SAX_DICT) {
            if (_curDict != nullptr) {
                _curDict->setObject(array, _curKey);
            }
        } else if (parentState == SAX_ARRAY) {
            if (!_arrayStack.empty()) {
                _arrayStack.back()->addObject(array);
            }
        }
        _array = array;
        _arrayStack.push_back(array);
        _stateStack.push_back(SAX_ARRAY);
    } else {
        // Text inside an element not listed above is ignored by textHandler().
        _state = SAX_NONE;
    }
}

void SGDictMaker::endElement(void* ctx, const char* name)
{
    // With nothing open this says SAX_DICT, but _curDict is then null and storeValue() drops the
    // value.
    const SGSAXState parentState = _stateStack.empty() ? SAX_DICT : _stateStack.back();
    if (std::strcmp(name, "dict") == 0) {
        if (!_stateStack.empty()) {
            _stateStack.pop_back();
        }
        if (!_dictStack.empty()) {
            _dictStack.back()->release();
            _dictStack.pop_back();
        }
        // The enclosing dict becomes current again, so keys that follow a nested dict land in the
        // right place.
        _curDict = _dictStack.empty() ? nullptr : _dictStack.back();
    } else if (std::strcmp(name, "array") == 0) {
        if (!_stateStack.empty()) {
            _stateStack.pop_back();
        }
        if (!_arrayStack.empty()) {
            _arrayStack.back()->release();
            _arrayStack.pop_back();
        }
        _array = _arrayStack.empty() ? nullptr : _arrayStack.back();
    } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        // The value comes from the element's name, as these carry no text: true is stored as "1"
        // and false as "0".
        auto* value = new SGString(name[0] == 't' ? "1" : "0");
        storeValue(value, parentState);
        value->release();
    } else if (std::strcmp(name, "string") == 0 || std::strcmp(name, "integer") == 0 ||
               std::strcmp(name, "real") == 0) {
        auto* value = new SGString(_curValue);
        storeValue(value, parentState);
        value->release();
        // Must be emptied here, because textHandler() appends and the next value would otherwise
        // start with this one's text.
        _curValue.clear();
    }
    // Line breaks and blanks between elements arrive as text too; in this state they are dropped.
    _state = SAX_NONE;
}

void SGDictMaker::textHandler(void* ctx, const char* s, int len)
{
    if (s == nullptr || len < 0) {
        return;
    }
    switch (_state) {
    case SAX_KEY:
        _curKey.assign(s, static_cast<size_t>(len));
        break;
    case SAX_INT:
    case SAX_REAL:
    case SAX_STRING:
        // A parser may deliver one text in pieces, so "12" followed by "5" has to end up as "125".
        _curValue.append(s, static_cast<size_t>(len));
        break;
    default:
        break;
    }
}

}  // namespace sg
