#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The one rule for a TV's port text, wherever it comes from (RemotePort in
// the settings, the options dialog's field, --port): the window's sender,
// the dialog, "Find TV" and telequill-send all read it here, so none takes
// a text that another refuses. Pure: a service name is only recognised
// here; lookUpService() finds its number. Texts are UTF-8.
struct PortText {
    enum class Kind {
        NoPort, // empty or the number 0: no TV listens there
        Number, // 1 to 65535
        ServiceName, // a name to look up in the services database ("http")
        Invalid, // a number out of range, a sign, a blank, a control character
    };
    Kind kind = Kind::Invalid;
    std::uint16_t number = 0; // for Number
};

// Service names longer than this are no service name.
inline constexpr std::size_t MaxServiceNameLength = 64;

// Digits only (ASCII) give a number; any other text of printable ASCII
// characters without a blank is a service name, whether the services
// database knows it or not.
PortText readPortText(std::string_view text);

// The port a service name stands for in the services database, any
// protocol; nothing when it names none. Reads the database: it may take as
// long as the system's name services do, so never call it on the GUI thread.
std::optional<std::uint16_t> lookUpService(std::string_view name);
