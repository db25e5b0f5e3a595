#pragma once

#include <string>

#include "base/SGObject.h"

namespace sg {

// Reference-counted text (8-bit characters, UTF-8 by convention).
class SGString : public SGObject {
public:
    SGString();
    // A null text gives the empty string.
    SGString(const char* str);
    SGString(const std::string& str);
    SGString(const SGString& other);
    ~SGString() override;

    SGString& operator=(const SGString& other);

    static SGString* create(const std::string& str);
    // printf-style formatting; the result is cut to 102399 characters.
    static SGString* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Text up to the first zero byte within the data; null for null data.
    static SGString* createWithData(const unsigned char* pData, unsigned long nLen);
    // The whole file read in binary mode through the file utilities; null
    // when it cannot be read. Defined beside the file utilities.
    static SGString* createWithContentsOfFile(const char* pszFileName);

    const char* getCString() const { return m_sString.c_str(); }
    const std::string& getString() const { return m_sString; }
    unsigned int length() const { return static_cast<unsigned int>(m_sString.length()); }
    int compare(const char* str) const;

    int intValue() const;
    unsigned int uintValue() const;
    float floatValue() const;
    double doubleValue() const;
    bool boolValue() const;

    SGObject* copyWithZone(SGZone* pZone) override;
    bool isEqual(const SGObject* pObject) const override;
    void acceptVisitor(SGDataVisitor& visitor) override;

    std::string m_sString;
};

}  // namespace sg
