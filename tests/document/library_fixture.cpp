/*
 * Runs a callback in a forked child without root rights and returns its exit status, or -1 when
 * the child did not end normally.
 */
#include "library_fixture.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int InChildWithoutPrivileges(const std::function<int()>& f) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The groups go before the user, because after setuid the process may no longer change
        // them.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        _exit(f());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
