#include "key_repeater.h"

#include "repeat_clock.h"

#include <utility>

KeyRepeater::KeyRepeater(KeySink &sink, std::unique_ptr<RepeatClock> clock)
    : m_sink(sink)
    , m_clock(std::move(clock))
{
}

KeyRepeater::~KeyRepeater()
{
    m_clock->cancel();
}

void KeyRepeater::press(const QByteArray &code)
{
    // A new press ends any hold; its repeat must not hold the press up.
    endHold();
    m_rule.press(code.toStdString(), m_clock->now());
    m_sink.sendKey(code);
    schedule();
}

void KeyRepeater::release(const QByteArray &code)
{
    if (m_rule.held() != code.toStdString())
        return;
    endHold();
    schedule();
}

void KeyRepeater::releaseAll()
{
    endHold();
    schedule();
}

void KeyRepeater::endHold()
{
    m_rule.releaseAll();
    if (const PacketId repeat = std::exchange(m_repeat, 0))
        m_sink.withdraw(repeat);
}

void KeyRepeater::repeatIfDue()
{
    if (const auto code = m_rule.due(m_clock->now(), m_sink.isSending())) {
        const PacketId id = m_sink.sendKey(QByteArray::fromStdString(*code));
        // The send may show an error box, and the key be let go meanwhile.
        if (m_rule.held() == code)
            m_repeat = id;
        else if (id != 0)
            m_sink.withdraw(id);
    }
    schedule();
}

void KeyRepeater::schedule()
{
    if (const auto at = m_rule.nextCheck())
        m_clock->wakeAt(*at, [this] { repeatIfDue(); });
    else
        m_clock->cancel();
}
