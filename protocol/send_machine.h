#pragma once

#include "answer_reading.h"
#include "send_steps.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

// Delivers packets to the TV, one short connection each, strictly one at a
// time. A packet asked for while an attempt is under way is held and sent
// after it, in order, if the attempt succeeded; when an attempt fails, the
// packets held behind it are dropped, because they were meant for a TV that
// did not answer. Every attempt ends within the target's connect timeout,
// name lookup included. Once a packet is sent, its connection goes on to
// the answer readers, and the next packet's attempt may start at once.
//
// Only the rule: it says what to do and what to report (nextStep()) and is
// told what happened (SendEvents); see send_steps.h.
class SendMachine final : public SendEvents {
public:
    // Packets a user can ask for while one attempt waits; more are not worth
    // sending late, so they are dropped at once.
    static constexpr std::size_t MaxHeld = 64;

    // Asked for the target as each packet's turn comes, so an edit of the
    // settings takes effect at the next packet.
    using TargetSource = std::function<AttemptTarget()>;

    explicit SendMachine(TargetSource targets);

    // The packet's id, which is also its connection's; 0 when it was
    // dropped at once (too many held, or the machine closed).
    ConnectionId sendPacket(std::string packet, SendTime now);
    // Takes back a packet whose connection is not made yet: held, it is
    // forgotten; looking up or connecting, its attempt is abandoned (the
    // socket closed before the TV can accept it) and the next held packet
    // starts. Nothing is reported for it but the change of activity. A
    // packet already connected goes on. Whether it was taken back.
    bool withdraw(ConnectionId id, SendTime now);
    // Drops held packets; nothing starts after this.
    void close();
    // Off: the connections of packets sent from now on close at once,
    // their answers unread.
    void setReadsAnswers(bool reads) { m_readsAnswers = reads; }
    void setQuestionWait(std::chrono::milliseconds wait) { m_readers.setQuestionWait(wait); }

    bool isBusy() const { return m_attempt.has_value(); }
    std::size_t heldCount() const { return m_held.size(); }
    std::size_t readerCount() const { return m_readers.count(); }
    // The time of the last event told.
    SendTime now() const { return m_now; }

    void lookedUp(
        ConnectionId id, std::uint32_t address, std::uint16_t port, SendTime now) override;
    void connectFailed(ConnectionId id, int errorCode, SendTime now) override;
    void portNotFound(ConnectionId id, SendTime now) override;
    void connected(ConnectionId id, SendTime now) override;
    void sent(ConnectionId id, int errorCode, SendTime now) override;
    void shutDown(ConnectionId id, int errorCode, SendTime now) override;
    void answerArrived(ConnectionId id, std::string_view bytes, bool ended, SendTime now) override;
    std::size_t answerRoom(ConnectionId id) const override { return m_readers.room(id); }
    void wake(SendTime now) override;
    std::optional<SendTime> nextWake() const override;
    std::optional<SendStep> nextStep() override;

private:
    enum class Phase { LookingUp, Connecting, Sending, ShuttingDown };

    struct Attempt {
        ConnectionId id = 0;
        std::string packet;
        std::string host;
        std::string port;
        SendTime deadline;
        Phase phase = Phase::LookingUp;
        int firstError = 0;
    };

    struct Held {
        ConnectionId id = 0;
        std::string packet;
    };

    Attempt *current(ConnectionId id, Phase phase);
    void start(Held packet);
    ConnectionId hold(Held packet);
    void fail(int errorCode);
    void finish(bool sent);
    void complete(bool sent);
    void readAnswer(ConnectionId id);
    void dropHeld();
    void showActivity();
    void startNextHeld();

    TargetSource m_targets;
    std::optional<Attempt> m_attempt;
    std::deque<Held> m_held;
    std::size_t m_notSent = 0; // since the machine was last idle
    SendingActivity m_shownActivity;
    AnswerReading m_readers;
    std::deque<SendStep> m_steps;
    ConnectionId m_lastId = 0;
    SendTime m_now;
    bool m_readsAnswers = true;
    bool m_closed = false;
};
