/*
 * Tests ChooseSettingsPath, which picks the settings file from the program folder, whether a file
 * lies beside the program, the XDG config folder and the home folder, and FolderOf, which drops
 * the file name from a path.
 */
#include <gtest/gtest.h>

#include "settings/settings_location.h"

namespace rinkabo {
namespace {

TEST(ChooseSettingsPath, PortableCopyThenXdgThenHome) {
    struct Case {
        const char16_t* app;
        bool beside;
        const char16_t* xdg;
        const char16_t* home;
        const char16_t* expected;
    };
    // A file beside the program wins over everything; otherwise an absolute XDG folder gets
    // "rinkabo/rinkabo.ini", then home gets ".config/rinkabo/rinkabo.ini"; relative values are
    // skipped, and with neither usable the result is empty.
    const Case cases[] = {
        {u"/opt/rinkabo", true, u"/x", u"/home/u", u"/opt/rinkabo/rinkabo.ini"},
        {u"/", true, u"", u"", u"/rinkabo.ini"},
        {u"/opt/rinkabo", false, u"/x/conf", u"/home/u", u"/x/conf/rinkabo/rinkabo.ini"},
        {u"/opt/rinkabo", false, u"/x/conf/", u"/home/u", u"/x/conf/rinkabo/rinkabo.ini"},
        {u"/opt/rinkabo", false, u"", u"/home/u", u"/home/u/.config/rinkabo/rinkabo.ini"},
        {u"/opt/rinkabo", false, u"relative", u"/home/u/", u"/home/u/.config/rinkabo/rinkabo.ini"},
        {u"/opt/rinkabo", false, u"", u"", u""},
        {u"/opt/rinkabo", false, u"conf", u"home", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseSettingsPath(c.app, c.beside, c.xdg, c.home), c.expected);
    }
}

TEST(FolderOf, FolderOfTheSettingsFile) {
    EXPECT_EQ(FolderOf(u"/home/u/.config/rinkabo/rinkabo.ini"), u"/home/u/.config/rinkabo");
    EXPECT_EQ(FolderOf(u"/rinkabo.ini"), u"/");
    // A bare file name has no folder, so the result is empty.
    EXPECT_EQ(FolderOf(u"rinkabo.ini"), u"");
}

}  // namespace
}  // namespace rinkabo
