#pragma once

namespace sg {

class SGObject;
class SGSet;
class SGDictionary;
class SGArray;
class SGString;
class SGDouble;
class SGFloat;
class SGInteger;
class SGBool;

// Visitor over the engine's value objects: each value kind's acceptVisitor
// calls the operation for its own kind; every kind without an override falls
// back to visitObject.
class SGDataVisitor {
public:
    virtual ~SGDataVisitor() = default;

    virtual void visitObject(const SGObject* p) = 0;
    virtual void visit(const SGSet* p);
    virtual void visit(const SGDictionary* p);
    virtual void visit(const SGArray* p);
    virtual void visit(const SGString* p);
    virtual void visit(const SGDouble* p);
    virtual void visit(const SGFloat* p);
    virtual void visit(const SGInteger* p);
    virtual void visit(const SGBool* p);
};

}  // namespace sg
