// The castles' other two dialogs. CityEquipDialog chooses the shield, helmet, mail and boots
// that an army standing in a castle is to buy, one button stepping through the castle's list of
// each kind; it only chooses, the army's order buys. CityManagementDialog shows the current
// player's castles as cards, twelve a page, with a box totalling what they all make per batch;
// pointing at a card's castle makes the dialog translucent, centres the map on the castle and
// marks it on the map and the minimap; a click on it closes the dialog there.
//
// Render thread only, inside the modal runs of their launchers.
#ifndef QV_PLAY_CITY_DIALOGS_H
#define QV_PLAY_CITY_DIALOGS_H

#include <vector>

#include "app/common/turn_services.h"
#include "play/in_game_dialog.h"
#include "zul/geometry.h"
#include "zul/point.h"

class City;

namespace alw {
class BitmapProc;
}  // namespace alw

class CityEquipDialog : public CustomBitmapsDialogBase {
public:
    explicit CityEquipDialog(City* city);
    ~CityEquipDialog() override;

    void onShield();
    void onHelmet();
    void onArmor();
    void onBoots();
    // The pictures of the four items chosen (none for an id of 0).
    void refreshPictures();

    // What was chosen (0: nothing of that kind).
    qvx::EquipChoice choice() const;
    alw::BitmapProc* shieldPicture() const { return shieldPicture_; }
    alw::BitmapProc* helmetPicture() const { return helmetPicture_; }

private:
    int shieldId_ = 0;
    int helmetId_ = 0;
    int armourId_ = 0;
    int bootsId_ = 0;
    City* city_;
    alw::BitmapProc* shieldPicture_ = nullptr;
    alw::BitmapProc* helmetPicture_ = nullptr;
    alw::BitmapProc* armourPicture_ = nullptr;
    alw::BitmapProc* bootsPicture_ = nullptr;
};

// The equipment dialog for the castle; what was chosen when it closed.
qvx::EquipChoice run_city_equip_dialog(City& city);

class CityManagementDialog : public QuorvaneInGameDialog {
public:
    static constexpr int kCardsPerPage = 12;

    explicit CityManagementDialog(int page);
    ~CityManagementDialog() override;

    int getPage() const { return page_; }
    const std::vector<City*>& getCities() const { return cities_; }
    // The display events of the marks shown while a castle is pointed at.
    const std::vector<unsigned>& markerIds() const { return markers_; }

    void onNextPage();
    void onPreviousPage();
    // The castle's index of the card under the screen point; -1 outside the cards.
    int cityIndexAt(int x, int y) const;
    // The map centred on the icon's castle, marked as well when mark is set.
    void onCityIcon(const alw::BitmapProc* icon, bool mark);
    // A pulsing marker on the castle's middle cell and the same on the minimap.
    void markCity(int x, int y);
    // The marks gone.
    void clearMarks();

private:
    void buildPage();
    void addCityCard(City* city, const zul::Rect& card);
    void addProductionSummary();
    // A dialog for the page runs over this one (which ends with it).
    void openPage();
    // A click on a castle's icon: the map centred on the castle, the manager closed.
    static int onCityIconClick(alw::AllegroDialogBase* dialog, alw::BitmapProc* icon);
    static int onCityIconHover(alw::AllegroDialogBase* dialog, alw::BitmapProc* icon, bool inside);

    std::vector<City*> cities_;
    int page_;
    zul::Grid grid_;
    std::vector<unsigned> markers_;
};

// Where the cards begin, relative to the dialog.
extern zul::Point city_grid_origin;

// The castle cards of the current player from the first page.
void launch_city_management_dialog();

#endif
