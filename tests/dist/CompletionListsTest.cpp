// The word lists of the bash completion of zoptra-cli against the tables they are taken from:
// a code page, an item or a slot added to a table and not to the completion is not offered.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/Catalogues.h"
#include "core/Utf.h"
#include "resources/DownloadItems.h"

namespace zoptra {
namespace {

// The words of the completion's list NAME='...'; empty when there is no such list.
std::set<std::string> CompletionList(const std::string& name) {
    std::ifstream file(ZOPTRA_COMPLETION_FILE);
    std::stringstream text;
    text << file.rdbuf();
    const std::string script = text.str();
    const std::string head = name + "='";
    const std::size_t begin = script.find(head);
    if (begin == std::string::npos) {
        return {};
    }
    const std::size_t first = begin + head.size();
    std::istringstream words(script.substr(first, script.find('\'', first) - first));
    std::set<std::string> list;
    for (std::string word; words >> word;) {
        list.insert(word);
    }
    return list;
}

TEST(CompletionLists, CodePagesAreTheCataloguesNames) {
    std::set<std::string> names;
    for (const TCodePages& page : CodePages) {
        names.insert(Utf16ToUtf8(page.DisplayName));
    }
    EXPECT_EQ(CompletionList("_zoptra_cli_codepages"), names);
}

TEST(CompletionLists, ItemsAreTheItemTablesNames) {
    std::set<std::string> names;
    for (const TDownloadItem& item : DownloadItems) {
        names.insert(std::string(item.Name));
    }
    EXPECT_EQ(names.size(), DownloadItems.size());
    EXPECT_EQ(CompletionList("_zoptra_cli_items"), names);
}

TEST(CompletionLists, SlotsAreThoseOfThePictureItems) {
    std::set<std::string> slots;
    for (int row = kFirstPictureItemRow; row <= kLastPictureItemRow; ++row) {
        slots.insert(std::to_string(row - 3));  // slot t is row t + 3
    }
    EXPECT_EQ(CompletionList("_zoptra_cli_slots"), slots);
}

TEST(CompletionLists, SpeedsAreTheDisplaysSpeeds) {
    std::set<std::string> speeds;
    for (const TBaudRates& rate : PortBaudRates) {
        speeds.insert(std::string(rate.BaudRateName));
    }
    EXPECT_EQ(CompletionList("_zoptra_cli_speeds"), speeds);
}

}  // namespace
}  // namespace zoptra
