#pragma once

#include "found_tv.h"
#include "ipv4_address.h"

#include <cstddef>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

// TVs as a search reports them at its end: each address once, in the
// order of the addresses' numbers (192.168.1.9 before 192.168.1.10). Of two
// entries for one address the first counts; a name or model it lacks is
// taken from the later one.
std::vector<FoundTv> sortedByAddress(std::vector<FoundTv> tvs);

// Whether a device's names say it is a TV: "TV" as a word of its name or
// model ("[TV] Living Room", "Samsung LED TV", "tv-kitchen"), in any case.
bool namesATv(const FoundTv &tv);

// The TVs one search found, for a person to choose from: each address
// once (the first entry counts, a name or model it lacks is taken from a
// later one), and the few best to offer kept as they arrive. Each entry
// costs a hash lookup and a place among the few, so ten thousand hits
// cost no more than ten thousand times one.
class FoundTvList {
public:
    // choiceSize: how many are offered at most.
    explicit FoundTvList(std::size_t choiceSize);

    // False when the address was there already.
    bool add(const FoundTv &tv);
    void clear();
    std::size_t size() const { return m_tvs.size(); }
    // The best choiceSize of those added: the ones whose names say TV
    // first, then by address.
    const std::vector<FoundTv> &choice() const { return m_choice; }

private:
    using Rank = std::tuple<bool, bool, Ipv4, std::string>;
    static Rank rank(const FoundTv &tv);
    void offer(const FoundTv &tv);
    void rebuildChoice();

    std::size_t m_choiceSize;
    std::vector<FoundTv> m_tvs;
    std::unordered_map<std::string, std::size_t> m_byAddress; // into m_tvs
    std::vector<FoundTv> m_choice; // in rank order
    std::vector<Rank> m_ranks; // of m_choice
};
