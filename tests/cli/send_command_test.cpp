// What telequill-send refuses before it sends anything: settings it cannot
// use. Every case ends before a connection is tried.

#include "send_command.h"
#include "settings_file.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class SendCommandTest : public ::testing::Test {
protected:
    int run(const QString &settingsPath)
    {
        SendOptions options;
        options.items = {{SendItem::Kind::Key, "KEY_MUTE"}};
        options.settingsPath = settingsPath;
        return runSendCommand(options, [this](const QString &line) { errors << line; });
    }

    QTemporaryDir dir;
    QString path = dir.filePath(u"Telequill.ini"_s);
    QStringList errors;
};

TEST_F(SendCommandTest, ANamedSettingsFileMustExist)
{
    EXPECT_EQ(run(path), ExitCode::UsageError);
    EXPECT_EQ(errors, QStringList {u"no settings file "_s + path});
}

TEST_F(SendCommandTest, AnUnreadableSettingsFileIsNamedWithItsReason)
{
    ASSERT_TRUE(QDir().mkdir(path)); // a folder by that name
    EXPECT_EQ(run(path), ExitCode::UsageError);
    EXPECT_EQ(errors, QStringList {u"Unable to read "_s + path + u": not a regular file"_s});
}

TEST_F(SendCommandTest, AnIdentityTooLongToSendIsRefused)
{
    SettingsFile(path).writeString(u"Remote_PC"_s, u"RemoteMac"_s, QString(200, u'0'));
    EXPECT_EQ(run(path), ExitCode::UsageError);
    EXPECT_EQ(
        errors, QStringList {u"the PC address and MAC in "_s + path + u" are too long to send"_s});
}

TEST_F(SendCommandTest, ABadPortInTheSettingsIsRefusedBeforeAnySend)
{
    SettingsFile(path).writeString(u"Samsung_TV"_s, u"RemotePort"_s, u"tv-port"_s);
    EXPECT_EQ(run(path), ExitCode::UsageError);
    EXPECT_EQ(errors,
        QStringList {u"RemotePort 'tv-port' in "_s + path
            + u" is neither a service name nor a number from 0 to 65535"_s});
}

} // namespace
