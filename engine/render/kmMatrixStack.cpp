/*
 * Stores matrices in one owned array that grows as entries are pushed. After each push or pop, top
 * is worked out again from item_count, and it is null when nothing is left.
 */
#include "render/kmMatrixStack.h"

#include <algorithm>

namespace sg {

void kmMatrixStackInit(km_mat4_stack* stack) {
    stack->stack = std::make_unique<kmMat4[]>(kmMatrixStackInitialSize);
    stack->capacity = kmMatrixStackInitialSize;
    stack->item_count = 0;
    stack->top = nullptr;
}

void kmMatrixStackPush(km_mat4_stack* stack, const kmMat4* pItem) {
    if (!stack->stack) {
        // Pushing onto a released or never initialised stack starts it afresh
        // instead of writing through a null storage pointer.
        kmMatrixStackInit(stack);
    }
    const kmMat4 item = *pItem;  // pItem may point into the storage
    stack->stack[stack->item_count] = item;
    stack->item_count += 1;
    // After growth this address is stale, as the old array is freed, so a caller must not keep top
    // across a push.
    stack->top = &stack->stack[stack->item_count - 1];

    // Growing after the write keeps one slot free for the next push: the 30th push fills the first
    // array and raises the capacity to 80.
    if (stack->item_count >= stack->capacity) {
        const int grownCapacity = stack->capacity + kmMatrixStackIncrement;
        auto grown = std::make_unique<kmMat4[]>(grownCapacity);
        std::copy_n(stack->stack.get(), stack->item_count, grown.get());
        stack->stack = std::move(grown);
        stack->capacity = grownCapacity;
        stack->top = &stack->stack[stack->item_count - 1];
    }
}

void kmMatrixStackPop(km_mat4_stack* stack, kmMat4* pOut) {
    if (stack->item_count <= 0) {
        return;
    }
    if (pOut != nullptr) {
        *pOut = *stack->top;
    }
    stack->item_count -= 1;
    stack->top = stack->item_count > 0 ? &stack->stack[stack->item_count - 1] : nullptr;
}

void kmMatrixStackRelease(km_mat4_stack* stack) {
    stack->stack.reset();
    stack->capacity = 0;
    stack->item_count = 0;
    stack->top = nullptr;
}

}  // namespace sg
