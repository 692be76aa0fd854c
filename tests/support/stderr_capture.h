#pragma once
// What a call writes to standard error. Some libraries below the toolkit
// (the region code of its drawing library among them) complain there
// directly rather than through GLib's log.
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

// Runs f with standard error sent to a file and returns what was written
// there; the text is also passed on to standard error, so the test's output
// still shows it.
inline std::string StderrOf(const std::function<void()>& f) {
    std::fflush(stderr);
    std::FILE* file = std::tmpfile();
    const int saved = file ? ::dup(2) : -1;
    if (saved < 0 || ::dup2(::fileno(file), 2) < 0) {
        if (saved >= 0) ::close(saved);
        if (file) std::fclose(file);
        f();
        return "(standard error could not be captured)";
    }
    f();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::string text;
    std::rewind(file);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    std::fwrite(text.data(), 1, text.size(), stderr);
    return text;
}
