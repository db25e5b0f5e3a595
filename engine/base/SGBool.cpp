/*
 * Boxes a bool as an autoreleased object and hands it to visitors by kind.
 */
#include "base/SGBool.h"

#include "base/SGDataVisitor.h"

namespace sg {

SGBool* SGBool::create(bool v)
{
    // A caller that keeps the box past the pool's next clear must retain it.
    SGBool* pRet = new SGBool(v);
    pRet->autorelease();
    return pRet;
}

void SGBool::acceptVisitor(SGDataVisitor& visitor)
{
    visitor.visit(this);
}

}  // namespace sg
