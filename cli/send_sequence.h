#pragma once

#include "send_machine.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Sends packets one after another, each once the one before it was sent,
// with an optional pause between two (never shorter than asked: a menu walk
// on the TV may need all of it); stops at the first that fails. The TV's
// answer on the first packet's connection is awaited before the second goes:
// a refusal ends the run, and while the TV asks its user the final answer is
// awaited; no answer within AnswerWait lets the rest go. The later
// connections close unread, so a run of many keys is not slowed.
//
// Runs on the sending machine and, like it, does no I/O and reads no clock:
// the runner tells both what happened through this sequence.
class SendSequence final : public SendEvents {
public:
    struct Step {
        std::string label; // how an error message names it, e.g. "KEY_MUTE"
        std::string packet;
    };
    // One line per failure, e.g. "KEY_MUTE: 192.168.1.33: Connection refused".
    using ErrorSink = std::function<void(const std::string &line)>;

    static constexpr std::chrono::milliseconds AnswerWait {300};

    SendSequence(SendMachine &machine, std::vector<Step> steps, std::chrono::milliseconds delay,
        ErrorSink errors);

    void start(SendTime now);
    bool isFinished() const { return m_finished; }
    int exitCode() const { return m_exitCode; }

    void lookedUp(
        ConnectionId id, std::uint32_t address, std::uint16_t port, SendTime now) override;
    void connectFailed(ConnectionId id, int errorCode, SendTime now) override;
    void portNotFound(ConnectionId id, SendTime now) override;
    void connected(ConnectionId id, SendTime now) override;
    void sent(ConnectionId id, int errorCode, SendTime now) override;
    void shutDown(ConnectionId id, int errorCode, SendTime now) override;
    void answerArrived(ConnectionId id, std::string_view bytes, bool ended, SendTime now) override;
    std::size_t answerRoom(ConnectionId id) const override { return m_machine.answerRoom(id); }
    void wake(SendTime now) override;
    std::optional<SendTime> nextWake() const override;
    // The machine's steps; the reports that concern the run are acted on
    // as they pass.
    std::optional<SendStep> nextStep() override;

private:
    void sendNext();
    void onReport(const SendStep &step);
    void onPacketDone(const SendReport::PacketDone &result);
    void onPortError(const SendReport::PortError &error);
    bool advance();
    bool goOn();
    bool awaitAnswer();
    void onAnswered(TvAnswer answer);
    void onAnswerReaderClosed();
    void stopAwaitingAndGoOn();
    void finish(int exitCode);
    const std::string &label() const { return m_steps[m_next].label; }

    SendMachine &m_machine;
    std::vector<Step> m_steps;
    std::chrono::milliseconds m_delay;
    ErrorSink m_errors;
    std::size_t m_next = 0;
    SendReport::PacketDone m_result;
    bool m_finished = false;
    int m_exitCode = 0;
    std::optional<SendTime> m_pauseEnds; // then the next packet goes
    bool m_awaitingAnswer = false;
    bool m_toldAsking = false;
    std::optional<SendTime> m_answerWaitEnds; // unless the TV asks its user
};
