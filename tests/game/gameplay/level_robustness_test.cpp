// Level files are outside input: whatever codes, positions and angles a file holds, the level
// loads, reports what it cannot build and runs without reading outside a table or crashing.
#include <fstream>
#include <sstream>

#include "GameplayTest.h"

namespace {

using LevelRobustnessTest = GameplayTest;

// The texts go into the XML unescaped, so callers must not pass characters such as < or &. Numbers
// are passed as text so that malformed ones can be written too.
std::string entry(const std::string& id, const std::string& px, const std::string& py,
                  const std::string& angle) {
    return "<dict><key>id</key><string>" + id + "</string><key>px</key><string>" + px +
           "</string><key>py</key><string>" + py + "</string><key>angle</key><string>" + angle +
           "</string></dict>";
}

// The seed is fixed, so a failing round can be run again with the same build; the trace names the
// round.
TEST_F(LevelRobustnessTest, RandomCodesAndNumbersNeverBreakALevel) {
    engine::Random random;
    random.setSeed(7);
    const std::string alphabet = "0123456789x-+ ";
    // Plain numbers are mixed with a negative one, text, an empty string, an exponent, and values
    // at and beyond the 32-bit limits.
    const char* numbers[] = {"0", "240", "-5", "99999999999", "abc", "", "1e9", "470", "35", "-2147483648"};
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        std::ostringstream file;
        file << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>element</key><array>";
        file << entry("01", "240", "170", "0");
        for (int i = 0; i < 60; ++i) {
            std::string id;
            const int length = random.nextInt(0, 6);
            // Mostly the known types, so the factories themselves meet the odd digits.
            if (length >= 2) id = "0" + std::to_string(random.nextInt(0, 9));
            while (static_cast<int>(id.size()) < length)
                id += alphabet[static_cast<std::size_t>(
                    random.nextInt(0, static_cast<int>(alphabet.size()) - 1))];
            const int px = random.nextInt(0, 9), py = random.nextInt(0, 9), angle = random.nextInt(0, 9);
            file << entry(id, random.nextInt(0, 1) ? numbers[px] : std::to_string(random.nextInt(10, 470)),
                          random.nextInt(0, 1) ? numbers[py] : std::to_string(random.nextInt(35, 310)),
                          numbers[angle]);
        }
        // An array item that is not a dictionary must be survived as well.
        file << "<string>not an entry</string></array></dict></plist>";
        const std::string folder = dataDir + "levels" + std::to_string(round);
        ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(folder));
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the level opens it.
        std::ofstream(folder + "/level000.plist") << file.str();
        engine::FileUtils::getInstance()->setResourceRoot(folder);
        LevelLayer* layer = LevelLayer::createLevel(0, 0);
        ASSERT_NE(layer, nullptr);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        engine::Director::getInstance()->runWithScene(scene);
        driver.runFrames(90);
        // Without this lower bound a loader that rejected every entry would pass.
        EXPECT_GT(layer->getChildrenCount(), 20u);  // most entries built something
        EXPECT_FALSE(engine::MessageBox::shown().empty());
        resetEngine();
    }
}

}  // namespace
