/*
 * Builds up text in one result string: a value's acceptVisitor calls back the matching visit,
 * which appends to what is already there. Containers hand each child to render, which runs a new
 * printer one level deeper and returns its text for the parent to append. A printer used twice
 * therefore keeps the earlier text unless clear is called in between, and clear leaves the indent
 * level as it was.
 */
#include "base/SGPrettyPrinter.h"

#include <cstdio>

#include "base/SGArray.h"
#include "base/SGBool.h"
#include "base/SGDictionary.h"
#include "base/SGDouble.h"
#include "base/SGFloat.h"
#include "base/SGInteger.h"
#include "base/SGSet.h"
#include "base/SGString.h"

namespace sg {

namespace {

// Renders one nested value with a printer of its own at the given level.
std::string render(SGObject* pObject, int indentLevel)
{
    // The child's printer has its own level and result, so nothing a nested container does to them
    // reaches the caller. pObject is dereferenced and must not be null.
    SGPrettyPrinter printer(indentLevel);
    pObject->acceptVisitor(printer);
    return printer.getResult();
}

}  // namespace

SGPrettyPrinter::SGPrettyPrinter(int indentLevel) : _indentLevel(0)
{
    setIndentLevel(indentLevel);
}

void SGPrettyPrinter::clear()
{
    _result.clear();
}

std::string SGPrettyPrinter::getResult()
{
    return _result;
}

void SGPrettyPrinter::setIndentLevel(int indentLevel)
{
    _indentLevel = indentLevel;
    // Rebuilt from empty because the level also goes down after a container's children. A level of
    // zero or less gives no tabs.
    _indentStr.clear();
    for (int i = 0; i < _indentLevel; ++i) {
        _indentStr += '\t';
    }
}

void SGPrettyPrinter::visitObject(const SGObject* p)
{
    char buf[50];
    std::snprintf(buf, sizeof(buf), "%p", static_cast<const void*>(p));
    _result += buf;
}

void SGPrettyPrinter::visit(const SGBool* p)
{
    _result += p->getValue() ? "true" : "false";
}

void SGPrettyPrinter::visit(const SGInteger* p)
{
    char buf[50];
    std::snprintf(buf, sizeof(buf), "%d", p->getValue());
    _result += buf;
}

void SGPrettyPrinter::visit(const SGFloat* p)
{
    char buf[400];
    std::snprintf(buf, sizeof(buf), "%f", static_cast<double>(p->getValue()));
    _result += buf;
}

void SGPrettyPrinter::visit(const SGDouble* p)
{
    // %f writes the whole integer part: the largest double takes a sign, 309 digits, the point and
    // 6 decimals, 317 characters in all.
    char buf[400];
    std::snprintf(buf, sizeof(buf), "%lf", p->getValue());
    _result += buf;
}

void SGPrettyPrinter::visit(const SGString* p)
{
    _result += p->getString();
}

void SGPrettyPrinter::visit(const SGArray* p)
{
    // The leading newline puts a nested container's tag on a line below its index or key. At level
    // 0 an array holding the integer 7 gives a newline, "<array>", then a tab and "00: 7", then
    // "</array>", each on its own line.
    _result += "\n";
    _result += _indentStr;
    _result += "<array>\n";

    setIndentLevel(_indentLevel + 1);
    for (unsigned int i = 0; i < p->count(); ++i) {
        SGObject* pElement = p->objectAtIndex(i);
        // A null element ends the listing; the elements after it are not printed.
        if (pElement == nullptr) {
            break;
        }
        if (i > 0) {
            _result += "\n";
        }
        char buf[50];
        std::snprintf(buf, sizeof(buf), "%02u: ", i);
        _result += _indentStr;
        _result += buf;
        _result += render(pElement, _indentLevel);
    }
    // Back to the opening tag's level, so that both tags line up.
    setIndentLevel(_indentLevel - 1);

    _result += "\n";
    _result += _indentStr;
    _result += "</array>";
}

void SGPrettyPrinter::visit(const SGDictionary* p)
{
    _result += "\n";
    _result += _indentStr;
    _result += "<dict>\n";

    setIndentLevel(_indentLevel + 1);
    bool first = true;
    for (SGDictElement* pElement = p->firstElement(); pElement != nullptr; pElement = pElement->next()) {
        // The separator goes before each entry but the first, which leaves no blank line ahead of
        // the closing tag.
        if (!first) {
            _result += "\n";
        }
        first = false;
        _result += _indentStr;
        _result += pElement->getKey();
        _result += ": ";
        _result += render(pElement->getObject(), _indentLevel);
    }
    setIndentLevel(_indentLevel - 1);

    _result += "\n";
    _result += _indentStr;
    _result += "</dict>";
}

void SGPrettyPrinter::visit(const SGSet* p)
{
    _result += "\n";
    _result += _indentStr;
    _result += "<set>\n";

    setIndentLevel(_indentLevel + 1);
    bool first = true;
    // The set is ordered by address, so the order of the output can differ from run to run.
    for (SGSetIterator it = p->begin(); it != p->end(); ++it) {
        if (*it == nullptr) {
            break;
        }
        if (!first) {
            _result += "\n";
        }
        first = false;
        _result += _indentStr;
        _result += render(*it, _indentLevel);
    }
    setIndentLevel(_indentLevel - 1);

    _result += "\n";
    _result += _indentStr;
    _result += "</set>\n";
}

}  // namespace sg
