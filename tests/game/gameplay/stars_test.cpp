// Stars from the score against each level's thresholds, at the edges.
#include <gtest/gtest.h>

#include "CNLevelStarInfoTable.h"

namespace {

TEST(Stars, ThresholdEdgesIncludingTheInvertedStageFourLevels) {
    struct Case {
        int scene, level, score, stars;
    };
    const Case cases[] = {
        {0, 0, 2999, 1},   {0, 0, 3000, 2},   {0, 0, 3999, 2},
        {0, 0, 4000, 3},                                          // stage 1 level 1: 3000/4000
        {3, 30, 22999, 1}, {3, 30, 23000, 3}, {3, 30, 20000, 1},  // stage 4 level 31: 23000/20000
        {3, 59, 18000, 3}, {3, 59, 17999, 1},                     // stage 4 level 60: 18000/17000
        {1, 44, 32999, 2}, {1, 44, 33000, 3},                     // stage 2 level 45: 30000/33000
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CNLevelStarInfoTable::starsForScore(c.scene, c.level, c.score), c.stars)
            << c.scene << "-" << c.level << " " << c.score;
    }
}

}  // namespace
