// A picture from a URL: bundle pictures, a missing address, and leaving the scene while loading.
#include <gtest/gtest.h>

#include "WidgetSceneTest.h"
#include "LoopbackPorts.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "supports/SHDownloadManager.h"
#include "ui/SHSpriteWeb.h"

namespace {

using SpriteWebTest = WidgetSceneTest;

TEST_F(SpriteWebTest, ABundlePictureIsShownAtOnceAndAMissingAddressKeepsThePlaceholder) {
    SHUI::SHSpriteWeb* bundled = SHUI::SHSpriteWeb::create("bundle://page.png", "dot.png", "", true);
    ASSERT_TRUE(bundled);
    EXPECT_EQ(bundled->getState(), SHUI::SHSpriteWeb::Idle);
    EXPECT_EQ(bundled->getTexture(), engine::TextureCache::getInstance()->addImage("page.png"));
    EXPECT_FLOAT_EQ(bundled->getTextureRect().size.width, 40);

    // A sprite made without an address just shows its placeholder.
    SHUI::SHSpriteWeb* none = SHUI::SHSpriteWeb::create("", "dot.png", "", false);
    EXPECT_EQ(none->getState(), SHUI::SHSpriteWeb::Idle);
    EXPECT_EQ(none->getTexture(), engine::TextureCache::getInstance()->addImage("dot.png"));
    // An address taken away fails: the fail picture shows when there is one.
    SHUI::SHSpriteWeb* withFail =
        SHUI::SHSpriteWeb::create("bundle://page.png", "dot.png", "dot_on.png", false);
    withFail->setRequestUrl("");
    EXPECT_EQ(withFail->getState(), SHUI::SHSpriteWeb::Failed);
    EXPECT_EQ(withFail->getTexture(), engine::TextureCache::getInstance()->addImage("dot_on.png"));
}

TEST_F(SpriteWebTest, LeavingTheSceneWhileLoadingStopsListeningAndComingBackAsksAgain) {
    // A port that takes the connection and never answers keeps the download running.
    LoopbackPorts::SilentServer silent;
    ASSERT_TRUE(silent.ok());
    std::string url = silent.base() + "/face.png";

    engine::RefPtr<SHUI::SHSpriteWeb> sprite(SHUI::SHSpriteWeb::create(url, "dot.png", "", false));
    scene_->addChild(sprite.get());
    driver_->runFrame();
    EXPECT_EQ(sprite->getState(), SHUI::SHSpriteWeb::Downloading);
    EXPECT_TRUE(SHSupports::SHDownloadManager::shareManager()->requestForURL(url));
    // The same address again sends nothing new.
    sprite->setRequestUrl(url);
    EXPECT_EQ(sprite->getState(), SHUI::SHSpriteWeb::Downloading);

    sprite->removeFromParentAndCleanup(false);
    EXPECT_EQ(sprite->getState(), SHUI::SHSpriteWeb::Cancelled);
    // Its only listener gone, the download is cancelled.
    EXPECT_FALSE(SHSupports::SHDownloadManager::shareManager()->requestForURL(url));
    scene_->addChild(sprite.get());
    EXPECT_EQ(sprite->getState(), SHUI::SHSpriteWeb::Downloading);
    sprite->removeFromParentAndCleanup(true);
}

TEST_F(SpriteWebTest, AReusedSpriteWithoutAnAddressShowsThePlaceholderAndDropsTheOldDownload) {
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    // The previous row's picture was shown.
    engine::RefPtr<SHUI::SHSpriteWeb> shown(
        SHUI::SHSpriteWeb::create("bundle://page.png", "dot.png", "", false));
    scene_->addChild(shown.get());
    ASSERT_EQ(shown->getTexture(), textures->addImage("page.png"));
    shown->setImage("", "");
    EXPECT_EQ(shown->getTexture(), textures->addImage("dot.png"));
    EXPECT_FLOAT_EQ(shown->getTextureRect().size.width, textures->addImage("dot.png")->width());
    EXPECT_EQ(shown->getRequestUrl(), "");

    // The previous row's picture was still on its way.
    LoopbackPorts::SilentServer silent;
    ASSERT_TRUE(silent.ok());
    const std::string url = silent.base() + "/face.png";
    engine::RefPtr<SHUI::SHSpriteWeb> loading(SHUI::SHSpriteWeb::create(url, "dot.png", "", false));
    scene_->addChild(loading.get());
    driver_->runFrame();
    ASSERT_EQ(loading->getState(), SHUI::SHSpriteWeb::Downloading);
    loading->setImage("", "dot_on.png");
    EXPECT_FALSE(SHSupports::SHDownloadManager::shareManager()->requestForURL(url));
    driver_->runFrames(3);
    EXPECT_EQ(loading->getState(), SHUI::SHSpriteWeb::Idle);
    EXPECT_EQ(loading->getTexture(), textures->addImage("dot_on.png"));
    // A picture that arrived just before the reuse is shown on the next frame; it must not be.
    shown->setImage("bundle://page.png", "");
    shown->downloadDidFinish("bundle://page.png", "", 0);
    shown->setImage("", "");
    driver_->runFrames(3);
    EXPECT_EQ(shown->getState(), SHUI::SHSpriteWeb::Idle);
    EXPECT_EQ(shown->getTexture(), textures->addImage("dot.png"));
    // Leaving and coming back asks for nothing.
    loading->removeFromParentAndCleanup(false);
    scene_->addChild(loading.get());
    EXPECT_EQ(loading->getState(), SHUI::SHSpriteWeb::Idle);
    loading->removeFromParentAndCleanup(true);
    shown->removeFromParentAndCleanup(true);
}

}  // namespace
