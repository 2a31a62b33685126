/*
 * Registers pictures with lettering, and wordless ones that need a file for each language. Most go
 * through localized, which registers one drawing function three times under names from variant and
 * passes it the language, with which it picks its caption from a Words entry. The title function
 * does most of the lettering, while UiKit supplies panels, buttons and icons. The aim guide
 * caption takes its own route, because it has a fourth language that Lang lacks.
 */
#include "TextArt.h"

#include <cmath>
#include <string>
#include <utility>

#include "UiKit.h"

namespace {
// A language added here also needs a Words column, a suffix in variant and a place in the loop of
// localized.
enum Lang { kEn, kZh, kJa };

// One caption in each language. The pointers refer to string literals, which live as long as the
// program.
struct Words {
    const char* en;
    const char* zh;
    const char* ja;
    // Anything other than kZh or kJa falls back to English.
    const char* of(Lang l) const { return l == kZh ? zh : l == kJa ? ja : en; }
};

// These captions are global, so the drawing functions below can use them without capturing them.
const Words kHowTo{"HOW TO PLAY", "玩法说明", "あそびかた"};
const Words kAim{"Drag to aim, release to throw", "按住拖动瞄准，松手投掷",
                 "ドラッグでねらって、はなして投げる"};
const Words kFree{"Free every caged friend to win", "救出笼中所有伙伴即可过关",
                  "おりの仲間を全員助けたらクリア"};
const Words kBonus{"Unused weapons earn bonus points", "剩余武器可获得额外分数", "残った武器はボーナス得点"};
const Words kClear{"STAGE CLEAR!", "过关！", "ステージクリア！"};
const Words kFailed{"FAILED", "失败", "失敗…"};
const Words kBest{"NEW BEST!", "新纪录！", "新記録！"};
const Words kLoading{"LOADING...", "加载中...", "ロード中..."};
const Words kMusic{"MUSIC", "音乐", "音楽"};
const Words kSound{"SOUND", "音效", "効果音"};
const Words kAccept{"ACCEPT LIVES", "接收生命", "ライフを受け取る"};
const Words kSend{"SEND LIVES", "赠送生命", "ライフを送る"};
const Words kScore{"SCORE", "分数", "スコア"};
const Words kStage{"STAGE", "关卡", "ステージ"};

// Puts the language before the extension: "help/help.png" becomes "help/help-zh.png", while
// English keeps the plain name. The name must contain a dot, since without one the last substr
// throws.
std::string variant(const std::string& name, Lang l) {
    if (l == kEn) return name;
    size_t dot = name.rfind('.');
    return name.substr(0, dot) + (l == kZh ? "-zh" : "-ja") + name.substr(dot);
}

using LangDraw = std::function<void(Canvas&, Rng&, Lang)>;

// Each picture's function holds its own copy of draw and of the language, so it stays valid after
// this call returns.
void localized(AssetList& l, const std::string& name, int w, int h, LangDraw draw) {
    for (Lang lang : {kEn, kZh, kJa})
        l.picture(variant(name, lang), w, h, [draw, lang](Canvas& c, Rng& r) { draw(c, r, lang); });
}

// Gold title lettering with a dark rim and a light upper half.
void title(Canvas& c, const std::string& text, double cx, double cy, double size, double maxW,
           const Color& fill = Color::hex(0xffcf3a)) {
    // The shadow goes first, 1.5 lower, with a rim a little wider than the real one so that it
    // shows around the letters.
    c.text(text, cx, cy + 1.5, size, Color(0, 0, 0, 0.35), Color(0, 0, 0, 0.35), 2.5, maxW);
    c.text(text, cx, cy, size, fill, fill.darker(0.75), 2.2, maxW);
    cairo_save(c.cr());
    // Limits the light pass to what lies above the middle of the letters: at cy 22 and size 20 it
    // ends at y = 21. The save and restore around it keep the clip from cutting off later drawing.
    cairo_rectangle(c.cr(), 0, 0, c.width(), cy - size * 0.05);
    cairo_clip(c.cr());
    // Same place, size and width limit as the pass before, so the light letters fall exactly on
    // the gold ones. The rim width is 0 to leave the dark rim as it is.
    c.text(text, cx, cy, size, fill.lighter(0.55), Color(), 0, maxW);
    cairo_restore(c.cr());
}

// The two tails are drawn first and run under the band, which starts at 7 percent of the width
// while they reach in to 12. On a 210 by 50 picture the band covers y 4 to 40, so its middle is
// 22, the height at which the callers centre their titles.
void ribbon(Canvas& c, const Color& color) {
    double w = c.width(), h = c.height();
    c.polygon({{0, h * 0.3}, {w * 0.12, h * 0.3}, {w * 0.12, h * 0.95}, {0, h * 0.95}, {w * 0.05, h * 0.62}});
    c.body(color.darker(0.3), 1.0, 0.2);
    c.polygon({{w, h * 0.3}, {w * 0.88, h * 0.3}, {w * 0.88, h * 0.95}, {w, h * 0.95}, {w * 0.95, h * 0.62}});
    c.body(color.darker(0.3), 1.0, 0.2);
    c.roundRect(w * 0.07, h * 0.08, w * 0.86, h * 0.72, 8);
    c.body(color, 1.4, 0.3);
    c.roundRect(w * 0.07, h * 0.08, w * 0.86, h * 0.72, 8);
    c.gloss(0.35);
}

void helpPicture(Canvas& c, Rng&, Lang lang) {
    double w = c.width(), h = c.height();
    UiKit::panel(c, 0, 0, w, h, 20);
    title(c, kHowTo.of(lang), w / 2, 30, 22, w - 90);
    // Row order matters: the index also selects the icon drawn in the branches below.
    const Words* rows[3] = {&kAim, &kFree, &kBonus};
    cairo_t* cr = c.cr();
    for (int i = 0; i < 3; ++i) {
        // Rows are centred at y 78, 140 and 202. Their panels are 50 high, which leaves a gap of
        // 12 between them.
        double y = 78 + i * 62;
        UiKit::innerPanel(c, 18, y - 24, w - 36, 50, 12, Color::hex(0x16224a));
        double ix = 52;
        if (i == 0) {
            // A finger on the screen, the dotted aim line and the target mark it sets.
            for (int k = 0; k < 5; ++k) {
                // Five dots climb from (44, y + 4) to (70, y - 8.8), fading from 0.95 to 0.55 on
                // the way to the mark at (76, y - 12).
                c.circle(ix - 8 + k * 6.5, y + 4 - k * 3.2, 1.7);
                c.fill(Color(1, 1, 1, 0.95 - k * 0.1));
            }
            c.circle(ix + 24, y - 12, 6.5);
            c.stroke(Color::hex(0xff4a3a), 2.2);
            c.circle(ix + 24, y - 12, 1.5);
            c.fill(Color::hex(0xff4a3a));
            c.ellipse(ix - 16, y + 12, 8, 7);
            c.body(Color::hex(0xf5cfa6), 1.0, 0.2);
            // The hand is painted after the dots, so the fingertip covers part of the first one.
            c.roundRect(ix - 14, y - 4, 7, 16, 3.5);
            c.body(Color::hex(0xf5cfa6), 1.0, 0.2);
        } else if (i == 1) {
            c.roundRect(ix - 16, y - 16, 32, 32, 4);
            c.fill(Color::hex(0xfbe3ef));
            // Five bars, 7 apart and centred on the box, which rise 2 above its top edge.
            for (int k = 0; k < 5; ++k) {
                cairo_new_path(cr);
                cairo_move_to(cr, ix - 14 + k * 7, y - 18);
                cairo_line_to(cr, ix - 14 + k * 7, y + 16);
                cairo_set_source_rgba(cr, 0.35, 0.4, 0.5, 1);
                cairo_set_line_width(cr, 2.2);
                cairo_stroke(cr);
            }
            // Painted after the bars, so the heart stands in front of them.
            UiKit::heart(c, ix, y, 16);
        } else {
            UiKit::star(c, ix - 12, y + 2, 18, Color::hex(0xffce2a));
            UiKit::star(c, ix + 2, y - 6, 22, Color::hex(0xffce2a));
            UiKit::star(c, ix + 16, y + 2, 18, Color::hex(0xffce2a));
        }
        // Centred at x = 246 and at most 270 wide, the text spans 111 to 381 on the 400 wide
        // picture. That keeps it clear of the icons and inside the inner panel, which ends at 382.
        c.text(rows[i]->of(lang), (w + 80) / 2 + 6, y + 1, 15, Color(1, 1, 1), Color::hex(0x0e1530), 1.5,
               w - 130);
    }
}
}  // namespace

// Each localized call adds three pictures, 54 in all. The sizes given here are the canvas sizes
// that the fixed coordinates in the drawing functions were worked out for, so change them
// together.
void TextArt::registerAll(AssetList& l) {
    localized(l, "help/help.png", 400, 270, helpPicture);
    localized(l, "finish/finish_win.png", 210, 50, [](Canvas& c, Rng&, Lang lang) {
        ribbon(c, Color::hex(0xd8404a));
        title(c, kClear.of(lang), 105, 22, 20, 160);
    });
    localized(l, "finish/finish_failed.png", 210, 50, [](Canvas& c, Rng&, Lang lang) {
        ribbon(c, Color::hex(0x5a6a8a));
        title(c, kFailed.of(lang), 105, 22, 20, 160, Color::hex(0xe8eef8));
    });
    localized(l, "finish/finish_best.png", 76, 44, [](Canvas& c, Rng&, Lang lang) {
        c.star(38, 22, 36, 26, 14);
        c.body(Color::hex(0xff5a3a), 1.2, 0.3);
        // The width limit of 60 keeps longer translations within the badge, 76 wide.
        title(c, kBest.of(lang), 38, 22, 12, 60, Color::hex(0xfff3b0));
    });
    localized(l, "gongyong/LOADING_new.png", 220, 50,
              [](Canvas& c, Rng&, Lang lang) { title(c, kLoading.of(lang), 110, 25, 26, 200); });
    localized(l, "gongyong/music.png", 140, 28,
              [](Canvas& c, Rng&, Lang lang) { title(c, kMusic.of(lang), 70, 14, 18, 130); });
    localized(l, "gongyong/sound.png", 140, 28,
              [](Canvas& c, Rng&, Lang lang) { title(c, kSound.of(lang), 70, 14, 18, 130); });
    // The divider carries no words; its variants exist so the lookup finds one for every language.
    localized(l, "gongyong/xian.png", 220, 8, [](Canvas& c, Rng&, Lang) {
        c.roundRect(4, 3, 212, 2, 1);
        c.fill(Color::hex(0xe8b64a).withAlpha(0.8));
        // The diamond sits at x = 110, the middle of the picture, and is painted over the line.
        c.polygon({{110, 0}, {115, 4}, {110, 8}, {105, 4}});
        c.body(Color::hex(0xffd54a), 0.6, 0.3);
    });
    localized(l, "message/accept lives.png", 230, 40, [](Canvas& c, Rng&, Lang lang) {
        UiKit::heart(c, 16, 20, 22);
        // Centred at 122 and at most 190 wide, the words begin no further left than 27, where the
        // heart's 22 wide box around x = 16 ends.
        title(c, kAccept.of(lang), 122, 20, 20, 190);
    });
    localized(l, "message/send lives.png", 230, 40, [](Canvas& c, Rng&, Lang lang) {
        UiKit::heart(c, 16, 20, 22);
        title(c, kSend.of(lang), 122, 20, 20, 190);
    });
    localized(l, "ranking/score.png", 64, 22,
              [](Canvas& c, Rng&, Lang lang) { title(c, kScore.of(lang), 32, 11, 13, 60); });
    localized(l, "ranking/stage.png", 96, 30, [](Canvas& c, Rng&, Lang lang) {
        c.roundRect(1, 2, 94, 26, 10);
        c.body(Color::hex(0x4a2a6a), 1.2, 0.25);
        title(c, kStage.of(lang), 48, 15, 16, 84);
    });
    // Start buttons and ranking button rows: the game writes "Start", "More" and "Invite friends"
    // on them as labels, so the pictures stay wordless in every language.
    for (int pressed = 0; pressed < 2; ++pressed) {
        localized(l, pressed ? "gongyong/atart2.png" : "gongyong/atart1.png", 156, 44,
                  [pressed](Canvas& c, Rng&, Lang) {
                      // The pill's face moves down 1.5 when pressed. What is drawn on it adds
                      // pressed * 1.5 to its y values for the same reason; otherwise it would seem
                      // to slide on the button.
                      UiKit::pill(c, 0, 0, 156, 44, Color::hex(0xffe27a),
                                  pressed ? UiKit::State::Pressed : UiKit::State::Normal);
                      // Two arrowheads side by side: the first ends at 142, just before the second
                      // starts at 143.
                      for (double x : {136.0, 143.0}) {
                          c.polygon({{x, 15.0 + pressed * 1.5},
                                     {x + 6, 20.5 + pressed * 1.5},
                                     {x, 26.0 + pressed * 1.5}});
                          c.fill(Color::hex(0xfc7209).withAlpha(0.55));
                      }
                  });
        localized(l, pressed ? "ranking/p_4.png" : "ranking/p_3.png", 360, 36,
                  [pressed](Canvas& c, Rng&, Lang) {
                      UiKit::pill(c, 0, 0, 360, 36, Color::hex(0x3aa84a),
                                  pressed ? UiKit::State::Pressed : UiKit::State::Normal);
                      UiKit::friends(c, 30, 17 + pressed * 1.5, 26);
                  });
        localized(
            l, pressed ? "ranking/p_6.png" : "ranking/p_5.png", 360, 36, [pressed](Canvas& c, Rng&, Lang) {
                UiKit::pill(c, 0, 0, 360, 36, Color::hex(0x3b7dd8),
                            pressed ? UiKit::State::Pressed : UiKit::State::Normal);
                // A triangle pointing down, centred on x = 30 like the friends icon of the other
                // button row.
                c.polygon(
                    {{22, 13.0 + pressed * 1.5}, {38, 13.0 + pressed * 1.5}, {30, 23.0 + pressed * 1.5}});
                c.fill(Color(1, 1, 1, 0.9));
            });
    }
}

// Uses the same size and lettering as the music and sound captions, so the three match. The
// suffixes go straight into the name, as in "gongyong/aimguide-ko.png", without help from variant.
void TextArt::registerAimGuide(AssetList& l) {
    const std::pair<const char*, const char*> captions[] = {
        {"", "AIM GUIDE"}, {"-zh", "瞄准线"}, {"-ja", "照準ガイド"}, {"-ko", "조준선"}};
    for (const auto& [suffix, words] : captions) {
        // A named copy is captured because lambdas can't capture structured bindings before C++20.
        const std::string text = words;
        l.picture(std::string("gongyong/aimguide") + suffix + ".png", 140, 28,
                  [text](Canvas& c, Rng&) { title(c, text, 70, 14, 18, 130); });
    }
}
