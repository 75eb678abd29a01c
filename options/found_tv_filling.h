#pragma once

#include "tv_search.h"

#include <QList>
#include <QString>

#include <optional>

// How a TV found is listed for a choice: "address – name (model)", with only
// what the TV told about itself, each name cut to a readable length and held
// in a bidirectional isolate (U+2068 ... U+2069): nothing a TV calls itself
// can move or hide the address.
QString foundTvLabel(const FoundTv &tv);
// The same with the names whole, for the entry's tooltip.
QString foundTvToolTip(const FoundTv &tv);

// Which of two TVs a first run prefers, whichever answered first: in the
// order the list offers them, one whose names say it is a TV, then the
// lower address by its numbers (192.168.1.9 before 192.168.1.10).
bool comesBefore(const FoundTv &a, const FoundTv &b);
// The TV a first run fills in of those found (not empty).
const FoundTv &preferredTv(const QList<FoundTv> &tvs);

// What the dialog says under the TV's fields, as rich text: which TV is in
// the fields ("Filled in: ‹name› (‹model›)", cut and isolated as in the
// list), with a link (href "choose") to the list of the others found;
// without a TV filled in, the link to the list when there is one to choose
// from. Empty when there is nothing to say.
QString foundTvNote(const FoundTv *filled, qsizetype foundCount);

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
        // The first TV found goes in at once, then each found that comes
        // before it: the search ends with the same TV in the fields,
        // whichever answered first.
        FirstRun,
        OnRequest, // the stored values stay; a single TV found goes in at the end
    };
    enum class Outcome { None, Fill, OfferChoice };

    explicit TvFillRule(Mode mode = Mode::OnRequest)
        : m_mode(mode)
    {
    }

    Mode mode() const { return m_mode; }
    void userTouched() { m_userTouched = true; }
    void searchStarted() { m_filled.reset(); }
    // A TV has just been found: Fill when it is to go into the fields now.
    Outcome tvFound(const FoundTv &tv);
    // The search ended by itself with these TVs; Fill means preferredTv().
    Outcome finished(const QList<FoundTv> &tvs);

private:
    Mode m_mode;
    bool m_userTouched = false;
    std::optional<FoundTv> m_filled; // in this search
};
