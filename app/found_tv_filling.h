#pragma once

#include "tv_search.h"

#include <QString>

// How a TV found is listed for a choice: "name (model) – address", with only
// what the TV told about itself.
QString foundTvLabel(const FoundTv &tv);

// What "PC RemoteHost :" holds once a TV found is filled in. It takes the
// address this PC uses to reach that TV only while it still holds what it
// was opened with and that is a loopback address, which can never identify
// this PC to a TV on the network; or what an earlier TV filled in put there.
// Anything else is the user's (or the settings file's) and stays.
class PcAddressRule {
public:
    void opened(const QString &fieldText);
    // The field's text after `tv` is filled in.
    QString afterFill(const QString &fieldText, const FoundTv &tv);

private:
    QString m_lastSet; // by opening, or by the last fill
    bool m_setByFill = false;
};

// When the options dialog fills in a TV it found by itself. What the user
// entered in "TV RemoteHost :" (typed, or picked from the TVs found) is never
// overwritten.
class TvFillRule {
public:
    enum class Mode {
        FirstRun, // the first TV found goes in at once
        OnRequest, // the stored values stay; a single TV found goes in at the end
    };
    enum class Outcome { None, Fill, OfferChoice };

    explicit TvFillRule(Mode mode = Mode::OnRequest)
        : m_mode(mode)
    {
    }

    Mode mode() const { return m_mode; }
    void userEntered() { m_userEntered = true; }
    void searchStarted() { m_filled = false; }
    // A TV has just been found: Fill when it is to go into the fields now.
    Outcome tvFound();
    // The search ended by itself with tvCount TVs; Fill means the first.
    Outcome finished(qsizetype tvCount);

private:
    Mode m_mode;
    bool m_userEntered = false;
    bool m_filled = false; // in this search
};
