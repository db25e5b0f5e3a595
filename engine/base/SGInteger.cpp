/*
 * Boxes an int as an autoreleased object and presents itself to visitors as an integer.
 */
#include "base/SGInteger.h"

#include "base/SGDataVisitor.h"

namespace sg {

SGInteger* SGInteger::create(int v)
{
    SGInteger* pRet = new SGInteger(v);
    pRet->autorelease();
    return pRet;
}

void SGInteger::acceptVisitor(SGDataVisitor& visitor)
{
    visitor.visit(this);
}

}  // namespace sg
