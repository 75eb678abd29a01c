#include "startup.h"

#include "local_identity.h"
#include "main_window.h"
#include "options_dialog.h"
#include "resource_paths.h"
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

void fillDetectedIdentity(TfrmOptions &options)
{
    QString hostName;
    QString ipv4Text;
    QString reason; // why detection failed; nobody is shown it
    if (!getLocalHostInfo(hostName, ipv4Text, reason))
        return;
    options.Edit6->setText(hostName);
    options.Edit3->setText(ipv4Text);
    options.Edit5->setText(localMacAddress());
}

void storeOptions(SettingsFile &settings, const TfrmOptions &options)
{
    const QString tv = u"Samsung_TV"_s;
    const QString pc = u"Remote_PC"_s;
    settings.writeString(tv, u"RemoteHost"_s, options.Edit1->text());
    settings.writeString(tv, u"RemotePort"_s, options.Edit2->text());
    settings.writeString(tv, u"Model"_s, options.Edit4->text());
    settings.writeString(pc, u"RemoteHost"_s, options.Edit3->text());
    settings.writeString(pc, u"RemoteMac"_s, options.Edit5->text());
    settings.writeString(pc, u"RemoteName"_s, options.Edit6->text());
}

void runFirstRun(TfrmMain &frmMain, TfrmOptions &frmOptions)
{
    fillDetectedIdentity(frmOptions);
    if (frmOptions.exec() != TfrmOptions::ResultOk)
        return;
    storeOptions(frmMain.Settings(), frmOptions);
    frmMain.Identity = {frmOptions.Edit3->text().toLocal8Bit(),
                        frmOptions.Edit5->text().toLocal8Bit()};
    frmMain.SendKey("KEY_VOLUP");
}

void loadIdentity(TfrmMain &frmMain)
{
    SettingsFile &settings = frmMain.Settings();
    frmMain.Identity.pcAddress
        = settings.readString(u"Remote_PC"_s, u"RemoteHost"_s, {}).toLocal8Bit();
    frmMain.Identity.macAddress
        = settings.readString(u"Remote_PC"_s, u"RemoteMac"_s, {}).toLocal8Bit();
}

bool isFirstRun(TfrmMain &frmMain)
{
    return frmMain.Settings().readString(u"Samsung_TV"_s, u"RemoteHost"_s, {}).isEmpty();
}

} // namespace

int RunTelequill(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Telequill"_s);
    QApplication::setWindowIcon(programIcon());

    TfrmMain frmMain;
    showCentred(frmMain);
    TfrmOptions frmOptions(&frmMain);

    try {
        if (isFirstRun(frmMain))
            runFirstRun(frmMain, frmOptions);
        loadIdentity(frmMain);
    } catch (const std::exception &error) {
        // Nothing sensible can run on after a failed start: say why and stop.
        ShowErrorBox(&frmMain, QString::fromStdString(error.what()));
        return 1;
    }
    return QApplication::exec();
}
