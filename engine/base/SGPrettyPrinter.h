#pragma once

#include <string>

#include "base/SGDataVisitor.h"

namespace sg {

// Renders a tree of dictionaries, arrays, sets, strings and boxed values as
// indented text (one tab per level).
class SGPrettyPrinter : public SGDataVisitor {
public:
    explicit SGPrettyPrinter(int indentLevel = 0);
    ~SGPrettyPrinter() override = default;

    void visitObject(const SGObject* p) override;
    void visit(const SGSet* p) override;
    void visit(const SGDictionary* p) override;
    void visit(const SGArray* p) override;
    void visit(const SGString* p) override;
    void visit(const SGDouble* p) override;
    void visit(const SGFloat* p) override;
    void visit(const SGInteger* p) override;
    void visit(const SGBool* p) override;

    virtual void clear();
    virtual std::string getResult();

    void setIndentLevel(int indentLevel);
    int getIndentLevel() const { return _indentLevel; }

private:
    int _indentLevel;
    std::string _indentStr;
    std::string _result;
};

}  // namespace sg
