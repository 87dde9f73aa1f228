/*
 * Collects label and value rows for the information panel. Every add method formats its value and
 * then passes it to addRow. addRow stamps the row with the style current at that moment, so
 * setRowStyle affects only later rows. The separator joins the pairs, and the suffix is added to
 * number, pair and text rows but not to text pairs or label rows. appendToLastValue and
 * setLastRowColour change only the row added last.
 */
#include "army/info_table.h"

void InfoTable::addRow(const std::string& label, const std::string& value, std::int32_t colour) {
    // The row keeps the style in force now. A later setRowStyle does not restyle it.
    rows_.push_back(InfoRow{label, value, colour, rowStyle_});
}

void InfoTable::addNumberRow(const std::string& label, std::int32_t n, std::int32_t colour) {
    addRow(label, std::to_string(n) + suffix_, colour);
}

void InfoTable::addPairRow(const std::string& label, std::int32_t a, std::int32_t b,
                           std::int32_t colour) {
    // With separator "/" and suffix "%", the values 3 and 7 give "3/7%".
    addRow(label, std::to_string(a) + separator_ + std::to_string(b) + suffix_, colour);
}

void InfoTable::addCountsRow(const std::string& label, std::int32_t a, std::int32_t b,
                             std::int32_t colour) {
    // This formats exactly as addPairRow does.
    addPairRow(label, a, b, colour);
}

void InfoTable::addTextPairRow(const std::string& label, const std::string& first,
                               const std::string& second, std::int32_t colour) {
    // The separator is added but no suffix.
    addRow(label, first + separator_ + second, colour);
}

void InfoTable::addTextRow(const std::string& label, const std::string& text, std::int32_t colour) {
    addRow(label, text + suffix_, colour);
}

void InfoTable::addCStringRow(const std::string& label, const char* text, std::int32_t colour) {
    // A null pointer becomes an empty text, but the suffix is still appended through addTextRow.
    addTextRow(label, text ? std::string(text) : std::string(), colour);
}

void InfoTable::addLabelRow(const std::string& label, std::int32_t colour) {
    addRow(label, std::string(), colour);
}

void InfoTable::addEmptyRow() { addRow(std::string(), std::string(), 0); }

void InfoTable::appendToLastValue(const std::string& text) {
    if (!rows_.empty())
        rows_.back().value += text;
}

void InfoTable::setLastRowColour(std::int32_t colour) {
    if (!rows_.empty())
        rows_.back().colour = colour;
}
