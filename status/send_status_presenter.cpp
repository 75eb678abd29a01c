#include "send_status_presenter.h"

#include "settings_target.h"
#include "socket_errors.h"
#include "status_texts.h"

#include <QStringList>

using namespace Qt::StringLiterals;

SendStatusPresenter::SendStatusPresenter(QString settingsPath, QObject *parent)
    : QObject(parent)
    , m_settingsPath(std::move(settingsPath))
{
}

PanelText SendStatusPresenter::panel(StatusPanel which) const
{
    return m_panels[static_cast<int>(which)];
}

void SendStatusPresenter::setPanel(StatusPanel which, PanelText text)
{
    m_panels[static_cast<int>(which)] = text;
    Q_EMIT panelChanged(which, text);
}

void SendStatusPresenter::showTarget(const AttemptTarget &target)
{
    m_target = std::pair(target.host, target.port);
    if (m_tvState && m_tvStateTarget != m_target)
        forgetTvState();
}

// While the TV refuses this PC, a packet that went out still changed nothing.
void SendStatusPresenter::showOutcome(bool sent)
{
    m_lastSent = sent;
    showOutcomePanel();
}

void SendStatusPresenter::showOutcomePanel()
{
    setPanel(StatusPanel::Outcome,
        {StatusTexts::outcome(m_lastSent && m_tvState != TvAnswer::Refused), {}});
}

void SendStatusPresenter::showConnection(const std::string &host, int errorCode)
{
    setPanel(StatusPanel::Connection,
        {StatusTexts::connection(QString::fromStdString(host), errorCode),
            connectionToolTip(errorCode)});
    if (errorCode == 0)
        return;
    Q_EMIT bellRung();
    // The TV went away (or never was there): what it said no longer holds.
    forgetTvState();
}

// The number alone says little to most users: the error's description; and
// when the settings file gave no TV host for this send, which values it used.
QString SendStatusPresenter::connectionToolTip(int errorCode) const
{
    QStringList paragraphs;
    if (errorCode != 0)
        paragraphs << QString::fromStdString(socketErrorDescription(errorCode));
    if (m_targets) {
        if (const auto &kept = m_targets->keptTarget())
            paragraphs << StatusTexts::keptTarget(
                QString::fromStdString(kept->problem), kept->target);
    }
    return paragraphs.join(u"\n\n"_s);
}

void SendStatusPresenter::showActivity(const SendActivity &activity)
{
    m_activity = activity;
    showActivityPanel();
}

// The TV's state has the word while there is one: the user must act on it.
void SendStatusPresenter::showActivityPanel()
{
    setPanel(StatusPanel::Activity,
        m_tvState
            ? PanelText {StatusTexts::tvAnswer(*m_tvState), StatusTexts::tvAnswerAdvice(*m_tvState)}
            : PanelText {StatusTexts::activity(m_activity), {}});
}

void SendStatusPresenter::showPortError(const std::string &portText)
{
    Q_EMIT errorRaised(StatusTexts::portError(QString::fromStdString(portText), m_settingsPath));
}

// Every click's connection brings the same answer while nothing changes on
// the TV: only a change of its state is shown, and a refusal rings once.
void SendStatusPresenter::showTvAnswer(TvAnswer answer)
{
    const std::optional<TvAnswer> before = m_tvState;
    m_tvState = answer == TvAnswer::Allowed ? std::nullopt : std::optional(answer);
    m_tvStateTarget = m_target;
    if (m_tvState == before)
        return;
    if (m_tvState == TvAnswer::Refused)
        Q_EMIT bellRung();
    if (before == TvAnswer::Refused || m_tvState == TvAnswer::Refused)
        showOutcomePanel();
    showActivityPanel();
}

void SendStatusPresenter::forgetTvState()
{
    if (!m_tvState)
        return;
    const bool wasRefused = m_tvState == TvAnswer::Refused;
    m_tvState.reset();
    if (wasRefused)
        showOutcomePanel();
    showActivityPanel();
}
