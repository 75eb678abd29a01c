#include "startup.h"

#include "key_codes.h"
#include "local_identity.h"
#include "main_window.h"
#include "options_dialog.h"
#include "resource_paths.h"
#include "send_target.h"
#include "settings_file.h"

#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

QIcon programIcon()
{
    QIcon icon;
    for (const QString &file : telequill::resources::iconFiles())
        icon.addFile(file);
    return icon;
}

void showCentred(QWidget &window)
{
    const QRect desktop = window.screen()->availableGeometry();
    window.move(desktop.center() - QPoint(window.width() / 2, window.height() / 2));
    window.show();
}

void fillDetectedIdentity(OptionsDialog &options)
{
    QString hostName;
    QString ipv4Text;
    QString reason; // why detection failed; nobody is shown it
    if (!getLocalHostInfo(hostName, ipv4Text, reason))
        return;
    options.pcNameField->setText(hostName);
    options.pcAddressField->setText(ipv4Text);
    options.pcMacField->setText(localMacAddress());
}

void storeOptions(SettingsFile &settings, const OptionsDialog &options)
{
    const QString tv = u"Samsung_TV"_s;
    const QString pc = u"Remote_PC"_s;
    settings.writeString(tv, u"RemoteHost"_s, options.tvHostField->text());
    settings.writeString(tv, u"RemotePort"_s, options.tvPortField->text());
    settings.writeString(tv, u"Model"_s, options.tvModelField->text());
    settings.writeString(pc, u"RemoteHost"_s, options.pcAddressField->text());
    settings.writeString(pc, u"RemoteMac"_s, options.pcMacField->text());
    settings.writeString(pc, u"RemoteName"_s, options.pcNameField->text());
}

void runFirstRun(MainWindow &mainWindow, OptionsDialog &optionsDialog)
{
    fillDetectedIdentity(optionsDialog);
    if (optionsDialog.exec() != OptionsDialog::ResultOk)
        return;
    storeOptions(mainWindow.settings(), optionsDialog);
    mainWindow.identity = {optionsDialog.pcAddressField->text().toLocal8Bit(),
        optionsDialog.pcMacField->text().toLocal8Bit()};
    mainWindow.sendKey(KeyCodes::Announcement);
}

void loadIdentity(MainWindow &mainWindow)
{
    mainWindow.identity = readPcIdentity(mainWindow.settings());
}

bool isFirstRun(MainWindow &mainWindow)
{
    return mainWindow.settings().readString(u"Samsung_TV"_s, u"RemoteHost"_s, {}).isEmpty();
}

} // namespace

int runTelequill(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Telequill"_s);
    QApplication::setWindowIcon(programIcon());

    MainWindow mainWindow;
    showCentred(mainWindow);
    OptionsDialog optionsDialog(&mainWindow);

    try {
        if (isFirstRun(mainWindow))
            runFirstRun(mainWindow, optionsDialog);
        loadIdentity(mainWindow);
    } catch (const std::exception &error) {
        // Nothing sensible can run on after a failed start: say why and stop.
        showErrorBox(&mainWindow, QString::fromStdString(error.what()));
        return 1;
    }
    return QApplication::exec();
}
