/*
 * Holds the one engine state in a function-local static, built on first use, and forwards log and
 * message text to its optional callbacks.
 */
#include "engine/engine_state.h"

EngineState& Engine() {
    static EngineState state;
    return state;
}

void ResetEngineState() { Engine() = EngineState{}; }

void SetUpdateFrequency(float frequency) {
    Engine().EngineUpdateFrequency = frequency;
    Engine().EngineUpdateTime = 1000.0f / frequency;
}

void EngineDebugLog(const std::string& line) {
    if (Engine().DebugLog) Engine().DebugLog(line);
}

void EngineMessage(const std::string& text) {
    if (Engine().Message) Engine().Message(text);
}
