/*
 * Checks chooseSettingsPath against a table of places, then checks cleanPath against path strings.
 * Each LocationCase says whether the file already stands beside the program, whether that folder
 * is writable, and what XDG_CONFIG_HOME holds. The program folder and home folder are fixed, and
 * gtest names each instance from the case's name field.
 */
#include "settings_location.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LocationCase {
    const char *name;
    bool besideExists;
    bool dirWritable;
    std::string xdgConfigHome;
    std::string expected;
};

class SettingsLocationTest : public ::testing::TestWithParam<LocationCase> { };

TEST_P(SettingsLocationTest, ChoosesTheFile)
{
    const LocationCase &c = GetParam();
    const SettingsPlaces places {
        "/opt/telequill/bin", c.besideExists, c.dirWritable, c.xdgConfigHome, "/home/ada"};
    // The expected path follows from the first two flags and the XDG value alone, since the other
    // places are fixed.
    EXPECT_EQ(chooseSettingsPath(places), c.expected);
}

const std::string Beside = "/opt/telequill/bin/Telequill.ini";
const std::string UserDefault = "/home/ada/.config/telequill/Telequill.ini";

INSTANTIATE_TEST_SUITE_P(Places, SettingsLocationTest,
    ::testing::Values(
        // A portable copy or a build tree: the file beside the program.
        LocationCase {"BesideExistsInWritableDir", true, true, {}, Beside},
        // An installed copy that someone configured by hand keeps its file.
        LocationCase {"BesideExistsInReadOnlyDir", true, false, "/xdg", Beside},
        LocationCase {"WritableDirWithoutFile", false, true, "/xdg", Beside},
        // Installed where the user cannot write: the user's own file.
        LocationCase {"ReadOnlyDirXdgUnset", false, false, {}, UserDefault},
        LocationCase {"ReadOnlyDirXdgSet", false, false, "/xdg", "/xdg/telequill/Telequill.ini"},
        LocationCase {
            "ReadOnlyDirXdgTrailingSlash", false, false, "/xdg/", "/xdg/telequill/Telequill.ini"},
        // A relative XDG_CONFIG_HOME is invalid and ignored.
        LocationCase {"ReadOnlyDirXdgRelative", false, false, "relative/conf", UserDefault}),
    [](const ::testing::TestParamInfo<LocationCase> &tested) {
        return std::string(tested.param.name);
    });

} // namespace

namespace {

// Empty and "." parts vanish, and ".." removes the part before it. A ".." at the root stays at the
// root. A relative path keeps any ".." it cannot cancel and becomes "." when nothing is left.
TEST(SettingsLocation, CleanPathDropsEmptyDotAndDotDotParts)
{
    const struct {
        const char *path;
        const char *clean;
    } cases[] = {
        {"/xdg//telequill/Telequill.ini", "/xdg/telequill/Telequill.ini"},
        {"/xdg/./a/../telequill/", "/xdg/telequill"},
        {"//.config/telequill", "/.config/telequill"},
        {"/../a", "/a"},
        {"/", "/"},
        {"a/../../b", "../b"},
        {"a/..", "."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cleanPath(c.path), c.clean) << c.path;
}

} // namespace
