#pragma once
// The start-up log ("log.txt"): 8-bit text, lines ended by CR LF.
#include <string>
#include <string_view>

// Creates or empties the file; false when it cannot (lines are then dropped).
bool OpenStartupLog(const std::string& path = "log.txt");
// Writes one line when the log is open; otherwise does nothing.
void WriteStartupLog(std::string_view line);
void CloseStartupLog();
bool StartupLogIsOpen();
