#include "layout/caption_fit.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace rinkabo {
namespace {

bool SharesHeight(const ControlRect& a, const ControlRect& b) {
    return a.top < b.top + b.height && b.top < a.top + a.height;
}

}  // namespace

int WidenToFit(std::vector<ControlRect>& rects, const std::vector<int>& needed, int overlap) {
    const std::size_t count = rects.size();
    std::vector<int> grow(count, 0);
    for (std::size_t i = 0; i < count && i < needed.size(); ++i) {
        grow[i] = std::max(0, needed[i] - rects[i].width);
    }
    // Left to right, so that every control left of one has its shift before it is looked at;
    // a control of no width comes before a wider one at the same place.
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (rects[a].left != rects[b].left) return rects[a].left < rects[b].left;
        return rects[a].width < rects[b].width;
    });
    std::vector<int> shift(count, 0);
    for (std::size_t at = 0; at < count; ++at) {
        const ControlRect& current = rects[order[at]];
        for (std::size_t before = 0; before < at; ++before) {
            const std::size_t j = order[before];
            if (rects[j].left + rects[j].width > current.left + overlap) continue;
            if (!SharesHeight(rects[j], current)) continue;
            shift[order[at]] = std::max(shift[order[at]], shift[j] + grow[j]);
        }
    }
    int oldRight = 0;
    int newRight = 0;
    for (std::size_t i = 0; i < count; ++i) {
        oldRight = std::max(oldRight, rects[i].left + rects[i].width);
        rects[i].left += shift[i];
        rects[i].width += grow[i];
        newRight = std::max(newRight, rects[i].left + rects[i].width);
    }
    return std::max(0, newRight - oldRight);
}

}  // namespace rinkabo
