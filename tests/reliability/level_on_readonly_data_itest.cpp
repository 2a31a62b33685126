// The game plays on when its data folder cannot be written: a level (which saves the player's
// place in the user defaults as it loads) builds, takes a throw and runs, with no box shown.
#include "LevelLayer.h"
#include "ReadOnlyFolder.h"
#include "game/gameplay/GameplayTest.h"

namespace {

using ReadOnlyDataTest = GameplayTest;

TEST_F(ReadOnlyDataTest, ALevelPlaysWhileNothingCanBeSaved) {
    engine::UserDefault::getInstance()->setIntegerForKey("placeholder", 1);
    ASSERT_TRUE(engine::UserDefault::getInstance()->flush());
    ReadOnlyFolder readOnly(dataDir);
    if (!readOnly.ok()) GTEST_SKIP() << "this machine cannot make the data folder unwritable";

    LevelLayer* layer = startLevel("dispatch");
    ASSERT_NE(layer->getRole(), nullptr);
    driver.touchAt(5, engine::TouchDispatcher::Phase::BEGAN, engine::Vec2(300, 160));
    driver.touchAt(6, engine::TouchDispatcher::Phase::ENDED, engine::Vec2(300, 160));
    driver.runFrames(120);
    EXPECT_TRUE(engine::MessageBox::shown().empty());
    EXPECT_TRUE(layer->getWeaponQueue().empty()) << "the throw was not made";
    EXPECT_FALSE(engine::UserDefault::getInstance()->flush());
}

}  // namespace
