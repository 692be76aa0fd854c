#pragma once
// Engine-wide state: the update rate and the lookup-table sampling steps.
// One owner, and a reset so that one test's frequency never leaks into the next.
#include <functional>
#include <string>

struct EngineState {
    float EngineUpdateFrequency = 30.0f;          // updates per second
    float EngineUpdateTime = 1000.0f / 30.0f;     // milliseconds per update
    float LookupStep = 30.0f;                     // ms between samples of a base table
    float OverLifetimeLookupStep = 1.0f;          // ms between samples of an over-lifetime table
    int CompileThreads = 0;  // threads that fill a long table; 0: one per usable processor, at most 8
    std::function<void(const std::string&)> DebugLog;  // engine debug lines; dropped when unset
    // The engine's plain message boxes (the library loader's); dropped when unset.
    std::function<void(const std::string&)> Message;
};

EngineState& Engine();
void ResetEngineState();

// Sets EngineUpdateFrequency and EngineUpdateTime together.
void SetUpdateFrequency(float frequency);
inline float EngineUpdateFrequency() { return Engine().EngineUpdateFrequency; }
inline float EngineUpdateTime() { return Engine().EngineUpdateTime; }
inline float LookupStep() { return Engine().LookupStep; }
inline float OverLifetimeLookupStep() { return Engine().OverLifetimeLookupStep; }

// Writes one line to the engine's debug log (the app connects it to its log).
void EngineDebugLog(const std::string& line);
// Shows one of the engine's messages (the app connects it to its message boxes).
void EngineMessage(const std::string& text);
