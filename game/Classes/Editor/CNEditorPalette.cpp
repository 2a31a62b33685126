/*
 * Draws a panel of group tabs above a grid of cells and turns a press into an element code. The
 * background and tabs are built once, while rebuild throws away and recreates what hangs under the
 * cells node whenever the group or page is set. Drawing and hit testing share tabRect and
 * cellRect, so what is seen and what is pressed stay aligned. group and page are the state behind
 * both; showGroup sets them, keeps the page in range and then rebuilds.
 */
#include "CNEditorPalette.h"

#include <algorithm>

#include "CNEditorField.h"
#include "CNEditorLevel.h"
#include "CNPlaceholder.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "supports/SHLanguages.h"

namespace {

constexpr float kTabHeight = 16;
constexpr int kTabsPerRow = 4;
// Three columns take 162 of the 168 points of width, which leaves a margin of 3 on each side.
constexpr float kCell = 54;
constexpr float kArrowHeight = 18;
const char* const kFont = "Helvetica-Bold";

std::string tr(const std::string& key) {
    return SHLanguages::curLanguages()->valueForString(key);
}

}  // namespace

CNEditorPalette* CNEditorPalette::create(int stage) {
    return engine::createAutoreleased<CNEditorPalette>(
        [stage](CNEditorPalette& p) { return p.initWithStage(stage); });
}

// Emptying the cells here drops the previews while world still exists, because members are
// destroyed before the Node base. cells is still null if init stopped early.
CNEditorPalette::~CNEditorPalette() {
    if (cells) cells->removeAllChildren();
}

bool CNEditorPalette::initWithStage(int stageIndex) {
    if (!Node::init()) return false;
    stage = stageIndex;
    world = std::make_unique<b2World>(b2Vec2(0, 0));
    setContentSize(engine::Size(kWidth, kHeight));
    if (engine::LayerColor* panel =
            engine::LayerColor::create(engine::Color4B(24, 30, 52, 245), kWidth, kHeight))
        addChild(panel, 0);
    if (engine::LayerColor* rim =
            engine::LayerColor::create(engine::Color4B(214, 170, 90, 255), 2, kHeight)) {
        rim->setPosition(engine::Vec2(kWidth - 2, 0));
        addChild(rim, 1);
    }
    for (int g = 0; g < CNEditorCatalog::GROUP_COUNT; ++g) {
        const engine::Rect r = tabRect(g);
        engine::LayerColor* tab = engine::LayerColor::create(engine::Color4B(60, 70, 110, 255),
                                                             r.size.width - 2, r.size.height - 2);
        tab->setPosition(r.origin + engine::Vec2(1, 1));
        // The tag is how rebuild finds this tab again to recolour it, so both places must use 100
        // + g.
        tab->setTag(100 + g);
        addChild(tab, 1);
        engine::Label* name = engine::Label::create(
            tr(CNEditorCatalog::groupKey(static_cast<CNEditorCatalog::Group>(g))), kFont, 8, r.size,
            engine::Label::HAlignment::CENTER, engine::Label::VAlignment::CENTER);
        name->setPosition(engine::Vec2(r.getMidX(), r.getMidY()));
        addChild(name, 2);
    }
    // The changing contents get a node of their own, so rebuild can clear them without touching
    // the panel and tabs. It must exist before the first rebuild.
    cells = engine::Node::create();
    addChild(cells, 2);
    rebuild();
    return true;
}

// y grows upwards, so row 0 is the top one. Index 5 is column 1 of row 1: x = 42, y = 258 - 32 =
// 226.
engine::Rect CNEditorPalette::tabRect(int index) const {
    const float w = kWidth / kTabsPerRow;
    const int row = index / kTabsPerRow, column = index % kTabsPerRow;
    return engine::Rect(column * w, kHeight - (row + 1) * kTabHeight, w, kTabHeight);
}

engine::Rect CNEditorPalette::cellRect(int column, int row) const {
    // Rounds up, so a partly filled last row of tabs still gets its full height: 5 groups would
    // give 8 / 4 = 2 rows.
    const int tabRows = (CNEditorCatalog::GROUP_COUNT + kTabsPerRow - 1) / kTabsPerRow;
    const float top = kHeight - tabRows * kTabHeight - 4;
    const float left = (kWidth - kColumns * kCell) / 2;
    return engine::Rect(left + column * kCell, top - (row + 1) * kCell, kCell, kCell);
}

engine::Vec2 CNEditorPalette::cellCenter(int column, int row) const {
    const engine::Rect r = cellRect(column, row);
    return engine::Vec2(r.getMidX(), r.getMidY());
}

engine::Vec2 CNEditorPalette::tabCenter(CNEditorCatalog::Group g) const {
    const engine::Rect r = tabRect(g);
    return engine::Vec2(r.getMidX(), r.getMidY());
}

// Rounds up: 13 items make (13 + 11) / 12 = 2 pages. An empty group still counts as one page,
// which keeps the clamp in showGroup and the remainder in press valid.
int CNEditorPalette::pageCount() const {
    const int items = static_cast<int>(CNEditorCatalog::itemsOf(group).size());
    return std::max(1, (items + kColumns * kRows - 1) / (kColumns * kRows));
}

void CNEditorPalette::showGroup(CNEditorCatalog::Group g, int p) {
    // Set before the clamp, because pageCount counts the items of the current group.
    group = g;
    page = std::max(0, std::min(p, pageCount() - 1));
    rebuild();
}

void CNEditorPalette::rebuild() {
    cells->removeAllChildren();
    for (int g = 0; g < CNEditorCatalog::GROUP_COUNT; ++g) {
        if (engine::Node* tab = getChildByTag(100 + g))
            tab->setColor(g == group ? engine::Color3B(214, 150, 60) : engine::Color3B(60, 70, 110));
    }
    const auto items = CNEditorCatalog::itemsOf(group);
    const std::size_t first = static_cast<std::size_t>(page * kColumns * kRows);
    for (std::size_t i = first; i < items.size() && i < first + kColumns * kRows; ++i) {
        // Slots fill each row from left to right: slot 7 is column 1 of row 2.
        const int slot = static_cast<int>(i - first);
        const engine::Rect r = cellRect(slot % kColumns, slot / kColumns);
        engine::LayerColor* back = engine::LayerColor::create(engine::Color4B(255, 255, 255, 28),
                                                              r.size.width - 4, r.size.height - 4);
        back->setPosition(r.origin + engine::Vec2(2, 2));
        cells->addChild(back, 0);
        // The element itself, built as the field builds it, shrunk to fit the cell.
        CNEditorLevel one;
        CNEditorLevel::Element element;
        element.id = items[i]->id;
        one.elements().push_back(element);
        if (element.isWeapon()) {
            // Indexed by the third digit of the code, so a weapon kind beyond 3 needs an icon
            // added here.
            static const char* const icons[] = {"game/game_weapon_one.png", "game/game_weapon_tri.png",
                                                "game/game_weapon_bomb.png", "game/game_weapon_stab.png"};
            if (engine::Sprite* icon =
                    CNPlaceholder::createSprite(icons[element.id[2] - '0'], engine::Size(26, 26))) {
                icon->setPosition(engine::Vec2(r.getMidX(), r.getMidY() + 5));
                cells->addChild(icon, 1);
            }
        } else if (CNEditorField* preview = CNEditorField::create()) {
            preview->showElementsOnly(one, stage);
            // The preview holds a single element, so its index is 0. Its bounds can be asked for
            // only after showElementsOnly has built it.
            const engine::Rect box = preview->boundsOf(0);
            const float side = std::max(box.size.width, box.size.height);
            // Only shrinks: a side of 72 gives 0.5, while 36 or less stays at 1, which also keeps
            // a side of 0 out of the division.
            const float scale = side > 36 ? 36 / side : 1;
            preview->setScale(scale);
            // Takes away the scaled middle of the box, so the element itself, not the preview's
            // origin, lands 5 points above the cell's middle, leaving room for the caption.
            preview->setPosition(
                engine::Vec2(r.getMidX() - box.getMidX() * scale, r.getMidY() + 5 - box.getMidY() * scale));
            cells->addChild(preview, 1);
        }
        std::string caption = tr(items[i]->captionKey);
        if (!items[i]->detail.empty()) caption += " " + items[i]->detail;
        engine::Label* label =
            engine::Label::create(caption, kFont, 7, engine::Size(r.size.width - 2, 12),
                                  engine::Label::HAlignment::CENTER, engine::Label::VAlignment::CENTER);
        label->setPosition(engine::Vec2(r.getMidX(), r.getMinY() + 8));
        cells->addChild(label, 2);
    }
    if (pageCount() > 1) {
        const std::string text =
            "◀  " + std::to_string(page + 1) + " / " + std::to_string(pageCount()) + "  ▶";
        engine::Label* pages =
            engine::Label::create(text, kFont, 10, engine::Size(kWidth, kArrowHeight),
                                  engine::Label::HAlignment::CENTER, engine::Label::VAlignment::CENTER);
        pages->setPosition(engine::Vec2(kWidth / 2, kArrowHeight / 2 + 2));
        cells->addChild(pages, 2);
    }
}

// True means the palette covers the point, not that something was picked. `*picked` is left as it
// was unless a filled cell is hit, so a caller has to clear it beforehand to tell the two apart.
bool CNEditorPalette::press(const engine::Vec2& point, std::string* picked) {
    if (point.x < 0 || point.y < 0 || point.x > kWidth || point.y > kHeight) return false;
    for (int g = 0; g < CNEditorCatalog::GROUP_COUNT; ++g) {
        if (tabRect(g).containsPoint(point)) {
            showGroup(static_cast<CNEditorCatalog::Group>(g));
            return true;
        }
    }
    // Tested before the cells because the strip can overlap them: with two rows of tabs the lowest
    // cells reach from y = 6 to 60, and the strip ends at 22. On a single page no arrows are drawn
    // and the cells get the press.
    if (point.y < kArrowHeight + 4 && pageCount() > 1) {
        const int next = point.x < kWidth / 2 ? page - 1 : page + 1;
        // Wraps at both ends. Adding pageCount first avoids a negative remainder: left from page 0
        // of 3 gives (-1 + 3) % 3 = 2.
        showGroup(group, (next + pageCount()) % pageCount());
        return true;
    }
    const auto items = CNEditorCatalog::itemsOf(group);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (!cellRect(column, row).containsPoint(point)) continue;
            // The inverse of the layout in rebuild: page 1, row 2, column 1 is 12 + 6 + 1 = item
            // 19.
            const std::size_t i = static_cast<std::size_t>(page * kColumns * kRows + row * kColumns + column);
            if (i < items.size()) *picked = items[i]->id;
            return true;
        }
    }
    return true;
}
