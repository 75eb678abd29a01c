#include "found_tv_list.h"

#include "ipv4_address.h"

#include <algorithm>
#include <tuple>

QList<FoundTv> sortedByAddress(QList<FoundTv> tvs)
{
    // Addresses that are no dotted quad (none come from a search) go last.
    const auto key = [](const FoundTv &tv) {
        const std::optional<Ipv4> number = parseIpv4(tv.address);
        return std::tuple(!number.has_value(), number.value_or(0), tv.address);
    };
    std::stable_sort(tvs.begin(), tvs.end(),
        [&](const FoundTv &a, const FoundTv &b) { return key(a) < key(b); });
    QList<FoundTv> unique;
    for (const FoundTv &tv : std::as_const(tvs)) {
        if (unique.isEmpty() || unique.constLast().address != tv.address) {
            unique.append(tv);
            continue;
        }
        FoundTv &kept = unique.last();
        if (kept.name.isEmpty())
            kept.name = tv.name;
        if (kept.model.isEmpty())
            kept.model = tv.model;
    }
    return unique;
}
