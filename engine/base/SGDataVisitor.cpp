/*
 * Sends each value kind to visitObject by default, so a visitor has to implement that one alone
 * and overrides visit for kinds it treats apart. The full class headers are needed to convert the
 * pointers to SGObject.
 */
#include "base/SGDataVisitor.h"

#include "base/SGArray.h"
#include "base/SGBool.h"
#include "base/SGDictionary.h"
#include "base/SGDouble.h"
#include "base/SGFloat.h"
#include "base/SGInteger.h"
#include "base/SGSet.h"
#include "base/SGString.h"

namespace sg {

void SGDataVisitor::visit(const SGSet* p) { visitObject(p); }
void SGDataVisitor::visit(const SGDictionary* p) { visitObject(p); }
void SGDataVisitor::visit(const SGArray* p) { visitObject(p); }
void SGDataVisitor::visit(const SGString* p) { visitObject(p); }
void SGDataVisitor::visit(const SGDouble* p) { visitObject(p); }
void SGDataVisitor::visit(const SGFloat* p) { visitObject(p); }
void SGDataVisitor::visit(const SGInteger* p) { visitObject(p); }
void SGDataVisitor::visit(const SGBool* p) { visitObject(p); }

}  // namespace sg
