/*
 * Keeps the option indices within their text lists and decides which dialog controls are enabled.
 * An effect's stored values are copied, then bounded before use. The form remembers the save
 * choice its controls were last set for, so the handler acts only on a real change.
 */
#include "export/export_options.h"

#include <algorithm>

#include "document/model.h"

std::string OptionText(std::span<const std::string_view> texts, int index) {
    if (index < 0 || index >= int(texts.size())) return {};
    return std::string(texts[size_t(index)]);
}

void ExportOptionValues::Bound() {
    // An index outside its list falls back to the first choice, not the nearest one: colour 7
    // becomes 0, while a frame step of 600 is clamped to 512.
    const auto within = [](int index, int count) { return index >= 0 && index < count ? index : 0; };
    colour = within(colour, int(std::size(kColourOptionTexts)));
    save = within(save, int(std::size(kSaveOptionTexts)));
    border = within(border, int(std::size(kBorderOptionTexts)));
    framestep = std::clamp(framestep, 1, kMaxFrameStep);
    columns = std::clamp(columns, 1, kMaxSheetColumns);
}

std::string ExportOptionValues::getcolourOption() const { return OptionText(kColourOptionTexts, colour); }
std::string ExportOptionValues::getSaveOption() const { return OptionText(kSaveOptionTexts, save); }
std::string ExportOptionValues::getborder() const { return OptionText(kBorderOptionTexts, border); }

ExportOptionValues StoredExportOptions(const tEffect& e) {
    ExportOptionValues v;
    v.colour = e.colouroption;
    v.save = e.saveoption;
    v.transparency = e.transparencyoption != 0;
    v.aa = e.aaoption != 0;
    v.border = e.borderoption;
    v.framestep = e.framestep;
    v.specifycolumns = e.specifycolumns != 0;
    v.columns = e.sheetcolumns;
    v.Bound();
    return v;
}

// Replaces the frame step the form was built with, too.
void ExportOptionsForm::OnInit() {
    columnsEnabled = false;
    framestep = 1;
}

void ExportOptionsForm::ShowSaveChoice() {
    switch (save) {
        case 0:
            specifyColumnsEnabled = true;
            transparencyEnabled = true;
            columnsEnabled = specifycolumns;
            break;
        // The column controls keep the state the previous choice left: still enabled after a
        // sprite sheet, still disabled after a strip.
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
