// The caption font travels with the program: with only DejaVu on the
// machine, every key lies exactly where it lies with the usual fonts.
//
// The DejaVu-only run is this test binary itself, started again with a
// fontconfig file that lists nothing but the DejaVu folder; it prints the
// layout and the families fontconfig offered it.

#include "virtual_keyboard.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int ChildTimeoutMs = 60'000;
const char ChildMarker[] = "TQ_PRINT_KEYBOARD_LAYOUT";
const QString DejaVuFolder = u"/usr/share/fonts/truetype/dejavu"_s;

// One line per placed key: ordinal and rectangle.
QString layoutText(const VirtualKeyboard &keyboard)
{
    QString text;
    for (std::size_t i = 1; i < ButtonCount; ++i) {
        const KeyRect r = keyboard.buttonRect(static_cast<KeyboardButton>(i));
        if (r != KeyRect {})
            text += u"%1 %2 %3 %4 %5\n"_s.arg(i).arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
    }
    return text;
}

QString composedLayout()
{
    VirtualKeyboard keyboard;
    (void)keyboard.grab(); // composes, which places the keys
    return layoutText(keyboard);
}

bool writeDejaVuOnlyConfig(const QString &path, const QString &cacheDir)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(u"<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
               "<fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>\n"_s
                   .arg(DejaVuFolder, cacheDir)
                   .toUtf8());
    return true;
}

// Run only as the child: the families fontconfig offers before the keyboard
// registers its own, then the layout.
TEST(CaptionFontChild, PrintLayout)
{
    if (!qEnvironmentVariableIsSet(ChildMarker))
        GTEST_SKIP() << "run by CaptionFont.KeysLieAlikeWithOnlyDejaVu";
    std::printf("families: %s\n", qPrintable(QFontDatabase::families().join(u',')));
    std::printf("%s", qPrintable(composedLayout()));
}

TEST(CaptionFont, KeysLieAlikeWithOnlyDejaVu)
{
    if (!QFile::exists(DejaVuFolder))
        GTEST_SKIP() << "DejaVu is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(u"fonts.conf"_s);
    ASSERT_TRUE(writeDejaVuOnlyConfig(config, dir.filePath(u"cache"_s)));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"FONTCONFIG_FILE"_s, config);
    environment.insert(QString::fromLatin1(ChildMarker), u"1"_s);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
        {u"--gtest_filter=CaptionFontChild.PrintLayout"_s});
    ASSERT_TRUE(child.waitForFinished(ChildTimeoutMs));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    const QString output = QString::fromUtf8(child.readAllStandardOutput());

    const qsizetype start = output.indexOf(u"families: "_s);
    ASSERT_GE(start, 0) << output.toStdString();
    const qsizetype end = output.indexOf(u'\n', start);
    const QStringList families = output.mid(start + 10, end - start - 10).split(u',');
    // Otherwise the child saw the usual fonts and proves nothing.
    EXPECT_TRUE(families.contains(u"DejaVu Sans"_s)) << output.toStdString();
    EXPECT_FALSE(families.contains(u"Liberation Sans"_s)) << output.toStdString();
    EXPECT_FALSE(families.contains(u"Arial"_s)) << output.toStdString();

    const QString expected = composedLayout();
    EXPECT_TRUE(output.contains(expected)) << "usual fonts:\n"
                                           << expected.toStdString() << "only DejaVu:\n"
                                           << output.toStdString();
}

} // namespace
