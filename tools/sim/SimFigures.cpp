/*
 * Scores, stores and prints the figures measured for one level. toJson() and fromJson() mirror
 * each other key by key, so a new field has to go into both. The score is not stored: difficulty()
 * works it out from the throws, the random plays and narrowest() whenever line() asks for it.
 * Counts that still hold -1 were not measured, and line() leaves them out.
 */
#include "SimFigures.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Starting from an explicit array makes an empty list come out as [] and not as null.
Json::Value strings(const std::vector<std::string>& list) {
    Json::Value a(Json::arrayValue);
    for (const std::string& s : list) a.append(s);
    return a;
}

// The way back: a missing key or a value that is not an array gives an empty list.
std::vector<std::string> strings(const Json::Value& a) {
    std::vector<std::string> out;
    if (!a.isArray()) return out;
    for (const Json::Value& v : a) out.push_back(v.asString());
    return out;
}

// The separator goes in front of an entry once there is text before it, so {"a", "b"} with ">"
// gives "a>b" and a single entry stands alone.
std::string join(const std::vector<std::string>& list, const char* separator) {
    std::string out;
    for (const std::string& s : list) out += (out.empty() ? "" : separator) + s;
    return out;
}

// The pattern must take exactly one double. Text beyond 31 characters is cut off, not written past
// the buffer.
std::string format(const char* pattern, double value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace

float SimFigures::narrowest() const {
    // Needed before the search: on an empty list min_element returns end(), which must not be
    // dereferenced.
    if (windows.empty()) return -1;
    return *std::min_element(windows.begin(), windows.end());
}

double SimFigures::difficulty() const {
    // Throws count one each; a level random play never wins adds 4; the narrowest window adds
    // 2 for each halving below 8 degrees (4.8 at 1.5 degrees), at most 6 (1 degree or less).
    const double rate = randomPlays > 0 ? static_cast<double>(randomWins) / randomPlays : 0;
    double aim = 0;
    if (!windows.empty()) {
        // The clamp keeps the ratio between 1 and 8, so the logarithm stays within 0 to 3 and the
        // aim part within 0 to 6.
        const double w = std::clamp(static_cast<double>(narrowest()), 1.0, 8.0);
        aim = 2 * std::log2(8.0 / w);
    }
    // For example 3 throws, 5 wins in 100 random plays and a narrowest window of 2 degrees give 3
    // + 4 * 0.95 + 4 = 10.8. Without random plays the rate is 0 and the full 4 is added.
    return throws + 4 * (1 - rate) + aim;
}

std::string SimFigures::tag() const {
    return std::to_string(stage + 1) + "-" + std::to_string(index + 1);
}

std::string SimFigures::toJson() const {
    Json::Value v;
    v["stage"] = stage;
    v["index"] = index;
    v["error"] = error;
    v["weapons"] = weapons;
    v["throws"] = throws;
    v["cages"] = cages;
    v["breather"] = breather;
    v["set_piece"] = setPiece;
    v["first"] = first;
    v["stores_waits"] = storesWaits;
    v["teaches"] = teaches;
    v["all_wins_three"] = allWinsThree;
    v["random_plays"] = randomPlays;
    v["random_wins"] = randomWins;
    v["random_three"] = randomThree;
    v["naive_stars"] = naiveStars;
    v["seed_plays"] = seedPlays;
    v["seed_three"] = seedThree;
    v["wait_plays"] = waitPlays;
    v["wait_three"] = waitThree;
    Json::Value w(Json::arrayValue);
    for (const float x : windows) w.append(static_cast<double>(x));
    v["windows"] = w;
    v["window_cap"] = static_cast<double>(windowCap);
    v["uses"] = strings(uses);
    v["last_free_rebounds"] = strings(lastFreeRebounds);
    v["longest_chain"] = longestChain;
    v["taught"] = taught;
    v["bypasses"] = bypasses;
    v["geometry"] = strings(geometry);
    v["geometry_checked"] = geometryChecked;
    Json::StreamWriterBuilder builder;
    // No indentation puts the whole object on one line.
    builder["indentation"] = "";
    return Json::writeString(builder, v);
}

// On text that does not parse, or is not an object, this returns false and leaves `f` as it was. A
// missing number otherwise reads as 0, not as the -1 the struct starts with.
bool SimFigures::fromJson(const std::string& text, SimFigures& f) {
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value v;
    std::string why;
    if (!reader->parse(text.data(), text.data() + text.size(), &v, &why) || !v.isObject()) return false;
    // Clears what an earlier use left behind; the windows below are appended and would otherwise
    // pile up.
    f = SimFigures();
    f.stage = v["stage"].asInt();
    f.index = v["index"].asInt();
    f.error = v["error"].asString();
    f.weapons = v["weapons"].asInt();
    f.throws = v["throws"].asInt();
    f.cages = v["cages"].asInt();
    f.breather = v["breather"].asBool();
    f.setPiece = v["set_piece"].asBool();
    f.first = v["first"].asBool();
    f.storesWaits = v["stores_waits"].asBool();
    f.teaches = v["teaches"].asString();
    f.allWinsThree = v["all_wins_three"].asBool();
    f.randomPlays = v["random_plays"].asInt();
    f.randomWins = v["random_wins"].asInt();
    f.randomThree = v["random_three"].asInt();
    f.naiveStars = v["naive_stars"].asInt();
    f.seedPlays = v["seed_plays"].asInt();
    f.seedThree = v["seed_three"].asInt();
    f.waitPlays = v["wait_plays"].asInt();
    f.waitThree = v["wait_three"].asInt();
    for (const Json::Value& x : v["windows"]) f.windows.push_back(x.asFloat());
    f.windowCap = v["window_cap"].asFloat();
    f.uses = strings(v["uses"]);
    f.lastFreeRebounds = strings(v["last_free_rebounds"]);
    f.longestChain = v["longest_chain"].asInt();
    f.taught = v["taught"].asBool();
    // Here 0 means counted and none found, so a missing or non-integer value must become -1, not
    // 0.
    f.bypasses = v["bypasses"].isInt() ? v["bypasses"].asInt() : -1;
    f.geometry = strings(v["geometry"]);
    f.geometryChecked = v["geometry_checked"].asBool();
    return true;
}

std::string SimFigures::line() const {
    std::string l = tag();
    // A level that could not be judged shows only its tag and the reason.
    if (!error.empty()) return l + " ERROR " + error;
    l += " weapons " + std::to_string(weapons) + " throws " + std::to_string(throws);
    if (randomPlays > 0)
        l += " random " + std::to_string(randomWins) + "/" + std::to_string(randomPlays) + " three " +
             std::to_string(randomThree) + "/" + std::to_string(randomPlays);
    // Zero stars is a real result, a loss, so only -1 is left out; the play counts around it need
    // more than 0.
    if (naiveStars >= 0) l += " naive " + std::to_string(naiveStars);
    if (seedPlays > 0) l += " seeds " + std::to_string(seedThree) + "/" + std::to_string(seedPlays);
    if (waitPlays > 0) l += " waits " + std::to_string(waitThree) + "/" + std::to_string(waitPlays);
    if (storesWaits) l += " waits stored";
    if (!windows.empty()) {
        std::string w;
        for (const float x : windows) {
            w += (w.empty() ? "" : ",") + format("%.1f", static_cast<double>(x));
            // The plus marks a window that reached the cap and may be wider: with a cap of 8,
            // widths 1.5 and 8 print as "1.5,8.0+".
            if (x >= windowCap) w += "+";
        }
        l += " windows " + w;
    }
    l += " bank " + (lastFreeRebounds.empty() ? std::string("-") : join(lastFreeRebounds, ">"));
    if (longestChain > 1) l += " chain " + std::to_string(longestChain);
    l += " difficulty " + format("%.1f", difficulty());
    if (breather) l += " breather";
    if (setPiece) l += " set-piece";
    if (!teaches.empty()) l += std::string(" teaches ") + teaches + (taught ? "" : "(absent)");
    // Both -1 (not counted) and 0 (none) stay off the line.
    if (bypasses > 0) l += " bypassed " + std::to_string(bypasses);
    if (allWinsThree) l += " any-win-three";
    // Only the number of problems is printed here; their texts travel in the JSON.
    if (geometryChecked && !geometry.empty()) l += " geometry " + std::to_string(geometry.size());
    l += " uses " + (uses.empty() ? std::string("-") : join(uses, ","));
    return l;
}
