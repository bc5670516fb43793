// Runs a save in a forked child that the system stops once it has written a chosen number of bytes.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

// Forks; the child may write at most `bytes` bytes into any file, so the write that would pass that point
// ends the child with SIGXFSZ, as a kill in the middle of the write would. Returns the signal that ended
// the child, or 0 when `save` ran to its end (the child was never stopped).
int RunSaveKilledAfter(size_t bytes, const std::function<void()>& save);

// The same with a full disk instead of a kill: SIGXFSZ is ignored, so the write that would pass the limit
// fails as it does when the disk is full and `save` goes on. Returns 1 when `save` returned True, 0 when
// False, -1 when the child could not run or ended otherwise.
int RunSaveOnFullDiskAfter(size_t bytes, const std::function<bool()>& save);

// Where a new file of `size` bytes is cut: before its first byte, inside its first line, half way and one
// byte short of its end.
std::vector<size_t> StopPoints(size_t size);
