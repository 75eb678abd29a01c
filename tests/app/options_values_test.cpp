/*
 * Tests how option values are checked and stored. checkOptions names the first field the sender
 * could not use, along with a message. settingsEntries gives the entries SettingsFile writes in
 * two sections; storedOptions reads them back over proposed values, and storesPcAddress tells
 * whether the PC address key is present.
 */
#include "options_values.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Field = OptionsProblem::Field;

// A port passes as a number from 0 to 65535, blanks around it allowed, or as a service name; out
// of range, signed, trailing junk, unknown names and blank text fail. A blank host fails, and it
// is checked before the port.
TEST(OptionsCheck, RefusesWhatTheSenderCouldNotUse)
{
    const struct {
        QString host;
        QString port;
        std::optional<Field> refused;
    } cases[] = {
        // clang-format off
        {u"192.168.1.33"_s, u"55000"_s, std::nullopt},
        {u"tv.lan"_s, u"0"_s, std::nullopt},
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
        // Starting from the presets, only the two fields under test can cause a refusal.
        OptionsValues values = OptionsValues::presets();
        values.tvHost = c.host;
        values.tvPort = c.port;
        const auto problem = checkOptions(values);
        ASSERT_EQ(problem.has_value(), c.refused.has_value());
        if (problem) {
            EXPECT_EQ(problem->field, *c.refused);
            EXPECT_FALSE(problem->message.isEmpty());
        }
    }
}

TEST(OptionsStore, SixKeysInWritingOrderAndBackAgain)
{
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath(u"Telequill.ini"_s));
    // Field order here matches the keys written below: TV host, port, model, then PC address, MAC
    // and name.
    const OptionsValues values {u"tv"_s, u"55001"_s, u"D5501"_s, u"10.0.0.5"_s,
        u"00-1A-2B-3C-4D-5E"_s, u"desk"_s};
    settings.writeStrings(settingsEntries(values));
    QFile file(settings.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "[Samsung_TV]\nRemoteHost=tv\nRemotePort=55001\nModel=D5501\n"
                              "[Remote_PC]\nRemoteHost=10.0.0.5\nRemoteMac=00-1A-2B-3C-4D-5E\n"
                              "RemoteName=desk\n");
    // Every key is stored, so none of the proposed presets survives.
    EXPECT_EQ(storedOptions(settings, OptionsValues::presets()), values);
    EXPECT_TRUE(storesPcAddress(settings));
}

TEST(OptionsStore, KeysNotStoredKeepTheProposedValues)
{
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath(u"Telequill.ini"_s));
    // A file with no keys: no PC address, and the presets come back unchanged.
    EXPECT_FALSE(storesPcAddress(settings));
    EXPECT_EQ(storedOptions(settings, OptionsValues::presets()), OptionsValues::presets());

    // An empty stored value is a value.
    settings.writeStrings({{u"Samsung_TV"_s, u"RemoteHost"_s, u"tv"_s},
        {u"Remote_PC"_s, u"RemoteHost"_s, {}}});
    OptionsValues expected = OptionsValues::presets();
    expected.tvHost = u"tv"_s;
    // The stored empty PC address replaces the preset instead of falling back to it.
    expected.pcAddress.clear();
    EXPECT_EQ(storedOptions(settings, OptionsValues::presets()), expected);
    EXPECT_TRUE(storesPcAddress(settings));
}

} // namespace
