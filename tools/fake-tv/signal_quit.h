#pragma once

namespace faketv {

// Turns SIGTERM and SIGINT into a readable descriptor, so the main loop sees
// them beside its sockets and ends normally with code 0. The handler only
// writes one byte to a pipe; everything else happens in the loop.
class SignalQuit {
public:
    SignalQuit() = default;
    SignalQuit(const SignalQuit &) = delete;
    SignalQuit &operator=(const SignalQuit &) = delete;
    ~SignalQuit();

    bool install();
    // Readable once a signal came.
    int fd() const;
};

} // namespace faketv
