/*
 * Checks the text form of GUIDs: guidToString writes braced, upper-case hex, and guidFromString
 * reads that form back or rejects malformed text.
 */
#include <gtest/gtest.h>

#include "platform/automation/guid.h"
#include "platform/automation/unknown.h"

TEST(Guid, RegistryStringFormIsBracedUpperCase)
{
    EXPECT_EQ(guidToString(IDispatch::iid), "{00020400-0000-0000-C000-000000000046}");
    const GUID g{0x1234abcd, 0xef01, 0x2345, {0x67, 0x89, 0xab, 0xcd, 0xef, 0x01, 0x23, 0x45}};
    EXPECT_EQ(guidToString(g), "{1234ABCD-EF01-2345-6789-ABCDEF012345}");
    // Parsing ignores the case of hex digits, and the braces may be left out.
    EXPECT_EQ(guidFromString("{1234abcd-ef01-2345-6789-abcdef012345}"), g);
    EXPECT_EQ(guidFromString("1234ABCD-EF01-2345-6789-ABCDEF012345"), g);
}

TEST(Guid, MalformedTextIsRejected)
{
    // Rejected in turn: empty text, empty braces, a short last group, a missing hyphen, a non-hex
    // digit, and a brace without its partner.
    for (const char* text : {"", "{}", "{1234ABCD-EF01-2345-6789-ABCDEF01234}", "{1234ABCD-EF01-2345-6789ABCDEF0123456}",
                             "{1234ABCD-EF01-2345-6789-ABCDEF01234G}", "{1234ABCD-EF01-2345-6789-ABCDEF012345",
                             "1234ABCD-EF01-2345-6789-ABCDEF012345}"}) {
        EXPECT_FALSE(guidFromString(text)) << text;
    }
}
