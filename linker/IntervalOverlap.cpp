#include "linker/IntervalOverlap.h"

#include <algorithm>

std::size_t FirstOverlappingInterval(const std::vector<AddressInterval>& intervals) {
    // Sorted by first address, an interval shares an address with an earlier
    // one when it starts no later than the furthest end so far, and with a
    // later one when the next one starts no later than its own end.
    std::vector<std::size_t> byStart;
    byStart.reserve(intervals.size());
    for (std::size_t i = 0; i < intervals.size(); ++i)
        if (!intervals[i].empty)
            byStart.push_back(i);
    std::stable_sort(byStart.begin(), byStart.end(), [&](std::size_t a, std::size_t b) {
        return intervals[a].first < intervals[b].first;
    });
    std::size_t found = intervals.size();
    std::uint64_t furthestLast = 0;
    for (std::size_t p = 0; p < byStart.size(); ++p) {
        const AddressInterval& interval = intervals[byStart[p]];
        if ((p > 0 && interval.first <= furthestLast) ||
            (p + 1 < byStart.size() && intervals[byStart[p + 1]].first <= interval.last))
            found = std::min(found, byStart[p]);
        furthestLast = std::max(furthestLast, interval.last);
    }
    return found;
}
