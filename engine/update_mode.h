#pragma once
// Where effects, emitters and particles read their values at each update:
// from the compiled lookup tables ("Fast") or from the keys interpolated live
// ("Precise"). A manager set to any other number spawns and controls nothing.
enum class UpdateMode : int {
    Compiled = 0,
    Interpolated = 1,
};
// The mode the "UpdateMode" setting names: 0 compiled, any other number interpolated.
inline UpdateMode UpdateModeOf(int setting) {
    return setting == 0 ? UpdateMode::Compiled : UpdateMode::Interpolated;
}
