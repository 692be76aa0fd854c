/*
 * Keeps one log stream for the whole process and writes converted lines to it, flushing each so
 * that it outlasts a later crash of the program.
 */
#include "app/startup_log.h"

#include <wx/string.h>

#include <fstream>

namespace {

std::ofstream& LogStream() {
    static std::ofstream log;
    return log;
}

}  // namespace

bool OpenStartupLog(const std::string& path) {
    std::ofstream& log = LogStream();
    if (log.is_open()) log.close();
    log.clear();
    log.open(path, std::ios::binary | std::ios::trunc);
    return log.is_open();
}

void WriteStartupLog(std::string_view line) {
    std::ofstream& log = LogStream();
    if (!log.is_open()) return;
    // One byte per character: Latin-1, '?' for characters beyond it.
    std::string bytes;
    // UTF-8 never has fewer bytes than characters, so this holds the converted line and its CR LF:
    // "é" shrinks from two bytes to one.
    bytes.reserve(line.size() + 2);
    for (wxUniChar c : wxString::FromUTF8(line.data(), line.size()))
        bytes.push_back(c.GetValue() < 256 ? char(c.GetValue()) : '?');
    bytes += "\r\n";
    log.write(bytes.data(), std::streamsize(bytes.size()));
    log.flush();
}

void CloseStartupLog() {
    if (LogStream().is_open()) LogStream().close();
}

bool StartupLogIsOpen() { return LogStream().is_open(); }
