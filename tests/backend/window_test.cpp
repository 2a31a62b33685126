// The window's input as the game sees it: the mouse is one finger at the point under it in design
// points (y up), Escape and Backspace are the back key; resizing changes the design width. Runs on
// SDL's dummy video driver, so no display is needed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "backend/ShellFixture.h"
#include "engine/backend/SdlWindowBackend.h"
#include "engine/runtime/KeypadDispatcher.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"

namespace {

struct InputRecorder : engine::Layer {
    static InputRecorder* create() {
        return engine::createAutoreleased<InputRecorder>([](InputRecorder& r) {
            if (!r.init()) return false;
            r.setTouchMode(TouchMode::ONE_BY_ONE);
            r.setTouchEnabled(true);
            r.setKeypadEnabled(true);
            return true;
        });
    }
    bool ccTouchBegan(engine::Touch* t, engine::Event*) override {
        events.push_back("down " + where(t));
        return true;
    }
    void ccTouchMoved(engine::Touch* t, engine::Event*) override { events.push_back("move " + where(t)); }
    void ccTouchEnded(engine::Touch* t, engine::Event*) override { events.push_back("up " + where(t)); }
    void keyBackClicked() override { events.push_back("back"); }
    static std::string where(engine::Touch* t) {
        return std::to_string(static_cast<int>(t->getLocation().x)) + "," +
               std::to_string(static_cast<int>(t->getLocation().y));
    }
    std::vector<std::string> events;
};

class WindowTest : public ShellFixture {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ShellFixture::SetUp();
        std::string error;
        window_ = engine::SdlWindowBackend::create("test", 960, 640, &error);
        if (!window_) GTEST_SKIP() << "no dummy video driver: " << error;
        recorder_ = InputRecorder::create();
        scene_->addChild(recorder_.get());
        driver_->runFrame();
    }
    void TearDown() override {
        recorder_.reset();
        window_.reset();
        ShellFixture::TearDown();
    }
    static SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event key(SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        return e;
    }
    std::unique_ptr<engine::SdlWindowBackend> window_;
    engine::RefPtr<InputRecorder> recorder_;
};

TEST_F(WindowTest, MouseIsOneFingerInDesignPointsAndEscapeIsBack) {
    // A 960 x 640 window shows 480 x 320 points; SDL counts y from the top.
    EXPECT_EQ(engine::Director::getInstance()->getWinSize(), engine::Size(480, 320));
    window_->handleEvent(mouse(SDL_MOUSEMOTION, 10, 10));  // no button: not a touch
    window_->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 100, 600));
    window_->handleEvent(mouse(SDL_MOUSEMOTION, 200, 500));
    window_->handleEvent(mouse(SDL_MOUSEBUTTONUP, 300, 40));
    window_->handleEvent(key(SDLK_ESCAPE));
    window_->handleEvent(key(SDLK_BACKSPACE));
    window_->handleEvent(key(SDLK_a));
    driver_->runFrame();
    EXPECT_EQ(recorder_->events,
              (std::vector<std::string>{"down 50,20", "move 100,70", "up 150,300", "back", "back"}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(window_->handleEvent(quit));
}

TEST_F(WindowTest, ResizingChangesTheDesignWidth) {
    SDL_SetWindowSize(window_->window(), 640, 320);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    window_->handleEvent(e);
    EXPECT_EQ(engine::Director::getInstance()->getWinSize(), engine::Size(640, 320));
}

TEST_F(WindowTest, MinimisingAndRestoringAreReportedOnce) {
    std::vector<bool> shown;
    window_->setVisibilityHandler([&shown](bool s) { shown.push_back(s); });
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    window_->handleEvent(e);
    window_->handleEvent(e);
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    window_->handleEvent(e);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

}  // namespace
