/*
 * Walks the sorted ranking once from the top, giving each entry its place and rank, and copies an
 * entry into each part of the page it belongs to.
 */
#include "RankingCut.h"

#include <algorithm>

namespace gameserver {

RankingPage cutRanking(const std::vector<ScoredPlayer>& sorted, uint32_t uid, uint64_t first, uint64_t count,
                       const std::vector<uint64_t>& marks,
                       const std::function<std::optional<UserRecord>(uint32_t)>& lookUp) {
    RankingPage page;
    page.total = sorted.size();
    uint32_t rank = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        // Equal scores share a rank: 1, 2, 2, 4.
        if (i == 0 || sorted[i].score != sorted[i - 1].score) rank = static_cast<uint32_t>(i + 1);
        uint64_t place = i + 1;
        // With first 20 and count 10 these are the places 21 to 30.
        bool onPage = place > first && place <= first + count;
        bool isMe = sorted[i].uid == uid;
        bool isMark = std::find(marks.begin(), marks.end(), place) != marks.end();
        if (!onPage && !isMe && !isMark) continue;
        std::optional<UserRecord> user = lookUp(sorted[i].uid);
        // A player the lookup does not find is left out but keeps its place and rank, so nobody
        // below moves up.
        if (!user) continue;
        RankedScore entry{*user, sorted[i].score, rank, place};
        if (onPage) page.rows.push_back(entry);
        if (isMe) page.me = entry;
        if (isMark) page.marks[place] = entry;
    }
    return page;
}

}  // namespace gameserver
