/*
 * Passes the steps of a tinyxml2 walk on to the static handlers of SGSAXParser, with the parser as
 * their context.
 */
#include "support/XmlSaxHander.h"

#include <cstring>
#include <vector>

#include "support/SGSAXParser.h"

namespace sg {

bool XmlSaxHander::VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* firstAttribute)
{
    // Holds pointers into the document, and the array itself goes when this call returns. For two
    // attributes it has five entries: name, value, name, value, null.
    std::vector<const char*> attributes;
    for (const tinyxml2::XMLAttribute* a = firstAttribute; a != nullptr; a = a->Next()) {
        attributes.push_back(a->Name());
        attributes.push_back(a->Value());
    }
    attributes.push_back(nullptr);
    SGSAXParser::startElement(_parser, reinterpret_cast<const unsigned char*>(element.Value()),
                              reinterpret_cast<const unsigned char**>(attributes.data()));
    // True lets the walk go on into the children; false would skip them.
    return true;
}

bool XmlSaxHander::VisitExit(const tinyxml2::XMLElement& element)
{
    SGSAXParser::endElement(_parser, reinterpret_cast<const unsigned char*>(element.Value()));
    return true;
}

bool XmlSaxHander::Visit(const tinyxml2::XMLText& text)
{
    const char* value = text.Value();
    SGSAXParser::textHandler(_parser, reinterpret_cast<const unsigned char*>(value),
                             static_cast<int>(std::strlen(value)));
    return true;
}

}  // namespace sg
