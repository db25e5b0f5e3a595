/*
 * Checks the camera's lazy look-at: setters store values and raise a dirty flag, and locate()
 * rebuilds the matrix if the flag is up, then multiplies it onto the current matrix. Results are
 * read in two places, the camera's own lookup matrix and the top of the modelview stack. That
 * stack is global, so the fixture frees it before and after each test, and the next matrix call
 * starts from a fresh identity.
 */
#include "nodes/SGCamera.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "engine/render/kmTestHelpers.h"
#include "render/kmGLMatrixStack.h"

using namespace sg;
using namespace sg::test;

namespace {

class SGCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        kmGLFreeAll();
        camera = new SGCamera();
    }
    void TearDown() override {
        camera->release();
        kmGLFreeAll();
    }

    static kmMat4 modelView() {
        kmMat4 m;
        kmGLGetMatrix(KM_GL_MODELVIEW, &m);
        return m;
    }

    void expectDefaults() const {
        float x, y, z;
        camera->getEyeXYZ(&x, &y, &z);
        EXPECT_EQ(x, 0.0f);
        EXPECT_EQ(y, 0.0f);
        // The eye sits a hair in front of the centre. With both at one point a look-at would have
        // no viewing direction.
        EXPECT_EQ(z, FLT_EPSILON);
        camera->getCenterXYZ(&x, &y, &z);
        EXPECT_EQ(x, 0.0f);
        EXPECT_EQ(y, 0.0f);
        EXPECT_EQ(z, 0.0f);
        camera->getUpXYZ(&x, &y, &z);
        EXPECT_EQ(x, 0.0f);
        EXPECT_EQ(y, 1.0f);
        EXPECT_EQ(z, 0.0f);
        EXPECT_FALSE(camera->isDirty());
        EXPECT_TRUE(matEqual(camera->getLookupMatrix(), identity()));
    }

    SGCamera* camera = nullptr;
};

}  // namespace

TEST_F(SGCameraTest, NewCameraHasTheDefaults) {
    expectDefaults();
}

TEST_F(SGCameraTest, DefaultCameraLeavesTheCurrentMatrixUnchanged) {
    const kmMat4 node = multiply(translation(30, 40, 0), rotationZ(15));
    kmGLMultMatrix(&node);
    camera->locate();
    camera->locate();
    EXPECT_TRUE(matEqual(modelView(), node));
    EXPECT_FALSE(camera->isDirty());
}

TEST_F(SGCameraTest, MovingTheCameraRebuildsTheLookAtOnNextLocate) {
    camera->setEyeXYZ(5, 0, 0);
    EXPECT_TRUE(camera->isDirty());
    // Nothing is computed until the camera is applied.
    EXPECT_TRUE(matEqual(camera->getLookupMatrix(), identity()));

    kmGLTranslatef(100, 0, 0);
    camera->locate();
    EXPECT_FALSE(camera->isDirty());
    // Seen from (5, 0, 0) towards the origin, world x becomes depth: the eye maps to z = 5 - 5 = 0
    // and the origin to z = -5.
    const kmMat4 lookAtFromX = matFromRows({0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, -5, 0, 0, 0, 1});
    EXPECT_TRUE(matNear(camera->getLookupMatrix(), lookAtFromX));
    // Applied after what the stack already held.
    EXPECT_TRUE(matNear(modelView(), multiply(translation(100, 0, 0), lookAtFromX)));
}

TEST_F(SGCameraTest, CleanCameraReusesItsMatrix) {
    camera->setCenterXYZ(0, 0, -10);
    camera->setEyeXYZ(0, 0, 10);
    camera->setUpXYZ(0, 1, 0);
    kmGLPushMatrix();
    camera->locate();
    const kmMat4 lookup = camera->getLookupMatrix();
    EXPECT_TRUE(matNear(lookup, translation(0, 0, -10)));
    // Drops the first application, so the last check sees the stale matrix applied once: -10,
    // where a rebuild would give -20.
    kmGLPopMatrix();

    // A stale matrix is what a clean camera applies, even if marked clean by hand
    // after a change: only the dirty flag triggers a rebuild.
    camera->setEyeXYZ(0, 0, 20);
    camera->setDirty(false);
    camera->locate();
    EXPECT_TRUE(matEqual(camera->getLookupMatrix(), lookup));
    EXPECT_TRUE(matNear(modelView(), translation(0, 0, -10)));
}

TEST_F(SGCameraTest, DefaultValuesMarkedDirtyGiveAlmostTheIdentity) {
    camera->setDirty(true);
    camera->locate();
    EXPECT_FALSE(camera->isDirty());
    // FLT_EPSILON is about 1.2e-7, so the tolerance here is tighter than the offset itself, while
    // the looser 1e-6 below lets it pass as identity.
    EXPECT_TRUE(matNear(camera->getLookupMatrix(), translation(0, 0, -FLT_EPSILON), 1e-7f));
    EXPECT_TRUE(matNear(modelView(), identity(), 1e-6f));
}

TEST_F(SGCameraTest, RestoreGoesBackToTheDefaults) {
    camera->setEyeXYZ(1, 2, 3);
    camera->setCenterXYZ(4, 5, 6);
    camera->setUpXYZ(1, 0, 0);
    camera->locate();
    camera->setEyeXYZ(7, 8, 9);
    // At this point the camera is dirty and also holds a matrix built from the earlier values.
    // restore() has to undo both.
    camera->restore();
    expectDefaults();

    // The locate() above already multiplied the stack.
    kmGLLoadIdentity();
    kmGLTranslatef(2, 3, 4);
    camera->locate();
    EXPECT_TRUE(matEqual(modelView(), translation(2, 3, 4)));
}
