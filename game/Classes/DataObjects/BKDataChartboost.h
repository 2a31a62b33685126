// The two-value configuration block the login delivers, saved to the encrypted "chartboost.json".
#pragma once

#include <cstdint>

#include "IJsonSerializable.h"

class BKDataChartboost : public IJsonSerializable {
public:
    // The process-wide block: the defaults overlaid with the saved file on first use.
    static BKDataChartboost* shareChartboost();
    // The defaults overlaid with the saved file, without touching the shared block.
    static BKDataChartboost load();

    bool flush() const;

    void serialize(Json::Value& root) const override;
    void deserialize(const Json::Value& root) override;

    uint32_t switches;
    float frozenSwitches;

    BKDataChartboost();
};
