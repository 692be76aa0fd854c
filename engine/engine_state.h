#pragma once
// Engine-wide state: the update rate and the lookup-table sampling steps.
// One owner, and a reset so that one test's frequency never leaks into the next.

struct EngineState {
    float EngineUpdateFrequency = 30.0f;          // updates per second
    float EngineUpdateTime = 1000.0f / 30.0f;     // milliseconds per update
    float LookupStep = 30.0f;                     // ms between samples of a base table
    float OverLifetimeLookupStep = 1.0f;          // ms between samples of an over-lifetime table
};

EngineState& Engine();
void ResetEngineState();

// Sets EngineUpdateFrequency and EngineUpdateTime together.
void SetUpdateFrequency(float frequency);
inline float EngineUpdateFrequency() { return Engine().EngineUpdateFrequency; }
inline float EngineUpdateTime() { return Engine().EngineUpdateTime; }
inline float LookupStep() { return Engine().LookupStep; }
inline float OverLifetimeLookupStep() { return Engine().OverLifetimeLookupStep; }
