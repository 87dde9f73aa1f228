// The two-column description (label, value) that the information panel shows for armies,
// units, players, sites and map cells. Describers append rows; the panel draws them in order.
#ifndef QV_ARMY_INFO_TABLE_H
#define QV_ARMY_INFO_TABLE_H

#include <cstdint>
#include <string>
#include <vector>

// One row of the table. Colour 0 is the normal text colour, 1 and 2 the play screen's two
// highlight colours; describers may use further codes (4 marks a heading). The style is the
// table's row style when the row was added.
struct InfoRow {
    std::string label;
    std::string value;
    std::int32_t colour = 0;
    std::int32_t style = 0;
};

class InfoTable {
public:
    // Text between the two numbers of a pair row ("/" at first).
    const std::string& getSeparator() const { return separator_; }
    void setSeparator(const std::string& separator) { separator_ = separator; }
    // Text appended to the values of number, pair and text rows (empty at first).
    const std::string& getSuffix() const { return suffix_; }
    void setSuffix(const std::string& suffix) { suffix_ = suffix; }
    // Style given to the rows added from now on (0 at first).
    std::int32_t getRowStyle() const { return rowStyle_; }
    void setRowStyle(std::int32_t style) { rowStyle_ = style; }

    const std::vector<InfoRow>& getRows() const { return rows_; }

    // The value as given.
    void addRow(const std::string& label, const std::string& value, std::int32_t colour = 0);
    // The number, then the suffix.
    void addNumberRow(const std::string& label, std::int32_t n, std::int32_t colour = 0);
    // a, the separator, b, the suffix: 3 and 7 give "3/7".
    void addPairRow(const std::string& label, std::int32_t a, std::int32_t b, std::int32_t colour = 0);
    void addCountsRow(const std::string& label, std::int32_t a, std::int32_t b, std::int32_t colour = 0);
    // The two texts joined by the separator: "Human" and "Big" give "Human/Big".
    void addTextPairRow(const std::string& label, const std::string& first,
                        const std::string& second, std::int32_t colour = 0);
    // The text, then the suffix. A null character string counts as empty.
    void addTextRow(const std::string& label, const std::string& text, std::int32_t colour = 0);
    void addCStringRow(const std::string& label, const char* text, std::int32_t colour = 0);
    // A row with an empty value.
    void addLabelRow(const std::string& label, std::int32_t colour = 0);
    // Empty label and value in the normal colour.
    void addEmptyRow();
    // The text appended to the last row's value; nothing on an empty table.
    void appendToLastValue(const std::string& text);
    // The last row's colour; nothing on an empty table.
    void setLastRowColour(std::int32_t colour);

private:
    std::string separator_ = "/";
    std::string suffix_;
    std::vector<InfoRow> rows_;
    std::int32_t rowStyle_ = 0;
};

#endif
