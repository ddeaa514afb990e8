/*
 * Checks how DataFolder picks its root from two strings passed as arguments, so the outcome
 * doesn't hang on the real environment. An absolute first value gets "/airport" appended, while an
 * empty or relative one falls back to ".local/share/airport" under the home folder.
 */
#include "platform/store/DataFolder.h"

#include <gtest/gtest.h>

namespace airport {
namespace {

struct FolderCase {
  const char* name;
  const char* xdgDataHome;
  const char* home;
  const char* expected;
};

class DataFolderChoice : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderChoice, FollowsTheXdgRules) {
  const FolderCase& c = GetParam();
  EXPECT_EQ(DataFolder::FromEnvironment(c.xdgDataHome, c.home).Root(), c.expected);
}

// The empty prefix argument gives names such as DataFolderChoice.FollowsTheXdgRules/XdgSet.
INSTANTIATE_TEST_SUITE_P(
    , DataFolderChoice,
    ::testing::Values(FolderCase{"XdgSet", "/data/home", "/home/ann", "/data/home/airport"},
                      FolderCase{"XdgUnset", "", "/home/ann", "/home/ann/.local/share/airport"},
                      FolderCase{"XdgRelativeIsIgnored", "data", "/home/ann",
                                 "/home/ann/.local/share/airport"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DataFolder, NamesItsFilesInTheChosenFolder) {
  const DataFolder folder("/save/here");
  EXPECT_EQ(folder.ProgressFile(), "/save/here/progress.sqlite");
  EXPECT_EQ(folder.AnalyticsFile(), "/save/here/analytics.jsonl");
}

}  // namespace
}  // namespace airport
