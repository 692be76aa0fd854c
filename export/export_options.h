#pragma once
// The export options: their values, as the viewer keeps them while the
// animation dialog is open and an effect stores them, and the options dialog
// without its window: the choices it shows and which controls are enabled.
// The wx dialog (export/export_options_dialog.h) copies its controls into the
// form, runs a handler and shows the form again.
#include <span>
#include <string>
#include <string_view>

class tEffect;

inline constexpr int kMaxFrameStep = 512;
inline constexpr int kMaxSheetColumns = 256;
inline constexpr int kDefaultSheetColumns = 4;

// --- option texts, by index ------------------------------------------------------------

inline constexpr std::string_view kColourOptionTexts[] = {"Full Colour", "Grey Scale", "1 Colour", "1 Colour Alpha",
                                                          "Greyscale Alpha"};
inline constexpr std::string_view kSaveOptionTexts[] = {"Save as Sprite Sheet", "Save as Strip",
                                                        "Save Frames Separately", "Save as gif"};
inline constexpr std::string_view kBorderOptionTexts[] = {"No Border", "Transparent Border", "Non-Seamless Border",
                                                          "Seamless Border"};
// The text of an option index; empty when a file stored an index beyond the list.
std::string OptionText(std::span<const std::string_view> texts, int index);

// The chosen options; the texts of the three choices follow from their indices.
struct ExportOptionValues {
    int colour = 0;  // cmb_ColourOption
    int save = 0;    // cmb_SaveOption
    bool transparency = true;
    bool aa = false;  // x4 anti-aliasing
    int border = 0;   // cmb_borderoptions
    int framestep = 1;
    bool specifycolumns = false;
    int columns = kDefaultSheetColumns;

    // The values as the dialog's controls can hold them: choices within their
    // lists, frame step 1..512, columns 1..256.
    void Bound();

    // The chosen texts.
    std::string getcolourOption() const;
    std::string getSaveOption() const;
    std::string getborder() const;
    bool gettransparencyoption() const { return transparency; }
    int getframestep() const { return framestep; }
    int getcolumns() const { return columns; }
};

// The options an effect stores, as the options dialog shows them (bounded).
ExportOptionValues StoredExportOptions(const tEffect& effect);

struct ExportOptionsForm : ExportOptionValues {
    ExportOptionsForm() = default;
    // The values, with the controls enabled as a new dialog has them.
    explicit ExportOptionsForm(const ExportOptionValues& values) : ExportOptionValues(values) {}

    bool saveEnabled = true;
    bool transparencyEnabled = true;
    bool specifyColumnsEnabled = true;
    bool columnsEnabled = false;

    // The columns control off and frame step 1, as the dialog starts.
    void OnInit();
    // Enables the controls for the save choice: "Save as Sprite Sheet" enables
    // "Specify Columns" and "Transparency" (and the columns with a ticked
    // "Specify Columns"), "Save as gif" disables "Transparency", the other two
    // disable "Specify Columns" and the columns and enable "Transparency".
    // Nothing changes while the choice stays the same.
    void OnSaveChoice();
    // The columns are enabled exactly when "Specify Columns" is ticked.
    void OnSpecifyColumns();

    // Sets the enable states for the current save choice once, whatever was shown before.
    void ShowSaveChoice();

private:
    int shownsave_ = 0;  // the save choice the enable states belong to
};
