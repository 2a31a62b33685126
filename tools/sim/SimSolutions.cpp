/*
 * Converts between the stored JSON of winning throws and SimSolution values. Loading parses the
 * whole text first, then takes over each usable entry, letting optional fields of the wrong type
 * fall back to their defaults. Writing leaves those defaults out again, so the two directions must
 * agree on field names and on what a missing field means.
 */
#include "SimSolutions.h"

#include <json/json.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "SimJson.h"

bool SimSolutions::load(const std::string& path, std::map<std::string, SimSolution>& out,
                        std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the solutions file '" + path + "'";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string body = text.str();
    Json::Value root;
    std::string why;
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // The JSON reader reports bad syntax by returning false but throws when nesting passes its
    // stack limit, so both ways of failing are handled.
    try {
        if (!reader->parse(body.data(), body.data() + body.size(), &root, &why) || !root.isObject()) {
            error = "'" + path + "' is not a JSON object";
            return false;
        }
    } catch (const std::exception&) {
        error = "'" + path + "' is nested too deeply";
        return false;
    }
    // Cleared only once the text has parsed, so a failed load leaves the caller's map as it was.
    out.clear();
    for (const std::string& name : root.getMemberNames()) {
        const Json::Value& entry = root[name];
        if (!entry.isObject() || !entry["throws"].isArray()) continue;
        SimSolution s;
        s.score = entry["score"].isInt() ? entry["score"].asInt() : 0;
        s.stars = entry["stars"].isInt() ? entry["stars"].asInt() : 0;
        for (const Json::Value& t : entry["throws"]) {
            if (!t.isArray() || t.size() != 2 || !t[0].isNumeric() || !t[1].isNumeric()) continue;
            SimThrow point;
            point.x = t[0].asFloat();
            point.y = t[1].asFloat();
            s.throws.push_back(point);
        }
        // An empty array still sets storesWaits, so toJson writes "waits":[] back instead of
        // losing the field.
        if (entry["waits"].isArray()) {
            s.storesWaits = true;
            for (const Json::Value& w : entry["waits"])
                s.waits.push_back(w.isNumeric() && w.asFloat() > 0 ? w.asFloat() : 0);
        }
        s.breather = entry["breather"].isBool() && entry["breather"].asBool();
        s.setPiece = entry["set_piece"].isBool() && entry["set_piece"].asBool();
        s.teaches = entry["teaches"].isString() ? entry["teaches"].asString() : "";
        s.first = entry["first"].isBool() && entry["first"].asBool();
        const Json::Value& marks = entry["thresholds"];
        // Both marks or neither: [900,1500] is taken, while [900] or [-1,1500] leaves the list
        // empty.
        if (marks.isArray() && marks.size() == 2 && marks[0].isInt() && marks[1].isInt() &&
            marks[0].asInt() >= 0 && marks[1].asInt() >= 0)
            s.thresholds = {marks[0].asInt(), marks[1].asInt()};
        out[name] = s;
    }
    return true;
}

namespace {
// Zeros go before the dot, so "12.50" becomes "12.5" and "100.00" becomes "100" with its own zeros
// intact. A tiny negative such as -0.001 prints as "-0.00", shrinks to "-0" and is returned as
// "0".
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}
}  // namespace

std::string SimSolutions::toJson(const SimSolution& solution) {
    std::string throws;
    for (const SimThrow& t : solution.throws)
        throws += (throws.empty() ? "[" : ",[") + number(t.x) + "," + number(t.y) + "]";
    std::string extra;
    if (solution.storesWaits) {
        std::string waits;
        for (const float w : solution.waits) waits += (waits.empty() ? "" : ",") + number(w);
        extra += ",\"waits\":[" + waits + "]";
    }
    // Flags are written only when true, because load reads a missing one as false.
    if (solution.breather) extra += ",\"breather\":true";
    if (solution.setPiece) extra += ",\"set_piece\":true";
    if (!solution.teaches.empty()) extra += ",\"teaches\":" + SimJson::quote(solution.teaches);
    if (solution.first) extra += ",\"first\":true";
    if (solution.thresholds.size() == 2)
        extra += ",\"thresholds\":[" + std::to_string(solution.thresholds[0]) + "," +
                 std::to_string(solution.thresholds[1]) + "]";
    // The text must open with a brace directly followed by a field: SimSolve::main cuts that first
    // character off and puts its own field in front.
    return "{\"throws\":[" + throws + "],\"score\":" + std::to_string(solution.score) +
           ",\"stars\":" + std::to_string(solution.stars) + extra + "}";
}
