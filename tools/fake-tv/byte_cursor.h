#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace faketv {

// A read position inside a window of the connection's data. Offsets stay
// absolute (counted from the connection's first byte), so a fault found deep
// inside a payload is still reported where a hex dump would show it.
class ByteCursor {
public:
    ByteCursor() = default;
    ByteCursor(std::string_view data, std::size_t begin, std::size_t end, std::string name)
        : m_data(data)
        , m_pos(begin)
        , m_end(end)
        , m_name(std::move(name))
    {
    }

    std::size_t offset() const { return m_pos; }
    std::size_t remaining() const { return m_end - m_pos; }
    std::string_view rest() const { return m_data.substr(m_pos, remaining()); }
    // "data" or "payload": what this window is, for reasons.
    const std::string &name() const { return m_name; }

    std::uint8_t takeByte() { return static_cast<std::uint8_t>(m_data[m_pos++]); }
    std::string_view take(std::size_t n)
    {
        const std::string_view part = m_data.substr(m_pos, n);
        m_pos += n;
        return part;
    }
    // The next n bytes as a window of their own; this cursor moves past them.
    ByteCursor split(std::size_t n, const std::string &name)
    {
        ByteCursor part(m_data, m_pos, m_pos + n, name);
        m_pos += n;
        return part;
    }

private:
    std::string_view m_data;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    std::string m_name;
};

} // namespace faketv
