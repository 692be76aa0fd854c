#pragma once
// The export options dialog without its window: the choices it shows and
// which controls are enabled. The wx dialog (export/export_options_dialog.h)
// copies its controls into the form, runs a handler and shows the form again.
#include <string>

inline constexpr int kMaxFrameStep = 512;
inline constexpr int kMaxSheetColumns = 256;
inline constexpr int kDefaultSheetColumns = 4;

struct ExportOptionsForm {
    int colour = 0;  // cmb_ColourOption
    int save = 0;    // cmb_SaveOption
    bool transparency = true;
    bool aa = false;  // x4 anti-aliasing
    int border = 0;   // cmb_borderoptions
    int framestep = 1;
    bool specifycolumns = false;
    int columns = kDefaultSheetColumns;

    bool saveEnabled = true;
    bool transparencyEnabled = true;
    bool specifyColumnsEnabled = true;
    bool columnsEnabled = false;

    // The columns control off and frame step 1, as the dialog starts.
    void OnInit();
    // The values as the dialog's controls can hold them: choices within their
    // lists, frame step 1..512, columns 1..256.
    void Bound();
    // Enables the controls for the save choice: "Save as Sprite Sheet" enables
    // "Specify Columns" and "Transparency" (and the columns with a ticked
    // "Specify Columns"), "Save as gif" disables "Transparency", the other two
    // disable "Specify Columns" and the columns and enable "Transparency".
    // Nothing changes while the choice stays the same.
    void OnSaveChoice();
    // The columns are enabled exactly when "Specify Columns" is ticked.
    void OnSpecifyColumns();

    // The chosen texts.
    std::string getcolourOption() const;
    std::string getSaveOption() const;
    std::string getborder() const;
    bool gettransparencyoption() const { return transparency; }
    int getframestep() const { return framestep; }
    int getcolumns() const { return columns; }

    // Sets the enable states for the current save choice once, whatever was shown before.
    void ShowSaveChoice();

private:
    int shownsave_ = 0;  // the save choice the enable states belong to
};
