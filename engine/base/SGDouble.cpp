/*
 * Boxes a double as an autoreleased object and passes it to visitors by its kind.
 */
#include "base/SGDouble.h"

#include "base/SGDataVisitor.h"

namespace sg {

SGDouble* SGDouble::create(double v)
{
    SGDouble* pRet = new SGDouble(v);
    pRet->autorelease();
    return pRet;
}

void SGDouble::acceptVisitor(SGDataVisitor& visitor)
{
    visitor.visit(this);
}

}  // namespace sg
