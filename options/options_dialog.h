#pragma once

#include "found_tv_filling.h"
#include "options_values.h"

#include <QDialog>
#include <QPalette>

#include <cstdint>
#include <memory>
#include <optional>

class PortLookup;
class QFrame;
class QLabel;
class QLineEdit;
class SearchButton;
class TvFinder;
class TvSearch;

// The options dialog: TV address, port and model, and how this PC presents
// itself. Ends with QDialog::Accepted for "Ok" and ResultCancel for "Cancel"
// or the close box; "Ok" ends it only when the TV's host and port can be
// used, and otherwise marks the field and says what is wrong. "Find TV"
// searches the PC's networks with `tvSearch` (none: the button stays
// disabled); the dialog ends the search when it ends.
class OptionsDialog final : public QDialog {
    Q_OBJECT

public:
    explicit OptionsDialog(QWidget *parent, std::unique_ptr<TvSearch> tvSearch = nullptr);
    ~OptionsDialog() override;

    // "Cancel" and the close box end the dialog with 2, as they always have;
    // QDialog::Rejected is 0, so it cannot stand for them.
    static constexpr int ResultCancel = 2;

    OptionsValues values() const;
    // Also clears any mark and message left from an earlier use, and the
    // TVs found. On a first run the search starts when the dialog is shown.
    void setValues(
        const OptionsValues &values, TvFillRule::Mode finding = TvFillRule::Mode::OnRequest);
    // What setValues() last put in the fields. A field whose text differs
    // from it now was edited, by the user or by anything else that set it
    // (a TV found fills its fields so).
    const OptionsValues &shownValues() const { return m_shownValues; }

public Q_SLOTS:
    void done(int result) override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *createTvGroup(QWidget *panel);
    QWidget *createPcGroup(QWidget *panel);
    void createButtons(QWidget *panel);
    void createStatusStrip();
    void createTvFinder(std::unique_ptr<TvSearch> tvSearch);
    void acceptIfUsable();
    // servicePort: what the port field's service name was looked up as.
    void acceptChecked(const OptionsValues &checked, std::optional<std::uint16_t> servicePort);
    void showProblem(const OptionsProblem &problem);
    void clearProblem();
    void showSearchStatus(const QString &text);
    void showNote(const QString &richText);
    void fitToContents();
    void placeStatusStrip();
    QLineEdit *addField(
        QWidget *group, const QString &name, const QString &label, QPoint labelAt, int fieldTop);

    QLineEdit *m_tvHostField = nullptr; // TV RemoteHost
    QLineEdit *m_tvPortField = nullptr; // TV RemotePort
    QLineEdit *m_tvModelField = nullptr; // TV Model
    QLineEdit *m_pcNameField = nullptr; // PC Name
    QLineEdit *m_pcAddressField = nullptr; // PC RemoteHost
    QLineEdit *m_pcMacField = nullptr; // PC MacAdress
    SearchButton *m_findTvButton = nullptr; // beside the TV's host
    QWidget *m_panel = nullptr;
    QWidget *m_tvGroup = nullptr;
    QWidget *m_pcGroup = nullptr;
    QWidget *m_cancelButton = nullptr;
    QWidget *m_okButton = nullptr;
    QLabel *m_noteLabel = nullptr; // under the TV's fields: which TV was filled in
    QFrame *m_statusStrip = nullptr;
    QLabel *m_problemLabel = nullptr; // in the status strip
    QSize m_fittedSize; // what fitToContents() last asked for
    TvFinder *m_tvFinder = nullptr;
    PortLookup *m_portLookup = nullptr; // a service name as the TV's port, on "Ok"
    QPalette m_fieldPalette;
    QString m_searchStatus; // shown while no problem is
    std::optional<OptionsProblem::Field> m_markedField; // a problem is shown
    OptionsValues m_shownValues;
};
