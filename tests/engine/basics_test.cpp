/*
 * Tests the small services that the rest of the engine leans on: random numbers, the clock, device
 * settings, reference counts, autorelease scopes and text labels. Each test stands alone and
 * drives one service directly, mostly without running frames. The label tests work on real
 * rendered text, so they compare sizes with each other or with loose bounds and not with exact
 * pixels.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <set>
#include <thread>

#include "EngineTest.h"
#include "engine/core/AutoreleaseScope.h"
#include "engine/core/Random.h"
#include "engine/runtime/Device.h"
#include "engine/scene/Label.h"

using namespace engine;

namespace {

class BasicsTest : public EngineTest {};

TEST_F(BasicsTest, RandomReplaysItsSequenceForASeed) {
    Random* random = Random::shared();
    random->setSeed(1234);
    std::vector<int> first;
    // Both ends of the range can be drawn. The seed is fixed, so whether 50 draws show all seven
    // values does not change from run to run.
    for (int i = 0; i < 50; ++i) first.push_back(random->nextInt(-3, 3));
    random->setSeed(1234);
    std::set<int> seen;
    for (int i = 0; i < 50; ++i) {
        int v = random->nextInt(-3, 3);
        EXPECT_EQ(v, first[i]);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2, 3}));
    for (int i = 0; i < 1000; ++i) {
        float f = random->nextFloat01();
        ASSERT_GE(f, 0.0f);
        // The upper end is excluded, so a value scaled by a count and cut to an integer stays
        // below that count.
        ASSERT_LT(f, 1.0f);
    }
    EXPECT_EQ(random->nextInt(5, 5), 5);
    // A range given the wrong way round yields its first argument.
    EXPECT_EQ(random->nextInt(9, 2), 9);
}

TEST_F(BasicsTest, ClockCanBeSetAndAdvancedAndGoesBackToTheSystem) {
    Clock::setNow(1000);
    Clock::advance(2.5);
    EXPECT_EQ(Clock::now(), 1002.5);
    HeadlessDriver driver;
    driver.setAdvancesClock(true);
    // Sixty frames add one second to the set time: 1002.5 + 1 = 1003.5. The steps of 1/60 are not
    // exact in binary, hence the tolerance.
    driver.runFrames(60);
    EXPECT_NEAR(Clock::now(), 1003.5, 1e-9);
    Clock::useSystem();
    // The system clock counts seconds since 1970, far above the values set here, so this cannot
    // pass with the clock still set by hand.
    EXPECT_GT(Clock::now(), 1.7e9);
}

TEST_F(BasicsTest, LanguageIsSetByTheShellOrReadFromTheLocale) {
    Device::setCurrentLanguage("ja");
    EXPECT_EQ(Device::getCurrentLanguage(), "ja");
    EXPECT_EQ(Device::getCurrentLanguageType(), Device::LANGUAGE_JAPANESE);
    Device::setCurrentLanguage("");
    ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
    // Only the language part of the locale counts: zh_CN.UTF-8 gives zh.
    EXPECT_EQ(Device::getCurrentLanguage(), "zh");
    EXPECT_EQ(Device::getCurrentLanguageType(), Device::LANGUAGE_CHINESE);
    ::setenv("LC_ALL", "C", 1);
    ::setenv("LANG", "ko_KR.UTF-8", 1);
    // The locale "C" names no language, so LANG is asked next.
    EXPECT_EQ(Device::getCurrentLanguageType(), Device::LANGUAGE_KOREAN);
    ::unsetenv("LC_ALL");
    EXPECT_EQ(Device::getDPI(), 160);
    Device::setDPI(320);
    EXPECT_EQ(Device::getDPI(), 320);
    // A negative value is not stored; it brings back the default of 160.
    Device::setDPI(-1);
    EXPECT_EQ(Device::getDPI(), 160);
}

TEST_F(BasicsTest, RefCountsAreSafeAcrossThreads) {
    RefPtr<Node> shared = Node::create();
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            // Each round takes and drops one reference. With a plain counter, some of the 40000
            // pairs across four threads could be lost and the final count would be off.
            for (int k = 0; k < 10000; ++k) {
                RefPtr<Node> copy = shared;
            }
        });
    for (auto& t : threads) t.join();
    // Creating the node left one reference in the pool. Once that is drained, only the local one
    // remains.
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(shared->getReferenceCount(), 1u);
}

TEST_F(BasicsTest, AScopeReleasesWhatItsThreadAutoreleasedWhenItEnds) {
    long before = Ref::liveCount();
    std::thread worker([&] {
        AutoreleaseScope scope;
        Node::create();
        {
            // Scopes nest: the innermost open one collects what its thread autoreleases. When it
            // ends only its own node is released, so the outer scope's node accounts for the + 1
            // below.
            AutoreleaseScope inner;
            Node::create();
            EXPECT_EQ(inner.size(), 1u);
        }
        EXPECT_EQ(Ref::liveCount(), before + 1);
        EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);  // the main pool never saw them
    });
    // The outer scope ends inside the thread function, so after the join its node must be gone
    // too.
    worker.join();
    EXPECT_EQ(Ref::liveCount(), before);
}

// A text shown again (a score bubble, a score coming back) reuses the picture made before.
TEST_F(BasicsTest, LabelsOfTheSameTextShareOnePicture) {
    Label* first = Label::create("+1000", "Helvetica-Bold", 14);
    Label* second = Label::create("+1000", "Helvetica-Bold", 14);
    // The font size is part of what makes two pictures the same, so equal text at 18 gets its own.
    Label* larger = Label::create("+1000", "Helvetica-Bold", 18);
    ASSERT_TRUE(first && second && larger);
    ASSERT_NE(first->getTexture(), nullptr);
    EXPECT_EQ(second->getTexture(), first->getTexture());
    EXPECT_NE(larger->getTexture(), first->getTexture());
    const Size size = first->getContentSize();
    // Changing one label must leave the other's shared picture alone. The second label goes on
    // showing "+1000", and the first gets that same picture back below.
    first->setString("+200");
    EXPECT_NE(first->getTexture(), second->getTexture());
    first->setString("+1000");
    EXPECT_EQ(first->getTexture(), second->getTexture());
    EXPECT_EQ(first->getContentSize().width, size.width);
}

TEST_F(BasicsTest, LabelsRasteriseOnlyWhenTheirTextChanges) {
    Label* label = Label::create("Score 100", "Helvetica-Bold", 20);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getTexture(), nullptr);
    Size size = label->getContentSize();
    EXPECT_GT(size.width, 40);
    EXPECT_GT(size.height, 15);
    unsigned renders = label->renderCount();
    label->setString("Score 100");
    // Colour is applied without a new rendering, so neither the same text nor a new colour may
    // raise the count.
    label->setColor(Color3B::RED);
    EXPECT_EQ(label->renderCount(), renders);
    label->setString("Score 100000");
    EXPECT_EQ(label->renderCount(), renders + 1);
    EXPECT_GT(label->getContentSize().width, size.width);

    EXPECT_EQ(Label::fontFileFor("Font_Helvetica_Bold", "abc"),
              "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    // The characters matter as well as the font name: Chinese text selects a font file that can
    // draw it, even under an unknown name.
    EXPECT_EQ(Label::fontFileFor("Unknown", "开始"), "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc");
    Label* cjk = Label::create("开始游戏", "Helvetica-Bold", 18);
    EXPECT_GT(cjk->getContentSize().width, 30);
}

TEST_F(BasicsTest, BoxedLabelsWrapAndKeepTheirBox) {
    // With a box, the content size is the box whatever the text needs. The same text without one
    // stays on a single line and is wider than 80.
    Label* label = Label::create("one two three four five six seven", "Helvetica", 16, Size(80, 120),
                                 Label::HAlignment::CENTER, Label::VAlignment::CENTER);
    EXPECT_EQ(label->getContentSize(), Size(80, 120));
    Label* single = Label::create("one two three four five six seven", "Helvetica", 16);
    EXPECT_GT(single->getContentSize().width, 80);
    Label* empty = Label::create("", "Helvetica", 16);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    // The bytes ff and fe never occur in valid UTF-8, and e4 begins a three-byte character that is
    // cut short here. The readable part must still give a picture.
    Label* broken = Label::create(std::string("bad \xff\xfe utf8 \xe4"), "Helvetica", 16);
    EXPECT_NE(broken->getTexture(), nullptr);
}

TEST_F(BasicsTest, ABoxedTextTooBigForItsBoxShrinksUntilItFits) {
    // The two flags are separate because shrinking stops at half the requested size, 7.5 for the
    // 15 used here. A text can therefore be shrunk and still not fit, as the last case shows.
    struct Case {
        const char* text;
        Size box;
        bool shrinks;
        bool fits;
    };
    for (const Case& c : {
             Case{"09:38", Size(80, 25), false, true},              // room enough: drawn at its size
             Case{"09:38", Size(45, 25), true, true},               // one line too wide: smaller, not wrapped
             Case{"one two three four", Size(60, 40), true, true},  // two lines too tall
             Case{"Unbreakablewordthatgoesonandon", Size(20, 20), true, false},  // not even at half size
         }) {
        Label* label = Label::create(c.text, "Helvetica-Bold", 15, c.box, Label::HAlignment::CENTER,
                                     Label::VAlignment::CENTER);
        EXPECT_EQ(label->getContentSize(), c.box) << c.text;
        EXPECT_EQ(label->getDrawnFontSize() < 15, c.shrinks) << c.text << " in " << c.box.width;
        EXPECT_GE(label->getDrawnFontSize(), 7.5f) << c.text;
        EXPECT_EQ(label->textFitsBox(), c.fits) << c.text << " in " << c.box.width;
        // The inked part lies inside the box whenever the text fits.
        const Rect ink = label->getTextBounds();
        // Text that does not fit even at the smallest size may stick out of its box, so the bounds
        // are checked only for the cases that fit.
        if (c.fits) {
            EXPECT_GT(ink.size.width, 0) << c.text;
            EXPECT_GE(ink.getMinX(), 0) << c.text;
            EXPECT_LE(ink.getMaxX(), c.box.width) << c.text;
            EXPECT_LE(ink.getMaxY(), c.box.height) << c.text;
        }
    }
    // Without a box a label is as big as its text and never shrinks.
    Label* free = Label::create("a long line of text", "Helvetica-Bold", 15);
    EXPECT_EQ(free->getDrawnFontSize(), 15);
    EXPECT_TRUE(free->textFitsBox());
}

TEST_F(BasicsTest, CjkTextStandsAsTallAsTheLatinCapitalsBesideIt) {
    // Chinese, Japanese and Korean captions must not look small and thin next to bold Latin ones.
    const float capitals = Label::create("START", "Helvetica-Bold", 18)->getTextBounds().size.height;
    // The comparison uses the height of the inked area at the same font size, since the line
    // height would hide how small the characters are drawn.
    for (const char* text : {"开始", "開始です", "시작"}) {
        Label* label = Label::create(text, "Helvetica-Bold", 18);
        EXPECT_GE(label->getTextBounds().size.height, capitals) << text;
    }
}

}  // namespace
