/*
 * Fills the scene manager's slots and moves display-event work onto whichever thread holds the
 * scene mutex. run_scene_work runs work directly, after anything already queued, when this thread
 * holds that mutex or gets it without waiting. Otherwise it appends the work to g_scene_work under
 * its own mutex, and run_queued_scene_work empties that queue at the next frame step. The post,
 * delete, suspend and resume helpers wrap their sprite-manager calls in such work, so any thread
 * may call them.
 */
#include "app/scene.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "alw/display_event.h"
#include "alw/menu.h"
#include "alw/mouse_sprite.h"
#include "alw/ui_manager.h"
#include "app/application.h"
#include "zul/event.h"
#include "zul/log.h"

namespace game {

QuorvaneSceneManager::QuorvaneSceneManager() {
    setInputHandler(std::make_shared<AIH>());
    pushMenuManager(std::make_shared<alw::MenuManager>());
    pushUIManager(std::make_shared<alw::UIManager>());
    setSpriteManager(std::make_shared<alw::SpriteManager>());
    setMouseSpriteManager(std::make_shared<alw::MouseSpriteManager>());
}

QuorvaneSceneManager::~QuorvaneSceneManager() {
    ZUL_LOG_INFO("game::QuorvaneSceneManager::~QuorvaneSceneManager") << "~QuorvaneSceneManager()";
    skin_.reset();
}

}  // namespace game

namespace {

// Events posted at exactly this priority are the ones remove_map_sprite_events deletes.
constexpr int kMapSpriteLayer = 200000;

std::mutex g_scene_work_mutex;
std::deque<std::function<void()>> g_scene_work;

std::shared_ptr<alw::SpriteManager> scene_sprites() {
    return game::application ? game::application->getSceneManager().getSpriteManager() : nullptr;
}

}  // namespace

void run_queued_scene_work() {
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard<std::mutex> guard(g_scene_work_mutex);
            if (g_scene_work.empty())
                return;
            // The queue mutex is released before the work runs, so other threads can queue
            // meanwhile. Work queued during the run is taken in the same pass, since the loop ends
            // only on an empty queue.
            work = std::move(g_scene_work.front());
            g_scene_work.pop_front();
        }
        work();
    }
}

void run_scene_work(std::function<void()> work) {
    if (!game::application || !work)
        return;
    // The scene mutex is recursive, so try_to_lock also succeeds when this thread already holds
    // it, as during a frame step.
    std::unique_lock<std::recursive_mutex> scene(game::get_scene_mutex(), std::try_to_lock);
    if (!scene.owns_lock()) {
        std::lock_guard<std::mutex> guard(g_scene_work_mutex);
        g_scene_work.push_back(std::move(work));
        return;
    }
    // Queued work goes first, so work from this call never overtakes work queued earlier.
    run_queued_scene_work();
    work();
}

unsigned post_display_event(alw::DisplayEvent* event) {
    if (!event || !game::application) {
        // The event belongs to this function once passed in; with nothing to post it to, it is
        // deleted here.
        delete event;
        return zul::Event::eInvalidId;
    }
    // The id is read before posting, since once queued the event may be run, marked done and
    // destroyed on the render thread.
    const unsigned id = event->getId();
    run_scene_work([event] {
        if (const std::shared_ptr<alw::SpriteManager> sprites = scene_sprites())
            sprites->postEvent(event);
        else
            delete event;
    });
    return id;
}

unsigned post_map_sprite_event(alw::DisplayEvent* event) {
    if (event)
        event->setPriority(kMapSpriteLayer);
    return post_display_event(event);
}

unsigned post_overlay_event(alw::DisplayEvent* event) {
    if (event)
        event->setPriority(alw::kLayersOverDialogsMin);
    return post_display_event(event);
}

alw::DisplayEvent* find_display_event(unsigned id) {
    const std::shared_ptr<alw::SpriteManager> sprites = scene_sprites();
    if (!sprites || id == zul::Event::eInvalidId)
        return nullptr;
    alw::DisplayEvent* event = sprites->findEvent(id);
    // An event marked done but not yet removed counts as absent.
    return event && !event->isDone() ? event : nullptr;
}

void remove_display_event(unsigned id) {
    if (id == zul::Event::eInvalidId)
        return;
    run_scene_work([id] {
        if (const std::shared_ptr<alw::SpriteManager> sprites = scene_sprites())
            sprites->deleteEvent(id);
    });
}

void delete_display_event_in_list(unsigned id, std::vector<unsigned>& ids) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    remove_display_event(id);
}

void delete_display_events(std::vector<unsigned>& ids) {
    for (unsigned id : ids)
        remove_display_event(id);
    ids.clear();
}

void remove_map_sprite_events() {
    run_scene_work([] {
        if (const std::shared_ptr<alw::SpriteManager> sprites = scene_sprites())
            sprites->deleteEventsIf([](const alw::DisplayEvent* event) { return event->getPriority() == kMapSpriteLayer; });
    });
}

void suspend_display_events() {
    run_scene_work([] {
        if (const std::shared_ptr<alw::SpriteManager> sprites = scene_sprites())
            sprites->suspendAllEvents();
    });
}

void resume_display_events() {
    run_scene_work([] {
        if (const std::shared_ptr<alw::SpriteManager> sprites = scene_sprites())
            sprites->resumeAllEvents();
    });
}
