#pragma once

#include "found_tv_filling.h"
#include "found_tv_list.h"
#include "port_lookup.h"
#include "tv_search.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

class QAction;
class QLineEdit;
class QMenu;
class SearchButton;

// The options dialog's search for TVs. Its button starts a search on the
// port in the port field and stops it again; TVs found go into the fields as
// TvFillRule says, and every TV found can be picked from a list that drops
// down from the host field (its arrow, Alt+Down or F4).
class TvFinder final : public QObject {
    Q_OBJECT

public:
    struct Fields {
        QLineEdit *tvHost = nullptr;
        QLineEdit *tvPort = nullptr;
        QLineEdit *tvModel = nullptr;
        QLineEdit *pcAddress = nullptr;
    };

    // Without a search the button stays disabled.
    TvFinder(std::unique_ptr<TvSearch> search, SearchButton *button, const Fields &fields,
        QObject *parent);
    ~TvFinder() override;

    // The fields hold new values: stops the search, forgets the TVs found and
    // what the user entered.
    void reset(TvFillRule::Mode mode);
    // On a first run the search starts once the dialog is shown.
    void dialogShown();
    // Ends the search at once; nothing of it runs on after.
    void stop();
    bool isSearching() const;

    // The TVs offered: those that call themselves a TV first, then by
    // address, a few at most.
    const QList<FoundTv> &foundTvs() const { return m_found; }
    // The list of TVs offered, under the host field; none while nothing is found.
    // It opens only when asked for, never by itself.
    void showChoice();
    // Closes the list, as the dialog ends: it never outlives it.
    void closeChoice();
    QMenu *choiceMenu() const { return m_choiceMenu; }

Q_SIGNALS:
    // For the dialog's status strip; empty when there is nothing to say.
    void statusChanged(const QString &text);
    // "Find TV" was pressed while the port field holds no port to search on.
    void portUnusable();
    // A TV found has been put into the fields.
    void filledIn();
    // What to say under the fields changed: foundTvNote().
    void noteChanged(const QString &richText);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createChoice();
    void onButtonClicked();
    void start();
    void startOn(quint16 port);
    void onTvFound(const FoundTv &tv);
    void onFinished(const QList<FoundTv> &tvs);
    void fill(const FoundTv &tv);
    void pick(const FoundTv &tv);
    void showSearchState();
    qsizetype foundCount() const;
    // m_found and the list follow m_tvs.
    void showFound();
    void updateChoice();
    void updateNote();

    TvSearch *m_search = nullptr; // a child of this
    PortLookup m_portLookup; // a service name in the port field, before the search
    SearchButton *m_button;
    Fields m_fields;
    TvFillRule m_fillRule;
    PcAddressRule m_pcAddressRule;
    FoundTvList m_tvs; // every TV found, each once
    QList<FoundTv> m_found; // the few offered
    std::optional<FoundTv> m_filled; // while the host field holds its address
    QAction *m_choiceAction = nullptr;
    QMenu *m_choiceMenu = nullptr;
    bool m_startWhenShown = false;
    // Between start() and the search's end (its port looked up first when it
    // is a service name): signals outside it are ignored.
    bool m_searching = false;
};
