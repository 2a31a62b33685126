// The event trace's JSON lines, and the audio engine's recording backend and listener.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/backend/EventTrace.h"

using engine::EventTrace;
using engine::Value;

namespace {

// Checks the trace's output as exact text and the audio engine through the calls its silent
// backend records. An event reaches a trace directly through write and the listener methods, or
// through the static emit, which forwards to the installed trace. Each line carries the frame
// number set last, then the type, then the fields. Installed traces and audio listeners are bare
// pointers to locals, so the tests detach them before those locals go away.
TEST(EventTraceTest, WritesOneJsonObjectALine) {
    std::ostringstream out;
    EventTrace trace(out);
    trace.setFrame(12);
    trace.write("scene", {{"name", Value("Lobby")}});
    trace.setFrame(13);
    trace.write("platform",
                {{"method", Value("openURL")},
                 {"arguments", Value(engine::ValueVector{Value("a\"b\\c\n"), Value(3), Value(true)})}});
    // The fields keep the order they are given in. 0.3f widened to double is slightly above 0.3,
    // yet it must print as 0.3, and an empty value becomes null.
    trace.write("music", {{"name", Value("bg.mp3")}, {"volume", Value(0.3f)}, {"extra", Value()}});
    EXPECT_EQ(out.str(),
              "{\"frame\":12,\"type\":\"scene\",\"name\":\"Lobby\"}\n"
              "{\"frame\":13,\"type\":\"platform\",\"method\":\"openURL\",\"arguments\":[\"a\\\"b\\\\c\\n\","
              "3,true]}\n"
              "{\"frame\":13,\"type\":\"music\",\"name\":\"bg.mp3\",\"volume\":0.3,\"extra\":null}\n");
}

TEST(EventTraceTest, ValuesAsJson) {
    struct Case {
        Value value;
        const char* json;
    };
    // Whole doubles lose their fraction part and map keys come out sorted, whatever order they
    // were given in. Control characters are escaped while UTF-8 text passes through unchanged.
    // JSON has no notation for infinity, so it is written as null.
    const Case cases[] = {
        {Value(1.0), "1"},
        {Value(-2.5), "-2.5"},
        {Value(std::string("\x01tab\t\xE4\xB8\xAD")), "\"\\u0001tab\\t\xE4\xB8\xAD\""},
        {Value(engine::ValueMap{{"b", Value(1)}, {"a", Value(false)}}), "{\"a\":false,\"b\":1}"},
        {Value(engine::ValueVector{}), "[]"},
        {Value(1.0 / 0.0), "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(EventTrace::toJson(c.value), c.json);
}

TEST(EventTraceTest, EmitReachesOnlyTheInstalledTrace) {
    std::ostringstream out;
    EventTrace trace(out);
    // With no trace installed the event is dropped without an error, so callers needn't check
    // first.
    EventTrace::emit("dialog_open", {{"name", Value("shop")}});
    EXPECT_EQ(out.str(), "");
    EventTrace::install(&trace);
    EventTrace::emit("dialog_open", {{"name", Value("shop")}});
    // Taking the trace out sends the next event nowhere. It also has to happen before the local
    // trace is destroyed.
    EventTrace::install(nullptr);
    EventTrace::emit("dialog_close", {{"name", Value("shop")}});
    EXPECT_EQ(out.str(), "{\"frame\":0,\"type\":\"dialog_open\",\"name\":\"shop\"}\n");
}

TEST(EventTraceTest, EngineAndSoundEventsHaveTheirFields) {
    std::ostringstream out;
    EventTrace trace(out);
    // The listener methods are called directly, without a scene or sound engine, to pin down each
    // event's type and field names.
    trace.onSceneChanged("Showcase");
    trace.onMessageBox("Assert error", "x function:f line:3");
    trace.onNotification("NOTIFICATION_REFRESH");
    trace.onSound("anniujihuo2.wav");
    trace.onMusic("bg_music.mp3", 1);
    EXPECT_EQ(
        out.str(),
        "{\"frame\":0,\"type\":\"scene\",\"name\":\"Showcase\"}\n"
        "{\"frame\":0,\"type\":\"message_box\",\"title\":\"Assert error\",\"text\":\"x function:f line:3\"}\n"
        "{\"frame\":0,\"type\":\"notification\",\"name\":\"NOTIFICATION_REFRESH\"}\n"
        "{\"frame\":0,\"type\":\"sound\",\"name\":\"anniujihuo2.wav\"}\n"
        "{\"frame\":0,\"type\":\"music\",\"name\":\"bg_music.mp3\",\"volume\":1}\n");
}

TEST(EventTraceTest, LinesFromManyThreadsNeverInterleave) {
    // Platform callbacks report from their own threads while the main thread moves the frame on.
    std::ostringstream out;
    EventTrace trace(out);
    EventTrace::install(&trace);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            // Four threads of 200 events each make the 800 lines counted at the end.
            for (int i = 0; i < 200; ++i)
                EventTrace::emit("platform", {{"method", Value("m" + std::to_string(t))}, {"i", Value(i)}});
        });
    for (int f = 1; f <= 200; ++f) trace.setFrame(static_cast<std::uint64_t>(f));
    // The threads must be finished before the trace is taken out, or late events would be lost and
    // the count would fall short.
    for (auto& th : threads) th.join();
    EventTrace::install(nullptr);
    std::istringstream lines(out.str());
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        // A line broken into by another would fail the check of its start or end, or upset the
        // count. The frame number itself isn't checked, since it depends on how the threads were
        // scheduled.
        EXPECT_EQ(line.rfind("{\"frame\":", 0), 0u) << line;
        EXPECT_EQ(line.back(), '}') << line;
    }
    EXPECT_EQ(count, 800);
}

TEST(EventTraceTest, UnwritableFileIsReported) {
    std::string error;
    // Failure to open gives a null trace, with the path named in the error text.
    EXPECT_EQ(EventTrace::open("/no/such/folder/trace.jsonl", &error), nullptr);
    EXPECT_NE(error.find("/no/such/folder/trace.jsonl"), std::string::npos);
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The audio engine is one instance for the whole process, so it is reset before and after
        // each test. The recording is cleared after the reset, so that the tests can count calls
        // from zero.
        engine::AudioEngine::getInstance()->reset();
        silent()->clear();
    }
    void TearDown() override { engine::AudioEngine::getInstance()->reset(); }
    engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
    // Looked up on each use, because a test may replace the backend and a stored pointer would
    // then be stale.
    engine::SilentAudioBackend* silent() { return audio()->getSilentBackend(); }
};

TEST_F(AudioTest, SilentBackendRecordsWhatWasPlayedWithResolvedPaths) {
    ASSERT_NE(silent(), nullptr);
    audio()->setPathResolver([](const std::string& name) { return "/res/" + name; });
    audio()->preloadEffect("a.wav");
    unsigned first = audio()->playEffect("a.wav");
    unsigned second = audio()->playEffect("b.mp3", true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    // The id from playEffect picks out which sound to stop, which is why ids must differ and zero
    // is not expected for a played sound.
    audio()->stopEffect(second);
    EXPECT_EQ(silent()->playedEffects(), (std::vector<std::string>{"/res/a.wav", "/res/b.mp3"}));
    const auto& calls = silent()->calls();
    // One preload, two plays and one stop. The preload is recorded as a call but doesn't count
    // among the played effects.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].op, "preloadEffect");
    EXPECT_EQ(calls[2].value, 1);  // looping
    EXPECT_EQ(calls[3].op, "stopEffect");
    EXPECT_EQ(calls[3].id, second);
}

TEST_F(AudioTest, MusicStateFollowsPlayPauseResumeStop) {
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Resuming when nothing was started must not make the engine report music as playing.
    audio()->resumeBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->playBackgroundMusic("bg.mp3");
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic();
    // Stop, unlike pause, forgets the music, so a resume afterwards has nothing to bring back.
    audio()->resumeBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, VolumesAreClampedAndKeptAcrossBackends) {
    // Volumes are held to the range 0 to 1: 1.5 becomes 1 and -1 becomes 0.
    audio()->setBackgroundMusicVolume(1.5f);
    audio()->setEffectsVolume(-1);
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 1);
    EXPECT_EQ(audio()->getEffectsVolume(), 0);
    audio()->setEffectsVolume(0.25f);
    // The new backend starts with an empty recording. The engine passes it both stored volumes,
    // music first, which accounts for the two calls.
    audio()->setBackend(std::make_unique<engine::SilentAudioBackend>());
    const auto& calls = silent()->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, "setMusicVolume");
    EXPECT_EQ(calls[0].value, 1);
    EXPECT_EQ(calls[1].value, 0.25f);
}

TEST_F(AudioTest, ListenerHearsEffectsAndMusicByTheirGameNames) {
    std::ostringstream out;
    EventTrace trace(out);
    audio()->setPathResolver([](const std::string& name) { return "/res/" + name; });
    audio()->setListener(&trace);
    // Silent music is still reported, with its volume of 0.
    audio()->setBackgroundMusicVolume(0);
    audio()->playBackgroundMusic("bg_music.mp3");
    audio()->playEffect("anniujihuo2.wav");
    // Pausing adds no line: the expected text holds just the two starts, under the names the game
    // used rather than the resolved paths.
    audio()->pauseBackgroundMusic();
    EXPECT_EQ(out.str(),
              "{\"frame\":0,\"type\":\"music\",\"name\":\"bg_music.mp3\",\"volume\":0}\n"
              "{\"frame\":0,\"type\":\"sound\",\"name\":\"anniujihuo2.wav\"}\n");
    // The trace is local to this test, so the engine must let go of it before it is destroyed.
    audio()->setListener(nullptr);
}

}  // namespace
