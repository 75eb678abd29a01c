#pragma once

#include "pad_keys.h"

#include <Qt>

#include <optional>
#include <string_view>

// Which pad key a key of the PC's keyboard presses while the pad has the
// focus. The arrows, Return, Escape, Page Up/Down and the volume keys do
// what they do on the on-screen keyboard, the window's shortcuts (F1 to
// F12, Ctrl+M, Ctrl+Shift+P) what they do in the window; digits and media
// keys are the pad's own. Tab and Space are left to the keys themselves.

// `playing`: whether the last playback key sent set the TV playing; the
// play/pause key (media play or play/pause, as the desktop names it) sends
// the other one.
std::optional<PadKey> padKeyFor(int qtKey, Qt::KeyboardModifiers modifiers, bool playing);

// Whether the TV plays after `sent`, given whether it played before.
bool playingAfter(PadKey sent, bool playing);

// The keyboard shortcut a tooltip names for `key`; empty when it has none.
std::string_view padShortcutText(PadKey key);
