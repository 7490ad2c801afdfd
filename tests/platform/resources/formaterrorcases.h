#pragma once
// Table-driven check that a resource parser refuses bad sources with the
// line and the reason.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "platform/resources/resourceformaterror.h"

namespace tarox {

struct FormatErrorCase {
    const char* source;
    int line;
    const char* message;
};

template <class Parser>
void expectFormatErrors(Parser parse, std::span<const FormatErrorCase> cases)
{
    for (const FormatErrorCase& c : cases) {
        SCOPED_TRACE(c.source);
        try {
            parse(c.source);
            ADD_FAILURE() << "accepted";
        } catch (const ResourceFormatError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_THAT(e.what(), ::testing::HasSubstr("line " + std::to_string(c.line) + ": "));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
        }
    }
}

} // namespace tarox
