// The words both programs give the sender's error numbers.

#include "send_steps.h"
#include "socket_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

TEST(SocketErrors, EachCodeHasTheSystemsWordsExceptNoAddress)
{
    const struct {
        int code;
        const char *description;
    } cases[] = {
        {ECONNREFUSED, "Connection refused"},
        {EHOSTUNREACH, "No route to host"},
        {ETIMEDOUT, "Connection timed out"},
        {EPIPE, "Broken pipe"},
        // The system's words for this code speak of binding a local address.
        {NoAddressError, "No IPv4 address for this host"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(socketErrorDescription(c.code), std::string(c.description)) << c.code;
}

} // namespace
