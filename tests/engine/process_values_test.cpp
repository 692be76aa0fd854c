// Process-wide values the app fills at start-up and every layer reads: the
// attribute display names and the error image. Each has a reset, so that no
// test depends on another having filled them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/attribute_names.h"
#include "engine/error_image.h"

namespace {

TEST(ProcessValuesTest, AttributeNamesBuildAndReset) {
    ResetAttributeNames();
    EXPECT_EQ(AttributeName(1), "");
    BuildAttributeNames();
    EXPECT_EQ(AttributeNames().size(), 69u);
    int named = 0;
    for (const std::string& name : AttributeNames()) named += name.empty() ? 0 : 1;
    EXPECT_EQ(named, 52);  // 0 and 14 to 29 are empty
    EXPECT_EQ(AttributeName(50), "colour overtime ");
    EXPECT_EQ(AttributeName(68), "splatter");
    EXPECT_EQ(AttributeName(69), "");
    EXPECT_EQ(AttributeName(-1), "");
    ResetAttributeNames();
    EXPECT_EQ(AttributeName(68), "");
}

TEST(ProcessValuesTest, ErrorImageIsKnownByIdentityNotByName) {
    ResetErrorImage();
    EXPECT_EQ(ErrorImage(), nullptr);
    EXPECT_FALSE(IsErrorImage(nullptr));

    auto error = std::make_shared<TAnimImage>();
    error->name = "errorimage.png";
    SetErrorImage(error);
    auto lookalike = std::make_shared<TAnimImage>();
    lookalike->name = "errorimage.png";
    EXPECT_TRUE(IsErrorImage(error.get()));
    EXPECT_FALSE(IsErrorImage(lookalike.get()));
    EXPECT_FALSE(IsErrorImage(nullptr));

    ResetErrorImage();
    EXPECT_EQ(ErrorImage(), nullptr);
    EXPECT_FALSE(IsErrorImage(error.get()));
}

}  // namespace
