// Saved games written behind the render thread's back (the autosave around attacks). The render
// thread makes the archive text of the running game, the only part of a save that reads the
// world; a worker thread of the saver's own compresses it and replaces the file. One write runs
// at a time, and a newer text replaces one still waiting: only the latest game is worth
// writing. Every write replaces the file whole or leaves the old one (CompressedFile), and its
// bytes are those save_game writes for the same game.
//
// A failed write is logged as an Error by the worker and kept for the render thread, which
// shows it once (takeFailure); further failures in a row are logged but not shown again until a
// write succeeds. An archive text that cannot be made (save() on the render thread) fails the
// same way at once, and the file stays as it was.
#ifndef QV_APP_COMMON_BACKGROUND_SAVE_H
#define QV_APP_COMMON_BACKGROUND_SAVE_H

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace qvx {

class BackgroundSaver {
public:
    // What a write does: write_game_file (world/saved_game.h) by default; it throws on failure.
    using Writer = std::function<void(const std::string& path, const std::string& text)>;

    // The file every write replaces. The worker starts with the first write.
    explicit BackgroundSaver(std::string path, Writer writer = Writer());
    // Waits for the write in progress and the one waiting, then ends the worker.
    ~BackgroundSaver();
    BackgroundSaver(const BackgroundSaver&) = delete;
    BackgroundSaver& operator=(const BackgroundSaver&) = delete;

    // Render thread: the running game's archive text (write_game_archive) handed to the worker.
    // A text that cannot be made is a failure (takeFailure); it never throws at the caller.
    void save();
    // The text handed over as it is.
    void save(std::string text);
    // Returns once no write waits or runs.
    void wait();
    // The text of a failed save that is still to be shown ("Failed to save game! " and the
    // error's text), then "" until a write has succeeded and another has failed.
    std::string takeFailure();
    // Writes that ended (done or failed) since the saver was made.
    int writesEnded();
    const std::string& path() const { return path_; }

private:
    void run();
    void write(const std::string& text);

    const std::string path_;
    const Writer writer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string waiting_;
    bool hasWaiting_ = false;
    bool busy_ = false;
    bool stopping_ = false;
    int ended_ = 0;
    std::string failure_;   // of the last save (its text or its write), "" when it succeeded
    bool failureShown_ = false;
    bool archiveFailed_ = false;  // the newest game asked for had no text: its failure stands
    std::thread worker_;
};

}  // namespace qvx

#endif
