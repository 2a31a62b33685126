/*
 * Reads the events of a finished play and notes which game elements it really used. One pass in
 * event order collects tags, the longest chain of explosives and the rebounds behind the last
 * freed companion. Shells and blasts are traced back to the weapon that started them, which works
 * only because each is recorded before the events it causes are looked up. The teaching check then
 * just asks for tags.
 */
#include "SimTrace.h"

#include <json/json.h>

#include <map>
#include <memory>

#include "CNBarrierTable.h"

namespace {

// Text that is valid JSON but not an object is refused too, since the reader of events looks
// fields up by name.
bool parse(const std::string& text, Json::Value& out) {
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string why;
    return reader->parse(text.data(), text.data() + text.size(), &out, &why) && out.isObject();
}

// Indexed by the kind of a throw event, so the order matters and the range test in read has to
// match the length.
const char* const kThrown[] = {"dart", "triple_dart", "bomb", "stab"};

}  // namespace

// Surfaces outside this list still get a "rebound:" tag but never count towards a win by rebound.
bool SimTrace::isBankSurface(const std::string& off) {
    for (const char* s : {"wood", "stone", "iron", "terrain", "slope", "wall", "rotary"}) {
        if (off == s) return true;
    }
    return false;
}

SimTrace SimTrace::read(const SimResult& result) {
    SimTrace t;
    // Each weapon's rebounds so far, and the weapon each weapon, blast and block goes back to.
    std::map<int, std::vector<std::string>> rebounds;
    std::map<int, int> shellRoot;   // shell id -> the weapon that fired the gun
    std::map<int, int> blastRoot;   // blast id -> root weapon
    std::map<int, int> blastChain;  // blast id -> explosives in its chain so far
    // Follows shells back through the guns that fired them: if weapon 1 set off shell 5 and that
    // set off shell 8, then 8 leads to 5 and on to 1. A shell whose parent is 0 stands for itself,
    // and 16 steps bound the walk should the ids ever form a loop.
    const auto rootOfWeapon = [&](int weapon) {
        for (int guard = 0; guard < 16; ++guard) {
            const auto found = shellRoot.find(weapon);
            if (found == shellRoot.end() || found->second == 0) break;
            weapon = found->second;
        }
        return weapon;
    };
    // A blast takes precedence over a weapon when an event names both. 0 means that no weapon is
    // known.
    const auto rootOf = [&](const Json::Value& e) {
        if (e["by_blast"].isInt()) {
            const auto found = blastRoot.find(e["by_blast"].asInt());
            return found == blastRoot.end() ? 0 : found->second;
        }
        return e["by_weapon"].isInt() ? rootOfWeapon(e["by_weapon"].asInt()) : 0;
    };
    // Tags what led to a kill or a freed companion, and returns the root weapon. It sees only
    // rebounds already read, so bounces after the event do not count.
    const auto wonBy = [&](const Json::Value& e) {
        const int root = rootOf(e);
        for (const std::string& off : rebounds[root])
            if (isBankSurface(off)) t.uses.insert("win_rebound:" + off);
        if (e["by"].asString() == "block") t.uses.insert("falling_block");
        return root;
    };
    for (const std::string& text : result.events) {
        Json::Value e;
        if (!parse(text, e)) continue;
        const std::string type = e["type"].asString();
        if (type == "throw") {
            const int kind = e["kind"].asInt();
            if (kind >= 0 && kind < 4) t.uses.insert(kThrown[kind]);
        } else if (type == "rebound") {
            const std::string off = e["off"].asString();
            t.uses.insert("rebound:" + off);
            rebounds[e["weapon"].asInt()].push_back(off);
        } else if (type == "barrier_break") {
            const int material = e["material"].asInt();
            // The table may have no row for a material and variant, hence the null test before
            // asking for a crate. A crate can also earn the tag of its material.
            const CNBarrierTable::Row* row = CNBarrierTable::row(material, e["variant"].asInt());
            if (row && row->crate) t.uses.insert("break:crate");
            if (material == CNBarrierTable::GLASS) t.uses.insert("break:glass");
            if (material == CNBarrierTable::WOOD) t.uses.insert("break:wood");
        } else if (type == "enemy_kill") {
            t.uses.insert("enemy");
            if (e["patrolling"].asBool()) t.uses.insert("patrol");
            wonBy(e);
        } else if (type == "companion_free") {
            if (e["strength"].asInt() > 0) t.uses.insert("strong_cage");
            const int root = wonBy(e);
            // Started afresh for each companion, so only the list of the last one freed remains.
            t.lastFreeRebounds.clear();
            for (const std::string& off : rebounds[root])
                if (isBankSurface(off)) t.lastFreeRebounds.push_back(off);
        } else if (type == "explosion") {
            const int blast = e["blast"].asInt();
            // Stored for blasts of every source, so later kills and blasts can be traced through
            // this one.
            blastRoot[blast] = rootOf(e);
            if (e["source"].asString() == "explosive") {
                t.uses.insert("explosive");
                // An explosive set off by another explosive's blast continues its chain: blasts 3,
                // 4 and 5 in a row get lengths 1, 2 and 3. Any other cause starts again at 1.
                int length = 1;
                if (e["by_blast"].isInt() && e["by_source"].asString() == "explosive") {
                    t.uses.insert("chain");
                    length = blastChain[e["by_blast"].asInt()] + 1;
                }
                blastChain[blast] = length;
                if (length > t.longestChain) t.longestChain = length;
            }
        } else if (type == "shell") {
            t.uses.insert("gun");
            // A gun set off without a weapon stores 0, which is where rootOfWeapon stops.
            shellRoot[e["weapon"].asInt()] = e["by_weapon"].isInt() ? e["by_weapon"].asInt() : 0;
        } else if (type == "shield_off") {
            t.uses.insert("shield");
        } else if (type == "cover_break") {
            t.uses.insert("cover");
        }
    }
    return t;
}

bool SimTrace::teaches(const std::string& element, bool timed) const {
    const auto has = [&](const char* tag) { return uses.count(tag) > 0; };
    if (element == "glass") return has("break:glass");
    // Wood counts in any of three ways: bounced off, broken, or falling as a block that kills or
    // frees.
    if (element == "wood") return has("rebound:wood") || has("break:wood") || has("falling_block");
    if (element == "crate") return has("break:crate");
    // Stone and iron need a bounce by the weapon behind a kill or a freed companion; for terrain
    // and slope below, any bounce will do.
    if (element == "stone") return has("win_rebound:stone");
    if (element == "iron") return has("win_rebound:iron");
    if (element == "terrain") return has("rebound:terrain");
    if (element == "slope") return has("rebound:slope");
    // The caller's timed flag is enough here, even if nothing bounced off the rotary.
    if (element == "rotary") return has("rebound:rotary") || timed;
    if (element == "patrol") return has("patrol");
    // The rest are named as the trace names them: strong_cage, enemy, triple_dart, bomb, stab,
    // explosive, chain, gun, shield, cover.
    return uses.count(element) > 0;
}
