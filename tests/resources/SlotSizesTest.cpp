#include "resources/SlotSizes.h"

#include <gtest/gtest.h>

namespace zoptra {
namespace {

TEST(SlotPictureSize, FollowsTagAndModelRow) {
    struct Case {
        int tag, row;
        SlotSize size;
    };
    const Case cases[] = {
        {73, 0, {480, 272}}, {73, 2, {800, 480}}, {74, 0, {120, 40}},  {74, 1, {120, 40}},
        {74, 2, {240, 80}},  {74, 6, {240, 80}},  {75, 1, {360, 40}},  {75, 4, {560, 80}},
        {76, 0, {480, 272}}, {85, 5, {800, 480}}, {86, 3, {800, 360}}, {86, 5, {800, 360}},
        {86, 6, {800, 360}}, {86, 0, {}},         {86, 2, {}},         {86, 4, {}},
        {72, 3, {}},         {87, 3, {}},         {76, -1, {}},        {76, 7, {}},
    };
    for (const Case& c : cases) {
        const SlotSize size = SlotPictureSize(c.tag, c.row);
        EXPECT_EQ(size.width, c.size.width) << "tag " << c.tag << " row " << c.row;
        EXPECT_EQ(size.height, c.size.height) << "tag " << c.tag << " row " << c.row;
        EXPECT_EQ(size.Offered(), c.size.width > 0) << "tag " << c.tag << " row " << c.row;
    }
}

}  // namespace
}  // namespace zoptra
