/*
 * Tests the growable array of matrices and the bookkeeping around it. Throughout, top must point
 * at the last entry inside the storage and be null when there is none, whatever mix of pushes,
 * pops and growth came before. Each test sets up its own stack with kmMatrixStackInit and, where
 * it needs to tell entries apart, pushes numbered matrices so that a lost or misplaced one is
 * noticed.
 */
#include "render/kmMatrixStack.h"

#include <gtest/gtest.h>

#include "engine/render/kmTestHelpers.h"

using namespace sg;
using namespace sg::test;

namespace {

// A distinct matrix per index, so that lost or shuffled entries show.
kmMat4 numbered(int i) {
    return translation(static_cast<float>(i), static_cast<float>(-i), 0.5f * i);
}

}  // namespace

TEST(kmMatrixStack, NewStackIsEmptyWithRoomForThirty) {
    km_mat4_stack stack;
    kmMatrixStackInit(&stack);
    EXPECT_EQ(stack.capacity, 30);
    EXPECT_EQ(stack.item_count, 0);
    EXPECT_EQ(stack.top, nullptr);
}

TEST(kmMatrixStack, PushAndPopKeepTopOnTheLastEntry) {
    km_mat4_stack stack;
    kmMatrixStackInit(&stack);
    for (int i = 0; i < 3; ++i) {
        const kmMat4 m = numbered(i);
        kmMatrixStackPush(&stack, &m);
        EXPECT_EQ(stack.item_count, i + 1);
        // The address is compared, not just the contents: top has to point into the storage at
        // item_count - 1, not at the caller's matrix.
        EXPECT_EQ(stack.top, &stack.stack[i]);
        EXPECT_TRUE(matEqual(*stack.top, numbered(i)));
    }
    kmMat4 dropped;
    kmMatrixStackPop(&stack, &dropped);
    EXPECT_TRUE(matEqual(dropped, numbered(2)));
    EXPECT_EQ(stack.item_count, 2);
    EXPECT_TRUE(matEqual(*stack.top, numbered(1)));
    // The output argument is optional; without it the entry is simply dropped.
    kmMatrixStackPop(&stack);
    kmMatrixStackPop(&stack);
    EXPECT_EQ(stack.item_count, 0);
    EXPECT_EQ(stack.top, nullptr);
}

TEST(kmMatrixStack, PushThatFillsTheStorageGrowsItByFifty) {
    km_mat4_stack stack;
    kmMatrixStackInit(&stack);
    // Stops one short of full. Growth happens as soon as a push uses the last slot, not when a
    // push finds no room, so 29 entries still leave the capacity at 30.
    for (int i = 0; i < 29; ++i) {
        const kmMat4 m = numbered(i);
        kmMatrixStackPush(&stack, &m);
    }
    EXPECT_EQ(stack.capacity, 30);

    // The 30th push: pushes the current top itself, from inside the storage.
    kmMatrixStackPush(&stack, stack.top);
    EXPECT_EQ(stack.item_count, 30);
    EXPECT_EQ(stack.capacity, 80);
    // Growing can move the storage, so top must be set again to the new block, and the pushed
    // matrix must be read while the old block is still valid.
    EXPECT_EQ(stack.top, &stack.stack[29]);
    EXPECT_TRUE(matEqual(*stack.top, numbered(28)));
    for (int i = 0; i < 29; ++i) {
        EXPECT_TRUE(matEqual(stack.stack[i], numbered(i))) << i;
    }

    // Entries 30 to 79 bring the count to 80, which fills the storage again and adds another
    // fifty, giving 130.
    for (int i = 30; i < 80; ++i) {
        const kmMat4 m = numbered(i);
        kmMatrixStackPush(&stack, &m);
    }
    EXPECT_EQ(stack.capacity, 130);
    EXPECT_TRUE(matEqual(*stack.top, numbered(79)));

    // Stops at 30 because slot 29 holds the duplicated top, numbered(28), rather than
    // numbered(29).
    for (int i = 79; i >= 30; --i) {
        kmMat4 dropped;
        kmMatrixStackPop(&stack, &dropped);
        EXPECT_TRUE(matEqual(dropped, numbered(i))) << i;
    }
    EXPECT_TRUE(matEqual(*stack.top, numbered(28)));
    EXPECT_EQ(stack.capacity, 130);  // popping never shrinks
}

TEST(kmMatrixStack, PopOfAnEmptyStackChangesNothing) {
    km_mat4_stack stack;
    kmMatrixStackInit(&stack);
    kmMat4 out = filledWith(-7);
    kmMatrixStackPop(&stack, &out);
    EXPECT_EQ(stack.item_count, 0);
    EXPECT_EQ(stack.top, nullptr);
    EXPECT_TRUE(matEqual(out, filledWith(-7)));

    // A push after the ignored pop shows that the count did not slip below zero, which would have
    // sent this entry to the wrong slot.
    const kmMat4 m = numbered(4);
    kmMatrixStackPush(&stack, &m);
    EXPECT_EQ(stack.item_count, 1);
    EXPECT_TRUE(matEqual(*stack.top, numbered(4)));
}

TEST(kmMatrixStack, ReleaseFreesAndALaterPushStartsAfresh) {
    km_mat4_stack stack;
    kmMatrixStackInit(&stack);
    const kmMat4 m = numbered(1);
    kmMatrixStackPush(&stack, &m);
    kmMatrixStackRelease(&stack);
    EXPECT_EQ(stack.stack, nullptr);
    EXPECT_EQ(stack.capacity, 0);
    EXPECT_EQ(stack.item_count, 0);
    EXPECT_EQ(stack.top, nullptr);

    const kmMat4 n = numbered(2);
    kmMatrixStackPush(&stack, &n);
    // A released stack needs no new kmMatrixStackInit: a push that finds no storage starts again
    // with room for 30, rather than adding fifty to a capacity of 0.
    EXPECT_EQ(stack.capacity, 30);
    EXPECT_EQ(stack.item_count, 1);
    EXPECT_TRUE(matEqual(*stack.top, numbered(2)));
}
