#include "startup.h"

#include "command_line.h"
#include "dib_face.h"
#include "main_window.h"
#include "options_dialog.h"
#include "options_editing.h"
#include "resource_paths.h"
#include "send_target.h"
#include "settings_file.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

// Every size a window icon holds goes to the X server at each start; the
// 256 px one (256 KB of pixels) is for the menu entry, not for a window.
constexpr int WindowIconSizes[] = {16, 32, 48, 64, 128};

// Each size decoded as the PNG it is: QIcon::addFile would first ask every
// image plugin whether it reads the file, loading them all at each start.
QIcon programIcon()
{
    QIcon icon;
    for (const int size : WindowIconSizes) {
        const QString file = telequill::resources::iconFile(size);
        icon.addPixmap(QPixmap::fromImage(loadImageFile(file, "PNG")));
    }
    return icon;
}

void showCentred(QWidget &window)
{
    const QRect desktop = window.screen()->availableGeometry();
    window.move(desktop.center() - QPoint(window.width() / 2, window.height() / 2));
    window.show();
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
    if (const auto exitCode = answerCommandLine(argc, argv))
        return *exitCode;

    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Telequill"_s);
    // Lets the desktop match the window to its menu entry and icon.
    QApplication::setDesktopFileName(u"com.vornek.telequill"_s);
    QApplication::setWindowIcon(programIcon());

    MainWindow mainWindow;
    showCentred(mainWindow);
    OptionsDialog optionsDialog(&mainWindow);
    QObject::connect(&mainWindow, &MainWindow::optionsRequested, &mainWindow,
        [&] { editOptions(mainWindow, optionsDialog); });

    // Taking an unreadable file for a missing one would ask for settings
    // that could then not be stored either.
    if (const auto problem = mainWindow.settings().readProblem()) {
        showErrorBox(&mainWindow, *problem);
        return 1;
    }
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
