#include "startup.h"

#include "command_line.h"
#include "image_loading.h"
#include "main_window.h"
#include "network_tv_search.h"
#include "options_dialog.h"
#include "options_editing.h"
#include "pad_place.h"
#include "resource_paths.h"
#include "settings_file.h"
#include "settings_location.h"
#include "settings_schema.h"
#include "settings_target.h"
#include "target_plan.h"
#include "tv_search.h"
#include "tv_sending.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

#include <fontconfig/fontconfig.h>

#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Every size a window icon holds goes to the X server at each start; the
// 256 px one (256 KB of pixels) is for the menu entry, not for a window.
constexpr int WindowIconSizes[] = {16, 32, 48, 64, 128};

// Each size decoded as the PNG it is: QIcon::addFile would first ask every
// image plugin whether it reads the file, loading them all at each start.
// Plain images, so that this can run before the application exists.
QList<QImage> iconImages()
{
    QList<QImage> images;
    for (const int size : WindowIconSizes)
        images.append(loadImageFile(telequill::resources::iconFile(size), "PNG"));
    return images;
}

QIcon programIcon(const QList<QImage> &images)
{
    QIcon icon;
    for (const QImage &image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

void showCentred(QWidget &window)
{
    const QRect desktop = window.screen()->availableGeometry();
    window.move(desktop.center() - QPoint(window.width() / 2, window.height() / 2));
    window.show();
}

// The pad shows again where it was left, and its place is kept whenever it
// is shown, hidden, or the window closes.
void keepPadPlace(MainWindow &mainWindow, PadPlaceStore &store)
{
    if (store.stored().shown)
        mainWindow.showPad(store.stored().position);
    QObject::connect(&mainWindow, &MainWindow::padPlaceChanged, &mainWindow, [&] {
        try {
            store.store({mainWindow.isPadShown(), mainWindow.padPosition()});
        } catch (const SettingsWriteError &error) {
            showErrorBox(&mainWindow, QString::fromStdString(error.what()));
        }
    });
}

void loadIdentity(MainWindow &mainWindow, const SettingsFile &settings)
{
    mainWindow.setIdentity(readPcIdentity(settings));
}

// The search behind the options dialog's "Find TV".
std::unique_ptr<TvSearch> createTvSearch()
{
    return std::make_unique<NetworkTvSearch>();
}

bool isFirstRun(const SettingsFile &settings)
{
    return settings.readString(SettingsSchema::TvSection, SettingsSchema::TvHostKey, {}).empty();
}

} // namespace

int runTelequill(int argc, char **argv)
{
    if (const auto exitCode = answerCommandLine(argc, argv))
        return *exitCode;

    // Work the window needs that does not need the application, done on the
    // other core while the application connects to the display: fontconfig
    // reads its configuration and font caches on first use, which the first
    // text laid out would otherwise wait for (FcInit is safe to race: the
    // loser's configuration is dropped), and the icon's PNGs are decoded.
    QList<QImage> icons;
    std::jthread warmUp([&icons] {
        FcInit();
        icons = iconImages();
    });
    QApplication app(argc, argv);
    warmUp.join();
    QApplication::setApplicationName(u"Telequill"_s);
    // Lets the desktop match the window to its menu entry and icon.
    QApplication::setDesktopFileName(u"com.vornek.telequill"_s);
    QApplication::setWindowIcon(programIcon(icons));

    TvSending sending(QString::fromStdString(settingsPathInUse()));
    SettingsFile &settings = sending.settings();
    MainWindow mainWindow(sending);
    sending.showIn(mainWindow);
    showCentred(mainWindow);
    PadPlaceStore padPlace(settings);
    keepPadPlace(mainWindow, padPlace);
    // Made when first needed: a normal start never shows it.
    std::unique_ptr<OptionsDialog> optionsDialog;
    const auto dialog = [&]() -> OptionsDialog & {
        if (!optionsDialog)
            optionsDialog = std::make_unique<OptionsDialog>(&mainWindow, createTvSearch());
        return *optionsDialog;
    };
    QObject::connect(&mainWindow, &MainWindow::optionsRequested, &mainWindow, [&] {
        editOptions(mainWindow, settings, dialog());
        // Settings that point at another TV leave its state behind.
        sending.presenter().showTarget(attemptTarget(sending.targets().currentTarget()));
    });

    // Taking an unreadable file for a missing one would ask for settings
    // that could then not be stored either.
    if (const auto problem = settings.readProblem()) {
        showErrorBox(&mainWindow, QString::fromStdString(*problem));
        return 1;
    }
    try {
        if (isFirstRun(settings))
            runFirstRun(mainWindow, settings, dialog());
        loadIdentity(mainWindow, settings);
    } catch (const std::exception &error) {
        // Nothing sensible can run on after a failed start: say why and stop.
        showErrorBox(&mainWindow, QString::fromStdString(error.what()));
        return 1;
    }
    return QApplication::exec();
}
