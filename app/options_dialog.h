#pragma once

#include "options_values.h"

#include <QDialog>
#include <QPalette>

class QLabel;
class QLineEdit;

// The options dialog: TV address, port and model, and how this PC presents
// itself. Ends with 1 for "Ok" and 2 for "Cancel" or the close box; "Ok"
// ends it only when the TV's host and port can be used, and otherwise marks
// the field and says what is wrong.
class OptionsDialog final : public QDialog {
    Q_OBJECT

public:
    explicit OptionsDialog(QWidget *parent);

    static constexpr int ResultOk = 1;
    static constexpr int ResultCancel = 2;

    QLineEdit *tvHostField = nullptr; // TV RemoteHost
    QLineEdit *tvPortField = nullptr; // TV RemotePort
    QLineEdit *tvModelField = nullptr; // TV Model
    QLineEdit *pcNameField = nullptr; // PC Name
    QLineEdit *pcAddressField = nullptr; // PC RemoteHost
    QLineEdit *pcMacField = nullptr; // PC MacAdress
    QLabel *problemLabel = nullptr; // in the status strip

    OptionsValues values() const;
    // Also clears any mark and message left from an earlier use.
    void setValues(const OptionsValues &values);
    // What setValues() last put in the fields. A field whose text differs
    // from it now was edited, by the user or by anything else that set it.
    const OptionsValues &shownValues() const { return m_shownValues; }

public Q_SLOTS:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *createTvGroup(QWidget *panel);
    QWidget *createPcGroup(QWidget *panel);
    void createButtons(QWidget *panel);
    void createStatusStrip();
    void acceptIfUsable();
    void showProblem(const OptionsProblem &problem);
    void clearProblem();
    QLineEdit *addField(QWidget *group, const QString &label, QPoint labelAt, int fieldTop);

    QPalette m_fieldPalette;
    OptionsValues m_shownValues;
};
