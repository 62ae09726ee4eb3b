/*
 * Drives the ready-made transform and camera tweens, and the generic getter and setter form,
 * through a running engine and compares the results with values worked out by hand. Each test
 * builds its objects in the fixture's world, starts a tween, advances frames with Step and reads
 * the object back. The frame counts rest on 0.02 s a frame, so a 0.2 s tween takes 10 steps. Where
 * a test stops half way, the expected number depends on the ease, which is why most of those set
 * Linear.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/tween/camera_tweens.h"
#include "engine/tween/transform_tweens.h"
#include "tween_test_support.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class TweenShortcuts : public tween_test::TweenFixture {
  protected:
    engine::Transform& NewTransform(Vec3 local) {
        auto& t = world().CreateObject("thing").transform();
        t.SetLocalPosition(local);
        return t;
    }
};

TEST_F(TweenShortcuts, TransformTweensReachTheirEndsAndTouchOnlyTheirAxes) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must capture nothing.
        engine::Tween (*start)(engine::Transform&);
        Vec3 position;  // local position at the end
        // The moves expect 1 on every axis here, so a move that also disturbed the scale would
        // fail.
        Vec3 scale;
    };
    const Case cases[] = {
        {"local move",
         [](engine::Transform& t) {
             return engine::DoLocalMove(t, {4, 5, 6}, 0.2F);
         },
         {4, 5, 6},
         {1, 1, 1}},
        {"local x",
         [](engine::Transform& t) { return engine::DoLocalMoveX(t, 4, 0.2F); },
         {4, 2, 3},
         {1, 1, 1}},
        {"local y",
         [](engine::Transform& t) { return engine::DoLocalMoveY(t, 4, 0.2F); },
         {1, 4, 3},
         {1, 1, 1}},
        {"scale",
         [](engine::Transform& t) {
             return engine::DoScale(t, {2, 3, 4}, 0.2F);
         },
         {1, 2, 3},
         {2, 3, 4}},
        {"uniform scale",
         [](engine::Transform& t) { return engine::DoScale(t, 0.0F, 0.2F); },
         {1, 2, 3},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so one case's end position cannot become the next one's
        // start.
        engine::Transform& t = NewTransform({1, 2, 3});
        engine::Tween tween = c.start(t);
        // Five of the ten frames: still active here, ended after the next five.
        Step(5);
        EXPECT_TRUE(tween.IsActive());
        Step(5);
        EXPECT_FALSE(tween.IsActive());
        // Compared exactly, so the last frame has to land on the end value itself and not on a
        // rounded interpolation.
        EXPECT_EQ(t.localPosition(), c.position);
        EXPECT_EQ(t.localScale(), c.scale);
    }
}

TEST_F(TweenShortcuts, OneAxisTweensLeaveTheOtherAxesToOthers) {
    engine::Transform& t = NewTransform({0, 0, 0});
    engine::DoLocalMoveX(t, 1, 0.2F).SetEase(engine::Ease::Linear);
    engine::DoLocalMoveY(t, 2, 0.4F).SetEase(engine::Ease::Linear);
    // x is finished after these 10 frames, while y is half way through its 20: 2 * 0.5 = 1.
    Step(10);
    EXPECT_EQ(t.localPosition().x, 1.0F);
    EXPECT_NEAR(t.localPosition().y, 1.0F, 1e-5F);
    Step(10);
    // The y tween ran 10 frames longer and must have kept the x that the other tween left.
    EXPECT_EQ(t.localPosition(), (Vec3{1, 2, 0}));
}

TEST_F(TweenShortcuts, WorldMovesGoThroughTheParent) {
    engine::Transform& parent = NewTransform({10, 0, 0});
    parent.SetLocalScale({2, 2, 1});
    engine::Transform& child = NewTransform({0, 0, 0});
    child.SetParent(&parent, false);
    // The target is in world space. With the parent at x 10 and scaled by 2, world x 12 is local
    // (12 - 10) / 2 = 1.
    engine::DoMove(child, {12, 4, 0}, 0.2F);
    Step(10);
    EXPECT_NEAR(child.position().x, 12.0F, 1e-5F);
    EXPECT_NEAR(child.position().y, 4.0F, 1e-5F);
    EXPECT_NEAR(child.localPosition().x, 1.0F, 1e-5F);
    engine::DoMoveY(child, -2, 0.2F);
    Step(10);
    // The y move keeps world x at 12, where the first move left it.
    EXPECT_NEAR(child.position().x, 12.0F, 1e-5F);
    EXPECT_NEAR(child.position().y, -2.0F, 1e-5F);
}

TEST_F(TweenShortcuts, CameraOrthographicSize) {
    auto& camera = world().CreateObject("Main Camera").AddComponent<engine::Camera>();
    camera.orthographicSize = 5;
    engine::Tween t = engine::DoOrthoSize(camera, 3, 1).OnComplete(CountCompletion());
    Step(25);
    // OutQuad at 0.5 gives 1 - 0.5 * 0.5 = 0.75, and 5 + (3 - 5) * 0.75 = 3.5.
    EXPECT_NEAR(camera.orthographicSize, 3.5F, 1e-4F) << "OutQuad, half way";
    Step(25);
    EXPECT_EQ(camera.orthographicSize, 3.0F);
    EXPECT_EQ(completions, 1);

    engine::DoOrthoSize(camera, 8, 1);
    // Ten of the 50 frames, so the camera goes while its tween is still under way.
    Step(10);
    world().Destroy(camera);
    Step(60);
    EXPECT_EQ(tweens().ActiveCount(), 0U);
}

// A size through the generic form, as a layout rectangle's size would go.
TEST_F(TweenShortcuts, GenericVec2WithATargetObject) {
    struct Box : engine::Component {
        Vec2 size{300, 200};
    };
    auto& box = world().CreateObject("Mask").AddComponent<Box>();
    Box* b = &box;
    // The lambdas hold a raw pointer to the box. Passing b as the target as well ties the tween to
    // the box's life.
    engine::Tween t = engine::TweenTo<Vec2>([b] { return b->size; }, [b](Vec2 v) { b->size = v; },
                                            {0, 0}, 0.2F, b)
                          .SetEase(engine::Ease::Linear)
                          .SetLoops(2, engine::LoopType::Yoyo);
    Step(5);
    EXPECT_NEAR(box.size.x, 150.0F, 1e-3F);
    EXPECT_NEAR(box.size.y, 100.0F, 1e-3F);
    Step(5);
    EXPECT_EQ(box.size, (Vec2{0, 0}));
    // The Yoyo run back takes another 10 frames and ends on the start size exactly.
    Step(10);
    EXPECT_EQ(box.size, (Vec2{300, 200}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenShortcuts, ColoursTweenPerChannel) {
    engine::Color c{1, 0, 0, 1};
    // There is no target here and c is a local captured by reference, so the tween has to end
    // before the test returns. The ten steps below see to that.
    tweens()
        .To<engine::Color>([&c] { return c; }, [&c](engine::Color v) { c = v; }, {0, 1, 0, 0}, 0.2F)
        .SetEase(engine::Ease::Linear);
    Step(5);
    EXPECT_NEAR(c.r, 0.5F, 1e-5F);
    EXPECT_NEAR(c.g, 0.5F, 1e-5F);
    EXPECT_NEAR(c.a, 0.5F, 1e-5F);
    Step(5);
    EXPECT_EQ(c, (engine::Color{0, 1, 0, 0}));
}

}  // namespace
