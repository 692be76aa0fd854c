#include "export/export_options.h"

#include <algorithm>

#include "export/anim_session.h"

void ExportOptionsForm::OnInit() {
    columnsEnabled = false;
    framestep = 1;
}

void ExportOptionsForm::Bound() {
    const auto within = [](int index, int count) { return index >= 0 && index < count ? index : 0; };
    colour = within(colour, int(std::size(kColourOptionTexts)));
    save = within(save, int(std::size(kSaveOptionTexts)));
    border = within(border, int(std::size(kBorderOptionTexts)));
    framestep = std::clamp(framestep, 1, kMaxFrameStep);
    columns = std::clamp(columns, 1, kMaxSheetColumns);
}

void ExportOptionsForm::ShowSaveChoice() {
    switch (save) {
        case 0:
            specifyColumnsEnabled = true;
            transparencyEnabled = true;
            columnsEnabled = specifycolumns;
            break;
        case 3: transparencyEnabled = false; break;
        default:
            specifyColumnsEnabled = false;
            columnsEnabled = false;
            transparencyEnabled = true;
            break;
    }
    shownsave_ = save;
}

void ExportOptionsForm::OnSaveChoice() {
    if (save == shownsave_) return;
    ShowSaveChoice();
}

void ExportOptionsForm::OnSpecifyColumns() { columnsEnabled = specifycolumns; }

std::string ExportOptionsForm::getcolourOption() const { return OptionText(kColourOptionTexts, colour); }
std::string ExportOptionsForm::getSaveOption() const { return OptionText(kSaveOptionTexts, save); }
std::string ExportOptionsForm::getborder() const { return OptionText(kBorderOptionTexts, border); }
