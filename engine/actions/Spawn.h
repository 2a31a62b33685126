// Runs actions side by side; lasts as long as the longest. Shorter ones finish at their own end.
#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/core/RefPtr.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    // Null entries are skipped; no actions at all gives null.
    static Spawn* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return createWithArray(std::vector<FiniteTimeAction*>{first, rest...});
    }
    bool initWithArray(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

}  // namespace engine
