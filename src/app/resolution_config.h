// The play screen's layout for one screen resolution, "assets/skins/res<W>x<H>.ini": where the
// panels, the map view, the minimap and the buttons stand, the information and console font
// sizes and the two smart dialog set-ups. Points and sizes are written "x:N,y:M", ints in
// decimal, smart dialogs "picture,face,size,x:N,y:M".
#ifndef QV_APP_RESOLUTION_CONFIG_H
#define QV_APP_RESOLUTION_CONFIG_H

#include <memory>
#include <string>

#include "zul/point.h"

namespace zul {
class Config;
}

struct SmartDialogConfig {
    std::string first;   // the dialog's background picture
    std::string second;  // its font face
    int value = 0;       // its font size
    zul::Point point;    // the largest picture it shows
};

class ResolutionConfig {
public:
    ResolutionConfig();
    ~ResolutionConfig();
    ResolutionConfig(const ResolutionConfig&) = delete;
    ResolutionConfig& operator=(const ResolutionConfig&) = delete;

    // Reads the layout of the graphics mode in use (0 x 0 without one).
    void load();
    // Reads "<folder>/res<width>x<height>.ini". A missing or empty file throws the
    // configuration's exceptions; a missing key, or a value that is not what its key needs,
    // ConfigValueError naming the file and the key (and the value): every resolution the game
    // offers needs its whole file.
    void load(int width, int height, const std::string& folder = "assets/skins");

    int getInt(const std::string& key);
    zul::Point getPoint(const std::string& key);
    // Five comma-separated parts; any other count leaves the record as it was.
    void readDialogConfig(const std::string& key, SmartDialogConfig& record);

    zul::Point infoPos;
    zul::Point infoSize;
    int infoMargin = 0;
    int infoLineStep = 0;
    int infoFontSize = 0;
    int consoleFontSize = 0;
    zul::Point turnsPos;
    zul::Point curPlayerColorPos;
    zul::Point sparePoint;  // never read from the file
    zul::Point playerInfoPos;
    zul::Point wpInfoPos;
    zul::Point stackPos;
    zul::Point tilesOnScreen;  // in map cells (columns, rows)
    zul::Point mapPos;
    zul::Point minimapPos;
    zul::Point minimapSize;
    zul::Point gameMenuPos;
    zul::Point endTurnPos;
    zul::Point mainMenuPos;
    zul::Point siteLinkPos;
    zul::Point armyIconsPos;
    SmartDialogConfig smartDialogNormal;
    SmartDialogConfig smartDialogLarge;

private:
    // The key's value; a missing key throws ConfigValueError naming the file and the key.
    std::string property(const std::string& key);

    std::unique_ptr<zul::Config> file_;
};

// "x:N,y:M" as a point: x is the text between "x:" and the first ",", y everything after
// "y:", both strict decimal numbers. Throws ConfigValueError otherwise.
zul::Point parse_point(const std::string& text);

// The layout in force; null until one was loaded.
std::shared_ptr<ResolutionConfig> get_resolution_config();
// Makes a new layout the one in force and fills it for the graphics mode in use.
void load_resolution_config();

#endif
