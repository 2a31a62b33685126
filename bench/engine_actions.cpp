// Cost of one headless frame with 1000 nodes running actions (moves, rotations, fades in
// sequences and forever loops), against the same frame with the nodes standing still.
#include <benchmark/benchmark.h>

#include "engine/actions/EaseInOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Both benchmarks go through runFrames, which lays out the same grid of nodes and differs only in
// whether each node gets an endless action. The scene is built and started before the timing loop,
// so each timed iteration is one driver frame.
RefPtr<Scene> buildScene(int nodes, bool withActions) {
    RefPtr<Scene> scene = Scene::create();
    for (int i = 0; i < nodes; ++i) {
        Node* node = Node::create();
        // Forty nodes to a row, 12 apart: node 85 lands in column 5 of row 2, at (60, 24).
        node->setPosition(static_cast<float>(i % 40) * 12, static_cast<float>(i / 40) * 12);
        scene->addChild(node);
        if (!withActions) continue;
        // Seven durations, 0.5 to 1.1, keep neighbours out of step.
        float d = 0.5f + static_cast<float>(i % 7) * 0.1f;
        auto* there = Spawn::create(EaseInOut::create(MoveBy::create(d, Vec2(30, 10)), 2),
                                    RotateBy::create(d, 90), FadeTo::create(d, 80), nullptr);
        // The opposite move cancels the first, so nodes don't drift away however many frames run.
        auto* back = Spawn::create(MoveBy::create(d, Vec2(-30, -10)), ScaleTo::create(d, 1.5f),
                                   FadeTo::create(d, 255), nullptr);
        node->runAction(RepeatForever::create(Sequence::create(there, back, nullptr)));
    }
    return scene;
}

void runFrames(benchmark::State& state, bool withActions) {
    Director* director = Director::getInstance();
    director->reset();
    HeadlessDriver driver;
    RefPtr<Scene> scene = buildScene(static_cast<int>(state.range(0)), withActions);
    director->runWithScene(scene.get());
    // Two untimed frames keep first-frame work out of the measurement.
    driver.runFrames(2);
    for (auto _ : state) driver.runFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Drops this function's reference first, so it cannot keep the scene alive through the reset.
    scene = nullptr;
    director->reset();
}

void BM_FrameWithActions(benchmark::State& state) {
    runFrames(state, true);
}
void BM_FrameStillNodes(benchmark::State& state) {
    runFrames(state, false);
}

}  // namespace

BENCHMARK(BM_FrameWithActions)->Arg(1000);
BENCHMARK(BM_FrameStillNodes)->Arg(1000);

BENCHMARK_MAIN();
