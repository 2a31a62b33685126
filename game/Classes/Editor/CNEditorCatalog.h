// Every element a level can hold, as the editor's palette offers it: one entry per code, grouped
// by kind, with the short caption the palette shows. The same list decides which codes a level
// file opened in the editor may hold.
#pragma once

#include <string>
#include <vector>

class CNEditorCatalog {
public:
    enum Group {
        CHARACTER,
        TERRAIN,
        GLASS,
        WOOD,
        STONE,
        IRON,
        BOARDS,
        CAGES,
        ENEMIES,
        THINGS,
        WEAPONS,
        GROUP_COUNT
    };
    struct Item {
        std::string id;
        Group group = CHARACTER;
        // Language key of the kind's name and the variant's own words ("2 hits", "fast, left").
        std::string captionKey;
        std::string detail;
    };

    static const std::vector<Item>& items();
    static std::vector<const Item*> itemsOf(Group group);
    static const Item* find(const std::string& id);
    static bool isKnownCode(const std::string& id) { return find(id) != nullptr; }
    // Language key of the group's tab.
    static const char* groupKey(Group group);
    // Whether the element's angle does anything (terrain, barriers, guns).
    static bool isRotatable(const std::string& id);
};
