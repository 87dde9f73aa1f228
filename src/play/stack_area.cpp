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

int StackAreaOwner::pageAfter(Way way) const {
    if (way == Way::Forward)
        return page_ >= lastPage() ? 0 : page_ + 1;
    if (page_ > 0)
        return page_ - 1;
    return slot_unit(slot_) ? lastPage() : 0;
}

void StackAreaOwner::turn(Way way) {
    // A page too long for the sheet is read from its first part on, whichever way the wheel
    // came onto it: a step the way it came shows the next part, a step against it the one
    // before; past its last part, or back before its first, the next page that way.
    const bool along = way == reading_;
    if (along && part_ + 1 < parts(page_)) {
        ++part_;
    } else if (!along && part_ > 0) {
        --part_;
    } else {
        page_ = pageAfter(way);
        part_ = 0;
        reading_ = way;
    }
    redraw_ = true;
}

void StackAreaOwner::nextPage() {
    if (slot_ < 0 || !slot_unit(slot_))
        return;
    turn(Way::Forward);
}

void StackAreaOwner::previousPage() {
    if (slot_ < 0)
        return;
    turn(Way::Back);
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
        // No sheet, so no part of one: the wheel over the empty slot turns whole pages.
        part_ = 0;
        popup->clear();
        return;
    }
    if (slot != previous)
        unit_portrait_opacity = 75;
    else if (!redraw_)
        return;
    redraw_ = false;
    popup->clear();
    // Another unit's sheet opens at its page's first part; the same unit's page may have lost
    // parts meanwhile.
    part_ = slot != previous ? 0 : std::min(part_, unit_sheet_parts(*unit, page_) - 1);
    show_unit_sheet(sheet_, *unit, slot, page_, part_);
}

}  // namespace game
