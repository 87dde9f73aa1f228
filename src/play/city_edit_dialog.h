// The castle manager: one castle of the current player on four pages behind four tabs.
// "Training" chooses the equipment, the mount and the war machine of the batches the castle
// makes and switches its production on or off; "Construction" buys the buildings the castle's
// race may have beside it; "Actions" forms or dismisses the guards of a men's castle and hides
// or brings back the villagers; "Treasury" sets the gold tax and the food quit-rent. Every
// choice acts on the game at once, "Ok" only closes. The arrows step to the owner's previous
// and next castle, and the map view and the selection follow the castle shown.
//
// Render thread only, inside the modal run of launch_city_edit_dialog.
#ifndef QV_PLAY_CITY_EDIT_DIALOG_H
#define QV_PLAY_CITY_EDIT_DIALOG_H

#include <array>
#include <map>
#include <string>
#include <vector>

#include "play/in_game_dialog.h"
#include "zul/point.h"

class City;

namespace alw {
class BitmapProc;
class DialogComponent;
class Label;
class RadioButtonProc;
class StaticBoxProc;
}  // namespace alw

class CityEditDialog : public CustomBitmapsDialogBase {
public:
    enum Page { kTraining = 1, kConstruction = 2, kActions = 3, kTreasury = 4 };
    using Button = alw::ButtonProc<CityEditDialog>;
    using Handler = void (CityEditDialog::*)();
    // A row of the Construction and Actions pages: picture, name, description, cost, button.
    struct Row {
        alw::BitmapProc* picture = nullptr;
        alw::Label* name = nullptr;
        alw::Label* description = nullptr;
        alw::Label* cost = nullptr;
        Button* button = nullptr;
    };
    // The rows, in the order they are made.
    enum RowId {
        kTrainingGround,
        kStonehenge,
        kStables,
        kCastleUpgrade,
        kVillage,
        kGriffinNest,
        kTemple,
        kSeaPort,
        kGarrison,
        kVillagers,
        kRowCount
    };
    // The prices of the Construction page (the temple's is temple_cost).
    static constexpr int kTrainingGroundPrice = 175;
    static constexpr int kStablesPrice = 350;
    static constexpr int kUpgradePrice = 600;
    static constexpr int kVillagePrice = 300;
    static constexpr int kGriffinNestPrice = 500;
    static constexpr int kStonehengePrice = 300;
    static constexpr int kSeaPortPrice = 300;

    explicit CityEditDialog(City* city);
    ~CityEditDialog() override;

    City* getCity() const { return city_; }
    // Shows the page's components and hides every other page's, presses its tab, refreshes it.
    void selectPage(int page);
    // The page whose tab is pressed (1 when none is).
    int currentPage() const;
    // Another castle (null: nothing); the page shown stays, the map and the selection follow.
    void showCity(City* city);

    void onTrainingTab() { selectPage(kTraining); }
    void onConstructionTab() { selectPage(kConstruction); }
    void onActionsTab() { selectPage(kActions); }
    void onTreasuryTab() { selectPage(kTreasury); }
    void onNextCastle();
    void onPreviousCastle();

    // Construction.
    void onBuildTrainingGround();
    void onBuildStables();
    void onUpgradeCastle();
    void onBuildVillage();
    void onBuildGriffinNest();
    void onBuildTemple();
    void onBuildStonehenge();
    void onBuildSeaPort();
    // Training.
    void onWeaponClicked();
    void onShieldClicked();
    void onHelmetClicked();
    void onArmourClicked();
    void onBootsClicked();
    void onMountClicked();
    void onStandardArmy();
    void onSupplyCart();
    void onCatapult();
    void onTrainingToggle();
    // Actions.
    void onGarrison();
    void onVillagers();
    // Treasury: the level of the group's first selected radio (1 gold tax, 2 food quit-rent).
    void onTaxChanged(int group);

    void refreshTraining();
    void refreshConstruction();
    void refreshActions();
    // The radio of the castle's level is selected, the group's others not.
    void selectTaxRadio(int group);

    // What the tests and the frame benchmark read.
    const Row& row(RowId id) const { return rows_[id]; }
    Button* tab(int page) const { return tabs_[page - 1]; }
    Button* nextButton() const { return next_; }
    Button* previousButton() const { return previous_; }
    alw::Label* castleIndex() const { return castleIndex_; }
    Button* trainingSwitch() const { return trainingSwitch_; }
    Button* weaponButton() const { return equipment_[kWeaponSlot]; }
    Button* mountButton() const { return mount_; }
    Button* armyTypeButton(int index) const { return armyTypes_[index]; }
    // The figures' texts ("Number of units:" to "Total upkeep:"), in order.
    const std::vector<alw::Label*>& figures() const { return figures_; }
    std::vector<alw::RadioButtonProc*> getRadioGroup(int group) const;
    // The button's position relative to the dialog.
    zul::Point offsetOf(const alw::DialogComponent* component) const;

private:
    enum EquipmentSlot { kHelmetSlot, kArmourSlot, kBootsSlot, kWeaponSlot, kShieldSlot, kSlotCount };

    alw::DialogComponent* addPageComponent(int page, alw::DialogComponent* component);
    Button* makeIconButton(BITMAP* icon, const zul::Point& position, Handler handler);
    Button* makeEquipmentButton(const zul::Point& position, Handler handler);
    void setEquipmentButtonPicture(Button* button, BITMAP* item);
    // The button's caption and the style's pictures anew, where it stands.
    static void setButtonCaption(Button* button, const std::string& caption, int style);
    Row addBuildingRow(int page, const zul::Point& position, BITMAP* picture, const std::string& name,
                       const std::string& description, const std::string& cost, const std::string& caption,
                       Handler handler);
    // The row at y of the dialog (x kept).
    void placeBuildingRow(const Row& row, int y);
    void showRow(const Row& row, bool shown);
    void addTrainingPage();
    void addConstructionPage();
    void addActionsPage();
    void addTreasuryPage();
    void updateCastleIndex();
    void updateCastleArrows();
    // Whether the castle and its owner are both men (both dwarves).
    bool menCastle() const;
    bool dwarvenCastle() const;
    // After a purchase: the owner pays, the current player's fog of war is recomputed.
    void pay(int price);
    void refreshEquipmentHover(EquipmentSlot slot);

    City* city_;
    Button* next_ = nullptr;
    Button* previous_ = nullptr;
    alw::Label* castleIndex_ = nullptr;
    Button* trainingSwitch_ = nullptr;
    std::array<Button*, 4> tabs_{};
    std::multimap<int, alw::DialogComponent*> pages_;
    std::array<Button*, kSlotCount> equipment_{};
    Button* mount_ = nullptr;
    alw::StaticBoxProc* mountBox_ = nullptr;
    std::array<Button*, 3> armyTypes_{};
    alw::BitmapProc* unitPicture_ = nullptr;
    alw::BitmapProc* shade_ = nullptr;
    alw::Label* unitName_ = nullptr;
    alw::Label* bonus_ = nullptr;
    std::vector<alw::Label*> captions_;
    std::vector<alw::Label*> figures_;
    std::vector<alw::BitmapProc*> unitIcons_;
    std::array<Row, kRowCount> rows_{};
};

// Runs the castle manager for the castle; true when closed with "Ok". Nothing, false, for null.
bool launch_city_edit_dialog(City* city);

#endif
