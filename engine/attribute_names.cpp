/*
 * Turns numeric attribute codes into display strings through one process-wide array.
 * BuildAttributeNames copies the constant list of code and text pairs into that array, and lookups
 * read only the array. Nothing here takes a lock, so filling or clearing must not overlap with
 * reads on other threads.
 */
#include "engine/attribute_names.h"

#include <utility>

namespace {

// Codes 0 and 14 to 29 have no name. 50 and 51 end in a blank on purpose:
// history texts append to them as they are.
constexpr std::pair<int, const char*> kNames[] = {
    {1, "amount"},
    {2, "life"},
    {3, "width"},
    {4, "height"},
    {5, "velocity"},
    {6, "spin"},
    {7, "alpha"},
    {8, "emission angle"},
    {9, "emission range"},
    {10, "area width"},
    {11, "area height"},
    {12, "weight"},
    {13, "angle"},
    {30, "speed"},
    {31, "scale"},
    {32, "size"},
    {33, "width"},
    {34, "height"},
    {35, "width"},
    {36, "height"},
    {37, "spin"},
    {38, "life variation"},
    {39, "amount variation"},
    {40, "velocity variation"},
    {41, "sizer variation"},
    {42, "width variation"},
    {43, "height variation"},
    {44, "spin variation"},
    {45, "alpha overtime"},
    {46, "velocity overtime"},
    {47, "size overtime"},
    {48, "width overtime"},
    {49, "height overtime"},
    {50, "colour overtime "},
    {51, "spin overtime "},
    {52, "line length"},
    {53, "amount"},
    {54, "life"},
    {55, "emission angle"},
    {56, "emission range"},
    {57, "weight"},
    {58, "weight variation"},
    {59, "weight overtime"},
    {60, "global velocity"},
    {61, "direction"},
    {62, "direction variation"},
    {63, "direction variation overtime"},
    {64, "framerate"},
    {65, "stretch overtime"},
    {66, "stretch"},
    {67, "global zoom"},
    {68, "splatter"},
};

// Constructed on the first call, so callers running during static initialisation also get a usable
// array.
AttributeNameTable& Table() {
    static AttributeNameTable table;
    return table;
}

}  // namespace

const AttributeNameTable& AttributeNames() { return Table(); }

const std::string& AttributeName(int code) {
    static const std::string empty;
    // 68 is the last code accepted; -1 and 69 both get the static empty string, so the returned
    // reference outlives the call.
    if (code < 0 || code >= kAttributeNameCount) return empty;
    return Table()[size_t(code)];
}

void BuildAttributeNames() {
    AttributeNameTable& table = Table();
    // Clearing first leaves codes without a row empty. The indexing below is unchecked, so every
    // code in kNames must stay under kAttributeNameCount.
    for (auto& name : table) name.clear();
    for (const auto& [code, name] : kNames) table[size_t(code)] = name;
}

void ResetAttributeNames() {
    for (auto& name : Table()) name.clear();
}
