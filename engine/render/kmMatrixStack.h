#pragma once

#include <memory>

#include "render/kmMat4.h"

namespace sg {

// A growable stack of matrices. `top` points at the last pushed entry of
// `stack` (null while empty); the storage is owned and freed by release or
// with the stack.
struct km_mat4_stack {
    int capacity = 0;
    int item_count = 0;
    kmMat4* top = nullptr;
    std::unique_ptr<kmMat4[]> stack;
};

constexpr int kmMatrixStackInitialSize = 30;
constexpr int kmMatrixStackIncrement = 50;

// Empty, with room for kmMatrixStackInitialSize matrices.
void kmMatrixStackInit(km_mat4_stack* stack);
// Pushes a copy of pItem (which may be the current top). When the push fills
// the storage, it grows by kmMatrixStackIncrement matrices.
void kmMatrixStackPush(km_mat4_stack* stack, const kmMat4* pItem);
// Drops the top; when pOut is given it receives the dropped matrix. An empty
// stack is left as it is and pOut untouched.
void kmMatrixStackPop(km_mat4_stack* stack, kmMat4* pOut = nullptr);
// Frees the storage; the stack must be initialised again before use.
void kmMatrixStackRelease(km_mat4_stack* stack);

}  // namespace sg
