#pragma once

namespace sg {

class SGSAXParser;

// Receives the events of a SAX walk over an XML document.
class SGSAXDelegator {
public:
    virtual ~SGSAXDelegator() = default;
    // atts: attribute names and values alternating, ended by a null entry.
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    virtual void textHandler(void* ctx, const char* s, int len) = 0;
};

// Parses a whole document with tinyxml2, then walks it and reports elements
// and text to its delegate.
class SGSAXParser {
public:
    SGSAXParser() = default;

    // The encoding is not used; always true.
    bool init(const char* pszEncoding);
    // Reads the file (resolved through the file utilities) in text mode.
    // False when nothing could be read or the document is not well-formed.
    bool parse(const char* pszFile);
    bool parse(const char* pXMLData, unsigned int uDataLength);

    void setDelegator(SGSAXDelegator* pDelegator);
    SGSAXDelegator* getDelegator() const { return _delegator; }

    static void startElement(void* ctx, const unsigned char* name, const unsigned char** atts);
    static void endElement(void* ctx, const unsigned char* name);
    static void textHandler(void* ctx, const unsigned char* name, int len);

private:
    SGSAXDelegator* _delegator = nullptr;
};

}  // namespace sg
