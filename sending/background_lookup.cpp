#include "background_lookup.h"

#include "send_steps.h"

#include <system_error>
#include <thread>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// What a lookup thread writes back: whether a number was found, then the
// number, or else the error.
struct LookupAnswer {
    std::uint8_t found = 0;
    std::uint32_t number = 0;
    std::int32_t errorCode = 0;
};

// How getaddrinfo() ended, as the sender tells it.
int lookupError(int status)
{
    switch (status) {
    case EAI_NONAME:
    case EAI_NODATA:
    case EAI_ADDRFAMILY:
        return NameNotFoundError;
    default: // EAI_AGAIN, EAI_FAIL, EAI_SYSTEM, EAI_MEMORY: nobody could say
        return NameLookupFailedError;
    }
}

} // namespace

int startBackgroundLookup(LookupJob job)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return -1;
    try {
        // The thread owns its end; the caller's end closing tells it nobody
        // listens any more, and its answer is dropped.
        std::thread([job = std::move(job), writer = ends[1]] {
            const LookupResult result = job();
            const LookupAnswer answer {result.number ? std::uint8_t(1) : std::uint8_t(0),
                result.number.value_or(0), result.errorCode};
            ::send(writer, &answer, sizeof answer, MSG_NOSIGNAL);
            ::close(writer);
        }).detach();
    } catch (const std::system_error &) {
        ::close(ends[0]);
        ::close(ends[1]);
        return -1;
    }
    return ends[0];
}

LookupResult readLookupAnswer(int fd)
{
    LookupAnswer answer;
    const ssize_t count = ::recv(fd, &answer, sizeof answer, 0);
    if (count != static_cast<ssize_t>(sizeof answer))
        return {std::nullopt, NameLookupFailedError};
    if (answer.found != 1)
        return {std::nullopt, answer.errorCode};
    return {answer.number, 0};
}

LookupResult lookUpIpv4Address(const std::string &name)
{
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    // The resolver turns an international name into its ASCII form itself.
    hints.ai_flags = AI_IDN;
    addrinfo *found = nullptr;
    if (const int status = ::getaddrinfo(name.c_str(), nullptr, &hints, &found); status != 0)
        return {std::nullopt, lookupError(status)};
    LookupResult address {std::nullopt, NameNotFoundError};
    if (found && found->ai_family == AF_INET)
        address = {reinterpret_cast<const sockaddr_in *>(found->ai_addr)->sin_addr.s_addr, 0};
    ::freeaddrinfo(found);
    return address;
}
