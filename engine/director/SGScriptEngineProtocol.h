#pragma once

namespace sg {

class SGObject;

enum SGScriptType { kScriptTypeNone = 0, kScriptTypeLua, kScriptTypeJavascript };

// What a script engine would implement. None exists in this program; the
// hooks let objects and layers release script-side state if one is added.
class SGScriptEngineProtocol {
public:
    virtual ~SGScriptEngineProtocol() = default;
    virtual SGScriptType getScriptType() { return kScriptTypeNone; }
    virtual void removeScriptObjectByCCObject(SGObject* pObj) = 0;
    virtual void removeScriptHandler(int nHandler) = 0;
};

}  // namespace sg
