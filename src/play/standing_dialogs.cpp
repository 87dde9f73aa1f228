#include "play/standing_dialogs.h"

#include <allegro.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "alw/bitmap.h"
#include "alw/button.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "alw/widgets.h"
#include "app/game_fonts.h"
#include "app/screen_utils.h"
#include "play/dialog_runner.h"
#include "world/player.h"
#include "world/standing_report.h"

namespace {

constexpr int kButtonStyle = 1;
// A player's frame on the win rating (as high as its rows), the room between two frames, how
// far its lines stand in from its left edge and how far the last one ends above its foot; the
// frames keep above this line, clear of the board's own frame (the last frame's wreath then
// stays above Close).
constexpr int kBlockGap = 10;
constexpr int kBlockWidth = 400;
constexpr int kLineIndent = 10;
constexpr int kLastRowGap = 4;
constexpr int kBlocksTop = 30;
constexpr int kBlocksBottom = 470;
const char* const kWreathFile = "assets/images/wreath.bmp";

// A line's height in the boards' font.
int line_height(const alw::Font* font) { return (font ? font->getHeight() : 15) + 2; }

// The line in rows of the width: one when it fits; else broken before its first bracket where
// what stands before it fits ("13 units in 3 field armies" and "(3 armies (11 units) in
// garrisons)"), the rest between words.
std::vector<std::string> frame_rows(const alw::Font* font, const std::string& line, int width) {
    if (font == nullptr || line.empty() || font->getTextWidth(line) <= width)
        return {line};
    std::vector<std::string> rows;
    std::string rest = line;
    const std::size_t bracket = line.find(" (");
    if (bracket != std::string::npos && bracket > 0 && font->getTextWidth(line.substr(0, bracket)) <= width) {
        rows.push_back(line.substr(0, bracket));
        rest = line.substr(bracket + 1);
    }
    alw::TextLines wrapped;
    font->wrapText(rest, width, wrapped, false);
    for (const alw::TextLine& row : wrapped)
        if (!row.text.empty())
            rows.push_back(row.text);
    return rows;
}

}  // namespace

// ---- Casualties and reputation

CasualtesDialog::CasualtesDialog(BITMAP* canvas) : BoardOkDialogBase("Casualties", canvas) {}

void CasualtesDialog::drawBody() {
    BITMAP* canvas = getCanvas();
    alw::Font* font = get_font_sylfaen15();
    if (canvas == nullptr || font == nullptr || current_player == nullptr)
        return;
    // The rows stand a line apart, so that no line covers the next in the board's font.
    const int step = line_height(font);
    for (const BoardLine& line : casualty_lines(*current_player))
        font->textout(line.text, canvas, bodyOrigin.x, bodyOrigin.y + step * line.row, alw::color_black, true);
}

ReputationDialog::ReputationDialog(BITMAP* canvas) : BoardOkDialogBase("Reputation", canvas) {}

void ReputationDialog::drawBody() {
    BITMAP* canvas = getCanvas();
    alw::Font* font = get_font_sylfaen15();
    if (canvas == nullptr || font == nullptr)
        return;
    const int x = bodyOrigin.x;
    int y = bodyOrigin.y;
    // The standings' column: 60 pixels in, or a space after the widest "Player N:" when that is
    // wider.
    const int column = std::max(60, font->getTextWidth("Player " + std::to_string(player_count - 1) + ":") +
                                        font->getTextWidth("  "));
    font->textout("Goodness/Nobility", canvas, x + column, y, alw::color_black, true);
    y += 25;
    for (int id = 1; id < player_count; ++id) {
        const Player* player = PlayerUtil::getPlayerById(id);
        if (player == nullptr || !player->isActive())
            continue;
        // The player's own colour, ringed so that it reads on the board.
        const int colour = player->getColour();
        font->textoutOutlined("Player " + std::to_string(id) + ":", canvas, x, y, colour, alw::outline_for(colour));
        font->textout(reputation_text(*player), canvas, x + column, y, alw::color_black, true);
        y += 20;
    }
}

// ---- Win rating

namespace {

// The first row's top below the frame's top edge: under the title, which stands across the
// edge, half of its line below it.
int first_row(const alw::Font* titleFont) {
    const int height = titleFont ? titleFont->getHeight() : 0;
    return height - height / 2 + 1;
}

// A frame's height for its rows the step apart.
int block_height(int rows, int step, int firstRow) { return firstRow + rows * step + kLastRowGap; }

}  // namespace

WinRatingDialog::WinRatingDialog()
    : CustomBitmapsDialogBase("Win Rating Dialog", 0, 0, alw::DoubleBuffer::getBuffer()) {
    const zul::Point at = centre_on_screen(zul::Point(640, 480));
    setPosition(at.x, at.y);
    addComponent(new alw::BitmapProc("", dialogPicture("dialog640x480"), zul::Point(0, 0)));
    addComponent(new alw::ButtonProc<WinRatingDialog>(get_font_sylfaen15(), alw::ButtonBase::eExit, false,
                                                      kButtonStyle, zul::Point(540, 430), this, nullptr, "Close",
                                                      "Close", -1));
    const std::map<std::int32_t, std::int32_t> scores = PlayerUtil::computeScores();
    alw::Font* font = get_font_sylfaen15();
    struct Block {
        const Player* player;
        int score;
        std::vector<std::string> rows;
    };
    std::vector<Block> blocks;
    for (int id = 1; id < player_count; ++id) {
        const Player* player = PlayerUtil::getPlayerById(id);
        if (player == nullptr || !player->isActive())
            continue;
        const auto score = scores.find(id);
        // The lines in rows of the frame's width (a side without leaders keeps their row
        // empty).
        std::vector<std::string> rows;
        for (const std::string& line : win_rating_lines(*player)) {
            const std::vector<std::string> wrapped = frame_rows(font, line, kBlockWidth - 2 * kLineIndent);
            rows.insert(rows.end(), wrapped.begin(), wrapped.end());
        }
        blocks.push_back({player, score == scores.end() ? 0 : score->second, rows});
    }
    // The rows a line of the font apart, so that no row touches the next; closer only where
    // the frames would not all fit on the board (four players, one of them dark), never so
    // close that the glyphs of two rows meet.
    const int firstRow = first_row(get_font_philosopher14());
    const int height = font ? font->getHeight() : 15;
    const int ink = font ? font->getInkBox("Hlgjy(/)").getHeight() + 1 : height;
    int step = height;
    const auto fits = [&](int s) {
        int y = kBlocksTop;
        for (const Block& block : blocks)
            y += block_height(static_cast<int>(block.rows.size()), s, firstRow) + kBlockGap;
        return y - kBlockGap <= kBlocksBottom;
    };
    while (step > ink && !fits(step))
        --step;
    zul::Point origin(50, kBlocksTop);
    for (const Block& block : blocks) {
        const int blockHeight = block_height(static_cast<int>(block.rows.size()), step, firstRow);
        addPlayerBlock(*block.player, origin, block.score, block.rows, step, blockHeight);
        origin.y += blockHeight + kBlockGap;
    }
}

void WinRatingDialog::addPlayerBlock(const Player& player, const zul::Point& at, int score,
                                     const std::vector<std::string>& rows, int step, int height) {
    alw::Font* font = get_font_sylfaen15();
    alw::Font* titleFont = get_font_philosopher14();
    const int colour = player.getColour();
    addComponent(new alw::BitmapProc(at + zul::Point(-6, 1), zul::Point(5, height), colour, colour, 255));
    addComponent(new alw::StaticBoxProc(titleFont, zul::Rect(at.x, at.y, at.x + kBlockWidth, at.y + height),
                                        player.getName(), alw::color_gray, alw::color_black, nullptr));
    const zul::Point bannerAt = at + zul::Point(kBlockWidth + 8, 0);
    BITMAP* banner = picture_copy(player.getBanner());
    const int bannerHeight = banner ? banner->h : 0;
    auto* bannerPicture = new alw::BitmapProc("", banner, bannerAt);
    bannerPicture->setAlpha(true);
    addComponent(bannerPicture);

    BITMAP* wreath = picture_copy(std::make_shared<alw::albitmap>(kWreathFile));
    const int wreathWidth = wreath ? wreath->w : 0;
    const int wreathHeight = wreath ? wreath->h : 0;
    const int d = bannerHeight > wreathHeight ? (bannerHeight - wreathHeight) / 2 : 0;
    const zul::Point wreathAt = bannerAt + zul::Point(90, d - 5);
    addComponent(new alw::BitmapProc("", wreath, wreathAt));
    const std::string scoreText = std::to_string(score);
    const zul::Point scoreSize = font ? font->getTextSize(scoreText) : zul::Point(0, 0);
    const zul::Point scoreAt = wreathAt + zul::Point(std::max(0, (wreathWidth - scoreSize.x) / 2),
                                                     std::max(0, (wreathHeight - scoreSize.y) / 2));
    addComponent(new alw::Label(font, scoreText, alw::color_black, scoreAt));

    int y = first_row(titleFont);
    for (const std::string& row : rows) {
        if (!row.empty())
            addComponent(new alw::Label(font, row, alw::color_black, at + zul::Point(kLineIndent, y)));
        y += step;
    }
}

void launch_casualties_dialog() { launch_dialog(new CasualtesDialog(alw::DoubleBuffer::getBuffer())); }
void launch_reputation_dialog() { launch_dialog(new ReputationDialog(alw::DoubleBuffer::getBuffer())); }
void launch_win_rating_dialog() { launch_dialog(new WinRatingDialog()); }
