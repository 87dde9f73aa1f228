// The in-game message log: short texts for the player ("Moved army", "3 unit(s) perished in
// the swamp!"). Every posted text goes to the log; while a human player is at the play screen
// it also joins the message list, whose lines the map view shows marked "[New] " for two
// seconds and fading out after about five. The list is not saved with the game.
#ifndef QV_WORLD_MESSAGE_LOG_H
#define QV_WORLD_MESSAGE_LOG_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Full opacity of a message line.
constexpr std::int32_t message_entry_opacity = 200;

namespace qvx {

// Colour given to posted lines: the interface's azure, as 0x00RRGGBB. Drawing uses its own
// fixed colours.
constexpr std::int32_t message_colour = (0 << 16) | (115 << 8) | 207;

class Msg {
public:
    // Logs the text (Info) and, while the message list exists, the current player is human and
    // no computer turn is running, appends it to the list marked "[New] ".
    static void post(const std::string& text);
};

// One message line. It ages only once shown (among the first 20 of the list): the marker
// holds 120 frames, the text 300, then each fades by 5 per frame.
struct MessageEntry {
    static constexpr std::int32_t kTextHold = 300;
    static constexpr std::int32_t kPrefixHold = 120;
    static constexpr std::int32_t kFadeStep = 5;

    MessageEntry(const std::string& prefix, const std::string& text, std::int32_t colour);

    // One frame of ageing.
    void tick();
    bool isFaded() const { return textOpacity < 1; }
    std::string getText() const { return text; }
    std::string getPrefix() const { return prefix; }

    std::int32_t prefixOpacity = message_entry_opacity;
    std::int32_t textOpacity = message_entry_opacity;
    std::int32_t textHold = kTextHold;
    std::int32_t prefixHold = kPrefixHold;
    std::int32_t colour;
    std::string text;
    std::string prefix;
    bool shown = false;
};

// The message list, oldest first. The play screen ages it once per frame and draws the shown
// entries (newest on top) from getEntries.
class Messanger {
public:
    // At most this many entries are shown (and age) at a time.
    static constexpr std::size_t kShownCount = 20;

    virtual ~Messanger();

    void add(const MessageEntry& entry) { entries_.push_back(entry); }
    // Marks the first 20 entries shown, ages every entry by one frame and drops the faded.
    void update();
    void clear() { entries_.clear(); }
    // The two lists exchange their messages.
    void swap(Messanger& other) { entries_.swap(other.entries_); }
    const std::vector<MessageEntry>& getEntries() const { return entries_; }

private:
    std::vector<MessageEntry> entries_;
};

}  // namespace qvx

// The one message list of the run; null until create_messanger.
extern qvx::Messanger* messanger;
// Creates the message list unless it exists.
void create_messanger();
// Deletes the message list (shut-down); posting then reaches the log only.
void destroy_messanger();

#endif
