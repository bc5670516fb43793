// The forked, stopped save of KilledWrite.h.
#include "support/KilledWrite.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

// Runs a save in a forked child, so the file size limit and signal setting never touch the test
// program, and reads the outcome from how the child ended.
int RunSaveKilledAfter(size_t bytes, const std::function<void()>& save) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    signal(SIGXFSZ, SIG_DFL);
    save();
    // _exit skips exit handlers and stream flushing inherited from the parent.
    _exit(0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

int RunSaveOnFullDiskAfter(size_t bytes, const std::function<bool()>& save) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    signal(SIGXFSZ, SIG_IGN);
    _exit(save() ? 1 : 0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  // Code 2 means the limit could not be set.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
  return WEXITSTATUS(status);
}

// Size 100 gives 0, 3, 50 and 99.
std::vector<size_t> StopPoints(size_t size) { return {0, 3, size / 2, size - 1}; }
