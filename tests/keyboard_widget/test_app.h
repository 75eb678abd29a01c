#pragma once

#include <QApplication>

// One QApplication for all tests of the binary, on the offscreen platform
// unless the environment asks for another. It is never deleted: destroyed at
// exit, after Qt's own globals, it crashes the test binary.
inline QApplication &ensureApp()
{
    static int argc = 1;
    static char name[] = "keyboard_widget_test";
    static char *argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}
