#pragma once

#include <string>

#include "base/SGObject.h"

namespace sg {

class SGDictionary;

// Engine settings and the capabilities of the GL driver. The GL values are
// only known after gatherGPUInfo, which the director calls once a GL context
// exists; until then the limits read 0 and the capability flags false.
class SGConfiguration : public SGObject {
public:
    static SGConfiguration* sharedConfiguration();
    static void purgeConfiguration();
    static bool hasSharedConfiguration() { return s_sharedConfiguration != nullptr; }

    ~SGConfiguration() override;

    bool init();
    // Stores the "gl." values; needs a current GL context and does nothing
    // (but log) without one.
    void gatherGPUInfo();
    // Substring search in the driver's extensions text.
    bool checkForGLExtension(const std::string& searchName) const;

    bool getBool(const char* key, bool defaultValue = false) const;
    const char* getCString(const char* key, const char* defaultValue = nullptr) const;
    double getNumber(const char* key, double defaultValue = 0.0) const;
    // Values the engine or the game add at run time.
    void setObject(const char* key, SGObject* value);

    int getMaxTextureSize() const { return m_nMaxTextureSize; }
    int getMaxTextureUnits() const { return m_nMaxTextureUnits; }
    bool supportsNPOT() const { return m_bSupportsNPOT; }
    bool supportsPVRTC() const { return m_bSupportsPVRTC; }
    bool supportsBGRA8888() const { return m_bSupportsBGRA8888; }
    bool supportsDiscardFramebuffer() const { return m_bSupportsDiscardFramebuffer; }
    bool supportsShareableVAO() const { return m_bSupportsShareableVAO; }

    // Walks the values with the pretty printer; the text is not kept.
    void dumpInfo() const;

    // For tests and for drivers queried elsewhere: the extensions text that
    // the capability checks read (not copied; must outlive the use).
    void setGLExtensions(const char* extensions) { m_pGlExtensions = extensions; }

private:
    SGConfiguration() = default;

    int m_nMaxTextureSize = 0;
    int m_nMaxTextureUnits = 0;
    bool m_bSupportsPVRTC = false;
    bool m_bSupportsNPOT = false;
    bool m_bSupportsBGRA8888 = false;
    bool m_bSupportsDiscardFramebuffer = false;
    bool m_bSupportsShareableVAO = false;
    const char* m_pGlExtensions = nullptr;
    SGDictionary* m_pValueDict = nullptr;

    static SGConfiguration* s_sharedConfiguration;
};

}  // namespace sg
