/*
 * Builds a small animated stage out of pictures painted in memory, for the desktop tests to click
 * on and photograph. launch() creates the scene and hands it to the Director; init() then has one
 * builder per group add its nodes, each with a z-order that settles what covers what. The painters
 * in the unnamed namespace return canvases, which spriteOf() turns into sprites, and a builder
 * leaves out a piece that could not be made. The windmill and scroller builders keep pointers to
 * the nodes that tick() moves on later frames, so tick() checks them for null first.
 */
#include "ShowcaseScene.h"

#include <cmath>
#include <string>

#include "desktop/PictureCanvas.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/Texture2D.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MessageBox.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/ScrollView.h"

namespace desktop {

using engine::Color4B;
using engine::Vec2;

namespace {

const char* const FONT = "Helvetica-Bold";

// The builders treat a null result as a picture that could not be made, so each use of this
// function needs a null check.
engine::Sprite* spriteOf(const PictureCanvas& canvas) {
    return engine::Sprite::createWithTexture(canvas.toTexture());
}

// Later shapes cover earlier ones, so the order is rim, face, seams, brace and then the two rails,
// which lie over the brace. For size 36 the three seams fall at 9, 18 and 27.
PictureCanvas woodCrate(int size) {
    PictureCanvas c(size, size);
    float s = static_cast<float>(size);
    c.roundedRect(0, 0, s, s, 4, Color4B(96, 58, 28, 255));
    c.roundedRect(3, 3, s - 6, s - 6, 3, Color4B(196, 132, 70, 255));
    for (int i = 1; i < 4; ++i) c.line(4, s * i / 4, s - 4, s * i / 4, 1.5f, Color4B(150, 96, 48, 255));
    c.line(6, 6, s - 6, s - 6, 5, Color4B(120, 74, 36, 255));
    c.roundedRect(0, 0, s, 5, 2, Color4B(96, 58, 28, 255));
    c.roundedRect(0, s - 5, s, 5, 2, Color4B(96, 58, 28, 255));
    return c;
}

// The spots' centres scale with the block while their radii are fixed pixels. On the tower's 72 x
// 30 base the first spot is at (18, 12); on the 10 x 18 torch post the same spots fill most of the
// width.
PictureCanvas stoneBlock(int w, int h) {
    PictureCanvas c(w, h);
    c.roundedRect(0, 0, static_cast<float>(w), static_cast<float>(h), 5, Color4B(88, 92, 104, 255));
    c.roundedRect(2, 2, w - 4.f, h - 4.f, 4, Color4B(150, 154, 166, 255));
    c.circle(w * 0.25f, h * 0.4f, 5, Color4B(126, 130, 142, 255));
    c.circle(w * 0.62f, h * 0.62f, 7, Color4B(132, 136, 148, 255));
    c.circle(w * 0.82f, h * 0.3f, 3, Color4B(120, 124, 136, 255));
    c.line(w * 0.42f, 3, w * 0.5f, h * 0.45f, 1.5f, Color4B(100, 104, 116, 255));
    return c;
}

// Alpha values below 255 let the backdrop show through the pane. The two slanted glints are more
// opaque than the body, so they stay visible against a bright sky.
PictureCanvas glassPane(int w, int h) {
    PictureCanvas c(w, h);
    c.roundedRect(0, 0, static_cast<float>(w), static_cast<float>(h), 3, Color4B(150, 220, 240, 120));
    c.roundedRect(1.5f, 1.5f, w - 3.f, h - 3.f, 2, Color4B(200, 240, 255, 90));
    c.line(w * 0.3f, h * 0.15f, w * 0.7f, h * 0.45f, 2.5f, Color4B(255, 255, 255, 190));
    c.line(w * 0.3f, h * 0.55f, w * 0.6f, h * 0.75f, 1.5f, Color4B(255, 255, 255, 150));
    return c;
}

PictureCanvas ironBeam(int w, int h) {
    PictureCanvas c(w, h);
    c.roundedRect(0, 0, static_cast<float>(w), static_cast<float>(h), 3, Color4B(46, 52, 62, 255));
    c.roundedRect(2, 2, w - 4.f, h - 4.f, 2, Color4B(98, 108, 124, 255));
    c.line(4, 4, w - 4.f, 4, 1.5f, Color4B(150, 160, 176, 255));
    // Rivets start at 8 and repeat every 16 pixels while they are short of w - 4. A 96-pixel beam
    // gets six, at 8 to 88, and the windmill's 110-pixel post gets a seventh at 104.
    for (float x = 8; x < w - 4; x += 16) c.circle(x, h / 2.f, 2.2f, Color4B(60, 66, 78, 255));
    return c;
}

// Proportions follow the size, and the order matters: skin band over the dark head, then eyes,
// then glints. At size 40 the eyes sit at x = 14 and 26, and each glint is 0.8 to the right of its
// eye's centre.
PictureCanvas ninjaHead(int size) {
    PictureCanvas c(size, size);
    float s = static_cast<float>(size), m = s / 2;
    c.circle(m, m, m - 1, Color4B(34, 36, 54, 255));
    c.roundedRect(3, m - s * 0.16f, s - 6, s * 0.3f, s * 0.12f, Color4B(238, 206, 170, 255));
    c.circle(m - s * 0.15f, m - 1, s * 0.07f, Color4B(30, 30, 40, 255));
    c.circle(m + s * 0.15f, m - 1, s * 0.07f, Color4B(30, 30, 40, 255));
    c.circle(m - s * 0.13f, m - 2, s * 0.025f, Color4B(255, 255, 255, 255));
    c.circle(m + s * 0.17f, m - 2, s * 0.025f, Color4B(255, 255, 255, 255));
    c.line(s * 0.2f, m - s * 0.2f, s * 0.8f, m - s * 0.2f, 3, Color4B(200, 40, 50, 255));
    // The loose end of the headband runs to s + 2, two pixels beyond the canvas, so its tip is not
    // part of the picture.
    c.line(s - 3, m - s * 0.2f, s + 2, m - s * 0.45f, 3, Color4B(200, 40, 50, 255));
    return c;
}

PictureCanvas disc(int size, const Color4B& color) {
    PictureCanvas c(size, size);
    // Half a pixel less than the full radius keeps the rim inside the canvas: 63.5 for a size of
    // 128.
    c.circle(size / 2.f, size / 2.f, size / 2.f - 0.5f, color);
    return c;
}

PictureCanvas blade(int w, int h) {
    PictureCanvas c(w, h);
    // A corner radius of half the height gives fully rounded ends. The inner shape is inset by 2
    // and its radius shrinks by 2 as well, so the rim keeps an even width.
    c.roundedRect(0, 0, static_cast<float>(w), static_cast<float>(h), h / 2.f, Color4B(120, 60, 40, 255));
    c.roundedRect(2, 2, w - 4.f, h - 4.f, h / 2.f - 2, Color4B(236, 226, 200, 255));
    c.line(h / 2.f, h / 2.f, w - h / 2.f, h / 2.f, 1.5f, Color4B(190, 170, 140, 255));
    return c;
}

// Both states have the same outer size, so swapping them does not move the button's outline. The
// pressed one has darker colours, a face shifted by one pixel and no highlight.
PictureCanvas buttonPicture(int w, int h, bool pressed) {
    PictureCanvas c(w, h);
    Color4B rim = pressed ? Color4B(130, 60, 10, 255) : Color4B(160, 80, 16, 255);
    Color4B face = pressed ? Color4B(220, 120, 30, 255) : Color4B(252, 160, 50, 255);
    c.roundedRect(0, 0, static_cast<float>(w), static_cast<float>(h), h / 2.f, rim);
    c.roundedRect(2, pressed ? 3.f : 2.f, w - 4.f, h - 6.f, h / 2.f - 2, face);
    if (!pressed) c.roundedRect(8, 4, w - 16.f, h * 0.3f, h * 0.15f, Color4B(255, 220, 150, 160));
    return c;
}

// The badge is sized from the height alone: on a 46 x 60 card it is centred at (23, 25.2) with
// radii 12 and 6.6.
PictureCanvas card(int w, int h, const Color4B& color) {
    PictureCanvas c(w, h);
    c.roundedRect(0, 0, static_cast<float>(w), static_cast<float>(h), 6, Color4B(40, 40, 60, 200));
    c.roundedRect(2, 2, w - 4.f, h - 4.f, 5, color);
    c.circle(w / 2.f, h * 0.42f, h * 0.2f, Color4B(255, 236, 120, 255));
    c.circle(w / 2.f, h * 0.42f, h * 0.11f, Color4B(255, 200, 60, 255));
    return c;
}

engine::Node* labelledButton(const std::string& text, bool pressed) {
    engine::Sprite* face = spriteOf(buttonPicture(84, 34, pressed));
    engine::Label* label = engine::Label::create(text, FONT, 15);
    // Without a face the result is null; without a label it is a plain button that can still be
    // pressed.
    if (!face || !label) return face;
    label->setColor(engine::Color3B(70, 30, 6));
    // 42 is half of the 84-pixel face. The pressed text sits 2 points lower, so it moves with the
    // face.
    label->setPosition(Vec2(42, pressed ? 16 : 18));
    face->addChild(label);
    return face;
}

}  // namespace

ShowcaseScene* ShowcaseScene::create() {
    return engine::createAutoreleased<ShowcaseScene>([](ShowcaseScene& s) { return s.init(); });
}

// Returns false without touching the Director when the scene could not be built, so the caller can
// tell that nothing was started.
bool ShowcaseScene::launch() {
    ShowcaseScene* scene = create();
    if (!scene) return false;
    engine::Director::getInstance()->runWithScene(scene);
    return true;
}

// Reads the Director's current size on each call, so that size must be set beforehand. For a width
// of 480 the result is (430, 28), and helloButtonPosition() gives (338, 28).
Vec2 ShowcaseScene::soundButtonPosition() {
    float width = engine::Director::getInstance()->getWinSize().width;
    return Vec2(width - BUTTON_FROM_RIGHT, BUTTON_Y);
}

Vec2 ShowcaseScene::helloButtonPosition() {
    return soundButtonPosition() - Vec2(BUTTON_SPACING, 0);
}

bool ShowcaseScene::init() {
    if (!Scene::init()) return false;
    setName("Showcase");
    engine::Size win = engine::Director::getInstance()->getWinSize();
    // The same 52 is written out in buildBackdrop(), as the height of the grass and the base of
    // the hills, and in tick(), as part of the comet's centre. Change them together, or the tower
    // and the mill no longer stand on the grass.
    const float groundY = 52;
    buildBackdrop(win.width, win.height);
    buildTower(groundY);
    // tick() repeats the factor 0.42 to find the mill again, so the two must stay equal or the
    // comet circles an empty spot.
    buildWindmill(Vec2(win.width * 0.42f, groundY));
    // The view is 180 wide, so starting at width - 196 leaves 16 points to the right edge.
    buildScroller(Vec2(win.width - 196, 116));
    buildTitle(win.width, win.height);
    buildMenu(win.width);
    schedule([this](float dt) { tick(dt); }, "showcase.tick");
    return true;
}

void ShowcaseScene::buildBackdrop(float width, float height) {
    // The gradient changes only from top to bottom, so a strip 4 pixels wide can be stretched over
    // the whole width.
    PictureCanvas sky(4, 128);
    sky.verticalGradient(Color4B(70, 120, 200, 255), Color4B(250, 200, 150, 255));
    if (engine::Sprite* s = spriteOf(sky)) {
        s->setAnchorPoint(Vec2(0, 0));
        // At 480 x 320 this scales by 121 and 2.5, giving 484 x 320; the extra 1 makes the strip
        // overlap the right edge. With the anchor in the corner, the sprite grows up and to the
        // right from the origin.
        s->setScale(width / 4 + 1, height / 128);
        addChild(s, -10);
    }
    // Far hills: big discs tinted by their distance.
    const struct {
        // x is a fraction of the scene's width, y is measured from the top of the grass, and r is
        // the radius in points. The first hill is centred at (48, -8) in a 480-point scene and
        // scaled by 300 / 128, so it rises to about 142; the ground, at a higher z-order, hides
        // its lower part.
        float x, y, r;
        Color4B c;
    } hills[] = {{0.1f, -60, 150, {120, 150, 140, 255}},
                 {0.55f, -90, 190, {110, 140, 128, 255}},
                 {0.95f, -70, 160, {124, 154, 142, 255}}};
    for (const auto& h : hills) {
        if (engine::Sprite* s = spriteOf(disc(128, h.c))) {
            s->setPosition(Vec2(width * h.x, h.y + 52));
            s->setScale(h.r * 2 / 128);
            addChild(s, -9);
        }
    }
    if (engine::LayerColor* ground = engine::LayerColor::create(Color4B(92, 142, 60, 255), width, 52))
        addChild(ground, -5);
    // The dirt is in front of the grass but only 30 high, so a band of 22 points of grass stays
    // visible above it.
    if (engine::LayerColor* dirt = engine::LayerColor::create(Color4B(120, 86, 52, 255), width, 30))
        addChild(dirt, -4);
}

void ShowcaseScene::buildTower(float groundY) {
    // A stack of the four materials, as a level would pile them.
    float x = 70, y = groundY;
    // y is the top of the stack so far and is captured by reference, so the order of the calls is
    // the order of the pieces. The 30-high stone goes from 52 to 82 with its centre at 67, and the
    // next piece starts at 82. A missing piece leaves y alone, so the one after it takes its
    // place. Rotation does not count towards the height.
    auto place = [this, &x, &y](engine::Sprite* s, float rotation) {
        if (!s) return;
        const engine::Size& size = s->getContentSize();
        s->setPosition(Vec2(x, y + size.height / 2));
        s->setRotation(rotation);
        addChild(s);
        y += size.height;
    };
    place(spriteOf(stoneBlock(72, 30)), 0);
    engine::Sprite* left = spriteOf(woodCrate(36));
    engine::Sprite* right = spriteOf(woodCrate(36));
    // The crates form one row, so they are added together or not at all; y rises only if they are
    // there. Centres 18 to either side of x make the 36-wide crates meet in the middle.
    if (left && right) {
        left->setPosition(Vec2(x - 18, y + 18));
        right->setPosition(Vec2(x + 18, y + 18));
        // Mirroring makes the two braces slant in opposite directions.
        right->setFlipX(true);
        addChild(left);
        addChild(right);
        y += 36;
    }
    place(spriteOf(ironBeam(96, 14)), -4);
    place(spriteOf(glassPane(22, 50)), 0);
    if (engine::Sprite* head = spriteOf(ninjaHead(40))) {
        head->setPosition(Vec2(x + 2, y + 18));
        // The two moves are relative and cancel out, so the head returns to its starting height
        // every 1.2 seconds and does not drift however long the loop runs.
        head->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::EaseInOut::create(engine::MoveBy::create(0.6f, Vec2(0, 10)), 2),
            engine::EaseInOut::create(engine::MoveBy::create(0.6f, Vec2(0, -10)), 2))));
        addChild(head, 1);
    }
    // A torch beside the tower: a particle effect made in code, added softly.
    if (engine::ParticleSystem* fire = engine::ParticleSystem::createWithTotalParticles(120)) {
        fire->setLife(0.9f);
        fire->setLifeVar(0.3f);
        // 110 particles a second living 0.9 seconds on average means about 99 alive at once,
        // within the limit of 120. Raising the rate or the life calls for a higher limit too.
        fire->setEmissionRate(110);
        fire->setAngle(90);
        fire->setAngleVar(14);
        fire->setSpeed(60);
        fire->setSpeedVar(20);
        fire->setPosVar(Vec2(5, 0));
        fire->setGravity(Vec2(0, 20));
        fire->setStartSize(18);
        fire->setStartSizeVar(6);
        fire->setEndSize(4);
        fire->setStartColor({1, 0.6f, 0.15f, 0.9f});
        fire->setStartColorVar({0, 0.15f, 0.05f, 0.1f});
        // An end alpha of 0 makes the particles fade out instead of vanishing abruptly at the end
        // of their life.
        fire->setEndColor({0.9f, 0.15f, 0.05f, 0});
        fire->setBlendFunc(engine::BlendFunc::additive());
        // The post is 18 high and stands on the ground, so the flame starts 2 points below its
        // top, and its higher z-order draws it in front.
        fire->setPosition(Vec2(138, groundY + 16));
        addChild(fire, 2);
    }
    if (engine::Sprite* post = spriteOf(stoneBlock(10, 18))) {
        post->setPosition(Vec2(138, groundY + 9));
        addChild(post, 1);
    }
}

void ShowcaseScene::buildWindmill(const Vec2& at) {
    // A post, a hub turning forever and four blades: nested, rotated and scaled nodes.
    if (engine::Sprite* post = spriteOf(ironBeam(110, 10))) {
        // The beam is painted lying down and turned upright here. Its centre is raised by 55, half
        // its length, so it reaches from the ground to the hub at 110.
        post->setRotation(-90);
        post->setPosition(Vec2(at.x, at.y + 55));
        addChild(post);
    }
    // The hub is separate from the post so that only the blades turn. Everything added to it
    // shares its rotation.
    engine::Node* hub = engine::Node::create();
    if (!hub) return;
    hub->setPosition(Vec2(at.x, at.y + 110));
    addChild(hub, 1);
    for (int i = 0; i < 4; ++i) {
        engine::Node* arm = engine::Node::create();
        engine::Sprite* b = spriteOf(blade(70, 16));
        if (!arm || !b) continue;
        // The arms stand at 0, 90, 180 and 270 degrees. The arm carries the angle, so each blade
        // can be placed along its own x axis without any trigonometry.
        arm->setRotation(90.f * i);
        // Anchored at the middle of its inner end, the blade points outwards, from 6 to 76 points
        // from the hub's centre.
        b->setAnchorPoint(Vec2(0, 0.5f));
        b->setPosition(Vec2(6, 0));
        // Odd blades are drawn at 0.8 of their thickness. The red tip is the blade's child, so it
        // is flattened along with it.
        b->setScale(1, i % 2 ? 0.8f : 1.0f);
        arm->addChild(b);
        if (engine::Sprite* tip = spriteOf(disc(16, Color4B(220, 60, 60, 255)))) {
            tip->setPosition(Vec2(64, 8));
            tip->setScale(0.6f);
            b->addChild(tip);
        }
        hub->addChild(arm);
    }
    if (engine::Sprite* cap = spriteOf(disc(18, Color4B(60, 50, 50, 255)))) hub->addChild(cap, 1);
    // A full turn ends where it began, so the repeat shows no jump.
    hub->runAction(engine::RepeatForever::create(engine::RotateBy::create(4, 360)));

    // A comet circling the mill with a motion streak behind it.
    if (engine::Sprite* dot = spriteOf(disc(12, Color4B(255, 250, 220, 255)))) {
        streak_ = engine::MotionStreak::create(0.6f, 1, 10, engine::Color3B(255, 240, 190),
                                               engine::ParticleSystem::defaultTexture());
        // The streak goes below the comet's z-order, so the comet is drawn on top of its own
        // trail. If the streak could not be made, the comet stays where it is placed here, because
        // tick() moves the two only as a pair.
        if (streak_) addChild(streak_, 2);
        dot->setPosition(Vec2(at.x, at.y + 110));
        addChild(dot, 3);
        comet_ = dot;
    }
}

void ShowcaseScene::buildScroller(const Vec2& at) {
    const float cardW = 46, cardH = 60, gap = 8;
    const Color4B colours[] = {{232, 92, 80, 255},   {240, 170, 60, 255},  {120, 190, 90, 255},
                               {70, 170, 200, 255},  {110, 110, 210, 255}, {190, 100, 200, 255},
                               {230, 120, 160, 255}, {90, 200, 170, 255}};
    engine::Node* strip = engine::Node::create();
    if (!strip) return;
    float x = gap;
    int n = 0;
    for (const Color4B& c : colours) {
        // x advances even when a card could not be made, leaving a gap in the strip, while n
        // counts only the cards that exist, so their numbers stay consecutive.
        if (engine::Sprite* s = spriteOf(card(static_cast<int>(cardW), static_cast<int>(cardH), c))) {
            s->setPosition(Vec2(x + cardW / 2, gap + cardH / 2));
            strip->addChild(s);
            if (engine::Label* number = engine::Label::create(std::to_string(++n), FONT, 14)) {
                number->setPosition(Vec2(cardW / 2, 10));
                s->addChild(number);
            }
        }
        x += cardW + gap;
    }
    // x has grown to 8 + 8 * 54 = 440 by now, and the height is 60 + 16 = 76. The 180-wide view
    // needs this size to know how far it can scroll, so it is set before the strip is handed over.
    strip->setContentSize(engine::Size(x, cardH + 2 * gap));
    scroller_ = engine::ScrollView::create(engine::Size(180, cardH + 2 * gap), strip);
    // Without the view, its frame and hint are left out too, and tick() finds scroller_ null.
    if (!scroller_) return;
    scroller_->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    scroller_->setPosition(at);
    // 4 points larger than the view on every side: 188 x 84 around 180 x 76. Its lower z-order
    // keeps it behind the cards.
    if (engine::LayerColor* frame =
            engine::LayerColor::create(Color4B(30, 30, 50, 110), 188, cardH + 2 * gap + 8)) {
        frame->setPosition(at - Vec2(4, 4));
        addChild(frame, 0);
    }
    addChild(scroller_, 1);
    if (engine::Label* hint = engine::Label::create("drag me", FONT, 11)) {
        hint->setPosition(at + Vec2(90, cardH + 2 * gap + 12));
        hint->setColor(engine::Color3B(40, 40, 70));
        addChild(hint, 1);
    }
}

void ShowcaseScene::buildTitle(float width, float height) {
    engine::Label* shadow = engine::Label::create("VEXMOOR", FONT, 40);
    engine::Label* title = engine::Label::create("VEXMOOR", FONT, 40);
    // The title and its shadow appear together or not at all. The shadow is offset by 2 points
    // right and down and lies one z-order lower; only the title pulses.
    if (shadow && title) {
        shadow->setColor(engine::Color3B(30, 40, 80));
        shadow->setOpacity(140);
        shadow->setPosition(Vec2(width / 2 + 2, height - 42));
        title->setColor(engine::Color3B(255, 236, 170));
        title->setPosition(Vec2(width / 2, height - 40));
        addChild(shadow, 5);
        addChild(title, 6);
        // ScaleTo takes absolute scales, so each 2.4-second round ends at exactly 1.0 and no error
        // builds up.
        title->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::EaseInOut::create(engine::ScaleTo::create(1.2f, 1.06f), 2),
                                     engine::EaseInOut::create(engine::ScaleTo::create(1.2f, 1.0f), 2))));
    }
    // The escapes are the UTF-8 bytes of a middle dot. The space after each is needed in front of
    // a word, because a hex escape takes in every hex digit that follows it.
    if (engine::Label* sub =
            engine::Label::create("glass  \xC2\xB7  wood  \xC2\xB7  stone  \xC2\xB7  iron", FONT, 14)) {
        sub->setColor(engine::Color3B(40, 50, 90));
        sub->setPosition(Vec2(width / 2, height - 74));
        sub->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeTo::create(1.5f, 120), engine::FadeTo::create(1.5f, 255))));
        addChild(sub, 5);
    }
}

void ShowcaseScene::buildMenu(float width) {
    (void)width;
    // Each item gets two separately built faces, one at rest and one pressed.
    auto soundItem = engine::MenuItemSprite::create(
        labelledButton("Sound", false), labelledButton("Sound", true),
        [](engine::Ref*) { engine::AudioEngine::getInstance()->playEffect(BUTTON_SOUND); });
    auto helloItem = engine::MenuItemSprite::create(
        labelledButton("Hello", false), labelledButton("Hello", true), [](engine::Ref*) {
            // The sound comes before the message box, and the desktop test expects the two trace
            // lines in this order.
            engine::AudioEngine::getInstance()->playEffect(BUTTON_SOUND);
            engine::MessageBox::show("Vexmoor", "Hello from the showcase!");
        });
    // One missing item means no menu at all, rather than one with a single button.
    if (!soundItem || !helloItem) return;
    soundItem->setPosition(soundButtonPosition());
    helloItem->setPosition(helloButtonPosition());
    if (engine::Menu* menu = engine::Menu::create(helloItem, soundItem)) {
        // With the menu at the origin, the items' positions are scene positions, so the buttons
        // end up exactly where the two position functions say.
        menu->setPosition(Vec2(0, 0));
        addChild(menu, 10);
    }
}

// Runs with the time since the last call, so the speeds below are per second and do not depend on
// the frame rate.
void ShowcaseScene::tick(float dt) {
    time_ += dt;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    if (comet_ && streak_) {
        Vec2 centre(win.width * 0.42f, 52 + 110);
        // An ellipse 92 points to each side and 42 up and down around the hub, at 2.2 radians a
        // second, or about 2.9 seconds a round. In a 480-point scene the centre is (201.6, 162).
        Vec2 p = centre + Vec2(std::cos(time_ * 2.2f) * 92, std::sin(time_ * 2.2f) * 42);
        comet_->setPosition(p);
        streak_->setPosition(p);
    }
    // The strip of cards glides back and forth unless someone is dragging it.
    if (scroller_ && !scroller_->isDragging()) {
        // The timer stands still during a drag and keeps its value, so the next glide comes after
        // the rest of the 2.5 seconds.
        scrollTimer_ += dt;
        if (scrollTimer_ >= 2.5f) {
            scrollTimer_ = 0;
            Vec2 target = scrollForward_ ? scroller_->minContainerOffset() : scroller_->maxContainerOffset();
            // A glide takes 1.6 seconds and the next starts 2.5 seconds after this one, so it has
            // finished and the strip has rested before it turns back. Keep the duration below the
            // interval when changing either.
            scroller_->setContentOffsetInDuration(target, 1.6f);
            scrollForward_ = !scrollForward_;
        }
    }
}

}  // namespace desktop
