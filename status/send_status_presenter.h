#pragma once

#include "send_status.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <utility>

class SettingsTargetSource;

// The status bar's panels that tell how sending goes.
enum class StatusPanel {
    Outcome, // how the last packet's send ended
    Connection, // the TV's host and the connection's error number
    Activity, // clicks waiting or dropped, or the TV's state of this PC
};

struct PanelText {
    QString text;
    QString toolTip;
    friend bool operator==(const PanelText &, const PanelText &) = default;
};

// Turns what the sender reports into the panels' texts, the bell and the
// error box's messages, and keeps what each panel shows; a window only
// copies them into its labels. Knows no widget, so its rules are tested as
// plain sequences of reports.
class SendStatusPresenter final : public QObject, public SendStatusView {
    Q_OBJECT

public:
    // The settings file is named in the messages about a bad port text.
    explicit SendStatusPresenter(QString settingsPath, QObject *parent = nullptr);

    // Where the connection panel's tooltip learns that the settings gave
    // no TV host for a send; without it the tooltip never says so.
    void setTargets(const SettingsTargetSource *targets) { m_targets = targets; }

    PanelText panel(StatusPanel which) const;
    void showTarget(const AttemptTarget &target) override;
    void showOutcome(bool sent) override;
    void showConnection(const std::string &host, int errorCode) override;
    void showActivity(const SendActivity &activity) override;
    void showPortError(const std::string &portText) override;
    void showTvAnswer(TvAnswer answer) override;

Q_SIGNALS:
    void panelChanged(StatusPanel panel, const PanelText &text);
    // A failed connection, and the TV's refusal when it is new.
    void bellRung();
    // For an error box: no caller is left to catch the error.
    void errorRaised(const QString &message);

private:
    void setPanel(StatusPanel which, PanelText text);
    void showOutcomePanel();
    void showActivityPanel();
    void forgetTvState();
    QString connectionToolTip(int errorCode) const;

    QString m_settingsPath;
    const SettingsTargetSource *m_targets = nullptr;
    PanelText m_panels[3];
    // What the sender last said, so that the TV's state and the sender's
    // can take turns in the panels.
    bool m_lastSent = false;
    SendActivity m_activity;
    std::optional<TvAnswer> m_tvState; // asking or refused; none once allowed
    // The TV (host and port, as the settings gave them) of the last attempt,
    // and the one whose answer m_tvState is: one TV's refusal says nothing
    // of another.
    std::optional<std::pair<std::string, std::string>> m_target;
    std::optional<std::pair<std::string, std::string>> m_tvStateTarget;
};
