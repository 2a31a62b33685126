// Told when the player backs out of a ranking that was opened from a level.
#pragma once

class CNRankDelegate {
public:
    virtual ~CNRankDelegate() = default;
    virtual void RankBack() = 0;
};
