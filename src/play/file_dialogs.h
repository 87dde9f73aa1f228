// The play screen's file choosers: SaveGameDialog (a name typed or picked, the game saved
// under it), SaveReplayDialog (a name for a battle replay, nothing written), LoadGameDialog (a
// saved game picked, its version checked, the game loaded; in server mode the one file given
// is loaded unattended) and LoadReplayDialog (a replay picked). All four lie on the 640 x 480
// picture in the middle of the screen under a heading that says what they do ("Save Game",
// "Save Replay", "Load Game", "Load Replay"), the folder's matching files listed beside the
// name or the version lines.
//
// The save choosers' name box has the keys from the moment the board opens (and again after a
// file is picked from the list). A name the box took from the list is marked whole, drawn as a
// selection, until the player touches it: the first character typed replaces it, Backspace or
// Delete empties the box, Home or Left leave it to edit from its start, End or Right from its
// end, a click in the box at the click. Ctrl+A marks the box's whole name again, taken from the
// list or typed. Enter in the box saves as the Save button does.
//
// A name that makes the path of an existing file other than the game's own save (the one it was
// loaded from or last saved to; a replay has none) is saved under only after "Replace <name>?"
// is answered Yes. No, the answer to Enter, leaves the file untouched and the board open as it
// was, the keys in its name box.
//
// A typed name never leaves the folder: Save stays disabled while the name holds '/', '\\' or
// a control character or begins with '.'. A save or load that fails is told once in a pop-up
// text ("Failed to save game! " and the cause; a load's own message); the dialog answers no
// path and the game in play stays as it was.
//
// Render thread only.
#ifndef QV_PLAY_FILE_DIALOGS_H
#define QV_PLAY_FILE_DIALOGS_H

#include <string>
#include <vector>

#include "play/in_game_dialog.h"

namespace alw {
class ButtonBase;
class Label;
class ListProc;
class TextInputProc;
}  // namespace alw

class SaveGameDialog : public QuorvaneInGameDialog {
public:
    // folder ends with '/' ("saves/"); pattern: "*.sav". Headed "Save Game".
    SaveGameDialog(const std::string& folder, const std::string& pattern);

    // The path saved to; empty until a save succeeded.
    const std::string& getFileName() const { return path_; }
    const std::vector<std::string>& getFileNames() const { return fileNames_; }

    // The path composed and the game saved (run by Save and Enter before the dialog closes).
    virtual void onSave();

    // The list entry's name into the name field (nothing for -1).
    void selectFile(int index);
    static int onFileClicked(alw::AllegroDialogBase* dialog, alw::ListProc* list);
    static void onNameKey(alw::AllegroDialogBase* dialog, alw::TextInputProc* input, int code, int character);

    // folder + name with the extension: a name ending in it in any letter case gets it in
    // lower case, any other gets it appended.
    static std::string composePath(const std::string& folder, const std::string& name, const std::string& extension);
    // A name that stays inside the folder: no '/', '\\' or control character, no leading '.'.
    static bool isSafeName(const std::string& name);

protected:
    // The same under another heading, for files with the extension (".sav"); ownFile: the
    // path written again without a question ("" for none).
    SaveGameDialog(const std::string& folder, const std::string& pattern, const std::string& heading,
                   const std::string& extension, const std::string& ownFile);

    // The name box takes the keys.
    void onInitPlayer() override;

    // The name typed, with the extension.
    std::string composedPath(const std::string& extension) const;
    // A name is typed and stays inside the folder.
    bool nameAccepted() const;

    std::string path_;
    std::string folder_;
    std::vector<std::string> fileNames_;
    std::string pattern_;
    std::string extension_;

private:
    // Each key the field took: Save's state followed, Enter saving.
    void nameKey(int code, int character);
    // Save's state after the key.
    void nameChanged(int code, int character);
    // Save and Enter: onSave, then the board ends; nothing while the player keeps the file.
    void saveAndClose();
    // No other file is at the path, or it is the game's own, or the player lets it be replaced.
    bool mayWrite(const std::string& path) const;

    std::string ownFile_;
    alw::ButtonBase* saveButton_ = nullptr;
    alw::TextInputProc* nameInput_ = nullptr;
    alw::ListProc* list_ = nullptr;
    // Save was turned off because the name would leave the folder.
    bool unsafeName_ = false;
};

// The same chooser for a replay: the path ends in ".rep" and nothing is written.
class SaveReplayDialog : public SaveGameDialog {
public:
    SaveReplayDialog(const std::string& folder, const std::string& pattern);
    void onSave() override;
};

class LoadGameDialog : public QuorvaneInGameDialog {
public:
    // The version check's answers: the save newer, older, the same, no answer.
    enum { eNewer = 1, eOlder = -1, eSame = 0, eUnknown = -2 };

    LoadGameDialog(bool serverMode, const std::string& folder, const std::string& pattern);

    // The path loaded; empty until a load succeeded.
    const std::string& getFileName() const { return path_; }
    const std::vector<std::string>& getFileNames() const { return fileNames_; }
    int getVersionStatus() const { return versionStatus_; }

    // The version check of the entry, its lines and whether Load is enabled.
    void selectFile(int index);
    static int onFileClicked(alw::AllegroDialogBase* dialog, alw::ListProc* list);
    // The Load button: the selected game loaded when its version is ours.
    void onLoad();

protected:
    // Server mode: the buttons off, the load and the close at the next frame.
    void onInitPlayer() override;

private:
    std::vector<std::string> fileNames_;
    std::string path_;
    std::string folder_;
    std::string pattern_;
    bool serverMode_;
    int versionStatus_ = eUnknown;
    alw::ButtonBase* loadButton_ = nullptr;
    alw::ButtonBase* cancelButton_ = nullptr;
    alw::ListProc* list_ = nullptr;
    alw::Label* versionLabel_ = nullptr;
    alw::Label* modifiedLabel_ = nullptr;
    alw::Label* warningLabel_ = nullptr;
};

class LoadReplayDialog : public CustomBitmapsDialogBase {
public:
    LoadReplayDialog(const std::string& folder, const std::string& pattern);

    // The chosen path; empty until Load.
    const std::string& getFileName() const { return path_; }
    const std::vector<std::string>& getFileNames() const { return fileNames_; }

    void onAccept() override;

private:
    alw::ListProc* list_ = nullptr;
    std::vector<std::string> fileNames_;
    std::string path_;
    std::string folder_;
};

// The launchers: each runs its dialog modally and answers the path ("" when the player left or
// the save or load failed). The load dialog: mode 1 loads the one file the pattern names.
std::string launch_save_game_dialog();
std::string launch_save_replay_dialog();
std::string launch_load_game_dialog(int mode, const std::string& pattern);
std::string launch_load_replay_dialog();

#endif
