/*
 * Keeps settings in a dictionary of boxed values behind one lazily made shared object. init
 * creates the dictionary and must run before setObject or a getter is used; sharedConfiguration
 * sees to that. gatherGPUInfo later adds the driver's values, storing the limits and flags both in
 * members for the typed accessors and under "gl." keys. The getters pick a conversion by the
 * stored object's type and otherwise return the caller's default.
 */
#include "director/SGConfiguration.h"

#include "base/SGBool.h"
#include "base/SGDictionary.h"
#include "base/SGDouble.h"
#include "base/SGInteger.h"
#include "base/SGPrettyPrinter.h"
#include "base/SGString.h"
#include "director/SGLog.h"
#include "director/SGVersion.h"
#include "platform/SGGL.h"

namespace sg {

SGConfiguration* SGConfiguration::s_sharedConfiguration = nullptr;

SGConfiguration* SGConfiguration::sharedConfiguration()
{
    if (s_sharedConfiguration == nullptr) {
        s_sharedConfiguration = new SGConfiguration();
        s_sharedConfiguration->init();
    }
    return s_sharedConfiguration;
}

void SGConfiguration::purgeConfiguration()
{
    // Drops the reference held since creation. The next sharedConfiguration call makes a new
    // object, whose GL values are unknown until gatherGPUInfo runs again.
    if (s_sharedConfiguration != nullptr) {
        s_sharedConfiguration->release();
        s_sharedConfiguration = nullptr;
    }
}

SGConfiguration::~SGConfiguration()
{
    if (m_pValueDict != nullptr) {
        m_pValueDict->release();
    }
}

bool SGConfiguration::init()
{
    // A second init keeps the dictionary and its other entries, and sets only the three below
    // again.
    if (m_pValueDict == nullptr) {
        m_pValueDict = new SGDictionary();
    }
    setObject("sg.engine.version", SGString::create(sgVersion()));
    setObject("sg.engine.compiled_with_profiler", SGBool::create(false));
    setObject("sg.engine.compiled_with_gl_state_cache", SGBool::create(true));
    return true;
}

void SGConfiguration::setObject(const char* key, SGObject* value)
{
    // A null value is ignored, so passing one does not remove an entry.
    if (key != nullptr && value != nullptr) {
        m_pValueDict->setObject(value, key);
    }
}

bool SGConfiguration::checkForGLExtension(const std::string& searchName) const
{
    // False as long as there is no extensions text. Part of a name matches too, so a short search
    // name can hit several extensions.
    return m_pGlExtensions != nullptr && std::string(m_pGlExtensions).find(searchName) != std::string::npos;
}

void SGConfiguration::gatherGPUInfo()
{
    // Without a current context the driver answers null (or worse); the
    // values then stay unknown instead of being filled with garbage.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version == nullptr) {
        SGLog("SGConfiguration: no GL context; driver capabilities not read");
        return;
    }
    // A driver string that comes back null is stored as an empty text, so the key still exists.
    auto text = [](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return SGString::create(value != nullptr ? value : "");
    };
    setObject("gl.vendor", text(GL_VENDOR));
    setObject("gl.renderer", text(GL_RENDERER));
    setObject("gl.version", text(GL_VERSION));

    // Must come before the checks below, which search this text. It replaces one given to
    // setGLExtensions, and the pointer is kept without copying.
    m_pGlExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));

    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_nMaxTextureSize);
    setObject("gl.max_texture_size", SGInteger::create(m_nMaxTextureSize));
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &m_nMaxTextureUnits);
    setObject("gl.max_texture_units", SGInteger::create(m_nMaxTextureUnits));

    m_bSupportsPVRTC = checkForGLExtension("GL_IMG_texture_compression_pvrtc");
    setObject("gl.supports_PVRTC", SGBool::create(m_bSupportsPVRTC));
    // Taken as given, without asking the driver.
    m_bSupportsNPOT = true;
    setObject("gl.supports_NPOT", SGBool::create(m_bSupportsNPOT));
    m_bSupportsBGRA8888 = checkForGLExtension("GL_IMG_texture_format_BGRA888");
    setObject("gl.supports_BGRA8888", SGBool::create(m_bSupportsBGRA8888));
    m_bSupportsDiscardFramebuffer = checkForGLExtension("GL_EXT_discard_framebuffer");
    setObject("gl.supports_discard_framebuffer", SGBool::create(m_bSupportsDiscardFramebuffer));
    // Without a vendor prefix the name matches GL_OES_vertex_array_object as well as
    // GL_ARB_vertex_array_object.
    m_bSupportsShareableVAO = checkForGLExtension("vertex_array_object");
    setObject("gl.supports_vertex_array_object", SGBool::create(m_bSupportsShareableVAO));
}

bool SGConfiguration::getBool(const char* key, bool defaultValue) const
{
    if (key == nullptr) {
        return defaultValue;
    }
    SGObject* value = m_pValueDict->objectForKey(key);
    // A missing key gives null, which fails both casts and ends at the default. So does a boxed
    // integer: a stored 1 is not read as true.
    if (auto* b = dynamic_cast<SGBool*>(value)) {
        return b->getValue();
    }
    if (auto* s = dynamic_cast<SGString*>(value)) {
        return s->boolValue();
    }
    return defaultValue;
}

const char* SGConfiguration::getCString(const char* key, const char* defaultValue) const
{
    if (key == nullptr) {
        return defaultValue;
    }
    if (auto* s = dynamic_cast<SGString*>(m_pValueDict->objectForKey(key))) {
        // The pointer leads into the stored string, so it is good only while that string lives
        // unchanged; copy the text to keep it longer.
        return s->getCString();
    }
    return defaultValue;
}

double SGConfiguration::getNumber(const char* key, double defaultValue) const
{
    if (key == nullptr) {
        return defaultValue;
    }
    SGObject* value = m_pValueDict->objectForKey(key);
    if (auto* d = dynamic_cast<SGDouble*>(value)) {
        return d->getValue();
    }
    if (auto* i = dynamic_cast<SGInteger*>(value)) {
        return i->getValue();
    }
    // Text is parsed, so "60" gives 60.0. Text without a leading number gives 0, not the default.
    if (auto* s = dynamic_cast<SGString*>(value)) {
        return s->doubleValue();
    }
    return defaultValue;
}

void SGConfiguration::dumpInfo() const
{
    SGPrettyPrinter visitor(0);
    m_pValueDict->acceptVisitor(visitor);
    (void)visitor.getResult();
}

}  // namespace sg
