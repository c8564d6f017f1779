// Pictures named on the command line.

#include <gtest/gtest.h>

#include "app/cli/CliPicture.h"

namespace zoptra::cli {
namespace {

TEST(LoadPicture, RefusesWhatIsNoPicture) {
    EXPECT_FALSE(LoadPicture("/nonexistent/picture.png").ok());
    const Result<Pixels> unknown = LoadPicture("notes.txt");
    ASSERT_FALSE(unknown.ok());
    EXPECT_NE(unknown.error().find(u"notes.txt"), std::u16string::npos);
}

}  // namespace
}  // namespace zoptra::cli
