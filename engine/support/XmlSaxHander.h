#pragma once

#include <tinyxml2.h>

namespace sg {

class SGSAXParser;

// Walks a parsed tinyxml2 document and turns it into SAX events for the
// parser's delegate: element starts with their attributes, ends, and text.
class XmlSaxHander : public tinyxml2::XMLVisitor {
public:
    explicit XmlSaxHander(SGSAXParser* parser) : _parser(parser) {}

    bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* firstAttribute) override;
    bool VisitExit(const tinyxml2::XMLElement& element) override;
    bool Visit(const tinyxml2::XMLText& text) override;

private:
    SGSAXParser* _parser;
};

}  // namespace sg
