// The battle's message area: short lines written one under another (a strike's steps, a
// hero's battle cry, what a unit says when its special weapon strikes, the end of the fight).
// The printer keeps where the next line goes and draws only while the battle's detailed mode
// is on; the battle owns it and its settings and sets the lines back to the first row at
// every strike.
//
//     messages.place(20, 405, &settings);
//     messages.print("Killed!");   // drawn at (20, 405) in detailed mode, else nothing
//     messages.newLine();          // an empty line, also outside detailed mode
#ifndef QV_ARMY_TEXT_LINE_PRINTER_H
#define QV_ARMY_TEXT_LINE_PRINTER_H

#include <cstdint>
#include <string>

namespace zul {
class Format;
}

namespace battle {
struct BattleSettings;
}

class TextLinePrinter {
public:
    // The left edge and the first row (also the current row), and the settings whose detailed
    // flag switches printing on.
    void place(std::int32_t left, std::int32_t top, const battle::BattleSettings* battleSettings);
    // Back to the first row.
    void restart() { currentY = firstY; }

    // In detailed mode the line is drawn at (x, current y) and the row moves one line height
    // down; otherwise nothing happens (the row stays).
    void print(const char* text);
    void printString(const std::string& text);
    void printFormat(const zul::Format& text);
    // A line from a printf format and its values; formatted only when it is drawn.
    void printLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // One line left empty: the row moves one line height down, in any mode.
    void newLine();

    std::int32_t x = 0;
    std::int32_t currentY = 0;
    std::int32_t firstY = 0;
    const battle::BattleSettings* settings = nullptr;
};

#endif
