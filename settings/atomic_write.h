#pragma once

#include <string>
#include <string_view>

// Replaces the file at path with bytes in one step: they are written to a
// new file in the same folder, synced to disk, then renamed over the old
// one, so a crash or a full disk leaves the old file or the new one, never
// half of one. A symbolic link at path stays and its target is replaced.
// An existing file keeps its permission bits; one that cannot be written is
// refused. Makes the folder first when missing. False when anything failed,
// and then the old file is as it was.
bool replaceFileAtomically(const std::string &path, std::string_view bytes);
