/*
 * Turns an XML file or buffer into a run of events for a delegate. The file form of parse loads
 * the bytes and hands them to the buffer form, which builds a tinyxml2 document and walks it with
 * an XmlSaxHander. That visitor calls the static handlers here with the parser as ctx, and they
 * pass each event to the parser's delegate. Events arrive during the parse call, so the delegate
 * has to be set before it.
 */
#include "support/SGSAXParser.h"

#include <tinyxml2.h>

#include <memory>

#include "director/SGLog.h"
#include "support/SGFileUtils.h"
#include "support/XmlSaxHander.h"

namespace sg {

bool SGSAXParser::init(const char* pszEncoding)
{
    return true;
}

// The parser does not own the delegate, which must outlive any parse that uses it. With null,
// parsing still reports whether the XML is well-formed, but events are dropped.
void SGSAXParser::setDelegator(SGSAXDelegator* pDelegator)
{
    _delegator = pDelegator;
}

bool SGSAXParser::parse(const char* pszFile)
{
    if (pszFile == nullptr) {
        return false;
    }
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(SGFileUtils::sharedFileUtils()->getFileData(pszFile, "rt", &size));
    // An empty file counts as unreadable, and no event is sent for it.
    if (!data || size == 0) {
        SGLog("SGSAXParser: cannot read %s", pszFile);
        return false;
    }
    const bool ok = parse(reinterpret_cast<const char*>(data.get()), static_cast<unsigned int>(size));
    if (!ok) {
        SGLog("SGSAXParser: %s is not well-formed XML", pszFile);
    }
    return ok;
}

bool SGSAXParser::parse(const char* pXMLData, unsigned int uDataLength)
{
    if (pXMLData == nullptr) {
        return false;
    }
    // Entities are decoded and spaces inside text are kept. The document is local, so strings
    // given to the delegate must be copied if they are needed after parse returns.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLError status = document.Parse(pXMLData, uDataLength);
    if (status != tinyxml2::XML_SUCCESS) {
        SGLog("SGSAXParser: %s", document.ErrorStr());
    }
    // A document that failed to parse is empty; the walk then reports nothing.
    XmlSaxHander handler(this);
    document.Accept(&handler);
    return status == tinyxml2::XML_SUCCESS;
}

// ctx must be the SGSAXParser itself, since it is cast back without a check; the same holds for
// the other two handlers.
void SGSAXParser::startElement(void* ctx, const unsigned char* name, const unsigned char** atts)
{
    auto* parser = static_cast<SGSAXParser*>(ctx);
    if (parser->_delegator != nullptr) {
        parser->_delegator->startElement(ctx, reinterpret_cast<const char*>(name),
                                         reinterpret_cast<const char**>(atts));
    }
}

void SGSAXParser::endElement(void* ctx, const unsigned char* name)
{
    auto* parser = static_cast<SGSAXParser*>(ctx);
    if (parser->_delegator != nullptr) {
        parser->_delegator->endElement(ctx, reinterpret_cast<const char*>(name));
    }
}

void SGSAXParser::textHandler(void* ctx, const unsigned char* name, int len)
{
    auto* parser = static_cast<SGSAXParser*>(ctx);
    if (parser->_delegator != nullptr) {
        parser->_delegator->textHandler(ctx, reinterpret_cast<const char*>(name), len);
    }
}

}  // namespace sg
