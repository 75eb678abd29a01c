// The words both programs give the sender's error numbers.

#include "send_steps.h"
#include "socket_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

TEST(SocketErrors, EachCodeHasTheSystemsWordsOrWhatItMeansHere)
{
    const struct {
        int code;
        const char *description;
    } cases[] = {
        {ECONNREFUSED, "Connection refused"},
        {EHOSTUNREACH, "No route to host"},
        {ETIMEDOUT, "Connection timed out"},
        {EPIPE, "Broken pipe"},
        // From a connect: every local port is taken, the TV is not to blame.
        {EADDRNOTAVAIL,
            "Cannot assign requested address: this PC ran out of local addresses or ports"},
        // The host text's and lookup's own, none of them an errno.
        {NoAddressError, "No IPv4 address for this host"},
        {NameNotFoundError, "Host name not found"},
        {NameLookupFailedError, "Host name lookup failed: no name server answered"},
        {NameLookupTimedOutError, "Host name lookup timed out"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(socketErrorDescription(c.code), std::string(c.description)) << c.code;
}

} // namespace
