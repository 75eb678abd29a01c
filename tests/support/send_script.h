#pragma once

// Runs a sending machine by script: every step it asks for or reports is
// kept, in order, and the test tells it what happened, at times it chooses.
// No socket, no clock, no sleep.

#include "send_steps.h"
#include "tv_answer_printing.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

using namespace std::chrono_literals;

inline void PrintTo(const SendingActivity &a, std::ostream *out)
{
    *out << "{sending " << a.sending << ", held " << a.held << ", not sent " << a.notSent << '}';
}

inline void PrintTo(const SendReport::Connection &c, std::ostream *out)
{
    *out << '{' << c.host << ", " << c.errorCode << '}';
}

inline void PrintTo(const SendDo::Close &c, std::ostream *out)
{
    *out << "{close " << c.id << (c.shutdownFirst ? ", shut down first}" : "}");
}

// A frame of the TV's answer with this payload.
inline std::string answerFrame(std::string_view payload)
{
    std::string out("\x00\x04\x00tv_a", 7);
    out += static_cast<char>(payload.size());
    out += '\0';
    out += payload;
    return out;
}

inline const std::string AllowedFrame = answerFrame(std::string_view("\x64\x00\x01\x00", 4));
inline const std::string RefusedFrame = answerFrame(std::string_view("\x64\x00\x00\x00", 4));
inline const std::string AskingFrame = answerFrame("\x0A");
inline const std::string AcknowledgedFrame = answerFrame(std::string_view("\x00\x00\x00\x00", 4));

// Where loopback's 127.0.0.1 and the TV's port would be.
inline constexpr std::uint32_t SomeAddress = 0x0100007F;
inline constexpr std::uint16_t SomePort = 55000;

class SendScript {
public:
    explicit SendScript(SendEvents &machine)
        : m_machine(machine)
    {
    }

    SendTime now = SendTime {} + 1h;
    std::vector<SendStep> steps; // everything asked for and reported so far
    std::vector<std::string> lines; // the packets sent, line end included

    // Takes what the machine has to say.
    void drain()
    {
        while (auto step = m_machine.nextStep()) {
            if (const auto *send = std::get_if<SendDo::SendLine>(&*step))
                lines.push_back(std::string(send->line) + std::string(SendDo::SendLine::LineEnd));
            steps.push_back(std::move(*step));
        }
    }

    void advance(std::chrono::milliseconds by)
    {
        now += by;
        m_machine.wake(now);
        drain();
    }

    // Every step of one kind, in order.
    template <typename T> std::vector<T> all() const
    {
        std::vector<T> found;
        for (const SendStep &step : steps) {
            if (const T *one = std::get_if<T>(&step))
                found.push_back(*one);
        }
        return found;
    }
    template <typename T> std::optional<T> last() const
    {
        const std::vector<T> found = all<T>();
        return found.empty() ? std::nullopt : std::optional<T>(found.back());
    }

    std::vector<SendingActivity> activities() const
    {
        std::vector<SendingActivity> found;
        for (const auto &report : all<SendReport::Activity>())
            found.push_back(report.activity);
        return found;
    }
    std::vector<bool> outcomes() const
    {
        std::vector<bool> found;
        for (const auto &report : all<SendReport::Outcome>())
            found.push_back(report.sent);
        return found;
    }
    std::vector<TvAnswer> answers() const
    {
        std::vector<TvAnswer> found;
        for (const auto &report : all<SendReport::Answer>())
            found.push_back(report.answer);
        return found;
    }
    std::size_t failures() const
    {
        std::size_t count = 0;
        for (const auto &report : all<SendReport::Connection>())
            count += report.errorCode != 0 ? 1 : 0;
        return count;
    }
    bool closed(ConnectionId id) const
    {
        for (const auto &close : all<SendDo::Close>()) {
            if (close.id == id)
                return true;
        }
        return false;
    }
    // The connection of the latest attempt.
    ConnectionId attempt() const
    {
        const auto lookUp = last<SendDo::LookUp>();
        return lookUp ? lookUp->id : 0;
    }
    std::size_t attempts() const { return all<SendDo::LookUp>().size(); }

    // The latest attempt, through each of its stages as far as asked.
    void lookUp()
    {
        tell([&] { m_machine.lookedUp(attempt(), SomeAddress, SomePort, now); });
    }
    void connect()
    {
        lookUp();
        tell([&] { m_machine.connected(attempt(), now); });
    }
    void send(int errorCode = 0)
    {
        connect();
        tell([&] { m_machine.sent(attempt(), errorCode, now); });
    }
    // Sent, and its sending half shut down when the machine asks for it.
    void succeed(int shutdownError = 0)
    {
        const ConnectionId id = attempt();
        send();
        const auto shutdown = last<SendDo::ShutdownWrite>();
        if (shutdown && shutdown->id == id)
            tell([&] { m_machine.shutDown(id, shutdownError, now); });
    }
    void failConnect(int errorCode)
    {
        tell([&] { m_machine.connectFailed(attempt(), errorCode, now); });
    }
    void answer(ConnectionId id, std::string_view bytes, bool ended = false)
    {
        tell([&] { m_machine.answerArrived(id, bytes, ended, now); });
    }

    template <typename Event> void tell(Event event)
    {
        event();
        drain();
    }

private:
    SendEvents &m_machine;
};
