#include "settings_location.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct LocationCase {
    const char *name;
    bool besideExists;
    bool dirWritable;
    QString xdgConfigHome;
    QString expected;
};

class SettingsLocationTest : public ::testing::TestWithParam<LocationCase> { };

TEST_P(SettingsLocationTest, ChoosesTheFile)
{
    const LocationCase &c = GetParam();
    const SettingsPlaces places {
        u"/opt/telequill/bin"_s, c.besideExists, c.dirWritable, c.xdgConfigHome, u"/home/ada"_s};
    EXPECT_EQ(chooseSettingsPath(places), c.expected);
}

const QString Beside = u"/opt/telequill/bin/Telequill.ini"_s;
const QString UserDefault = u"/home/ada/.config/telequill/Telequill.ini"_s;

INSTANTIATE_TEST_SUITE_P(Places, SettingsLocationTest,
    ::testing::Values(
        // A portable copy or a build tree: the file beside the program.
        LocationCase {"BesideExistsInWritableDir", true, true, {}, Beside},
        // An installed copy that someone configured by hand keeps its file.
        LocationCase {"BesideExistsInReadOnlyDir", true, false, u"/xdg"_s, Beside},
        LocationCase {"WritableDirWithoutFile", false, true, u"/xdg"_s, Beside},
        // Installed where the user cannot write: the user's own file.
        LocationCase {"ReadOnlyDirXdgUnset", false, false, {}, UserDefault},
        LocationCase {
            "ReadOnlyDirXdgSet", false, false, u"/xdg"_s, u"/xdg/telequill/Telequill.ini"_s},
        LocationCase {"ReadOnlyDirXdgTrailingSlash", false, false, u"/xdg/"_s,
            u"/xdg/telequill/Telequill.ini"_s},
        // A relative XDG_CONFIG_HOME is invalid and ignored.
        LocationCase {"ReadOnlyDirXdgRelative", false, false, u"relative/conf"_s, UserDefault}),
    [](const ::testing::TestParamInfo<LocationCase> &tested) {
        return std::string(tested.param.name);
    });

} // namespace
