/*
 * Wraps a std::string as a counted object. The create functions hand their result to the
 * autorelease pool, so a caller who keeps it must retain it, while copyWithZone returns an object
 * the caller owns. Formatted text passes through formatText, which measures on the stack before it
 * allocates. The number conversions read a leading number and give 0 when there is none.
 */
#include "base/SGString.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/SGDataVisitor.h"

namespace sg {

namespace {

// Formatted texts are cut to this many bytes including the terminating zero.
constexpr size_t kMaxFormattedLength = 100 * 1024;

// Most formatted texts are short labels: format them on the stack and only
// allocate (exactly what is needed) for the rare long one.
std::string formatText(const char* format, va_list args)
{
    char small[512];
    va_list again;
    // The first vsnprintf uses up args, so the second pass needs a copy of its own.
    va_copy(again, args);
    int needed = std::vsnprintf(small, sizeof(small), format, args);
    // A negative count reports a formatting error, which gives an empty text.
    if (needed < 0) {
        va_end(again);
        return std::string();
    }
    // The count leaves out the terminating zero: 511 characters still fit in the buffer, 512 do
    // not.
    if (static_cast<size_t>(needed) < sizeof(small)) {
        va_end(again);
        return std::string(small, static_cast<size_t>(needed));
    }
    size_t length = static_cast<size_t>(needed);
    if (length > kMaxFormattedLength - 1) {
        length = kMaxFormattedLength - 1;
    }
    std::string result(length, '\0');
    // The size counts the terminating zero, which lands on the string's own terminator at
    // result[length].
    std::vsnprintf(result.data(), length + 1, format, again);
    va_end(again);
    return result;
}

}  // namespace

SGString::SGString() = default;

SGString::SGString(const char* str) : m_sString(str != nullptr ? str : "")
{
}

SGString::SGString(const std::string& str) : m_sString(str)
{
}

SGString::SGString(const SGString& other) : SGObject(other), m_sString(other.m_sString)
{
}

SGString::~SGString() = default;

SGString& SGString::operator=(const SGString& other)
{
    m_sString = other.m_sString;
    return *this;
}

SGString* SGString::create(const std::string& str)
{
    auto* pRet = new SGString(str);
    pRet->autorelease();
    return pRet;
}

SGString* SGString::createWithFormat(const char* format, ...)
{
    auto* pRet = new SGString();
    // Pooled before formatting, so the object already has an owner if formatText fails to
    // allocate.
    pRet->autorelease();
    if (format == nullptr) {
        return pRet;
    }
    va_list args;
    va_start(args, format);
    pRet->m_sString = formatText(format, args);
    va_end(args);
    return pRet;
}

SGString* SGString::createWithData(const unsigned char* pData, unsigned long nLen)
{
    if (pData == nullptr) {
        return nullptr;
    }
    const char* text = reinterpret_cast<const char*>(pData);
    // The data needs no terminating zero, since strnlen reads at most nLen bytes.
    auto* pRet = new SGString(std::string(text, strnlen(text, nLen)));
    pRet->autorelease();
    return pRet;
}

int SGString::compare(const char* str) const
{
    return std::strcmp(getCString(), str != nullptr ? str : "");
}

int SGString::intValue() const
{
    if (m_sString.empty()) {
        return 0;
    }
    // As atoi, but an out-of-range number saturates instead of being undefined.
    long value = std::strtol(m_sString.c_str(), nullptr, 10);
    // Where long has 32 bits these tests cannot be true; strtol has then already stopped at the
    // same limits.
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

unsigned int SGString::uintValue() const
{
    // A negative number wraps around: "-1" gives 4294967295 with a 32-bit int.
    return static_cast<unsigned int>(intValue());
}

float SGString::floatValue() const
{
    return m_sString.empty() ? 0.0f : static_cast<float>(std::atof(m_sString.c_str()));
}

double SGString::doubleValue() const
{
    return m_sString.empty() ? 0.0 : std::atof(m_sString.c_str());
}

bool SGString::boolValue() const
{
    if (m_sString.empty()) {
        return false;
    }
    // Only the exact texts "0" and "false" count as false, besides the empty one; "False" and
    // "0.0" are true.
    return std::strcmp(m_sString.c_str(), "0") != 0 && std::strcmp(m_sString.c_str(), "false") != 0;
}

SGObject* SGString::copyWithZone(SGZone*)
{
    return new SGString(m_sString.c_str());
}

bool SGString::isEqual(const SGObject* pObject) const
{
    // The cast gives null for a null pointer and for an object of another type, so both compare
    // unequal.
    const auto* pStr = dynamic_cast<const SGString*>(pObject);
    return pStr != nullptr && m_sString == pStr->m_sString;
}

void SGString::acceptVisitor(SGDataVisitor& visitor)
{
    visitor.visit(this);
}

}  // namespace sg
