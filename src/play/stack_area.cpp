#include "play/stack_area.h"

#include <algorithm>

#include "alw/colors.h"
#include "alw/input_handler.h"
#include "alw/mouse.h"
#include "app/application.h"
#include "app/game_states.h"
#include "app/scene.h"
#include "army/army.h"
#include "army/transport_army.h"
#include "army/unit.h"
#include "play/info_panel.h"
#include "play/map_cursor.h"
#include "play/map_view.h"
#include "world/player.h"
#include "zul/format.h"

game::StackAreaOwner* stack_area_owner = nullptr;

namespace {

constexpr int kLastPage = 3;
constexpr int kLastCasterPage = 4;

std::shared_ptr<game::AIH> input_handler() {
    // A closing application may have let its scene go already.
    if (!game::application || game::application->isFinished())
        return nullptr;
    return std::dynamic_pointer_cast<game::AIH>(game::application->getSceneManager().getInputHandler());
}

Unit* slot_unit(int slot) {
    if (slot < 0 || !selected_army)
        return nullptr;
    return selected_army->getUnit(slot);
}

}  // namespace

void stack_page_next(void* owner) {
    if (auto* stack = static_cast<game::StackAreaOwner*>(owner))
        stack->nextPage();
}

void stack_page_previous(void* owner) {
    if (auto* stack = static_cast<game::StackAreaOwner*>(owner))
        stack->previousPage();
}

namespace game {

StackAreaOwner::StackAreaOwner()
    : sheet_{{}, {}, zul::Event::eInvalidId, zul::Event::eInvalidId, zul::Event::eInvalidId, zul::Event::eInvalidId,
             nullptr} {
    stack_area_owner = this;
    if (const std::shared_ptr<AIH> input = input_handler()) {
        input->addListener(alw::eWheelUp, &stack_page_next, this);
        input->addListener(alw::eWheelDown, &stack_page_previous, this);
    }
}

StackAreaOwner::~StackAreaOwner() {
    if (const std::shared_ptr<AIH> input = input_handler()) {
        input->removeListener(alw::eWheelDown, &stack_page_previous);
        input->removeListener(alw::eWheelUp, &stack_page_next);
    }
    if (stack_area_owner == this)
        stack_area_owner = nullptr;
}

void StackAreaOwner::onLeave() {
    get_hover_popup()->clear();
    slot_ = -1;
    page_ = 0;
    part_ = 0;
}

int StackAreaOwner::lastPage() const {
    const Unit* unit = slot_unit(slot_);
    return unit && unit->getSpellCaster() ? kLastCasterPage : kLastPage;
}

int StackAreaOwner::parts(int page) const {
    const Unit* unit = slot_unit(slot_);
    return unit ? unit_sheet_parts(*unit, page) : 1;
}

void StackAreaOwner::nextPage() {
    if (slot_ < 0 || !slot_unit(slot_))
        return;
    // A page too long for the sheet shows its parts one after the other.
    if (part_ + 1 < parts(page_)) {
        ++part_;
    } else {
        page_ = page_ >= lastPage() ? 0 : page_ + 1;
        part_ = 0;
    }
    redraw_ = true;
}

void StackAreaOwner::previousPage() {
    if (slot_ < 0)
        return;
    if (part_ > 0) {
        --part_;
    } else {
        if (page_ > 0)
            --page_;
        else
            page_ = slot_unit(slot_) ? lastPage() : 0;
        part_ = parts(page_) - 1;
    }
    redraw_ = true;
}

void StackAreaOwner::onHover() {
    // As over the map: an open board or menu, or the game at work, has the input; no sheet
    // comes over it.
    if (!is_map_input_allowed()) {
        onLeave();
        return;
    }
    PopUpEvent* popup = get_hover_popup();
    if (!selected_army || !current_player || selected_army->getOwner() != current_player->getId()) {
        popup->clear();
        return;
    }
    const zul::Point mouse(alw::mouse::get_x(), alw::mouse::get_y());
    if (const std::shared_ptr<TransportArmy> transport = selected_army->getTransport()) {
        const Army* cargo = transport->getCargoArmy();
        if (!cargo) {
            popup->clear();
            return;
        }
        popup->showText(mouse,
                        (zul::Format("Army id = %1%\nUnits = %2% of 20\nPos = %3%") % cargo->id %
                         cargo->getUnitCount() % zul::Point(cargo->x, cargo->y).toString())
                            .str(),
                        alw::color_white, alw::color_navy);
        return;
    }
    const int slot = stack_slot_at(mouse.x, mouse.y);
    const int previous = slot_;
    slot_ = slot;
    const Unit* unit = slot_unit(slot);
    if (!unit) {
        popup->clear();
        return;
    }
    if (slot != previous)
        unit_portrait_opacity = 75;
    else if (!redraw_)
        return;
    redraw_ = false;
    popup->clear();
    // Another unit's page may have fewer parts.
    part_ = std::min(part_, unit_sheet_parts(*unit, page_) - 1);
    show_unit_sheet(sheet_, *unit, slot, page_, part_);
}

}  // namespace game
