/*
 * Moves the process into a network namespace of its own and brings its loopback device up.
 * enterPrivateNetwork first tries a bare network unshare; if that is refused, it unshares a user
 * namespace with it and maps the effective ids onto themselves. Each helper returns the failing
 * step with errno's text, or an empty string on success.
 */
#include "private_network.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::string lastError(std::string_view what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

bool writeProcFile(const char *path, const std::string &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A short write counts as failure: each map line must go in one write.
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return written;
}

// Keeps this user's ids, so files made in the namespace are the user's own.
std::string mapOwnIds(uid_t uid, gid_t gid)
{
    // An unprivileged process may write gid_map only after setgroups is denied, so this step comes
    // first.
    if (!writeProcFile("/proc/self/setgroups", "deny"))
        return lastError("setgroups");
    if (!writeProcFile(
            "/proc/self/uid_map", std::to_string(uid) + ' ' + std::to_string(uid) + " 1"))
        return lastError("uid_map");
    if (!writeProcFile(
            "/proc/self/gid_map", std::to_string(gid) + ' ' + std::to_string(gid) + " 1"))
        return lastError("gid_map");
    return {};
}

// A new network namespace starts with loopback down.
std::string bringLoopbackUp()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return lastError("socket");
    ifreq request {};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    std::string problem;
    if (::ioctl(fd, SIOCGIFFLAGS, &request) != 0) {
        problem = lastError("lo flags");
    } else {
        // Reads the flags and then sets them, so that setting IFF_UP keeps the device's other
        // flags.
        request.ifr_flags = short(request.ifr_flags | IFF_UP);
        if (::ioctl(fd, SIOCSIFFLAGS, &request) != 0)
            problem = lastError("lo up");
    }
    ::close(fd);
    return problem;
}

} // namespace

std::string enterPrivateNetwork()
{
    // The ids are read before unsharing, because a fresh user namespace has no mapping until the
    // maps are written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // This succeeds only with the privilege to create a network namespace. Otherwise a user
    // namespace provides that privilege.
    if (::unshare(CLONE_NEWNET) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
            return lastError("unshare");
        if (std::string problem = mapOwnIds(uid, gid); !problem.empty())
            return problem;
    }
    return bringLoopbackUp();
}
