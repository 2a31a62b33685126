/*
 * Builds one fixed list of level element codes with their palette captions and answers lookups
 * from it. The list is made on the first call of items() and kept for the life of the program;
 * itemsOf and find walk it and hand out pointers into it. A code starts with two digits for the
 * kind, and the digits after them carry shape, material, size or variant, which is how the field
 * later picks a factory.
 */
#include "CNEditorCatalog.h"

#include <cstdio>

#include "CNBarrierTable.h"
#include "CNTerrainTable.h"

namespace {

// List order is palette order within a group, since itemsOf keeps it. Variants count from 0 in the
// code and from 1 in the caption.
std::vector<CNEditorCatalog::Item> build() {
    using Item = CNEditorCatalog::Item;
    std::vector<Item> items;
    auto add = [&items](std::string id, CNEditorCatalog::Group group, std::string key, std::string detail) {
        items.push_back(Item{std::move(id), group, std::move(key), std::move(detail)});
    };
    add("01", CNEditorCatalog::CHARACTER, "Character", "");
    static const char* const shapes[] = {"Round rock", "Rock block", "Rock wedge", "Slope"};
    for (int shape = 0; shape < 4; ++shape) {
        for (int v = 0; v < CNTerrainTable::variantCount(shape); ++v) {
            char id[32];
            // The variant takes two digits here and one in the other codes: shape 2 with v 5 gives
            // "00205", shown as "Rock wedge" 6.
            std::snprintf(id, sizeof id, "00%d%02d", shape, v);
            add(id, CNEditorCatalog::TERRAIN, shapes[shape], std::to_string(v + 1));
        }
    }
    for (int material = 0; material < 4; ++material) {
        for (int v = 0; v < CNBarrierTable::kVariants; ++v) {
            const CNBarrierTable::Row* row = CNBarrierTable::row(material, v);
            // Rows the game never uses have no size.
            if (!row || row->width <= 0) continue;
            static const char* const names[] = {"Glass", "Wood", "Stone", "Iron"};
            char id[32];
            std::snprintf(id, sizeof id, "03%d%d", material, v);
            // The cast relies on GLASS, WOOD, STONE and IRON standing next to each other in the
            // enum in material order: material 1 lands on WOOD.
            add(id, static_cast<CNEditorCatalog::Group>(CNEditorCatalog::GLASS + material),
                row->crate ? "Crate" : names[material], std::to_string(v + 1));
        }
    }
    for (int size = 0; size < 4; ++size) {
        for (int direction = 0; direction < 2; ++direction) {
            char id[32];
            std::snprintf(id, sizeof id, "04%d%d", size, direction);
            add(id, CNEditorCatalog::BOARDS, "Rotary board",
                std::to_string(size + 1) + (direction ? " ⟳" : " ⟲"));
        }
    }
    for (int strength = 0; strength < 3; ++strength)
        add("05" + std::to_string(strength), CNEditorCatalog::CAGES, "Cage", std::to_string(strength + 1));
    static const char* const enemies[] = {"Guard", "Shield bearer", "Patrol", "Tall patrol"};
    for (int type = 0; type < 4; ++type) {
        for (int variant = 0; variant < 3; ++variant) {
            for (int motion = 0; motion < 4; ++motion) {
                char id[32];
                std::snprintf(id, sizeof id, "06%d%d%d", type, variant, motion);
                // The motion digit packs two choices: odd faces left, and above 1 adds the fast
                // mark. So "06213" is a Patrol with the caption "2 ◀»".
                std::string detail = std::to_string(variant + 1) + (motion % 2 ? " ◀" : " ▶");
                if (motion > 1) detail += "»";
                add(id, CNEditorCatalog::ENEMIES, enemies[type], detail);
            }
        }
    }
    add("07", CNEditorCatalog::THINGS, "Explosive", "");
    add("08", CNEditorCatalog::THINGS, "Back flag", "");
    for (int variant = 0; variant < 3; ++variant)
        add("090" + std::to_string(variant), CNEditorCatalog::THINGS, "Gun", std::to_string(variant + 1));
    static const char* const weapons[] = {"Dart", "Triple dart", "Bomb", "Stab"};
    for (int kind = 0; kind < 4; ++kind)
        add("02" + std::to_string(kind), CNEditorCatalog::WEAPONS, weapons[kind], "");
    return items;
}

}  // namespace

const std::vector<CNEditorCatalog::Item>& CNEditorCatalog::items() {
    // Nothing changes the list after this, so pointers from itemsOf and find stay valid.
    static const std::vector<Item> all = build();
    return all;
}

std::vector<const CNEditorCatalog::Item*> CNEditorCatalog::itemsOf(Group group) {
    std::vector<const Item*> found;
    for (const Item& item : items())
        if (item.group == group) found.push_back(&item);
    return found;
}

const CNEditorCatalog::Item* CNEditorCatalog::find(const std::string& id) {
    for (const Item& item : items())
        if (item.id == id) return &item;
    return nullptr;
}

const char* CNEditorCatalog::groupKey(Group group) {
    // Must follow the order of the Group enum, which indexes it.
    static const char* const keys[GROUP_COUNT] = {"Hero",   "Terrain", "Glass",   "Wood",   "Stone",  "Iron",
                                                  "Boards", "Cages",   "Enemies", "Things", "Weapons"};
    return group >= 0 && group < GROUP_COUNT ? keys[group] : "";
}

bool CNEditorCatalog::isRotatable(const std::string& id) {
    // Guards the two-character prefix comparison; a shorter id counts as not rotatable.
    if (id.size() < 2) return false;
    return id.compare(0, 2, "00") == 0 || id.compare(0, 2, "03") == 0 || id.compare(0, 2, "09") == 0;
}
