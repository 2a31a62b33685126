// Star thresholds of every level: the scores (in thousands) a won level must reach for two and
// for three stars.
#pragma once

class CNLevelStarInfoTable {
public:
    struct Thresholds {
        int twoStars;    // points
        int threeStars;  // points
    };

    // Zero thresholds for a level outside the four stages of sixty.
    static Thresholds thresholds(int sceneIndex, int levelIndex);
    // 1..3 for a won level. Where the three-star mark lies below the two-star one (late levels of
    // the last stage) reaching the first mark gives three stars at once.
    static int starsForScore(int sceneIndex, int levelIndex, int score);
    // The same rule for any pair of marks (a level made in the editor may have its own).
    static int starsFor(const Thresholds& marks, int score);
};
