#pragma once
// The editor ends its process in one place (shut-down); tests replace the
// function so that a shut-down can run inside a test process.
using ExitFunction = void (*)(int code);

// Ends the process at once with code (through the installed function).
void ExitProcess(int code);
void SetExitFunction(ExitFunction fn);
void ResetExitFunction();
