/*
 * Checks the login record. EncodeLoginInfo writes a count byte followed by the user name length,
 * user name and password, all XORed with one mask, and DecodeLoginInfo reads the record back.
 * TupLoginComponent streams the same record through WriteLoginInfo and ReadLoginInfo. The hostile
 * cases check that decoding stays inside the buffer and that a failed decode leaves its outputs
 * untouched.
 */
#include <gtest/gtest.h>

#include "LoginComponent.h"
#include "LoginInfo.h"
#include "Stream.h"

namespace {

TEST(LoginInfo, RecordLayoutIsLengthThenScrambledBytes)
{
    const auto record = EncodeLoginInfo("ab", "c");
    ASSERT_EQ(record.size(), 5u);
    // 4 counts the bytes that follow: the scrambled length byte and the three characters.
    EXPECT_EQ(record[0], 4);
    const uint8_t mask = record[1] ^ 2; // the first scrambled byte holds the length 2
    EXPECT_EQ(record[2] ^ mask, 'a');
    EXPECT_EQ(record[3] ^ mask, 'b');
    EXPECT_EQ(record[4] ^ mask, 'c');
    // The mask depends on the length, so equal texts of other lengths scramble differently.
    EXPECT_NE(EncodeLoginInfo("ab", "cd")[2], record[2]);
}

TEST(LoginInfo, ComponentWritesOnlyWhenSetAndReadsBack)
{
    TupLoginComponent source(nullptr);
    // A new component has nothing to store, and a password alone is enough to change that.
    EXPECT_FALSE(source.LoginInfoStored());
    source.HTTPPassword = "p\xb5\xc7";
    EXPECT_TRUE(source.LoginInfoStored());
    source.HTTPUsername = "\xd3\xc3\xbb\xa7";

    TMemoryStream stream;
    source.WriteLoginInfo(stream);
    // A trailing byte after the record lets the test check that reading stops exactly at the end
    // of the record.
    stream.Write("x", 1);
    stream.SetPosition(0);
    TupLoginComponent target(nullptr);
    ASSERT_TRUE(target.ReadLoginInfo(stream));
    EXPECT_EQ(target.HTTPUsername, source.HTTPUsername);
    EXPECT_EQ(target.HTTPPassword, source.HTTPPassword);
    EXPECT_EQ(stream.Position(), stream.Size() - 1);
}

TEST(LoginInfo, LongTextsAreCutToFitTheLengthByte)
{
    std::string user, password;
    const auto record = EncodeLoginInfo(std::string(200, 'u'), std::string(200, 'p'));
    // The count byte caps what follows at 255: one byte for the user name length, 200 for the user
    // name, and the 54 that remain for the password.
    ASSERT_EQ(record.size(), 256u);
    ASSERT_TRUE(DecodeLoginInfo(record.data(), record.size(), user, password));
    EXPECT_EQ(user, std::string(200, 'u'));
    EXPECT_EQ(password, std::string(54, 'p'));
}

TEST(LoginInfo, HostileRecordsStayInsideTheBuffer)
{
    std::string user = "old", password = "old";
    // Declares five following bytes, but only two follow.
    const uint8_t truncated[] = {5, 1, 2};
    EXPECT_FALSE(DecodeLoginInfo(truncated, sizeof truncated, user, password));
    EXPECT_FALSE(DecodeLoginInfo(truncated, 0, user, password));
    EXPECT_EQ(user, "old");

    const uint8_t empty[] = {0};
    ASSERT_TRUE(DecodeLoginInfo(empty, 1, user, password));
    EXPECT_EQ(user, "");
    EXPECT_EQ(password, "");

    // A user name length beyond the record takes the whole record.
    auto record = EncodeLoginInfo("ab", "cd");
    // The mask is record[1] ^ 2, so this stores 200 as the user name length under the same mask.
    record[1] = static_cast<uint8_t>(200 ^ record[1] ^ 2);
    ASSERT_TRUE(DecodeLoginInfo(record.data(), record.size(), user, password));
    EXPECT_EQ(user, "abcd");
    EXPECT_EQ(password, "");

    TMemoryStream stream;
    stream.Write(truncated, sizeof truncated);
    stream.SetPosition(0);
    TupLoginComponent component(nullptr);
    component.HTTPUsername = "kept";
    // The component refuses the truncated record and keeps its fields as they were.
    EXPECT_FALSE(component.ReadLoginInfo(stream));
    EXPECT_EQ(component.HTTPUsername, "kept");
}

} // namespace
