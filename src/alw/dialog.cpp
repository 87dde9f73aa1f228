/*
 * Drives a dialog in two layers. AllegroDialogInterfaceCommon runs an Allegro DIALOG_PLAYER and a
 * queue of delayed commands, both under one recursive mutex. AllegroDialogBase owns the widgets:
 * construct turns them into a DIALOG array, close records a result that doUpdate acts on, and some
 * widgets are kept on top. Those on-top widgets are drawn after all others, and a neighbour drawn
 * over one of them marks them for redrawing. The expected order is: add the widgets, call
 * construct, start the player with the array, then call doUpdate and runQueuedCommands once per
 * frame.
 */
#include "alw/dialog.h"

#include <allegro.h>

#include <algorithm>

#include "alw/dialog_component.h"
#include "alw/display_event.h"
#include "alw/gui_callbacks.h"
#include "alw/widgets.h"
#include "zul/format.h"
#include "zul/geometry.h"
#include "zul/log.h"
#include "zul/point.h"

namespace alw {

namespace {

// The player's result bits after which it closes or redraws by itself.
constexpr int kClosesOrRedraws = D_CLOSE | D_REDRAW | D_REDRAWME | D_REDRAW_ALL;

}  // namespace

AllegroDialogInterfaceCommon::~AllegroDialogInterfaceCommon() {
    // Commands still in the queue are dropped without being run.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    commands_.clear();
}

int AllegroDialogInterfaceCommon::doUpdate(int& closingObject, bool shutdownWhenDone) {
    // The mutex is recursive because the calls made from here, such as widget procs and getResult
    // in AllegroDialogBase, lock it again on the same thread.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ZUL_LOG_DEBUG("alw::AllegroDialogInterfaceCommon::doUpdate")
        << zul::Format("Updating dialog player %1% (res=%2%)") % static_cast<const void*>(player_)
               % (player_ ? player_->res : 0);
    if (!player_)
        return 0;
    // When the previous result had no close or redraw bit, the player will not draw by itself, so
    // every widget is drawn here before update_dialog runs.
    if (!(player_->res & kClosesOrRedraws))
        requestScreenUpdate();
    const int r = update_dialog(player_);
    closingObject = player_->obj;
    char answer = 0;
    // The player is shut down when asked, either because close recorded a result or because
    // update_dialog returned 0 when the dialog ended. The answer itself is not used here.
    if (getResult(answer) && shutdownWhenDone)
        deinitPlayer();
    if (r == 0 && shutdownWhenDone)
        deinitPlayer();
    return r;
}

int AllegroDialogInterfaceCommon::requestScreenUpdate() {
    doScreenUpdate();
    return 0;
}

void AllegroDialogInterfaceCommon::initPlayer(DIALOG* array) {
    player_ = init_dialog(array, -1);
    // A player made with the pointer over a widget that wants the focus gives it the focus
    // without telling it, and a click on it later tells it nothing either (it has the focus
    // already): the widget is told here, as a click would have told it.
    if (player_ && player_->focus_obj >= 0)
        object_message(array + player_->focus_obj, MSG_GOTFOCUS, 0);
    // The hook runs after the focused widget has been told about its focus.
    onInitPlayer();
    ZUL_LOG_INFO("alw::AllegroDialogInterfaceCommon::initPlayer")
        << zul::Format("Initialize dialog player %1%") % static_cast<const void*>(player_);
}

void AllegroDialogInterfaceCommon::deinitPlayer() { shutdownPlayer(); }

void AllegroDialogInterfaceCommon::shutdownPlayer() {
    ZUL_LOG_INFO("alw::AllegroDialogInterfaceCommon::deinitPlayer")
        << zul::Format("Deinitialize dialog player %1%") % static_cast<const void*>(player_);
    if (player_) {
        // player_ is cleared before shutdown_dialog runs. A call back into this object during
        // shutdown then finds no player and does not shut it down a second time.
        DIALOG_PLAYER* player = player_;
        player_ = nullptr;
        shutdown_dialog(player);
    }
}

void AllegroDialogInterfaceCommon::close(char /*result*/) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // This layer ignores the result and ends the player at once; AllegroDialogBase overrides close
    // to record the result instead.
    deinitPlayer();
}

void AllegroDialogInterfaceCommon::runQueuedCommands() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Each command is removed from the queue before it runs, so a command that queues another one
    // on this thread gets it run in the same loop. Null entries are skipped.
    while (!commands_.empty()) {
        std::shared_ptr<DelayedCommand> command = commands_.front();
        commands_.pop_front();
        if (command)
            command->execute(this);
    }
}

void AllegroDialogInterfaceCommon::queueCommand(std::shared_ptr<DelayedCommand> command) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    commands_.push_back(std::move(command));
}

std::size_t AllegroDialogInterfaceCommon::queuedCommandCount() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return commands_.size();
}

AllegroDialogBase::AllegroDialogBase(const std::string& name, int x, int y, BITMAP* canvas)
    : name_(name), x_(x), y_(y), canvas_(canvas) {}

AllegroDialogBase::~AllegroDialogBase() {
    ZUL_LOG_DEBUG("alw::AllegroDialogBase::~AllegroDialogBase") << "~AllegroDialogBase() - BEGIN";
    dumpInfo();
    // The player works on the dialog array, so the player is shut down before the array is
    // deleted.
    shutdownPlayer();
    delete[] dialogArray_;
    dialogArray_ = nullptr;
    // A widget's destructor may still ask for its live record: there is none any more.
    std::vector<DialogComponent*> components;
    components.swap(components_);
    for (DialogComponent* component : components)
        delete component;
    // Late components join components_ only in construct, so before that they are deleted
    // separately here.
    for (DialogComponent* component : lateComponents_)
        delete component;
    lateComponents_.clear();
    ZUL_LOG_DEBUG("alw::AllegroDialogBase::~AllegroDialogBase") << "~AllegroDialogBase() - END";
}

void AllegroDialogBase::dumpInfo() const {
    ZUL_LOG_INFO("alw::AllegroDialogBase::dumpInfo")
        << zul::Format("Dialog [%1%] at (%2%) {constructed=%3%, okClose=%4%} is being destroyed") % name_
               % zul::Point(x_, y_).toString() % constructed_ % okClose_;
}

void AllegroDialogBase::construct() {
    // construct runs only once; later calls return immediately.
    if (constructed_)
        return;
    // Late components go after the regular ones, and the key devourer comes last among the
    // widgets.
    components_.insert(components_.end(), lateComponents_.begin(), lateComponents_.end());
    lateComponents_.clear();
    keyDevourer_ = new KeyDevourerProc();
    components_.push_back(keyDevourer_);

    const std::size_t n = components_.size();
    // Two extra records follow the widgets: a d_yield_proc record and an empty record that ends
    // Allegro's array. With five widgets, the yield record is at index 5 and the end record at
    // index 6.
    dialogArray_ = new DialogRecord[n + 2];
    for (std::size_t i = 0; i < n; ++i)
        components_[i]->copyRecord(&dialogArray_[i], static_cast<int>(i), x_, y_, this);
    dialogArray_[n] = DialogRecord();
    dialogArray_[n].proc = d_yield_proc;
    dialogArray_[n + 1] = DialogRecord();
    constructed_ = true;

    // A widget may add others from here (they get no record).
    const std::vector<DialogComponent*> placed(components_.begin(), components_.begin() + n);
    for (DialogComponent* component : placed)
        component->afterConstruct();
    if (GuiCallbacks::DialogCallback callback = get_gui_callbacks().onDialogConstructed)
        callback(this);
}

void AllegroDialogBase::close(char result) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // The result is only recorded here; doUpdate shuts the player down when it sees it.
    closed_ = true;
    result_ = result;
}

bool AllegroDialogBase::getResult(char& result) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    result = result_;
    return closed_;
}

void AllegroDialogBase::setComponentsSuspended(bool suspended) {
    for (DialogComponent* component : components_)
        component->setSuspended(suspended);
}

void AllegroDialogBase::doScreenUpdate() {
    ZUL_LOG_DEBUG("alw::AllegroDialogBase::doScreenUpdate")
        << zul::Format("Doing screen update for dialog player %1%") % static_cast<const void*>(player_);
    // Those kept on top pass their turn here (beforeDraw) and come last.
    for (DialogComponent* component : components_)
        if (!component->isHidden() && component->dp3)
            dialog_proc(MSG_DRAW, component->ownDialog(), 0);
    drawOnTop();
}

int AllegroDialogBase::doUpdate(int& closingObject, bool shutdownWhenDone) {
    std::lock_guard<std::recursive_mutex> lock(getMutex());
    // If a widget drawn during the update overlapped an on-top widget, the on-top widgets are
    // drawn again so they stay in front.
    const int r = AllegroDialogInterfaceCommon::doUpdate(closingObject, shutdownWhenDone);
    if (onTopDirty_ && player_)
        drawOnTop();
    return r;
}

void AllegroDialogBase::keepOnTop(DialogComponent* component, bool onTop) {
    // Any earlier entry is removed first, so a widget is listed at most once and goes to the end
    // of the list. The list's order is the drawing order, later entries over earlier ones. Passing
    // false or null only removes.
    onTop_.erase(std::remove(onTop_.begin(), onTop_.end(), component), onTop_.end());
    if (onTop && component)
        onTop_.push_back(component);
}

bool AllegroDialogBase::isKeptOnTop(const DialogComponent* component) const {
    return std::find(onTop_.begin(), onTop_.end(), component) != onTop_.end();
}

bool AllegroDialogBase::isUnderTopWidget(const DialogComponent* component, int x, int y) const {
    // A widget kept on top is never counted as lying under one.
    if (onTop_.empty() || isKeptOnTop(component))
        return false;
    for (const DialogComponent* top : onTop_) {
        const DialogRecord* live = top->getDialogRecord();
        // Hidden on-top records are ignored. The live rectangle is half-open: x = 10 with w = 20
        // covers x from 10 to 29.
        if (live && !(live->flags & D_HIDDEN) && x >= live->x && y >= live->y && x < live->x + live->w &&
            y < live->y + live->h)
            return true;
    }
    return false;
}

bool AllegroDialogBase::beforeDraw(const DialogComponent* component) {
    if (onTop_.empty() || drawingOnTop_)
        return true;
    // Outside drawOnTop, an on-top widget skips its normal turn and only marks a redraw, so
    // drawOnTop draws it after the others.
    if (isKeptOnTop(component)) {
        onTopDirty_ = true;
        return false;
    }
    // The boxes as drawn: a list's frame lies on its record's right and bottom edges, which
    // the inclusive rectangles hold.
    const zul::Rect drawn = zul::make_rect(component->x, component->y, component->w, component->h);
    for (const DialogComponent* top : onTop_) {
        const zul::Rect over = zul::make_rect(top->x, top->y, top->w, top->h);
        if (!top->isHidden() && drawn.x1 <= over.x2 && over.x1 <= drawn.x2 && drawn.y1 <= over.y2 &&
            over.y1 <= drawn.y2)
            onTopDirty_ = true;
    }
    return true;
}

void AllegroDialogBase::drawOnTop() {
    // While this flag is set, beforeDraw lets the on-top widgets themselves draw.
    drawingOnTop_ = true;
    for (DialogComponent* component : onTop_)
        if (!component->isHidden() && component->dp3)
            dialog_proc(MSG_DRAW, component->ownDialog(), 0);
    drawingOnTop_ = false;
    onTopDirty_ = false;
}

void AllegroDialogBase::setComponentsOpacity(int opacity, bool force) {
    for (DialogComponent* component : components_)
        if (force || component->getOpacity() == -1)
            component->setOpacity(opacity);
}

DialogComponent* AllegroDialogBase::addComponent(DialogComponent* component) {
    // Null is ignored. The widget is returned so the call can be chained.
    if (component)
        components_.push_back(component);
    return component;
}

DialogComponent* AllegroDialogBase::addLateComponent(DialogComponent* component) {
    if (component)
        lateComponents_.push_back(component);
    return component;
}

void AllegroDialogBase::removeComponent(DialogComponent* component) {
    // The widget is also removed from the on-top list. Once removed, the dialog no longer deletes
    // it.
    keepOnTop(component, false);
    components_.erase(std::remove(components_.begin(), components_.end(), component), components_.end());
    lateComponents_.erase(std::remove(lateComponents_.begin(), lateComponents_.end(), component),
                          lateComponents_.end());
}

DialogComponent* AllegroDialogBase::findComponent(const std::string& name) const {
    // Names are compared in order, and the first match wins.
    for (DialogComponent* component : components_)
        if (component->getName() == name)
            return component;
    return nullptr;
}

DialogComponent* AllegroDialogBase::getFocusedComponent() {
    if (!dialogArray_)
        return nullptr;
    const int index = find_dialog_focus(as_dialog(dialogArray_));
    // A focus on the yield or end record, or no focus at all, gives null. dp3 of a widget's record
    // holds the widget.
    if (index < 0 || index >= static_cast<int>(components_.size()))
        return nullptr;
    return static_cast<DialogComponent*>(dialogArray_[index].dp3);
}

void AllegroDialogBase::focusComponent(const DialogComponent* component) {
    DIALOG_PLAYER* player = getPlayer();
    DIALOG* array = getDialogArray();
    const int index = component ? component->getIndex() : -1;
    // Focus is offered only when there is a player, the widget has a record index, and the widget
    // does not already have the focus.
    if (player && array && index >= 0 && player->focus_obj != index)
        offer_focus(array, index, &player->focus_obj, TRUE);
}

bool AllegroDialogBase::hasPointerWidgetAt(int x, int y, const DialogComponent* besides) const {
    for (const DialogComponent* component : components_) {
        // The excluded widget is skipped, as are hidden, disabled and display-only widgets.
        const DialogRecord* live = component == besides ? nullptr : component->getDialogRecord();
        if (!live || (live->flags & (D_HIDDEN | D_DISABLED)) || component->onlyShows())
            continue;
        // As Allegro's player finds the record under the pointer.
        if (x >= live->x && y >= live->y && x < live->x + live->w && y < live->y + live->h)
            return true;
    }
    return false;
}

void AllegroDialogBase::refocusAfterClick(const DialogComponent* field, const DialogComponent* clicked, int msg) {
    // A click or left-button release on any other widget gives the focus back to the field.
    if (clicked != field && (msg == MSG_CLICK || msg == MSG_LRELEASE))
        focusComponent(field);
}

void hide_component(DialogComponent* component) { component->setHidden(true); }
void show_component(DialogComponent* component) { component->setHidden(false); }
void disable_component(DialogComponent* component) { component->setEnabled(false); }
void enable_component(DialogComponent* component) { component->setEnabled(true); }

}  // namespace alw
