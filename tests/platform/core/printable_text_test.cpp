/*
 * Checks that PrintableText turns every byte outside printable UTF-8 into a backslash-x escape
 * with two hex digits, and that the log applies this to what it writes to stderr while captured
 * entries keep the raw message.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/PrintableText.h"

using engine::PrintableText;

TEST(PrintableTextTest, BytesThatAreNotPrintableAreEscapedAndUtf8Kept) {
    // The C1 case is written as two literals because a hex escape takes every hex digit that
    // follows it, so the 2 of "2J" would otherwise join the 9b.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"\x1b[31mred\x07", "\\x1b[31mred\\x07"},      // terminal escapes and a bell
        {"tab\there\r\n", "tab\\x09here\\x0d\\x0a"},
        {"\x7f\xff\xfe", "\\x7f\\xff\\xfe"},           // DEL and bytes that are not UTF-8
        {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},             // a C1 control in UTF-8
        {"\xc0\xaf", "\\xc0\\xaf"},                    // an overlong form
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2"}, // printable UTF-8
        {"\xe2\x82", "\\xe2\\x82"},                    // cut short
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(PrintableText(in), out) << out;
}

TEST(PrintableTextTest, TheLogWritesMessagesToTheTerminalEscapedAndKeepsThemAsTheyAre) {
    engine::LogCapture capture;
    ::testing::internal::CaptureStderr();
    engine::Log::Warning("start \"\x1b]0;owned\x07\" cannot be read");
    // Reading the captured text also ends the capture.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[warning] start \"\\x1b]0;owned\\x07\" cannot be read\n");
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].message, "start \"\x1b]0;owned\x07\" cannot be read");
}
