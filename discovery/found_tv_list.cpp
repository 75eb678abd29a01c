#include "found_tv_list.h"

#include "ipv4_address.h"

#include <algorithm>
#include <tuple>

std::vector<FoundTv> sortedByAddress(std::vector<FoundTv> tvs)
{
    // Addresses that are no dotted quad (none come from a search) go last.
    const auto key = [](const FoundTv &tv) {
        const std::optional<Ipv4> number = parseIpv4(tv.address);
        return std::tuple(!number.has_value(), number.value_or(0), std::string_view(tv.address));
    };
    std::stable_sort(tvs.begin(), tvs.end(),
        [&](const FoundTv &a, const FoundTv &b) { return key(a) < key(b); });
    std::vector<FoundTv> unique;
    for (const FoundTv &tv : tvs) {
        if (unique.empty() || unique.back().address != tv.address) {
            unique.push_back(tv);
            continue;
        }
        FoundTv &kept = unique.back();
        if (kept.name.empty())
            kept.name = tv.name;
        if (kept.model.empty())
            kept.model = tv.model;
    }
    return unique;
}
