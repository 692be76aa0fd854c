#pragma once
// Checks that need a process of their own: one killed part way, or one
// without root's rights (root writes into read-only folders and over
// read-only files, so what a user may not do is only seen as someone else:
// when the tests run as root, as CI does, the child takes the ids of "nobody").
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>

struct ChildOutcome {
    int code = -1;   // what f returned, when the child finished
    int signal = 0;  // the signal that ended it, when one did
};

// Runs f in a forked child, which ends with _exit (no exit handlers, no leak
// check of what the parent allocated).
inline ChildOutcome RunInChild(const std::function<int()>& f) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) ::_exit(f() & 0xff);
    int status = 0;
    while (::waitpid(pid, &status, 0) != pid)
        if (errno != EINTR) return {};
    if (WIFSIGNALED(status)) return {-1, WTERMSIG(status)};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0};
}

inline uid_t UnprivilegedUid() { return ::geteuid() == 0 ? uid_t(65534) : ::geteuid(); }
inline gid_t UnprivilegedGid() { return ::geteuid() == 0 ? gid_t(65534) : ::getegid(); }

// Makes the file or folder the unprivileged user's (it is his already when
// the tests do not run as root).
inline bool GiveToUnprivileged(const std::string& path) {
    return ::geteuid() != 0 || ::chown(path.c_str(), UnprivilegedUid(), UnprivilegedGid()) == 0;
}

// Runs f in a child process without root's rights and returns what f
// returned; 99 when the child could not give them up, -1 when it did not finish.
inline int InChildWithoutPrivileges(const std::function<int()>& f) {
    return RunInChild([&] {
               if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(UnprivilegedGid()) != 0 ||
                                        ::setuid(UnprivilegedUid()) != 0))
                   return 99;
               return f();
           })
        .code;
}
