#include "app/common/background_save.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <exception>
#include <utility>

#include "world/saved_game.h"
#include "zul/log.h"

namespace qvx {

BackgroundSaver::BackgroundSaver(std::string path, Writer writer)
    : path_(std::move(path)), writer_(writer ? std::move(writer) : Writer(write_game_file)) {}

BackgroundSaver::~BackgroundSaver() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void BackgroundSaver::save() {
    std::string text;
    try {
        text = write_game_archive();
    } catch (const std::exception& error) {
        // Nothing reaches the file, and the game goes on: the failure is told as a write's.
        ZUL_LOG_ERROR("qvx::BackgroundSaver::save") << "the game was not saved: " << error.what();
        std::lock_guard<std::mutex> lock(mutex_);
        failure_ = error.what();
        archiveFailed_ = true;
        return;
    }
    save(std::move(text));
}

void BackgroundSaver::save(std::string text) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        archiveFailed_ = false;
        waiting_ = std::move(text);
        hasWaiting_ = true;
        if (!worker_.joinable())
            worker_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void BackgroundSaver::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !hasWaiting_ && !busy_; });
}

std::string BackgroundSaver::takeFailure() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failure_.empty() || failureShown_)
        return std::string();
    failureShown_ = true;
    return "Failed to save game! " + failure_;
}

int BackgroundSaver::writesEnded() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_;
}

void BackgroundSaver::run() {
    // The compression gives way to the render thread when both want a core.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // What waits is written before the worker ends: a quit right after an attack still
        // leaves a whole autosave.
        changed_.wait(lock, [this] { return hasWaiting_ || stopping_; });
        if (!hasWaiting_)
            return;
        const std::string text = std::move(waiting_);
        waiting_.clear();
        hasWaiting_ = false;
        busy_ = true;
        lock.unlock();
        write(text);
        lock.lock();
        busy_ = false;
        ++ended_;
        changed_.notify_all();
    }
}

void BackgroundSaver::write(const std::string& text) {
    std::string failure;
    try {
        writer_(path_, text);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure.empty())
        ZUL_LOG_ERROR("qvx::BackgroundSaver::write") << "the game was not saved: " << failure;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!failure.empty()) {
        failure_ = failure;
        return;
    }
    // An older game written does not make up for the newer one that could not be.
    if (archiveFailed_)
        return;
    failureShown_ = false;
    failure_.clear();
}

}  // namespace qvx
