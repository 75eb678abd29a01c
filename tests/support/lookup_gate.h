#pragma once

// A name lookup that answers only once a test opens the gate, from the
// lookup's own thread. The state is shared with those threads, which may
// outlive the test's objects. Every wait is bounded: a lookup run on the
// test's own thread cannot stop it for good.

#include "background_lookup.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

class LookupGate {
public:
    // Gives `answer` once the gate is open (after 10 s at the latest).
    auto lookup(LookupResult answer) const
    {
        return [state = m_state, answer] {
            std::unique_lock lock(state->mutex);
            ++state->asked;
            state->changed.notify_all();
            state->changed.wait_for(lock, std::chrono::seconds(10), [&] { return state->open; });
            ++state->answered;
            state->changed.notify_all();
            return answer;
        };
    }
    void open() const
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->open = true;
        m_state->changed.notify_all();
    }
    int asked() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->asked;
    }
    // False when the lookups did not get that far within 5 s.
    bool waitAsked(int count) const
    {
        return waitFor([&] { return m_state->asked >= count; });
    }
    bool waitAnswered(int count) const
    {
        return waitFor([&] { return m_state->answered >= count; });
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        int asked = 0;
        int answered = 0;
        bool open = false;
    };
    template <typename Condition> bool waitFor(Condition condition) const
    {
        std::unique_lock lock(m_state->mutex);
        return m_state->changed.wait_for(lock, std::chrono::seconds(5), condition);
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};
