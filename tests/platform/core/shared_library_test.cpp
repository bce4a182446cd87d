// Libraries opened when first needed: a function comes back callable with its
// declared type, and a library or function that is not there is an exception
// naming it (the caller goes on without), never a crash at the call.
#include <gmock/gmock.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/core/SharedLibrary.h"

using ::testing::HasSubstr;

namespace {

TEST(SharedLibrary, FindsAFunctionByNameWithItsDeclaredType) {
    struct {
        LATE_FUNCTION(strlen)
    } table;
    const engine::SharedLibrary library("libc.so.6");
    LATE_BIND(table, library, strlen)
    ASSERT_NE(table.strlen, nullptr);
    EXPECT_EQ(table.strlen("seven c"), 7u);
}

TEST(SharedLibrary, WhatIsNotThereIsAnErrorNamingIt) {
    try {
        engine::SharedLibrary library("libpresidium-no-such-library.so.1");
        FAIL() << "opened a library that does not exist";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("libpresidium-no-such-library.so.1"));
    }
    const engine::SharedLibrary library("libc.so.6");
    try {
        library.Find("presidium_no_such_function");
        FAIL() << "found a function that does not exist";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("presidium_no_such_function"));
        EXPECT_THAT(e.what(), HasSubstr("libc.so.6"));
    }
}

} // namespace
