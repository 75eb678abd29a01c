"""Bounded waits and short commands, shared by the end-to-end helpers."""

import signal
import subprocess
import time

# Generous, because the sanitizer build starts and reacts slowly; a test
# that fails waits this long once, then cleans up.
WAIT_SECONDS = 60.0
COMMAND_SECONDS = 30.0


def run(argv, **kwargs):
    """Runs a short command; a failure raises with its error output."""
    result = subprocess.run(argv, capture_output=True, text=True,
                            timeout=COMMAND_SECONDS, **kwargs)
    if result.returncode != 0:
        raise RuntimeError(f"{argv} failed ({result.returncode}): {result.stderr.strip()}")
    return result.stdout


def poll(probe, what, timeout=WAIT_SECONDS, interval=0.05):
    """Calls probe until it returns something true; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise AssertionError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


def stop_process(process, grace=10.0):
    """Ends a process the tests started, by its PID, and reaps it."""
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(timeout=grace)
