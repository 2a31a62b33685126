// The autorelease pool across drains: what a drain's releases autorelease waits for the next
// drain, however the pool's lists have been reused, and nothing is released twice or kept.
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"

namespace {

using engine::AutoreleasePool;
using engine::Ref;

// An object whose end autoreleases `children` new ones (each ending the same way, one fewer).
class Chain : public Ref {
public:
    explicit Chain(int children) : children_(children) {}
    ~Chain() override {
        for (int i = 0; i < children_; ++i) (new Chain(children_ - 1))->autorelease();
    }

private:
    int children_;
};

using AutoreleasePoolTest = EngineTest;

TEST_F(AutoreleasePoolTest, WhatADrainAutoreleasesWaitsForTheNextOne) {
    AutoreleasePool* pool = AutoreleasePool::getInstance();
    const long before = Ref::liveCount();
    // Drains of several sizes in turn: 1 object, then 3, then 6 (3 x 2), then 6 (6 x 1), then none.
    (new Chain(3))->autorelease();
    const std::size_t waiting[] = {3, 6, 6, 0, 0};
    for (std::size_t expected : waiting) {
        pool->clear();
        EXPECT_EQ(pool->size(), expected);
        EXPECT_EQ(Ref::liveCount(), before + static_cast<long>(expected));
    }
    // A drain after a big one and a small one after that.
    for (int i = 0; i < 200; ++i) (new Chain(0))->autorelease();
    pool->clear();
    (new Chain(1))->autorelease();
    pool->clear();
    EXPECT_EQ(pool->size(), 1u);
    pool->clear();
    EXPECT_EQ(pool->size(), 0u);
    EXPECT_EQ(Ref::liveCount(), before);
}

}  // namespace
