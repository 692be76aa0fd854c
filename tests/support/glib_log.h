#pragma once
// The warnings, criticals and errors that GTK and GLib write to GLib's log
// while a capture lives. The capture sits in the log's writer, which is
// looked up at run time (no GTK or GLib headers needed) and installed once
// per process; every message still reaches the usual output.
#include <string>
#include <vector>

class GLibLogCapture {
public:
    GLibLogCapture();
    ~GLibLogCapture();
    GLibLogCapture(const GLibLogCapture&) = delete;
    GLibLogCapture& operator=(const GLibLogCapture&) = delete;

    // False when GLib's writer could not be replaced: nothing is captured.
    bool ok() const { return ok_; }
    // "Domain: message" of each one since the capture began or the last call.
    std::vector<std::string> Take();

private:
    bool ok_ = false;
};
