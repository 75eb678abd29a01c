/*
 * Sorts and merges found TVs by address, and keeps a bounded, ranked choice of them as they
 * arrive. FoundTvList holds every TV in m_tvs, with m_byAddress mapping an address to its index
 * there; m_choice and m_ranks are parallel, sorted by rank, and hold at most choiceSize entries. A
 * TV whose name or model holds the word TV ranks first, then dotted quads by number, then other
 * addresses by text.
 */
#include "found_tv_list.h"

#include "ipv4_address.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <tuple>

std::vector<FoundTv> sortedByAddress(std::vector<FoundTv> tvs)
{
    // Addresses that are no dotted quad (none come from a search) go last.
    const auto key = [](const FoundTv &tv) {
        const std::optional<Ipv4> number = parseIpv4(tv.address);
        return std::tuple(!number.has_value(), number.value_or(0), std::string_view(tv.address));
    };
    // Stable, so entries with the same address keep their input order and the first of them is the
    // one kept.
    std::stable_sort(tvs.begin(), tvs.end(),
        [&](const FoundTv &a, const FoundTv &b) { return key(a) < key(b); });
    std::vector<FoundTv> unique;
    for (const FoundTv &tv : tvs) {
        // After sorting, duplicates are adjacent: the first keeps its fields, and later ones only
        // fill an empty name or model.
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

namespace {

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool hasTvWord(std::string_view text)
{
    // A standalone "tv" in either case, bounded by non-letters: "Smart TV" and "TV-42" match,
    // "TVs" does not.
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
        const bool tv
            = (text[at] == 'T' || text[at] == 't') && (text[at + 1] == 'V' || text[at + 1] == 'v');
        const bool startsWord = at == 0 || !isAsciiLetter(text[at - 1]);
        const bool endsWord = at + 2 == text.size() || !isAsciiLetter(text[at + 2]);
        if (tv && startsWord && endsWord)
            return true;
    }
    return false;
}

} // namespace

bool namesATv(const FoundTv &tv)
{
    return hasTvWord(tv.name) || hasTvWord(tv.model);
}

FoundTvList::FoundTvList(std::size_t choiceSize)
    : m_choiceSize(choiceSize)
{
}

FoundTvList::Rank FoundTvList::rank(const FoundTv &tv)
{
    const std::optional<Ipv4> number = parseIpv4(tv.address);
    // Lower ranks come first, and false sorts before true, so a TV named as such comes before
    // every other.
    return {!namesATv(tv), !number.has_value(), number.value_or(0), tv.address};
}

bool FoundTvList::add(const FoundTv &tv)
{
    // m_tvs.size() is the index the new TV is about to take in m_tvs.
    const auto [known, isNew] = m_byAddress.try_emplace(tv.address, m_tvs.size());
    if (isNew) {
        m_tvs.push_back(tv);
        offer(tv);
        return true;
    }
    FoundTv &kept = m_tvs[known->second];
    const bool completed
        = (kept.name.empty() && !tv.name.empty()) || (kept.model.empty() && !tv.model.empty());
    if (kept.name.empty())
        kept.name = tv.name;
    if (kept.model.empty())
        kept.model = tv.model;
    // Rare (a search reports each address once): its rank may have moved.
    if (completed)
        rebuildChoice();
    return false;
}

void FoundTvList::clear()
{
    m_tvs.clear();
    m_byAddress.clear();
    m_choice.clear();
    m_ranks.clear();
}

void FoundTvList::offer(const FoundTv &tv)
{
    Rank tvRank = rank(tv);
    // With the choice full, a TV ranking equal to or after the last one is left out.
    if (m_choice.size() >= m_choiceSize && !(tvRank < m_ranks.back()))
        return;
    const auto place = std::upper_bound(m_ranks.begin(), m_ranks.end(), tvRank);
    // The same position goes into both vectors, keeping m_choice and m_ranks parallel.
    m_choice.insert(m_choice.begin() + (place - m_ranks.begin()), tv);
    m_ranks.insert(place, std::move(tvRank));
    // One over the limit: the lowest-ranked entry drops out of both vectors.
    if (m_choice.size() > m_choiceSize) {
        m_choice.pop_back();
        m_ranks.pop_back();
    }
}

void FoundTvList::rebuildChoice()
{
    // Every TV is offered again in m_tvs order, so names filled in since are ranked anew.
    m_choice.clear();
    m_ranks.clear();
    for (const FoundTv &tv : m_tvs)
        offer(tv);
}
