/*
 * Turns a level into sprites and Box2D bodies and keeps one Built entry per level element, at the
 * same index, so that an index means the same element in the level, here and in the editor layer.
 * show() rebuilds the entries, then checks them for problems, then draws outlines from the flags;
 * the later steps read what the earlier ones left. Dragging takes a shorter path that shifts the
 * existing nodes and bodies and repeats only the check and the outlines. The selection is just an
 * index that survives a rebuild.
 */
#include "CNEditorField.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CNBarrier.h"
#include "CNCommon.h"
#include "CNCompanion.h"
#include "CNCover.h"
#include "CNEnemy1.h"
#include "CNEnemy2.h"
#include "CNEnemy3.h"
#include "CNEnemy4.h"
#include "CNExplosive.h"
#include "CNGun.h"
#include "CNPlaceholder.h"
#include "CNRole.h"
#include "CNRotaryBoard.h"
#include "CNShapeOverlap.h"
#include "CNShield.h"
#include "CNTerrain.h"
#include "CNTerrainTable.h"
#include "engine/scene/LayerColor.h"
#include "supports/SHPlatform.h"

namespace {

const engine::Color4B kRed(235, 50, 40, 255);
const engine::Color4B kSelected(255, 226, 90, 255);
constexpr float kLine = 1.5f;

// Lays four thin strips just outside the box, so the frame does not cover the element. A box 20
// wide gives horizontal strips 23 wide, which close the corners.
void outline(engine::Node* parent, const engine::Rect& box, const engine::Color4B& color) {
    const float x = box.getMinX() - kLine, y = box.getMinY() - kLine;
    const float w = box.size.width + 2 * kLine, h = box.size.height + 2 * kLine;
    const engine::Rect strips[] = {
        {x, y, w, kLine}, {x, y + h - kLine, w, kLine}, {x, y, kLine, h}, {x + w - kLine, y, kLine, h}};
    for (const engine::Rect& strip : strips) {
        engine::LayerColor* line = engine::LayerColor::create(color, strip.size.width, strip.size.height);
        if (!line) continue;
        line->setPosition(strip.origin);
        parent->addChild(line);
    }
}

}  // namespace

CNEditorField* CNEditorField::create() {
    return engine::createAutoreleased<CNEditorField>([](CNEditorField& field) { return field.init(); });
}

CNEditorField::~CNEditorField() {
    // The element sprites leave with their bodies; the world goes after them.
    if (elementsNode) elementsNode->removeAllChildren();
    // The entries hold a second reference to the sprites, so removing them from the node is not
    // enough; this lets go of them while the world still exists.
    built.clear();
}

bool CNEditorField::init() {
    if (!Node::init()) return false;
    world = std::make_unique<b2World>(b2Vec2(0, 0));
    elementsNode = engine::Node::create();
    outlinesNode = engine::Node::create();
    addChild(elementsNode.get(), 1);
    addChild(outlinesNode.get(), 2);
    return true;
}

// Scales file units to screen units, adds the playfield's offset and cuts to whole points.
engine::Vec2 CNEditorField::toField(int px, int py) {
    const SHPlatform* platform = SHPlatform::sharedPlatform();
    return engine::Vec2(std::trunc(platform->getUIValue(static_cast<float>(px)) + CN_STD_SCREEN_POSX),
                        std::trunc(platform->getUIValue(static_cast<float>(py)) + CN_STD_SCREEN_POSY));
}

// Inverts toField by dividing by the size of one file unit. Rounding to the nearest makes up for
// the fraction toField cut: with a unit of 1.5 and no offset, 5 becomes 7.5, is cut to 7, comes
// back as 4.67 and rounds to 5.
void CNEditorField::fromField(const engine::Vec2& point, int* px, int* py) {
    const float unit = SHPlatform::sharedPlatform()->getUIValue(1);
    *px = static_cast<int>(std::lround((point.x - CN_STD_SCREEN_POSX) / unit));
    *py = static_cast<int>(std::lround((point.y - CN_STD_SCREEN_POSY) / unit));
}

void CNEditorField::showElementsOnly(const CNEditorLevel& level, int stage) {
    elementsNode->removeAllChildren();
    built.clear();
    // Sized before the loop, because build() fills an entry through a reference that growing the
    // vector would break. Elements that build nothing still keep their entry, so the indexes match
    // the level's.
    built.resize(level.elements().size());
    for (std::size_t i = 0; i < level.elements().size(); ++i) build(level.elements()[i], stage, built[i]);
}

void CNEditorField::show(const CNEditorLevel& level, int stage) {
    // Without this each rebuild would leave another background under the elements.
    if (background) background->removeFromParent();
    const engine::Size device = SHPlatform::sharedPlatform()->getDeviceSize();
    char name[32];
    // Stages count from 0 and picture files from 1: stage 0 uses "scene/bg1.png".
    std::snprintf(name, sizeof name, "scene/bg%d.png", stage + 1);
    background = CNPlaceholder::createSprite(name, device);
    if (background) {
        background->setPosition(engine::Vec2(device.width / 2, device.height / 2));
        addChild(background.get(), 0);
    }
    showElementsOnly(level, stage);
    findProblems();
    drawOutlines();
}

// Reads the digits after the kind and calls the matching factory. Kinds without a case, such as
// the weapons, leave the entry empty, and the checks and the hit test skip empty entries.
void CNEditorField::build(const CNEditorLevel::Element& element, int stage, Built& made) {
    const engine::Vec2 at = toField(element.px, element.py);
    // A digit beyond the end of a short id reads as 0, so such a code builds the first variant
    // instead of reading past the string.
    auto digit = [&element](std::size_t n) { return n < element.id.size() ? element.id[n] - '0' : 0; };
    std::vector<PhysicsSprite*> sprites;
    switch (element.type()) {
        case 0:
            sprites.push_back(CNTerrain::create(*world,
                                                CNTerrainTable::imageName(CNTerrainTable::imagePrefix(stage),
                                                                          digit(2), digit(3) * 10 + digit(4)),
                                                at, element.angle, digit(2), digit(3) * 10 + digit(4)));
            break;
        case 1:
            if (CNRole* role = CNRole::create(nullptr, 0, 0)) {
                role->setAnchorPoint(engine::Vec2(0.5f, 0.42f));
                role->setPosition(at);
                // 240 lies midway between kLeft and kRight: at x 100 the character faces right, at
                // x 300 left.
                role->setFacing(at.x < 240 ? CNRole::FACING_RIGHT : CNRole::FACING_LEFT);
                made.nodes.emplace_back(role);
                elementsNode->addChild(role, 3);
            }
            break;
        case 3:
            sprites.push_back(CNBarrier::create(*world, at, element.angle, digit(2), digit(3)));
            break;
        case 4:
            sprites.push_back(CNRotaryBoard::create(*world, at, digit(2), digit(3)));
            break;
        case 5:
            sprites.push_back(CNCompanion::create(*world, at, digit(2)));
            break;
        case 6: {
            const int type = digit(2), variant = digit(3);
            // Undoes the catalog's motion digit: 0 is plain, 1 mirrored, 2 fast, 3 both. "06213"
            // makes a CNEnemy3 of variant 1, mirrored and fast.
            const bool mirrored = digit(4) % 2 == 1, fast = digit(4) > 1;
            CNEnemy* enemy = nullptr;
            if (type == 0) enemy = CNEnemy1::create(*world, at, variant, mirrored, fast);
            if (type == 1) enemy = CNEnemy2::create(*world, at, variant, mirrored);
            if (type == 2) enemy = CNEnemy3::create(*world, at, variant, mirrored, fast);
            if (type == 3) enemy = CNEnemy4::create(*world, at, variant, mirrored, fast);
            sprites.push_back(enemy);
            // Variant 1 of the second enemy adds a shield, variant 2 a shield and a cover. They go
            // into the same entry as the enemy, so they move with it and are not tested against
            // it.
            if (enemy && type == 1 && variant >= 1) {
                sprites.push_back(CNShield::create(*world, at, enemy->getDirection()));
                if (variant >= 2)
                    sprites.push_back(CNCover::create(*world, at + engine::Vec2(0, -CNCover::kDrop)));
            }
            break;
        }
        case 7:
            sprites.push_back(CNExplosive::create(*world, at));
            break;
        case 8: {
            // A back flag is an empty marker in play; the editor shows a post with a pennant.
            engine::Node* flag = engine::Node::create();
            flag->setPosition(at);
            flag->setContentSize(engine::Size(14, 26));
            flag->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            if (engine::LayerColor* post =
                    engine::LayerColor::create(engine::Color4B(90, 60, 40, 255), 2, 26))
                flag->addChild(post);
            if (engine::LayerColor* pennant =
                    engine::LayerColor::create(engine::Color4B(230, 70, 60, 255), 12, 8)) {
                pennant->setPosition(engine::Vec2(2, 18));
                flag->addChild(pennant);
            }
            made.nodes.emplace_back(flag);
            elementsNode->addChild(flag, 0);
            break;
        }
        case 9:
            sprites.push_back(CNGun::create(*world, at, element.angle, digit(3)));
            break;
        default:
            break;
    }
    for (PhysicsSprite* sprite : sprites) {
        // A type digit outside 0 to 3 leaves the enemy null; such entries are passed over here.
        if (!sprite) continue;
        made.nodes.emplace_back(sprite);
        if (b2Body* body = sprite->getPhysicsBody()) made.bodies.push_back(body);
        // Terrain lies lowest, other sprites above it, and the character, added at 3, on top.
        elementsNode->addChild(sprite, element.type() == 0 ? 0 : 1);
    }
}

// Joins the boxes of the bodies' fixtures in world units and converts the two corners to field
// points. Gives the zero box when there is no fixture.
engine::Rect CNEditorField::bodyBounds(const Built& made) const {
    bool any = false;
    b2AABB box{};
    for (b2Body* body : made.bodies) {
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            // One Box2D shape may have several children, as a chain has one per edge, and each has
            // its own box.
            for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                b2AABB part;
                // Worked out from the shape and the body's present transform, so the result is
                // right straight after a move, with no world step.
                f->GetShape()->ComputeAABB(&part, body->GetTransform(), child);
                if (any) {
                    box.Combine(part);
                } else {
                    // The first box replaces the empty one; combining with it would stretch the
                    // result to the world's origin.
                    box = part;
                    any = true;
                }
            }
        }
    }
    if (!any) return engine::Rect::ZERO;
    const engine::Vec2 low = CNConvertToScene(box.lowerBound), high = CNConvertToScene(box.upperBound);
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

engine::Rect CNEditorField::boundsOf(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= built.size()) return engine::Rect::ZERO;
    const Built& made = built[static_cast<std::size_t>(index)];
    // Bodies win over pictures, since a picture may have empty margins around the part that takes
    // room.
    if (!made.bodies.empty()) return bodyBounds(made);
    engine::Rect box = engine::Rect::ZERO;
    bool any = false;
    for (const auto& node : made.nodes) {
        const engine::Rect part = node->getBoundingBox();
        box = any ? box.unionWithRect(part) : part;
        any = true;
    }
    return box;
}

engine::Rect CNEditorField::roomOf(int index) const {
    const engine::Rect box = boundsOf(index);
    // The index must be valid here: unlike boundsOf, this reads the entry without a range check.
    // Both callers pass indexes from their loops over the entries.
    if (!built[static_cast<std::size_t>(index)].bodies.empty()) return box;
    // A picture without a body (the character) is wider than the figure in it: its scarf and
    // blade may reach over a wall or a block.
    const float dx = box.size.width * 0.25f, dy = box.size.height * 0.15f;
    return engine::Rect(box.origin.x + dx, box.origin.y + dy, box.size.width - 2 * dx,
                        box.size.height - 2 * dy);
}

// Works in two passes. The first resets each flag and tests the element against the playfield; the
// second only sets flags, so it must come after.
void CNEditorField::findProblems() {
    // The walls enclose 460 by 275 points, moved by the same offset that toField adds.
    const engine::Rect field(kLeft + CN_STD_SCREEN_POSX, kBottom + CN_STD_SCREEN_POSY, kRight - kLeft,
                             kTop - kBottom);
    for (std::size_t i = 0; i < built.size(); ++i) {
        built[i].problem = false;
        if (built[i].nodes.empty()) continue;
        const engine::Rect box = roomOf(static_cast<int>(i));
        if (box.getMinX() < field.getMinX() || box.getMaxX() > field.getMaxX() ||
            box.getMinY() < field.getMinY() || box.getMaxY() > field.getMaxY())
            built[i].problem = true;
    }
    // Bodies of two elements that share room (an enemy's own shield and cover are one element).
    for (std::size_t i = 0; i < built.size(); ++i) {
        // Starting at i + 1 tests each pair once and keeps an element from being tested against
        // itself; five elements make ten pairs.
        for (std::size_t j = i + 1; j < built.size(); ++j) {
            bool overlap = false;
            for (b2Body* a : built[i].bodies) {
                for (b2Body* b : built[j].bodies) {
                    for (b2Fixture* fa = a->GetFixtureList(); fa && !overlap; fa = fa->GetNext()) {
                        // Sensors report contact but do not block, so they take no room.
                        if (fa->IsSensor()) continue;
                        for (b2Fixture* fb = b->GetFixtureList(); fb && !overlap; fb = fb->GetNext()) {
                            if (fb->IsSensor()) continue;
                            // Resting on a ledge is not overlapping it: the judge's measure.
                            overlap =
                                CNShapeOverlap::depth(*fa->GetShape(), a->GetTransform(), *fb->GetShape(),
                                                      b->GetTransform()) > CNShapeOverlap::kSlack;
                        }
                    }
                }
            }
            // The character has no body: its picture must stay clear of every body.
            const bool roleI = built[i].bodies.empty() && !built[i].nodes.empty();
            const bool roleJ = built[j].bodies.empty() && !built[j].nodes.empty();
            // Goes on only when exactly one of the two lacks bodies, which makes it the candidate
            // for the character.
            if (!overlap && roleI != roleJ) {
                const std::size_t role = roleI ? i : j, other = roleI ? j : i;
                // The cast lets only the character through: a back flag also has a node and no
                // body, and may stand anywhere.
                if (dynamic_cast<CNRole*>(built[role].nodes.front().get()) && !built[other].bodies.empty()) {
                    const engine::Rect a = roomOf(static_cast<int>(role)), b = bodyBounds(built[other]);
                    // Strict comparisons, so boxes that merely share an edge do not overlap.
                    overlap = a.getMaxX() > b.getMinX() && b.getMaxX() > a.getMinX() &&
                              a.getMaxY() > b.getMinY() && b.getMaxY() > a.getMinY();
                }
            }
            // Both elements are marked, as either one could be moved to solve it.
            if (overlap) built[i].problem = built[j].problem = true;
        }
    }
}

void CNEditorField::drawOutlines() {
    outlinesNode->removeAllChildren();
    for (std::size_t i = 0; i < built.size(); ++i) {
        const bool isSelected = static_cast<int>(i) == selected;
        if (!built[i].problem && !isSelected) continue;
        const engine::Rect box = boundsOf(static_cast<int>(i));
        outline(outlinesNode.get(), box, built[i].problem ? kRed : kSelected);
        // Red has taken the frame next to the box, so the selection gets a second one around it:
        // red covers 0 to 1.5 points outside the box, yellow 2 to 3.5.
        if (isSelected && built[i].problem)
            outline(outlinesNode.get(),
                    engine::Rect(box.origin.x - 2, box.origin.y - 2, box.size.width + 4, box.size.height + 4),
                    kSelected);
    }
}

// Changes only what is shown. The caller must store the new position in its level, or the next
// show() puts the element back.
void CNEditorField::moveElement(int index, const engine::Vec2& by) {
    if (index < 0 || static_cast<std::size_t>(index) >= built.size()) return;
    Built& made = built[static_cast<std::size_t>(index)];
    for (auto& node : made.nodes) node->setPosition(node->getPosition() + by);
    // 32 points make one world unit: a shift of 16 points moves a body by 0.5.
    const b2Vec2 shift(by.x / 32, by.y / 32);
    for (b2Body* body : made.bodies) body->SetTransform(body->GetPosition() + shift, body->GetAngle());
    // The overlap may start or end during the drag, so the red frames are worked out again for
    // each move.
    findProblems();
    drawOutlines();
}

void CNEditorField::setSelected(int index) {
    // Not checked against the entries: an index that matches none, such as -1, simply draws no
    // selection frame.
    selected = index;
    drawOutlines();
}

int CNEditorField::elementAt(const engine::Vec2& point) const {
    // Later elements are drawn above earlier ones: the last hit is the one seen.
    for (int i = static_cast<int>(built.size()) - 1; i >= 0; --i) {
        if (built[static_cast<std::size_t>(i)].nodes.empty()) continue;
        engine::Rect box = boundsOf(i);
        // Small elements stay easy to take.
        const float grow = std::max(0.0f, 12 - std::min(box.size.width, box.size.height)) / 2;
        box = engine::Rect(box.origin.x - grow, box.origin.y - grow, box.size.width + 2 * grow,
                           box.size.height + 2 * grow);
        if (box.containsPoint(point)) return i;
    }
    return -1;
}

bool CNEditorField::hasProblem(int index) const {
    // An index outside the entries has no problem. The flag dates from the last findProblems().
    return index >= 0 && static_cast<std::size_t>(index) < built.size() &&
           built[static_cast<std::size_t>(index)].problem;
}

int CNEditorField::problemCount() const {
    int count = 0;
    for (const Built& made : built) count += made.problem ? 1 : 0;
    return count;
}
