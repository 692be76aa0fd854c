#pragma once
// What the controls of a property tab show, as a view the app applies to the
// controls: for each control the parts to set, an unset part being left as
// the control has it. A page filled from the document sets every part its
// controls show; a handler's edit sets only what follows the change.
#include <array>
#include <cstddef>
#include <optional>
#include <string>

// What one control is to show.
struct ControlView {
    std::optional<bool> enabled = std::nullopt;
    std::optional<bool> checked = std::nullopt;      // check boxes and radio buttons
    std::optional<std::string> text = std::nullopt;  // labels, box labels and number fields
    std::optional<int> value = std::nullopt;         // sliders, spin controls and radio boxes
    friend bool operator==(const ControlView&, const ControlView&) = default;
};

// Changes to a page, control by control; Control numbers the page's controls from 0.
template <class Control, std::size_t N>
struct TabView {
    std::array<ControlView, N> controls;
    ControlView& operator[](Control c) { return controls[std::size_t(c)]; }
    const ControlView& operator[](Control c) const { return controls[std::size_t(c)]; }
    // The parts `changes` sets take their place here (a page after the changes).
    void Apply(const TabView& changes) {
        for (std::size_t i = 0; i < N; ++i) {
            const ControlView& c = changes.controls[i];
            ControlView& mine = controls[i];
            if (c.enabled) mine.enabled = c.enabled;
            if (c.checked) mine.checked = c.checked;
            if (c.text) mine.text = c.text;
            if (c.value) mine.value = c.value;
        }
    }
};
