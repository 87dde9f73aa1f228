/*
 * Builds the four file boards and the launchers that run them. Each constructor lists the folder's
 * files that match the pattern, places its widgets on the centred 640 x 480 picture and calls
 * construct(). The save and load boards then show the first entry through selectFile. The save
 * boards keep Save's enabled state in step with each key in the name box and ask before writing
 * over another file. The load board enables Load only when the version check answers eSame. Each
 * board stores path_ only at the end of its own action, and path_chosen_in hands that path to the
 * launcher's caller.
 */
#include "play/file_dialogs.h"

#include <allegro.h>
#include <sys/stat.h>

#include <cctype>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

#include "alw/allegro_config.h"
#include "alw/button.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/delayed_command.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "alw/list_box.h"
#include "alw/text_input.h"
#include "alw/widgets.h"
#include "app/common/end_turn.h"
#include "app/common/selection.h"
#include "app/game_fonts.h"
#include "app/screen_utils.h"
#include "bserver/curl_request.h"
#include "play/dialog_runner.h"
#include "play/game_menu_bar.h"
#include "play/small_dialogs.h"
#include "world/player.h"
#include "world/saved_game.h"
#include "zul/format.h"
#include "zul/log.h"

namespace {

namespace fs = std::filesystem;

constexpr int kButtonStyle = 1;
constexpr int kMaxNameLength = 256;
const zul::Point kDialogSize(640, 480);
// The action and Cancel buttons stand at these two points on all four boards, forty pixels apart.
const zul::Point kActionAt(540, 50);
const zul::Point kCancelAt(540, 90);
const zul::Rect kNameRect(250, 45, 400, 65);
const zul::Point kVersionAt(15, 400);
const zul::Point kModifiedAt(15, 420);
const zul::Point kWarningAt(15, 440);
constexpr int kHeadingY = 12;
// Used both as the log's prefix and as the start of the pop-up text, so the two read alike.
const char* const kFailedToSave = "Failed to save game! ";

int frame_colour() { return makecol(72, 32, 16); }
int ok_green() { return makecol(0, 160, 0); }

// The 640 x 480 picture as the "Background" widget.
void add_background(alw::AllegroDialogBase& dialog) {
    dialog.addComponent(
        new alw::BitmapProc("Background", CustomBitmapsDialogBase::dialogPicture("dialog640x480"), zul::Point(0, 0)));
}

// The heading over the middle of the picture: what the board does.
void add_heading(alw::AllegroDialogBase& dialog, const std::string& text) {
    alw::Font* font = QuorvaneInGameDialog::getTextFont();
    // The x offset centres the text's pixel width within the 640-pixel picture, not within the
    // screen.
    auto* heading = new alw::Label(font, text, alw::color_dark_gray,
                                   zul::Point(centre_offset(kDialogSize.x, font->getTextWidth(text)), kHeadingY));
    heading->setName("Heading");
    dialog.addComponent(heading);
}

// The framed list of the folder's files, the first one selected; its box is 20 rows of the
// program's font tall. A name too long for a row is cut in its middle: saves of one game often
// differ only in their last letters ("..._turn_12.sav", "..._turn_13.sav").
alw::ListProc* add_file_list(alw::AllegroDialogBase& dialog, const std::vector<std::string>& names,
                             alw::ListProc::ChosenCallback onChosen, const std::string& name) {
    alw::Font* font = get_font_sylfaen15();
    // The row height h comes from Allegro's global ::font. The frame spans 15..225 around the
    // list's 20..220, five pixels wider on every side, and both grow with 20 * h.
    const int h = text_height(::font);
    dialog.addComponent(new alw::StaticBoxProc(font, zul::Rect(15, 45, 225, 55 + 20 * h), "", frame_colour(), -1,
                                               nullptr));
    // An empty folder gets selection -1, so the constructors pass -1 on to selectFile, which then
    // leaves the board untouched.
    auto* list = new alw::ListProc(font, zul::Rect(20, 50, 220, 50 + 20 * h), names,
                                   alw::ListProc::Selection(names.empty() ? -1 : 0, 0), onChosen, nullptr,
                                   alw::WidgetColors(), false);
    list->setName(name);
    list->setCut(alw::ListProc::Cut::eMiddle);
    dialog.addComponent(list);
    return list;
}

std::vector<std::string> list_files(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    alw::find_files(folder + pattern, names);
    return names;
}

// A button that closes the dialog after its click, unless it is told to stay.
template <class Dialog>
alw::ButtonBase* add_button(Dialog* dialog, const zul::Point& at, const std::string& caption, bool cancel,
                            void (Dialog::*onClick)(), bool closes = true) {
    // eExit ends the dialog after the click and ePlain keeps it running. Cancel passes a null
    // onClick, so its click only closes the board.
    auto* button = new alw::ButtonProc<Dialog>(get_font_sylfaen15(),
                                               closes ? alw::ButtonBase::eExit : alw::ButtonBase::ePlain, cancel,
                                               kButtonStyle, at, dialog, onClick, caption, caption, -1);
    dialog->addComponent(button);
    return button;
}

// The ctime form of the file's modification time; empty when it cannot be read or lies before 1.
std::string modified_text(const std::string& path) {
    struct stat info {};
    // A failed stat or a time at or before the epoch gives an empty string, and the "Modified"
    // label is then blank.
    if (::stat(path.c_str(), &info) != 0 || info.st_mtime < 1)
        return std::string();
    const std::time_t when = info.st_mtime;
    char buffer[64] = {0};
    std::tm local{};
    // The format copies ctime's layout, including its trailing newline. strftime answers 0 when
    // the text does not fit the 64 bytes, which also gives an empty string.
    if (localtime_r(&when, &local) == nullptr || std::strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S %Y\n", &local) == 0)
        return std::string();
    return "Modified: " + std::string(buffer);
}

// The first part of the version text (split at blanks).
std::string first_part(const std::string& version) {
    // Example: "  ab cd" has start 2 and a blank at 4, so substr(2, 2) gives "ab". With no later
    // blank, find answers npos and substr takes the text to its end. All blanks give an empty
    // string.
    const std::size_t start = version.find_first_not_of(' ');
    if (start == std::string::npos)
        return std::string();
    return version.substr(start, version.find(' ', start) - start);
}

bool has_white_space(const std::string& text) {
    for (const char c : text)
        if (std::isspace(static_cast<unsigned char>(c)))
            return true;
    return false;
}

void place_on_screen(alw::AllegroDialogBase& dialog) {
    const zul::Point at = centre_on_screen(kDialogSize);
    dialog.setPosition(at.x, at.y);
}

}  // namespace

// ---- Saving

SaveGameDialog::SaveGameDialog(const std::string& folder, const std::string& pattern)
    : SaveGameDialog(folder, pattern, "Save Game", ".sav", current_save_name) {}

SaveGameDialog::SaveGameDialog(const std::string& folder, const std::string& pattern, const std::string& heading,
                               const std::string& extension, const std::string& ownFile)
    : QuorvaneInGameDialog("Save Game Dialog", 0, 0, alw::DoubleBuffer::getBuffer()),
      folder_(folder),
      fileNames_(list_files(folder, pattern)),
      pattern_(pattern),
      extension_(extension),
      ownFile_(ownFile) {
    place_on_screen(*this);
    add_background(*this);
    add_heading(*this, heading);
    // Save closes the board itself: not when the player would rather keep the file it names.
    saveButton_ = add_button<SaveGameDialog>(this, kActionAt, "Save", false, &SaveGameDialog::saveAndClose, false);
    add_button<SaveGameDialog>(this, kCancelAt, "Cancel", true, nullptr);
    list_ = add_file_list(*this, fileNames_, &SaveGameDialog::onFileClicked, "Saves");
    nameInput_ = new alw::TextInputProc(get_font_sylfaen15(), "SaveName", kMaxNameLength, kNameRect, "",
                                        alw::TextInputProc::ePrintable);
    nameInput_->setKeyHandler(&SaveGameDialog::onNameKey)->setWholeMarking(true);
    addComponent(nameInput_);
    // With an empty folder, Save starts disabled. selectFile then gets -1 and leaves it so until
    // nameChanged sees a typed character.
    saveButton_->setEnabled(!fileNames_.empty());
    QuorvaneInGameDialog::construct();
    selectFile(list_->getSelectedIndex());
}

void SaveGameDialog::selectFile(int index) {
    if (index < 0 || index >= static_cast<int>(fileNames_.size()))
        return;
    nameInput_->setText(fileNames_[index]);
    nameInput_->resetCaret();
    // Marked whole: it gives way to what the player types, Backspace and Delete included.
    nameInput_->markWhole();
    // A listed file whose name fails isSafeName, such as one that begins with '.', fills the box
    // but keeps Save off.
    unsafeName_ = !isSafeName(fileNames_[index]);
    saveButton_->setEnabled(!unsafeName_);
}

int SaveGameDialog::onFileClicked(alw::AllegroDialogBase* dialog, alw::ListProc* list) {
    // The callback is static and gets the generic dialog. Any other dialog type is ignored, and
    // D_O_K keeps the dialog running.
    if (auto* self = dynamic_cast<SaveGameDialog*>(dialog)) {
        self->selectFile(list->getSelectedIndex());
        // The click gave the list the focus: the keys go back to the name.
        self->focusComponent(self->nameInput_);
    }
    return D_O_K;
}

void SaveGameDialog::onInitPlayer() { focusComponent(nameInput_); }

void SaveGameDialog::onNameKey(alw::AllegroDialogBase* dialog, alw::TextInputProc*, int code, int character) {
    if (auto* self = dynamic_cast<SaveGameDialog*>(dialog))
        self->nameKey(code, character);
}

void SaveGameDialog::nameKey(int code, int character) {
    // Enter leaves a marked name marked: after a No to its question it still gives way whole.
    nameChanged(code, character);
    if (code == alw::TextInputProc::eEnter && saveButton_->isEnabled())
        saveAndClose();
}

void SaveGameDialog::saveAndClose() {
    // Only an accepted name is checked against existing files. For any other name, onSave returns
    // without writing and the board still closes, leaving path_ empty.
    if (nameAccepted() && !mayWrite(composedPath(extension_))) {
        // The board stays as it was, the keys back in the name box.
        focusComponent(nameInput_);
        return;
    }
    // A failed save is told by onSave; the board ends either way.
    onSave();
    // The board closes even after a failed save. path_ is then still empty, and the launcher
    // answers "".
    closeAccepted();
}

bool SaveGameDialog::mayWrite(const std::string& path) const {
    std::error_code error;
    // The error_code form never throws: a missing path or a failed check counts as no file, so
    // writing goes ahead.
    if (!fs::is_regular_file(path, error))
        return true;
    // equivalent compares the files themselves, so another spelling of the own save's path also
    // passes. If either file is missing, the error form answers false and the question is asked.
    if (!ownFile_.empty() && fs::equivalent(path, ownFile_, error))
        return true;
    return launch_question_dialog(
        new ReplaceFileDialog(fs::path(path).filename().string(), alw::DoubleBuffer::getBuffer()));
}

void SaveGameDialog::nameChanged(int code, int character) {
    const std::string text = nameInput_->getText();
    bool enabled = saveButton_->isEnabled();
    if (code == alw::TextInputProc::eCharacter) {
        // On a character key, Save turns on unless the key is white space and the text already
        // holds white space; in that case the state is left as it was. On any other key, only an
        // emptied box turns Save off.
        if (!(std::isspace(character & 0xff) && has_white_space(text)))
            enabled = true;
    } else if (text.empty()) {
        enabled = false;
    }
    // A name put right again turns Save back on.
    if (unsafeName_ && !text.empty() && isSafeName(text))
        enabled = true;
    // Set only after the check above, which needs the state of the previous key.
    unsafeName_ = !isSafeName(text);
    if (unsafeName_)
        enabled = false;
    saveButton_->setEnabled(enabled);
}

bool SaveGameDialog::isSafeName(const std::string& name) {
    // An empty name passes this test; nameAccepted rules it out separately.
    if (!name.empty() && name[0] == '.')
        return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || std::iscntrl(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string SaveGameDialog::composePath(const std::string& folder, const std::string& name,
                                        const std::string& extension) {
    std::string path = folder + name;
    // The comparison runs over folder + name, last character first, ignoring case. Example with
    // ".sav": "Turn.SAV" becomes "saves/Turn.sav", "Turn" becomes "saves/Turn.sav", and
    // "t.sav.bak" gets ".sav" appended. An empty extension leaves the path as it was.
    bool ends = path.size() >= extension.size();
    for (std::size_t i = 1; ends && i <= extension.size(); ++i)
        ends = std::toupper(static_cast<unsigned char>(path[path.size() - i])) ==
               std::toupper(static_cast<unsigned char>(extension[extension.size() - i]));
    if (ends)
        path.replace(path.size() - extension.size(), extension.size(), extension);
    else
        path += extension;
    return path;
}

std::string SaveGameDialog::composedPath(const std::string& extension) const {
    return composePath(folder_, nameInput_->getText(), extension);
}

bool SaveGameDialog::nameAccepted() const {
    const std::string name = nameInput_->getText();
    return !name.empty() && isSafeName(name);
}

void SaveGameDialog::onSave() {
    if (!nameAccepted())
        return;
    const std::string path = composedPath(extension_);
    try {
        save_game(path);
    } catch (const std::exception& error) {
        // The old file stays whole; the caller hears no path and says nothing more.
        ZUL_LOG_ERROR("SaveGameDialog::onSave") << kFailedToSave << error.what();
        show_popup_text(kFailedToSave + std::string(error.what()));
        return;
    }
    // Reached only after save_game returned, so the launcher never answers a path that was not
    // written.
    path_ = path;
}

SaveReplayDialog::SaveReplayDialog(const std::string& folder, const std::string& pattern)
    : SaveGameDialog(folder, pattern, "Save Replay", ".rep", std::string()) {}

void SaveReplayDialog::onSave() {
    // The replay board writes nothing itself: it only composes the path and leaves the writing to
    // the launcher's caller.
    if (nameAccepted())
        path_ = composedPath(extension_);
}

// ---- Loading

LoadGameDialog::LoadGameDialog(bool serverMode, const std::string& folder, const std::string& pattern)
    : QuorvaneInGameDialog("Load Game Dialog", 0, 0, alw::DoubleBuffer::getBuffer()),
      fileNames_(list_files(folder, pattern)),
      folder_(folder),
      pattern_(pattern),
      serverMode_(serverMode) {
    place_on_screen(*this);
    add_background(*this);
    add_heading(*this, "Load Game");
    loadButton_ = add_button<LoadGameDialog>(this, kActionAt, "Load", false, &LoadGameDialog::onLoad);
    cancelButton_ = add_button<LoadGameDialog>(this, kCancelAt, "Cancel", true, nullptr);
    list_ = add_file_list(*this, fileNames_, &LoadGameDialog::onFileClicked, "Saves");
    alw::Font* font = get_font_sylfaen15();
    versionLabel_ = new alw::Label(font, "", alw::color_black, kVersionAt);
    versionLabel_->setName("Version");
    modifiedLabel_ = new alw::Label(font, "", alw::color_black, kModifiedAt);
    modifiedLabel_->setName("Modified");
    warningLabel_ = new alw::Label(font, "", alw::color_red, kWarningAt);
    warningLabel_->setName("VersionWarning");
    for (alw::Label* label : {versionLabel_, modifiedLabel_, warningLabel_})
        addComponent(label);
    loadButton_->setEnabled(!fileNames_.empty());
    QuorvaneInGameDialog::construct();
    selectFile(list_->getSelectedIndex());
}

void LoadGameDialog::selectFile(int index) {
    if (index < 0 || index >= static_cast<int>(fileNames_.size()))
        return;
    const std::string file = folder_ + fileNames_[index];
    std::string version;
    try {
        // check_save_version fills version. On an exception, the text is cleared, so the label
        // reads just "Game Version: ".
        versionStatus_ = check_save_version(file, version);
    } catch (const std::exception& error) {
        ZUL_LOG_INFO("LoadGameDialog::selectFile") << zul::Format("version check of %1% failed: %2%") % file %
                                                          error.what();
        versionStatus_ = eUnknown;
        version.clear();
    }
    struct Row {
        int status;
        const char* text;
    };
    const Row rows[] = {
        {eNewer, "Warning: save version is higher than build version!"},
        {eOlder, "Warning: save version is lower than build version!"},
        {eSame, "Ok"},
    };
    std::string warning = "Warning: old save format!";
    // A status missing from the table, eUnknown included, keeps the old-format warning. Only eSame
    // shows "Ok", in green.
    for (const Row& row : rows)
        if (row.status == versionStatus_)
            warning = row.text;
    warningLabel_->setText(warning, versionStatus_ == eSame ? ok_green() : alw::color_red);
    // Load follows the version check of the entry now shown.
    loadButton_->setEnabled(versionStatus_ == eSame);
    versionLabel_->setText("Game Version: " + first_part(version), -1);
    modifiedLabel_->setText(modified_text(file), -1);
}

int LoadGameDialog::onFileClicked(alw::AllegroDialogBase* dialog, alw::ListProc* list) {
    if (auto* self = dynamic_cast<LoadGameDialog*>(dialog))
        self->selectFile(list->getSelectedIndex());
    return D_O_K;
}

void LoadGameDialog::onLoad() {
    // The check is repeated here because ServerLoad calls onLoad directly, without the button's
    // enabled state in the way.
    if (versionStatus_ != eSame) {
        ZUL_LOG_INFO("LoadGameDialog::onLoad") << zul::Format("version check failed with error %1%") % versionStatus_;
        return;
    }
    const std::string* selected = list_->getSelectedItem();
    if (selected == nullptr)
        return;
    const std::string path = folder_ + *selected;
    try {
        load_game(path);
    } catch (const std::exception& error) {
        // load_game has put the running game back as it was.
        ZUL_LOG_ERROR("LoadGameDialog::onLoad") << zul::Format("loading %1% failed: %2%") % path % error.what();
        show_popup_text(error.what());
        return;
    }
    // A game saved in a computer's turn shows its human's sight (two or more: none of the map).
    update_fog_of_war(screen_viewer() != nullptr ? screen_viewer() : current_player);
    // The old selection belongs to the game that was replaced, so it is dropped before the menu's
    // checkmarks are synced to the loaded options.
    selected_stack_entry = -1;
    clear_selection();
    sync_option_checkmarks();
    // A later SaveGameDialog passes current_save_name as ownFile, so saving back to the loaded
    // file asks no question.
    current_save_name = path;
    path_ = path;
}

namespace {

// The unattended load of server mode, at the dialog's first frame on the render thread.
class ServerLoad : public alw::DelayedCommand {
public:
    explicit ServerLoad(LoadGameDialog* dialog) : dialog_(dialog) {}
    void execute(alw::AllegroDialogInterfaceCommon*) override {
        // With no matching file, nothing is loaded and path_ stays empty.
        if (!dialog_->getFileNames().empty())
            dialog_->onLoad();
        // The board closes with 1 in both cases, so the unattended run never waits for the player.
        dialog_->close(1);
    }

private:
    LoadGameDialog* dialog_;
};

}  // namespace

void LoadGameDialog::onInitPlayer() {
    if (!serverMode_)
        return;
    // Both buttons are disabled so no click can come between opening the board and the queued
    // load.
    loadButton_->setEnabled(false);
    cancelButton_->setEnabled(false);
    queueCommand(std::make_shared<ServerLoad>(this));
}

// ---- Replays

LoadReplayDialog::LoadReplayDialog(const std::string& folder, const std::string& pattern)
    : CustomBitmapsDialogBase("Load Replay Dialog", 0, 0, alw::DoubleBuffer::getBuffer()),
      fileNames_(list_files(folder, pattern)),
      folder_(folder) {
    place_on_screen(*this);
    addBackground(dialogPicture("dialog640x480"));
    add_heading(*this, "Load Replay");
    addOkButton(kActionAt.x, kActionAt.y, "Load", true);
    addCancelButton(kCancelAt.x, kCancelAt.y, "Cancel");
    // The list has no callback and no name. The Ok button reads its selection in onAccept, with no
    // version check.
    list_ = add_file_list(*this, fileNames_, nullptr, "");
    getOkButton()->setEnabled(!fileNames_.empty());
    QuorvaneInGameDialog::construct();
}

void LoadReplayDialog::onAccept() {
    const std::string* selected = list_->getSelectedItem();
    if (selected != nullptr)
        path_ = folder_ + *selected;
}

// ---- Launchers

namespace {

// Runs the dialog; the path it holds once closed ("" without an application).
template <class Dialog>
std::string path_chosen_in(Dialog* dialog) {
    const DialogResult result = launch_dialog(dialog);
    // The dialog's path is read only when launch_dialog's result has a holder; otherwise the
    // answer is "".
    return result.holder ? dialog->getFileName() : std::string();
}

}  // namespace

std::string launch_save_game_dialog() { return path_chosen_in(new SaveGameDialog(save_folder, save_pattern)); }

std::string launch_save_replay_dialog() {
    return path_chosen_in(new SaveReplayDialog(replay_folder, replay_pattern));
}

std::string launch_load_game_dialog(int mode, const std::string& pattern) {
    std::string folder = save_folder;
    std::string shown = pattern.empty() ? save_pattern : pattern;
    // The one file of server mode may come with its folder.
    const std::size_t slash = shown.find_last_of('/');
    // Example: in mode 1, "srv/game.sav" gives the folder "srv/" and the pattern "game.sav". A
    // pattern without '/', or any other mode, keeps save_folder.
    if (mode == 1 && slash != std::string::npos) {
        folder = shown.substr(0, slash + 1);
        shown = shown.substr(slash + 1);
    }
    return path_chosen_in(new LoadGameDialog(mode == 1, folder, shown));
}

std::string launch_load_replay_dialog() {
    return path_chosen_in(new LoadReplayDialog(replay_folder, replay_pattern));
}
