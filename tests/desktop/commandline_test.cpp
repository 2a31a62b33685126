// The `vexmoor` command line: every option, and one clear line for each kind of mistake.
#include <gtest/gtest.h>

#include "desktop/CommandLine.h"

using desktop::CommandLine;

namespace {

// Runs argument lists through CommandLine::parse and checks the outcome, the filled options or the
// error text that comes back. Calls go through one helper that fixes the fallback server,
// resources folder and data folder, so a test passes just the arguments and, where it matters, the
// server address from the environment. The tests share no state. Options are worth reading once
// the outcome is RUN, so the tests that read many of them assert it first.
CommandLine::Result parse(const std::vector<std::string>& args, const std::string& env = "") {
    return CommandLine::parse(args, env, "http://default:1", "/res", "/data");
}

TEST(CommandLineTest, DefaultsComeFromTheBuildAndTheUser) {
    CommandLine::Result r = parse({});
    ASSERT_EQ(r.outcome, CommandLine::Outcome::RUN);
    EXPECT_FALSE(r.options.headless);
    EXPECT_TRUE(r.options.render);
    EXPECT_EQ(r.options.windowWidth, 480);
    EXPECT_EQ(r.options.windowHeight, 320);
    EXPECT_EQ(r.options.serverUrl, "http://default:1");
    EXPECT_EQ(r.options.resourcesDir, "/res");
    EXPECT_EQ(r.options.dataDir, "/data");
    // Zero means no frame count was given. It cannot be mistaken for a typed value, because
    // "--frames 0" is refused below.
    EXPECT_EQ(r.options.frames, 0u);
    EXPECT_FALSE(r.options.hasLevel());
    // The environment names the server unless the command line does.
    EXPECT_EQ(parse({}, "http://env:2").options.serverUrl, "http://env:2");
    EXPECT_EQ(parse({"--server", "http://cli:3"}, "http://env:2").options.serverUrl, "http://cli:3");
}

TEST(CommandLineTest, EveryOptionLandsInTheOptions) {
    // Most values follow their option as the next argument, while --level uses the equals form, so
    // both spellings are covered.
    CommandLine::Result r =
        parse({"--headless", "--frames",   "120",      "--screenshot", "out.png", "--window",
               "800x600",    "--data-dir", "d",        "--resources",  "r",       "--lang",
               "ja",         "--seed",     "42",       "--social",     "s.json",  "--script",
               "in.txt",     "--events",   "ev.jsonl", "--level=2-17"});
    ASSERT_EQ(r.outcome, CommandLine::Outcome::RUN) << r.error;
    const engine::LaunchOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120u);
    EXPECT_EQ(o.screenshotPath, "out.png");
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 600);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.resourcesDir, "r");
    EXPECT_EQ(o.language, "ja");
    EXPECT_EQ(o.seed, 42u);
    // Kept apart from the number, so a typed seed can be told from no seed whatever its value.
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.socialFile, "s.json");
    EXPECT_EQ(o.scriptFile, "in.txt");
    EXPECT_EQ(o.eventsFile, "ev.jsonl");
    // "2-17" splits at the hyphen, and both numbers are kept as typed, not shifted to count from
    // zero.
    EXPECT_EQ(o.levelStage, 2);
    EXPECT_EQ(o.levelIndex, 17);
    // No drawing needs no window.
    EXPECT_TRUE(parse({"--no-render"}).options.headless);
    EXPECT_EQ(parse({"--help"}).outcome, CommandLine::Outcome::HELP);
    EXPECT_EQ(parse({"--version"}).outcome, CommandLine::Outcome::VERSION);
}

TEST(CommandLineTest, MistakesAreNamedOnOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // "12x" starts with a number but is refused for what follows it, and "0x320" is a width of
    // zero, not a hex number. In the last row each option is valid alone; the pair is the mistake,
    // and the error names --screenshot.
    const Case cases[] = {
        {{"--fullscreen"}, "'--fullscreen'"},
        {{"extra"}, "'extra'"},
        {{"--frames"}, "'--frames' needs a value"},
        {{"--frames", "0"}, "'--frames'"},
        {{"--frames", "-3"}, "'--frames'"},
        {{"--frames", "12x"}, "'--frames'"},
        {{"--window", "480"}, "'--window'"},
        {{"--window", "0x320"}, "'--window'"},
        {{"--window", "99999x320"}, "'--window'"},
        {{"--lang", "fr"}, "'--lang'"},
        {{"--seed", "abc"}, "'--seed'"},
        {{"--level", "5-1"}, "'--level'"},
        {{"--level", "1-61"}, "'--level'"},
        {{"--level", "1-0"}, "'--level'"},
        {{"--level", "11"}, "'--level'"},
        {{"--screenshot", ""}, "'--screenshot'"},
        {{"--headless=yes"}, "'--headless'"},
        {{"--no-render", "--screenshot", "x.png"}, "'--screenshot'"},
    };
    for (const Case& c : cases) {
        CommandLine::Result r = parse(c.args);
        // The first argument labels a failing row, so every row needs at least one.
        EXPECT_EQ(r.outcome, CommandLine::Outcome::ERROR) << c.args[0];
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        // A newline at the end would fail too.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

TEST(CommandLineTest, HelpListsEveryOption) {
    std::string usage = CommandLine::usage();
    // Only the presence of each name is checked, so the wording and order of the help can change
    // freely.
    for (const char* option :
         {"--headless", "--frames", "--no-render", "--screenshot", "--window", "--data-dir", "--resources",
          "--server", "--lang", "--seed", "--social", "--script", "--events", "--level", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
