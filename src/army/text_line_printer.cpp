/*
 * Draws the battle's message lines one under another on the battle screen, moving the row down
 * only for lines that are drawn or for explicit empty lines; null settings count as detailed mode
 * off.
 */
#include "army/text_line_printer.h"

#include <cstdarg>
#include <cstdio>

#include "app/common/battle_screen.h"
#include "army/battle/battle.h"
#include "zul/format.h"

void TextLinePrinter::place(std::int32_t left, std::int32_t top,
                            const battle::BattleSettings* battleSettings) {
    x = left;
    currentY = top;
    firstY = top;
    settings = battleSettings;
}

void TextLinePrinter::print(const char* text) {
    if (settings == nullptr || !settings->detailed)
        return;
    qvx::BattleScreenService& screen = qvx::battle_screen();
    screen.drawTextLine(text, x, currentY);
    currentY += screen.lineHeight();
}

void TextLinePrinter::printString(const std::string& text) { print(text.c_str()); }

void TextLinePrinter::printFormat(const zul::Format& text) { printString(text.str()); }

void TextLinePrinter::printLine(const char* format, ...) {
    if (settings == nullptr || !settings->detailed)
        return;
    // vsnprintf cuts longer lines to 255 characters plus the terminator.
    char text[256];
    va_list values;
    va_start(values, format);
    std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
    print(text);
}

void TextLinePrinter::newLine() { currentY += qvx::battle_screen().lineHeight(); }
