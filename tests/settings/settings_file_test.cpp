#include "settings_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    QByteArray fileBytes() const
    {
        QFile file(m_settings.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeFileBytes(const QByteArray &bytes) const
    {
        QFile file(m_settings.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
    SettingsFile m_settings{m_dir.filePath(u"Telequill.ini"_s)};
};

TEST_F(SettingsFileTest, MissingFileGivesDefaultsAndCreatesNothing)
{
    EXPECT_EQ(m_settings.readString(u"Samsung_TV"_s, u"RemoteHost"_s, u"dflt"_s), u"dflt"_s);
    EXPECT_FALSE(QFile::exists(m_settings.path()));
}

TEST_F(SettingsFileTest, FirstRunWritesKeysInOrder)
{
    const QString writes[][3] = {
        {u"Samsung_TV"_s, u"RemoteHost"_s, u"192.168.1.33"_s},
        {u"Samsung_TV"_s, u"RemotePort"_s, u"55000"_s},
        {u"Samsung_TV"_s, u"Model"_s, u"D5500"_s},
        {u"Remote_PC"_s, u"RemoteHost"_s, u"127.0.0.1"_s},
        {u"Remote_PC"_s, u"RemoteMac"_s, u"00-1A-2B-3C-4D-5E"_s},
        {u"Remote_PC"_s, u"RemoteName"_s, u"desk"_s},
    };
    for (const auto &w : writes)
        m_settings.writeString(w[0], w[1], w[2]);
    EXPECT_EQ(fileBytes(),
        "[Samsung_TV]\nRemoteHost=192.168.1.33\nRemotePort=55000\nModel=D5500\n"
        "[Remote_PC]\nRemoteHost=127.0.0.1\nRemoteMac=00-1A-2B-3C-4D-5E\n"
        "RemoteName=desk\n");
}

TEST_F(SettingsFileTest, LongValuesAreCut)
{
    writeFileBytes(
        "[A]\nlong=" + QByteArray(3000, 'x') + "\nexact=" + QByteArray(2047, 'y') + "\n");
    EXPECT_EQ(m_settings.readString(u"A"_s, u"long"_s, {}), QString(2047, u'x'));
    EXPECT_EQ(m_settings.readString(u"A"_s, u"exact"_s, {}), QString(2047, u'y'));
}

TEST_F(SettingsFileTest, ValuesRoundTripThroughTheLocalEncoding)
{
    m_settings.writeString(u"Remote_PC"_s, u"RemoteName"_s, u"Çalışma odası"_s);
    EXPECT_EQ(m_settings.readString(u"remote_pc"_s, u"remotename"_s, {}), u"Çalışma odası"_s);
}

TEST_F(SettingsFileTest, LineBreaksInAValueAreRefusedAndNothingIsWritten)
{
    m_settings.writeString(u"Samsung_TV"_s, u"RemoteHost"_s, u"tv"_s);
    const QByteArray before = fileBytes();
    for (const QString &value : {u"tv\n[Samsung_TV]\nRemotePort=1"_s, u"a\rb"_s}) {
        EXPECT_THROW(
            m_settings.writeString(u"Remote_PC"_s, u"RemoteName"_s, value), SettingsWriteError);
    }
    EXPECT_EQ(fileBytes(), before);
}

TEST(SettingsFileWrite, FailureNamesTheFullPath)
{
    QTemporaryDir dir;
    // Root may write anywhere, so make the write impossible by the path itself.
    const QString path = dir.filePath(u"missing-folder/Telequill.ini"_s);
    SettingsFile settings(path);
    try {
        settings.writeString(u"Samsung_TV"_s, u"RemoteHost"_s, u"tv"_s);
        FAIL() << "no error raised";
    } catch (const SettingsWriteError &error) {
        EXPECT_EQ(QString::fromStdString(error.what()), u"Unable to write to "_s + path);
    }
}

TEST(SettingsFileWrite, ReplacesTheFileWholeAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath(u"Telequill.ini"_s));
    settings.writeString(u"A"_s, u"k"_s, u"1"_s);
    settings.writeString(u"A"_s, u"k"_s, u"2"_s);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Telequill.ini"_s});
    EXPECT_EQ(settings.readString(u"A"_s, u"k"_s, {}), u"2"_s);
}

} // namespace
