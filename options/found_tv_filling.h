#pragma once

#include "tv_search.h"

#include <QString>

// How a TV found is listed for a choice: "address – name (model)", with only
// what the TV told about itself, each name cut to a readable length and held
// in a bidirectional isolate (U+2068 ... U+2069): nothing a TV calls itself
// can move or hide the address.
QString foundTvLabel(const FoundTv &tv);
// The same with the names whole, for the entry's tooltip.
QString foundTvToolTip(const FoundTv &tv);

// What "PC RemoteHost :" holds once a TV found is filled in. It follows the
// TV, taking the address this PC uses to reach it (on a PC with two
// networks, the one on the TV's network), while it still holds what the
// program put there: the address detected when the dialog opened, or what
// an earlier TV filled in. A loopback address it was opened with, which can
// never identify this PC to a TV on the network, is taken over too.
// Anything else is the user's (typed, or stored in the settings) and stays.
class PcAddressRule {
public:
    // programSet: the text is the program's (detected), not the user's.
    void opened(const QString &fieldText, bool programSet = false);
    // The field's text after `tv` is filled in.
    QString afterFill(const QString &fieldText, const FoundTv &tv);

private:
    QString m_lastSet; // by opening, or by the last fill
    bool m_setByProgram = false;
};

// When the options dialog fills in a TV it found by itself. Once the user
// has touched "TV RemoteHost :" (a key pressed or a click in it, a TV picked
// from the list) nothing is written into it any more: a TV found is only
// offered in the list. Not only an edit counts: Ctrl+A and then typing must
// never find a TV filled in between the two.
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
    void userTouched() { m_userTouched = true; }
    void searchStarted() { m_filled = false; }
    // A TV has just been found: Fill when it is to go into the fields now.
    Outcome tvFound();
    // The search ended by itself with tvCount TVs; Fill means the first.
    Outcome finished(qsizetype tvCount);

private:
    Mode m_mode;
    bool m_userTouched = false;
    bool m_filled = false; // in this search
};
