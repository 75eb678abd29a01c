// The words both programs give the sender's error numbers.

#include "socket_errors.h"
#include "tcp_client.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

TEST(SocketErrors, EachCodeHasTheSystemsWordsExceptNoAddress)
{
    const struct {
        int code;
        QString description;
    } cases[] = {
        {ECONNREFUSED, u"Connection refused"_s},
        {EHOSTUNREACH, u"No route to host"_s},
        {ETIMEDOUT, u"Connection timed out"_s},
        {EPIPE, u"Broken pipe"_s},
        // The system's words for this code speak of binding a local address.
        {NoAddressError, u"No IPv4 address for this host"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(socketErrorDescription(c.code), c.description) << c.code;
}

} // namespace
