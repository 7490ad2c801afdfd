/*
 * Checks that errorText gives the system's description of an HRESULT in the user's language.
 * Failing that, it gives a numbered IDispatch form, and failing that, an unknown-error form with
 * the code in hex.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/automation/errortext.h"

// Codes 0x80040200 through 0x8004FFFF print their offset from 0x80040200, so 0x8004FFFF gives
// 0xFDFF, which is 65023. The codes just below and just above that range get the unknown form.
TEST(ErrorText, SystemDescriptionElseDispatchOrUnknownForm)
{
    setenv("LANG", "en_US.UTF-8", 1);
    struct Case {
        HRESULT code;
        const char* text;
    } cases[] = {
        {E_INVALIDARG, "The parameter is incorrect."},
        {DISP_E_BADINDEX, "Invalid index."},
        {hr(0x80040200), "IDispatch error #0"},
        {hr(0x80040201), "IDispatch error #1"},
        {hr(0x8004FFFF), "IDispatch error #65023"},
        {hr(0x80050000), "Unknown error 0x80050000"},
        {hr(0x800401FF), "Unknown error 0x800401FF"},
        {hr(0x12), "Unknown error 0x12"},
    };
    for (const auto& c : cases) EXPECT_EQ(errorText(c.code), c.text) << std::hex << c.code;
}

TEST(ErrorText, DescriptionFollowsTheUserLanguage)
{
    // LANG is changed between the two lookups, so errorText must follow the language set at the
    // time of each call.
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(errorText(DISP_E_BADINDEX), "Ungültiger Index.");
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(errorText(DISP_E_BADINDEX), "Invalid index.");
}
