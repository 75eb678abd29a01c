/*
 * Tests the side of the options that needs no GUI: checkOptions, which checks the TV host and port
 * and can be given a lookup for service names, and the mapping between OptionsValues and a
 * SettingsFile through settingsEntries, storedOptions, storesPcAddress and editedEntries. Each
 * store test works in its own QTemporaryDir, so the settings file starts out absent or holding
 * exactly the bytes the test writes, and its bytes are compared afterwards.
 */
#include "options_values.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Field = OptionsProblem::Field;

// A service name is looked up by whoever checks, the dialog off its thread.
TEST(OptionsCheck, AServiceNameIsWhatItsLookupSays)
{
    OptionsValues values = OptionsValues::presets();
    values.tvPort = u" tv-remote "_s;
    QStringList asked;
    // knows builds a lookup that records each name it is asked for and always answers with the
    // given port, or with nothing.
    const auto knows = [&](std::optional<std::uint16_t> port) {
        return [&asked, port](std::string_view name) {
            asked << QString::fromUtf8(name.data(), qsizetype(name.size()));
            return port;
        };
    };
    // A lookup that finds a port means no problem, so the returned optional is empty.
    EXPECT_FALSE(checkOptions(values, knows(55000)));
    const auto unknown = checkOptions(values, knows(std::nullopt));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->field, Field::TvPort);
    // The name is asked for once per check and without its surrounding blanks.
    EXPECT_EQ(asked, (QStringList {u"tv-remote"_s, u"tv-remote"_s}));
    // A number is never looked up.
    values.tvPort = u"55000"_s;
    EXPECT_FALSE(checkOptions(values, knows(std::nullopt)));
    // asked still holds two names, so the numeric port was not looked up.
    EXPECT_EQ(asked.size(), 2);
}

TEST(OptionsCheck, RefusesWhatTheSenderCouldNotUse)
{
    const struct {
        QString host;
        QString port;
        std::optional<Field> refused;
    } cases[] = {
        // clang-format off
        {u"192.168.1.33"_s, u"55000"_s, std::nullopt},
        {u"tv.lan"_s, u"1"_s, std::nullopt},
        {u"tv.lan"_s, u"0"_s, Field::TvPort},      // no TV listens there
        {u"tv.lan"_s, u"00"_s, Field::TvPort},
        {u"tv.lan"_s, u"+5"_s, Field::TvPort},     // digits only
        {u"tv.lan"_s, u"65535"_s, std::nullopt},
        {u"tv.lan"_s, u" 55000 "_s, std::nullopt}, // read back without the blanks
        {u"tv.lan"_s, u"http"_s, std::nullopt},    // a service name
        {u"tv.lan"_s, u"65536"_s, Field::TvPort},
        {u"tv.lan"_s, u"-1"_s, Field::TvPort},
        {u"tv.lan"_s, u"55000x"_s, Field::TvPort},
        {u"tv.lan"_s, u"notaport"_s, Field::TvPort},
        {u"tv.lan"_s, u""_s, Field::TvPort},
        {u"tv.lan"_s, u"  "_s, Field::TvPort},
        {u""_s, u"55000"_s, Field::TvHost},
        {u"   "_s, u"55000"_s, Field::TvHost},
        {u""_s, u"notaport"_s, Field::TvHost}, // the first field first
        // clang-format on
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.host + u" / "_s + c.port).toStdString());
        OptionsValues values = OptionsValues::presets();
        values.tvHost = c.host;
        values.tvPort = c.port;
        // With no lookup passed, "http" is accepted and "notaport" refused, as the cases show.
        const auto problem = checkOptions(values);
        ASSERT_EQ(problem.has_value(), c.refused.has_value());
        if (problem) {
            EXPECT_EQ(problem->field, *c.refused);
            // Every refusal has to carry a message for the dialog to show.
            EXPECT_FALSE(problem->message.isEmpty());
        }
    }
}

TEST(OptionsStore, SixKeysInWritingOrderAndBackAgain)
{
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath(u"Telequill.ini"_s).toStdString());
    const OptionsValues values {
        u"tv"_s, u"55001"_s, u"D5501"_s, u"10.0.0.5"_s, u"00-1A-2B-3C-4D-5E"_s, u"desk"_s};
    // Writing all entries into a file that is not yet there produces the two sections in a fixed
    // key order, with LF line ends and no spaces around "=".
    settings.writeStrings(settingsEntries(values));
    QFile file(QString::fromStdString(settings.path()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
        "[Samsung_TV]\nRemoteHost=tv\nRemotePort=55001\nModel=D5501\n"
        "[Remote_PC]\nRemoteHost=10.0.0.5\nRemoteMac=00-1A-2B-3C-4D-5E\n"
        "RemoteName=desk\n");
    // Reading the file back with the presets as defaults gives exactly the written values.
    EXPECT_EQ(storedOptions(settings, OptionsValues::presets()), values);
    EXPECT_TRUE(storesPcAddress(settings));
}

TEST(OptionsStore, KeysNotStoredKeepTheProposedValues)
{
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath(u"Telequill.ini"_s).toStdString());
    // An absent file stores no PC address, and every value falls back to its preset.
    EXPECT_FALSE(storesPcAddress(settings));
    EXPECT_EQ(storedOptions(settings, OptionsValues::presets()), OptionsValues::presets());

    // An empty stored value is a value.
    settings.writeStrings({{"Samsung_TV", "RemoteHost", "tv"}, {"Remote_PC", "RemoteHost", {}}});
    OptionsValues expected = OptionsValues::presets();
    expected.tvHost = u"tv"_s;
    expected.pcAddress.clear();
    EXPECT_EQ(storedOptions(settings, OptionsValues::presets()), expected);
    EXPECT_TRUE(storesPcAddress(settings));
}

// The values as the options show them, cut and decoded, go back to the
// file only where the user changed them: what nobody touched keeps its bytes.
TEST(OptionsStore, OnlyEditedFieldsAreWrittenAndTheRestKeepTheirBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Telequill.ini"_s);
    const QByteArray longModel(3000, 'M'); // longer than a read gives
    const QByteArray original = "[Samsung_TV]\r\nRemoteHost=tv\r\nRemotePort=55000\r\nModel="
        + longModel + "\r\n[Remote_PC]\r\nRemoteHost=10.0.0.5\r\nRemoteMac=m\r\n"
        + "RemoteName=caf\xE9\r\n"; // Latin-1: no UTF-8
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    SettingsFile settings(path.toStdString());
    const OptionsValues shown = storedOptions(settings, OptionsValues::presets());
    // The stored 3000-byte model is read back cut to MaxValueLength characters.
    ASSERT_EQ(shown.tvModel.size(), qsizetype(SettingsFile::MaxValueLength));
    // The byte that is not valid UTF-8 is read back as the replacement character.
    ASSERT_EQ(shown.pcName, u"caf\uFFFD"_s);

    // Returns an empty array when the file cannot be opened.
    const auto fileBytes = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const struct {
        const char *name;
        QString OptionsValues::*field;
        QString typed;
        QByteArray expected;
    } cases[] = {
        {"nothing edited", nullptr, {}, original},
        {"the port edited", &OptionsValues::tvPort, u"55001"_s,
            QByteArray(original).replace("RemotePort=55000", "RemotePort=55001")},
        {"the name edited: written as shown", &OptionsValues::pcName, u"café"_s,
            QByteArray(original).replace("caf\xE9", "caf\xC3\xA9")},
        {"the long model edited", &OptionsValues::tvModel, u"D5500"_s,
            QByteArray(original).replace(longModel, "D5500")},
        {"edited, then typed back as it was", &OptionsValues::tvHost, u"tv"_s, original},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The original bytes are written again before each case, so the cases do not depend on one
        // another.
        file.write(original);
        file.close();

        OptionsValues now = shown;
        if (c.field)
            now.*c.field = c.typed;
        const std::vector<SettingsEntry> edited = editedEntries(shown, now);
        // editedEntries is empty exactly when the file is meant to keep its original bytes.
        EXPECT_EQ(edited.empty(), c.expected == original);
        settings.writeStrings(edited);
        // An edited key is rewritten in place, while the CRLF line ends and every untouched value
        // keep their bytes; the long model is replaced whole, though only its cut form was shown.
        EXPECT_EQ(fileBytes(), c.expected);
    }
}

TEST(OptionsStore, EditedEntriesKeepTheWritingOrder)
{
    const OptionsValues shown = OptionsValues::presets();
    OptionsValues now = shown;
    now.pcName = u"desk"_s;
    now.tvHost = u"tv"_s;
    // pcName is set before tvHost, yet the host entry comes first, following the order the entries
    // are written in.
    const std::vector<SettingsEntry> edited = editedEntries(shown, now);
    ASSERT_EQ(edited.size(), 2u);
    EXPECT_EQ(edited[0].section + '/' + edited[0].key + '=' + edited[0].value,
        "Samsung_TV/RemoteHost=tv");
    EXPECT_EQ(edited[1].section + '/' + edited[1].key + '=' + edited[1].value,
        "Remote_PC/RemoteName=desk");
}

} // namespace
