#include "background_lookup.h"

#include <system_error>
#include <thread>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// What a lookup thread writes back: whether a number was found, then the
// number.
struct LookupAnswer {
    std::uint8_t found = 0;
    std::uint32_t number = 0;
};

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
            const std::optional<std::uint32_t> number = job();
            const LookupAnswer answer {
                number ? std::uint8_t(1) : std::uint8_t(0), number.value_or(0)};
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

std::optional<std::uint32_t> readLookupAnswer(int fd)
{
    LookupAnswer answer;
    const ssize_t count = ::recv(fd, &answer, sizeof answer, 0);
    if (count != static_cast<ssize_t>(sizeof answer) || answer.found != 1)
        return std::nullopt;
    return answer.number;
}

std::optional<std::uint32_t> lookUpIpv4Address(const std::string &name)
{
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    // The resolver turns an international name into its ASCII form itself.
    hints.ai_flags = AI_IDN;
    addrinfo *found = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0)
        return std::nullopt;
    std::optional<std::uint32_t> address;
    if (found && found->ai_family == AF_INET)
        address = reinterpret_cast<const sockaddr_in *>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return address;
}
