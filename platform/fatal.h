#pragma once
// Misuse of the engine or of the render set-up is fatal: the error carries the
// exact text; main writes it to stderr and exits non-zero, tests catch it.
#include <stdexcept>
#include <string>

class FatalError : public std::runtime_error {
public:
    explicit FatalError(const std::string& message) : std::runtime_error(message) {}
};

[[noreturn]] inline void RaiseFatal(const std::string& message) { throw FatalError(message); }
