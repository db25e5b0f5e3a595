/*
 * Boxes a float as an autoreleased object and hands it to visitors by kind.
 */
#include "base/SGFloat.h"

#include "base/SGDataVisitor.h"

namespace sg {

SGFloat* SGFloat::create(float v)
{
    SGFloat* pRet = new SGFloat(v);
    pRet->autorelease();
    return pRet;
}

void SGFloat::acceptVisitor(SGDataVisitor& visitor)
{
    visitor.visit(this);
}

}  // namespace sg
