// Every screen whole at every window shape a phone or a desktop has: drawn through the recording
// renderer, nothing leaves the window, no two texts overlap, every text fits its box, and the
// slices of a nine-slice picture meet edge to edge. VEXMOOR_LAYOUT_SHOTS=DIR also writes each case
// as a PNG for looking at.
#include "game/screens/ScreenTest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "BKDataGame.h"
#include "BKDataShare.h"
#include "BKDefaults.h"
#include "CNHelpLayer.h"
#include "CNLoadingScene.h"
#include "CNLobbyScene.h"
#include "CNLoseLayer.h"
#include "CNPauseLayer.h"
#include "CNSelectStageLayer.h"
#include "CNSettingDlg.h"
#include "CNShopScene.h"
#include "CNWinLayer.h"
#include "LevelLayer.h"
#include "dialogs/CNALivesDlg.h"
#include "dialogs/CNDlgLayer.h"
#include "dialogs/CNNoMoreLivesDlg.h"
#include "dialogs/CNRankScene.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/recording/RecordingRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "supports/SHLanguages.h"

namespace {

struct WindowSize {
    int width, height;
};

#ifdef VEXMOOR_LAYOUT_ONE_SIZE
const WindowSize kSizes[] = {{1024, 768}};
#else
const WindowSize kSizes[] = {{480, 320},  {569, 320},  {800, 480},  {854, 480},
                             {1024, 768}, {1280, 720}, {1280, 800}, {2160, 1080}};
#endif

struct Language {
    const char* code;
    int type;
};
const Language kLanguages[] = {{"en", SHLanguages::kEnglish},
                               {"zh", SHLanguages::kChinese},
                               {"ja", SHLanguages::kJapanese},
                               {"ko", SHLanguages::kKorean}};

// Half a pixel of slack for rounding; a nine-slice's patches must meet far closer than that.
constexpr float kSlack = 0.5f;
constexpr float kSliceSlack = 0.01f;

struct Box {
    float x0, y0, x1, y1;
    bool empty() const { return !(x1 > x0) || !(y1 > y0); }
    std::string text() const {
        char out[96];
        std::snprintf(out, sizeof out, "(%.1f,%.1f)-(%.1f,%.1f)", x0, y0, x1, y1);
        return out;
    }
};

Box intersect(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Box boundsOf(const engine::DrawVertex* v, std::size_t n) {
    Box b{v[0].x, v[0].y, v[0].x, v[0].y};
    for (std::size_t i = 1; i < n; ++i) {
        b.x0 = std::min(b.x0, v[i].x), b.y0 = std::min(b.y0, v[i].y);
        b.x1 = std::max(b.x1, v[i].x), b.y1 = std::max(b.y1, v[i].y);
    }
    return b;
}

Box worldBox(const engine::Node* node, const engine::Rect& r) {
    const engine::AffineTransform t = node->nodeToWorldTransform();
    engine::DrawVertex corners[4];
    const engine::Vec2 points[4] = {{r.getMinX(), r.getMinY()},
                                    {r.getMaxX(), r.getMinY()},
                                    {r.getMinX(), r.getMaxY()},
                                    {r.getMaxX(), r.getMaxY()}};
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2 p = t.apply(points[i]);
        corners[i].x = p.x, corners[i].y = p.y;
    }
    return boundsOf(corners, 4);
}

void collectLabels(engine::Node* node, std::vector<engine::Label*>& out) {
    if (!node->isVisible()) return;
    if (auto* label = dynamic_cast<engine::Label*>(node)) {
        if (!label->getString().empty() && label->getDisplayedOpacity() > 0) out.push_back(label);
    }
    for (engine::Node* child : node->getChildren()) collectLabels(child, out);
}

// The screens, each put on the running stage the way the game opens it.
struct Screen {
    const char* name;
    std::function<void(engine::HeadlessDriver&)> open;
};

void openDialog(engine::HeadlessDriver& driver, SHUI::SHDialogBase* dialog) {
    SHUI::SHDialogQueue::shareQueue()->insertDialog(dialog, 0);
    driver.runFrames(40);
}

void openLobby(engine::HeadlessDriver& driver) {
    engine::Director::getInstance()->replaceScene(CNLobbyScene::scene(0));
    driver.runFrames(3);
}

// A level of the game with its heads-up bar, the level layer at tag 0.
LevelLayer* openLevel(engine::HeadlessDriver& driver, int level = 3) {
    engine::Scene* scene = engine::Scene::create();
    LevelLayer* layer =
        LevelLayer::createLevelFromFile(0, level, VEXMOOR_SOURCE_DIR "/content/levels/level003.plist");
    if (layer) scene->addChild(layer, 0, LevelLayer::kLayerTag);
    engine::Director::getInstance()->replaceScene(scene);
    driver.runFrames(3);
    return layer;
}

// A dialog over the lobby, opened through the dialog queue.
Screen overLobby(const char* name, std::function<SHUI::SHDialogBase*()> make) {
    return {name, [make](engine::HeadlessDriver& d) {
                openLobby(d);
                openDialog(d, make());
            }};
}

// A layer over a level (help, pause, results), given the frames its entry takes.
Screen overLevel(const char* name, std::function<engine::Node*()> make, int z, int frames,
                 int tag = engine::Node::INVALID_TAG) {
    return {name, [make, z, frames, tag](engine::HeadlessDriver& d) {
                openLevel(d);
                engine::Director::getInstance()->getRunningScene()->addChild(make(), z, tag);
                d.runFrames(frames);
            }};
}

// A level won at once (its cages emptied), looked at the given frames later.
Screen wonLevel(const char* name, int frames) {
    return {name, [frames](engine::HeadlessDriver& d) {
                LevelLayer* level = openLevel(d);
                if (!level) return;
                level->getContainer(LevelLayer::COMPANIONS)->removeAllChildrenWithCleanup(true);
                d.runFrames(frames);
            }};
}

const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = {
        {"loading",
         [](engine::HeadlessDriver& d) {
             engine::Director::getInstance()->replaceScene(CNLoadingScene::scene());
             d.runFrames(3);
         }},
        {"lobby", openLobby},
        overLobby("stages", [] { return CNSelectStageLayer::create(0); }),
        overLobby("shop", [] { return CNShopScene::create(0, 3, false, nullptr, nullptr); }),
        overLobby("settings", [] { return CNSettingDlg::create(); }),
        overLobby("lives", [] { return CNNoMoreLivesDlg::create(); }),
        overLobby("exchange", [] { return CNALivesDlg::create(); }),
        overLobby("ranking", [] { return CNRankScene::create(0, 15, nullptr, nullptr); }),
        overLobby("message",
                  [] {
                      SHLanguages* texts = SHLanguages::curLanguages();
                      return CNDlgLayer::create(
                          texts->valueForString("Tips"),
                          texts->valueForString("Error occurs while facebook's authorization, please retry."),
                          CNDlgButtonOKCancel, nullptr, true);
                  }),
        {"level",
         [](engine::HeadlessDriver& d) {
             if (LevelLayer* level = openLevel(d)) level->addScore(19000000);
             d.runFrames(2);
         }},
        // A win with every weapon left: one bubble a weapon over the bar, then (played to its
        // result) a first score that is a new best and gets its badge.
        wonLevel("bubbles", 60),
        wonLevel("best", 900),
        overLevel(
            "help", [] { return CNHelpLayer::create(nullptr); }, 10, 30),
        overLevel(
            "pause", [] { return CNPauseLayer::create(nullptr); }, 1, 30),
        overLevel(
            "win", [] { return CNWinLayer::create(nullptr, 19000, 3, 0, 3); }, 1, 300,
            LevelLayer::kWinLayerTag),
        overLevel(
            "lose", [] { return CNLoseLayer::create(nullptr, 1200, 0, 0, 3); }, 1, 200,
            LevelLayer::kLoseLayerTag),
    };
    return all;
}

using Case = std::tuple<WindowSize, std::size_t, Language>;

class LayoutTest : public ScreenTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (!haveResources()) GTEST_SKIP() << "generated pictures missing";
        const WindowSize size = std::get<0>(GetParam());
        driver_ = std::make_unique<engine::HeadlessDriver>(size.width, size.height);
        SHLanguages::curLanguages()->setLanguageType(std::get<2>(GetParam()).type);
        // Lives below full: the lobby shows its countdown.
        BKDataGame::shareGame()->lives = BKDefaults::fullLives;
        BKDataShare::shareData()->lifeReduce(1);
    }
    void TearDown() override {
        SHLanguages::curLanguages()->setLanguageType(SHLanguages::kEnglish);
        ScreenTest::TearDown();
    }

    // Draws the running scene once through the recording renderer. The playfield of a level is the
    // level designer's picture (walls and lamps run past the edges on purpose): only the game's
    // own screens over it, its heads-up bar and its score bubbles are looked at.
    void record() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (auto* level = dynamic_cast<LevelLayer*>(running->getChildByTag(LevelLayer::kLayerTag))) {
            for (engine::Node* child : level->getChildren()) {
                const bool ui = child == level->getHudBar() || child->getTag() == LevelLayer::kBubbleTag ||
                                dynamic_cast<engine::Menu*>(child);
                if (!ui) child->setVisible(false);
            }
        }
        engine::Director* director = engine::Director::getInstance();
        const engine::Size design = director->getWinSize();
        recorder_.beginFrame(design.width, design.height, {0, 0, 0, 255});
        director->getRunningScene()->visit(recorder_, engine::AffineTransform::IDENTITY);
        recorder_.endFrame();
    }

    void saveShot(const std::string& name) {
        const char* dir = std::getenv("VEXMOOR_LAYOUT_SHOTS");
        if (!dir || !*dir) return;
        const WindowSize size = std::get<0>(GetParam());
        std::string error;
        auto backend = engine::HeadlessBackend::create(size.width, size.height, true, &error);
        ASSERT_TRUE(backend) << error;
        engine::Director* director = engine::Director::getInstance();
        const engine::Size design = director->getWinSize();
        backend->renderer()->beginFrame(design.width, design.height, {0, 0, 0, 255});
        director->getRunningScene()->visit(*backend->renderer(), engine::AffineTransform::IDENTITY);
        backend->renderer()->endFrame();  // the last batch goes out here
        EXPECT_TRUE(backend->saveScreenshot(std::string(dir) + "/" + name + ".png", &error)) << error;
    }

    engine::RecordingRenderer recorder_;
};

TEST_P(LayoutTest, ScreenIsWhole) {
    const WindowSize size = std::get<0>(GetParam());
    const Screen& screen = screens()[std::get<1>(GetParam())];
    screen.open(*driver_);
    engine::Director* director = engine::Director::getInstance();
    const engine::Size design = director->getWinSize();
    const Box window{-kSlack, -kSlack, design.width + kSlack, design.height + kSlack};
    record();
    char name[96];
    std::snprintf(name, sizeof name, "%s-%dx%d-%s", screen.name, size.width, size.height,
                  std::get<2>(GetParam()).code);
    saveShot(name);

    std::ostringstream faults;
    for (const engine::RecordingRenderer::Draw& draw : recorder_.draws()) {
        if (draw.vertices.empty()) continue;
        bool seen = false;
        for (const engine::DrawVertex& v : draw.vertices) seen |= v.color.a > 0;
        if (!seen) continue;
        // Each quad on its own: a nine-slice or a particle system sends many in one batch.
        for (std::size_t q = 0; q + 6 <= draw.vertices.size(); q += 6) {
            Box box = boundsOf(&draw.vertices[q], 6);
            if (draw.clip) {
                const engine::ClipRect& c = *draw.clip;
                box = intersect(box, {c.x, c.y, c.x + c.width, c.y + c.height});
            }
            if (box.empty()) continue;
            // A backdrop covering the whole window may run past it (a picture filled to the shape).
            if (box.x0 <= 0 && box.y0 <= 0 && box.x1 >= design.width && box.y1 >= design.height) continue;
            if (box.x0 < window.x0 || box.y0 < window.y0 || box.x1 > window.x1 || box.y1 > window.y1)
                faults << "a picture " << box.text() << " leaves the window\n";
        }
        // A nine-slice: patches in three rows of three, each row's right edge the next one's left.
        if (draw.vertices.size() == 54) {
            for (int row = 0; row < 3; ++row) {
                for (int col = 0; col < 3; ++col) {
                    const Box patch = boundsOf(&draw.vertices[(row * 3 + col) * 6], 6);
                    if (col < 2) {
                        const Box right = boundsOf(&draw.vertices[(row * 3 + col + 1) * 6], 6);
                        if (std::abs(right.x0 - patch.x1) > kSliceSlack)
                            faults << "nine-slice columns meet " << patch.x1 << " / " << right.x0 << "\n";
                    }
                    if (row < 2) {
                        const Box above = boundsOf(&draw.vertices[((row + 1) * 3 + col) * 6], 6);
                        if (std::abs(above.y0 - patch.y1) > kSliceSlack)
                            faults << "nine-slice rows meet " << patch.y1 << " / " << above.y0 << "\n";
                    }
                }
            }
        }
    }

    // Texts as drawn: cut by the clip they were drawn in (a scrolled page off its view is not shown).
    std::vector<engine::Label*> all, labels;
    collectLabels(director->getRunningScene(), all);
    std::vector<Box> texts;
    std::vector<const engine::Node*> layers;
    for (engine::Label* label : all) {
        Box box = worldBox(label, label->getTextBounds());
        for (const engine::RecordingRenderer::Draw& draw : recorder_.draws()) {
            if (draw.texture == label->getTexture() && draw.clip) {
                const engine::ClipRect& c = *draw.clip;
                box = intersect(box, {c.x, c.y, c.x + c.width, c.y + c.height});
                break;
            }
        }
        if (box.empty()) continue;
        labels.push_back(label);
        texts.push_back(box);
        // The layer of the scene the text belongs to: a dialog's texts cover the screen below.
        const engine::Node* layer = label;
        while (layer->getParent() && layer->getParent() != director->getRunningScene())
            layer = layer->getParent();
        layers.push_back(layer);
        const std::string quoted = "\"" + label->getString() + "\"";
        if (!label->textFitsBox()) faults << "text " << quoted << " is cut by its box\n";
        if (box.x0 < window.x0 || box.y0 < window.y0 || box.x1 > window.x1 || box.y1 > window.y1)
            faults << "text " << quoted << " " << box.text() << " leaves the window\n";
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            if (layers[i] != layers[j]) continue;
            const Box both = intersect(texts[i], texts[j]);
            if (both.x1 - both.x0 > kSlack && both.y1 - both.y0 > kSlack)
                faults << "texts \"" << labels[i]->getString() << "\" and \"" << labels[j]->getString()
                       << "\" overlap\n";
        }
    }
    EXPECT_TRUE(faults.str().empty()) << name << ":\n" << faults.str();
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    const WindowSize size = std::get<0>(info.param);
    return std::string(screens()[std::get<1>(info.param)].name) + "_" + std::to_string(size.width) + "x" +
           std::to_string(size.height) + "_" + std::get<2>(info.param).code;
}

std::vector<std::size_t> screenIndices() {
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < screens().size(); ++i) all.push_back(i);
    return all;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, LayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kSizes), ::testing::ValuesIn(screenIndices()),
                                            ::testing::ValuesIn(kLanguages)),
                         caseName);

}  // namespace
