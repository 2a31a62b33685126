// The input script reader: commands, their order, and bad lines reported with their number.
#include <gtest/gtest.h>

#include "desktop/InputScript.h"
#include "desktop/ScriptPlayer.h"
#include "engine/core/RefPtr.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using desktop::InputScript;
using Kind = InputScript::Command::Kind;

namespace {

// Feeds script text to InputScript and checks the commands or the error it leaves, then plays a
// parsed script through ScriptPlayer into a layer that records the source of each press. Parsing
// turns lines into commands ordered by frame, each keeping its line number. Playback goes frame by
// frame: the input of a frame is delivered, then the driver runs it. Only the playback test
// touches the shared Director, which it resets before and after.
TEST(InputScriptTest, ReadsEveryCommandInFrameOrder) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(
        script.parse("# a tap and a drag\n"
                     "10 down 100 50.5\n"
                     "\n"
                     "12 move 120 60 mouse\r\n"
                     "5 back\n"
                     "12 up 120 60\n"
                     "30 shot shots/after drag.png\n",
                     &error))
        << error;
    const auto& c = script.commands();
    ASSERT_EQ(c.size(), 5u);
    // "5 back" stands after the frame 12 move in the text, yet comes first once sorted.
    EXPECT_EQ(c[0].frame, 5u);
    EXPECT_EQ(c[0].kind, Kind::BACK);
    EXPECT_EQ(c[1].kind, Kind::DOWN);
    EXPECT_FLOAT_EQ(c[1].x, 100);
    EXPECT_FLOAT_EQ(c[1].y, 50.5f);
    EXPECT_EQ(c[1].line, 2);
    EXPECT_FALSE(c[1].mouse);
    // Same frame: file order.
    EXPECT_EQ(c[2].kind, Kind::MOVE);
    // This line ends in CRLF; the carriage return must not stick to the word "mouse".
    EXPECT_TRUE(c[2].mouse);
    EXPECT_EQ(c[3].kind, Kind::UP);
    EXPECT_FALSE(c[3].mouse);
    EXPECT_EQ(c[4].kind, Kind::SHOT);
    // The file name runs to the end of the line, so its space is kept.
    EXPECT_EQ(c[4].file, "shots/after drag.png");
    EXPECT_EQ(script.lastFrame(), 30u);
    EXPECT_TRUE(script.hasShots());
}

TEST(InputScriptTest, BadLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* starts;
    };
    const Case cases[] = {
        {"1 down 1 1\nx down 1 1\n", "line 2: "},
        {"0 down 1 1\n", "line 1: "},
        {"-4 up 1 1\n", "line 1: "},
        {"\n\n3 tap 1 1\n", "line 3: "},
        {"3 down 1\n", "line 1: "},
        {"3 down 1 2 3\n", "line 1: "},
        {"3 down 1 2 finger\n", "line 1: "},
        {"3 up 1 2 mouse mouse\n", "line 1: "},
        {"3 move one 2\n", "line 1: "},
        {"3 up 1 nan\n", "line 1: "},
        {"3 back now\n", "line 1: "},
        {"3 shot\n", "line 1: "},
        {"7\n", "line 1: "},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, &error)) << c.text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(error.rfind(c.starts, 0), 0u) << error;
        // A failed parse leaves nothing behind, not even the good first line of the first row.
        EXPECT_TRUE(script.commands().empty());
    }
}

TEST(InputScriptTest, ErrorsNameTheFile) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.load("/no/such/script.txt", &error));
    EXPECT_NE(error.find("/no/such/script.txt"), std::string::npos);
}

// Records whether each press it gets came from the mouse.
struct SourceRecorder : engine::Layer {
    static SourceRecorder* create() {
        return engine::createAutoreleased<SourceRecorder>([](SourceRecorder& r) {
            if (!r.init()) return false;
            r.setTouchMode(TouchMode::ONE_BY_ONE);
            r.setTouchEnabled(true);
            return true;
        });
    }
    bool ccTouchBegan(engine::Touch* touch, engine::Event*) override {
        mouse.push_back(touch->isMouse());
        return true;
    }
    std::vector<bool> mouse;
};

TEST(ScriptPlayerTest, LinesMarkedMouseReachTheGameAsTheMouse) {
    engine::Director::getInstance()->reset();
    engine::HeadlessDriver driver(480, 320);
    engine::RefPtr<SourceRecorder> recorder(SourceRecorder::create());
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(recorder.get());
    engine::Director::getInstance()->runWithScene(scene);
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse("2 down 10 10\n3 up 10 10\n4 down 20 20 mouse\n5 up 20 20 mouse\n", &error))
        << error;
    desktop::ScriptPlayer player(script);
    // Frames start at 1, as in scripts, where frame 0 is refused. Six frames run one past the last
    // command, at frame 5.
    for (std::uint64_t frame = 1; frame <= 6; ++frame) {
        player.deliverInput(frame);
        driver.runFrame();
    }
    // Releases add no entry, so the presses at frames 2 and 4 give exactly two: false for the
    // plain one, true for the one marked mouse.
    EXPECT_EQ(recorder->mouse, (std::vector<bool>{false, true}));
    engine::Director::getInstance()->reset();
}

}  // namespace
