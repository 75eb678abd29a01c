#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Reads an HTTP answer as its bytes arrive. The head is looked for only in
// the bytes that are new and parsed once, when its blank line is in; the
// body is then only counted, so a device that sends its answer a byte at a
// time costs no more than one that sends it at once. Pure: no sockets here.
class HttpResponseReader {
public:
    enum class State {
        Head, // the head is still arriving
        Body, // the body is arriving; its end is the end of the connection
        Complete, // as many body bytes as Content-Length says, or the limit
        Failed, // no HTTP head within its limit, or two different lengths
    };

    // The head may take this many bytes; a device that sends more is no
    // device whose description is wanted.
    static constexpr std::size_t MaxHeadBytes = 16 * 1024;

    // bodyLimit: body bytes kept; more end the answer (Complete).
    explicit HttpResponseReader(std::size_t bodyLimit);

    // Takes the next bytes (none once Complete or Failed); the state after them.
    State feed(std::string_view bytes);
    State state() const { return m_state; }

    // The body of a "200" answer as far as it arrived: cut to its
    // Content-Length, chunks joined when a device chunks it anyway, at most
    // bodyLimit bytes. Nothing for another status, a head that never ended,
    // or a failed answer.
    std::optional<std::string> body() const;

private:
    void readHead(std::size_t headEnd);
    void takeBody(std::string_view bytes);

    std::size_t m_bodyLimit;
    State m_state = State::Head;
    std::string m_head; // while the head arrives
    std::string m_body; // raw, as it came (with chunk lines when chunked)
    bool m_ok = false; // status 200
    bool m_chunked = false;
    std::optional<std::size_t> m_contentLength;
};
