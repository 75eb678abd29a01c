#pragma once

#include <QDialog>

class QLineEdit;

// The first-run options dialog: TV address, port and model, and how this PC
// presents itself. Ends with 1 for "Ok" and 2 for "Cancel" or the close box.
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

public Q_SLOTS:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *createTvGroup(QWidget *panel);
    QWidget *createPcGroup(QWidget *panel);
    void createButtons(QWidget *panel);
    QLineEdit *addField(QWidget *group, const QString &label, QPoint labelAt, int fieldTop,
                        const QString &text);
};
