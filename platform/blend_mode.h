#pragma once
// The blend modes of the 2-D renderer and of the render extension, numbered
// as library files and the renderer's table number them. A number without a
// name here (a file may hold any) turns blending and the alpha test off.
enum class BlendMode : int {
    Unset = 0,  // no mode set yet: blending off
    Mask = 1,
    Solid = 2,
    Alpha = 3,
    Light = 4,
    Shade = 5,
    Screen = 6,  // the render extension's only
    Reset = 10,  // matches no real mode: setting it forces the next real one through
};
