/*
 * Loads and saves a two-value configuration block as JSON, with the built-in defaults standing in
 * for values the file lacks.
 */
#include "BKDataChartboost.h"

#include "BKDefaults.h"
#include "CJsonSerializer.h"
#include "FJsonSerializer.h"

namespace {
const char* const kFileName = "chartboost.json";
}

BKDataChartboost::BKDataChartboost()
    : switches(BKDefaults::switches), frozenSwitches(BKDefaults::frozenSwitches) {}

BKDataChartboost* BKDataChartboost::shareChartboost() {
    // The static is initialised on the first call only, so later changes to the file do not reach
    // the shared block by themselves.
    static BKDataChartboost shared = load();
    return &shared;
}

BKDataChartboost BKDataChartboost::load() {
    BKDataChartboost block;
    // The constructor has already set both defaults, so the block holds values even when nothing
    // is read.
    FJsonSerializer::deserialize(&block, kFileName);
    return block;
}

bool BKDataChartboost::flush() const {
    return FJsonSerializer::serialize(this, kFileName);
}

void BKDataChartboost::serialize(Json::Value& root) const {
    root["switches"] = Json::UInt(switches);
    root["frozenSwitches"] = frozenSwitches;
}

void BKDataChartboost::deserialize(const Json::Value& root) {
    switches = CJsonSerializer::readUInt(root, "switches", BKDefaults::switches);
    frozenSwitches = CJsonSerializer::readFloat(root, "frozenSwitches", BKDefaults::frozenSwitches);
}
