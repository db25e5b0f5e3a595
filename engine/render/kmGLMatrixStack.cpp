/*
 * Runs the fixed-function style matrix calls on three process-wide stacks held in one shared
 * record. Selecting, loading, pushing, multiplying and reading go through lazyInitialize, which
 * builds the stacks on first use; popping, measuring and restoring leave absent stacks absent.
 * Load, push, pop and multiply act on the selected stack, while calls that take a mode address
 * that stack directly.
 */
#include "render/kmGLMatrixStack.h"

#include "render/kmMatrixStack.h"

namespace sg {

namespace {

struct MatrixStacks {
    km_mat4_stack modelview;
    km_mat4_stack projection;
    km_mat4_stack texture;
    // Points into this same record, so it would go stale if the record were moved; null until the
    // stacks are created.
    km_mat4_stack* current = nullptr;
    bool initialized = false;
};

MatrixStacks& stacks() {
    static MatrixStacks instance;
    return instance;
}

km_mat4_stack* stackForMode(unsigned int mode) {
    MatrixStacks& s = stacks();
    switch (mode) {
        case KM_GL_MODELVIEW:
            return &s.modelview;
        case KM_GL_PROJECTION:
            return &s.projection;
        case KM_GL_TEXTURE:
            return &s.texture;
        default:
            return nullptr;
    }
}

// Returns the current stack, creating all three with an identity on each
// when this is the first use since start or since kmGLFreeAll.
km_mat4_stack* lazyInitialize() {
    MatrixStacks& s = stacks();
    if (!s.initialized) {
        kmMat4 identity;
        kmMat4Identity(&identity);
        // The identity at the bottom is what lets the other calls use top without a null check.
        for (km_mat4_stack* stack : {&s.modelview, &s.projection, &s.texture}) {
            kmMatrixStackInit(stack);
            kmMatrixStackPush(stack, &identity);
        }
        s.current = &s.modelview;
        s.initialized = true;
    }
    return s.current;
}

}  // namespace

void kmGLMatrixMode(unsigned int mode) {
    lazyInitialize();
    if (km_mat4_stack* stack = stackForMode(mode)) {
        stacks().current = stack;
    }
}

void kmGLLoadIdentity() {
    kmMat4Identity(lazyInitialize()->top);
}

void kmGLPushMatrix() {
    km_mat4_stack* current = lazyInitialize();
    kmMatrixStackPush(current, current->top);
}

void kmGLPopMatrix() {
    MatrixStacks& s = stacks();
    // The flag is tested first because current is still null before the first use.
    if (!s.initialized || s.current->item_count <= 1) {
        return;
    }
    kmMatrixStackPop(s.current);
}

void kmGLMultMatrix(const kmMat4* pIn) {
    km_mat4_stack* current = lazyInitialize();
    // The new matrix goes on the right, so it acts on a point before the transforms already on the
    // stack.
    kmMat4Multiply(current->top, current->top, pIn);
}

void kmGLTranslatef(float x, float y, float z) {
    // Initialises like the others: translating before any other matrix call
    // must not reach an absent stack.
    km_mat4_stack* current = lazyInitialize();
    kmMat4 translation;
    kmMat4Translation(&translation, x, y, z);
    kmMat4Multiply(current->top, current->top, &translation);
}

void kmGLGetMatrix(unsigned int mode, kmMat4* pOut) {
    lazyInitialize();
    if (km_mat4_stack* stack = stackForMode(mode)) {
        kmMat4Assign(pOut, stack->top);
    }
}

unsigned int kmGLStackDepth(unsigned int mode) {
    const km_mat4_stack* stack = stackForMode(mode);
    return stacks().initialized && stack != nullptr ? stack->item_count : 0;
}

void kmGLRestoreStackDepth(unsigned int mode, unsigned int depth) {
    km_mat4_stack* stack = stackForMode(mode);
    if (!stacks().initialized || stack == nullptr) {
        return;
    }
    // With 5 entries and a depth of 2, three are popped; a depth of 0 still stops at one entry.
    while (stack->item_count > depth && stack->item_count > 1) {
        kmMatrixStackPop(stack);
    }
    stacks().current = &stacks().modelview;
}

void kmGLFreeAll() {
    MatrixStacks& s = stacks();
    kmMatrixStackRelease(&s.modelview);
    kmMatrixStackRelease(&s.projection);
    kmMatrixStackRelease(&s.texture);
    s.current = nullptr;
    // Makes the next lazyInitialize build all three stacks again.
    s.initialized = false;
}

}  // namespace sg
