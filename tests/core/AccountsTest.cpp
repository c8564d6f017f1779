#include "core/Accounts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "ScopedEnvironment.h"

namespace zoptra {
namespace {

TEST(AccountsTest, NamesOfKnownAndUnknownAccounts) {
    EXPECT_EQ(UserName(0), "root");
    EXPECT_EQ(GroupName(0), "root");
    // No system hands out these numbers: the number itself stands in for the name.
    EXPECT_EQ(UserName(4000000001u), "4000000001");
    EXPECT_EQ(GroupName(4000000001u), "4000000001");
    EXPECT_FALSE(AccountOf(4000000001u).has_value());
    const auto root = AccountOf(0);
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->group, 0u);
    EXPECT_EQ(root->home, "/root");
}

class HomeFolderTest : public ScopedEnvironment {};

TEST_F(HomeFolderTest, HomeVariableFirstThenTheAccountsFolder) {
    Set("HOME", "/somewhere/else");
    EXPECT_EQ(HomeFolder(), "/somewhere/else");
    const auto me = AccountOf(::getuid());
    ASSERT_TRUE(me.has_value());
    Set("HOME", nullptr);
    EXPECT_EQ(HomeFolder(), me->home);
    Set("HOME", "");
    EXPECT_EQ(HomeFolder(), me->home);
}

}  // namespace
}  // namespace zoptra
