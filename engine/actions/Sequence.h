// Runs actions one after another; lasts the sum of their durations. Each action is started when
// its turn comes and finished (progress 1, stop) before the next one starts, so instant actions
// in between happen exactly at their moment.
#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/core/RefPtr.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    // Null entries are skipped (so lists may end with a null, as is customary); no actions at all
    // gives null.
    static Sequence* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        return createWithArray(std::vector<FiniteTimeAction*>{first, rest...});
    }
    bool initWithArray(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> ends_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace engine
