// The window's input as the game sees it: the mouse is one finger at the point under it in design
// points (y up), Escape and Backspace are the back key; resizing changes the design width. Runs on
// SDL's dummy video driver, so no display is needed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "backend/ShellFixture.h"
#include "engine/backend/sdl/SdlWindowBackend.h"
#include "engine/runtime/InputDelivery.h"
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
        window_ = engine::SdlWindowBackend::create("test", 960, 640, engine::PainterKind::SDL, &error);
        if (!window_) GTEST_SKIP() << "no dummy video driver: " << error;
        engine::InputDelivery::deliver(window_->windowSize());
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
    // What the event means, as the window reports it.
    std::vector<engine::InputEvent::Kind> kinds(const SDL_Event& event) {
        std::vector<engine::InputEvent> events;
        window_->handleEvent(event, events);
        std::vector<engine::InputEvent::Kind> result;
        for (const engine::InputEvent& e : events) result.push_back(e.kind);
        return result;
    }
    // The event reported and delivered, as the shell does.
    void feed(const SDL_Event& event) {
        std::vector<engine::InputEvent> events;
        window_->handleEvent(event, events);
        for (const engine::InputEvent& e : events) engine::InputDelivery::deliver(e);
    }
    std::unique_ptr<engine::SdlWindowBackend> window_;
    engine::RefPtr<InputRecorder> recorder_;
};

TEST_F(WindowTest, MouseIsOneFingerInDesignPointsAndEscapeIsBack) {
    // A 960 x 640 window shows 480 x 320 points; SDL counts y from the top.
    EXPECT_EQ(engine::Director::getInstance()->getWinSize(), engine::Size(480, 320));
    feed(mouse(SDL_MOUSEMOTION, 10, 10));  // no button: not a touch
    feed(mouse(SDL_MOUSEBUTTONDOWN, 100, 600));
    feed(mouse(SDL_MOUSEMOTION, 200, 500));
    feed(mouse(SDL_MOUSEBUTTONUP, 300, 40));
    feed(key(SDLK_ESCAPE));
    feed(key(SDLK_BACKSPACE));
    feed(key(SDLK_a));
    driver_->runFrame();
    EXPECT_EQ(recorder_->events,
              (std::vector<std::string>{"down 50,20", "move 100,70", "up 150,300", "back", "back"}));

    // The mouse aims at its pointer: its touches say they are the mouse's.
    std::vector<engine::InputEvent> events;
    window_->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 100, 600), events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].source, engine::Touch::Source::MOUSE);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(kinds(quit), (std::vector<engine::InputEvent::Kind>{engine::InputEvent::Kind::QUIT}));
}

TEST_F(WindowTest, ResizingChangesTheDesignWidth) {
    SDL_SetWindowSize(window_->window(), 640, 320);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    feed(e);
    EXPECT_EQ(engine::Director::getInstance()->getWinSize(), engine::Size(640, 320));
}

TEST_F(WindowTest, MinimisingAndRestoringAreReportedOnce) {
    using Kind = engine::InputEvent::Kind;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    EXPECT_EQ(kinds(e), std::vector<Kind>{Kind::HIDDEN});
    EXPECT_EQ(kinds(e), std::vector<Kind>{});
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    EXPECT_EQ(kinds(e), std::vector<Kind>{Kind::SHOWN});
    // Hiding and showing are the shell's to act on, not the game's input.
    EXPECT_FALSE(engine::InputDelivery::deliver(engine::InputEvent::of(Kind::HIDDEN)));
}

}  // namespace
