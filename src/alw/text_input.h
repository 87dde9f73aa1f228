// The toolkit's one-line text field: a buffer of a maximum length, a caret, a view that
// scrolls so that the caret stays visible, a character filter, the editing keys (Backspace,
// Delete, Left, Right, Home, End) and a key handler through which the dialog follows every
// key the field took.
//
// Characters are classified as bytes in the "C" locale: filters 0 to 4 accept ASCII only, so
// any byte above 127 (a character of another alphabet) is swallowed like any other rejected
// character; a filter outside 0 to 4 takes every byte. Control characters that are not
// editing keys (Tab, Up, Down, the keypad's Enter) are swallowed too. Escape is left to the
// dialog (it reaches the Cancel button's shortcut), and so are the other keys without a
// character that the field does not edit with (F1 and the other function keys, Page Up,
// Insert): the dialog hears them as keys no widget used.
//
// A field may also mark its whole text (setWholeMarking; the save boards' name box, off for every
// other field): Ctrl+A marks it, and so may the dialog, for a text it filled in for the player.
// The mark is drawn as a selection, the letters light on a dark ground. While the text is marked
// the first key that edits acts on the whole of it: a character replaces it, Backspace or Delete
// empties the field. Home or Left leave it with the caret at its start, End or Right at its end,
// a press with the caret under the pointer; Enter leaves it marked.
//
// Used on the render thread, under the dialog's mutex.
#ifndef ALW_TEXT_INPUT_H
#define ALW_TEXT_INPUT_H

#include <memory>
#include <string>

#include "alw/dialog_component.h"
#include "zul/geometry.h"

namespace alw {

class Font;

class TextInputProc : public DialogComponent {
public:
    // The code handed to the key handler.
    enum KeyCode { eBackspace = 0, eEnter = 1, eDelete = 2, eLeft = 3, eRight = 4, eEnd = 5, eHome = 6, eCharacter = 7 };
    // The character filters.
    enum Filter { ePrintable = 0, eDigits = 1, eLetters = 2, eLettersDigits = 3, eNameCharacters = 4 };

    typedef void (*KeyHandler)(AllegroDialogBase* dialog, TextInputProc* input, int code, int character);
    typedef int (*FocusCallback)(AllegroDialogBase* dialog, TextInputProc* input, bool got);

    // rect: relative to the dialog. The text is cut at the maximum length.
    TextInputProc(Font* font, const std::string& name, int maxLength, const zul::Rect& rect, const std::string& text,
                  int filter);

    TextInputProc* setKeyHandler(KeyHandler handler) {
        onKey_ = handler;
        return this;
    }
    // Masked: the field shows one "*" per character (a password), never the text.
    TextInputProc* setMasked(bool masked) {
        masked_ = masked;
        return this;
    }
    bool isMasked() const { return masked_; }
    // Ctrl+A marks the whole text (off unless set).
    TextInputProc* setWholeMarking(bool on) {
        wholeMarking_ = on;
        return this;
    }
    // The whole text marked (nothing to mark in an empty field); the caret stays.
    void markWhole();
    bool isMarked() const { return marked_; }
    // Replaces the text (cut at the maximum length); caret and view stay.
    void setText(const std::string& text);
    std::string getText() const;
    int getTextLength() const;
    int getMaxLength() const { return maxLength_; }
    // The rectangle given at construction (relative to the dialog).
    const zul::Rect& getRectangle() const { return rect_; }
    int getCaret() const { return caret_; }
    int getView() const { return view_; }
    void resetCaret();
    // Throws zul::BasicException when the view is right of the caret.
    void checkInvariant() const;

    // Inserts at the caret (only while the text is shorter than the maximum), cut at the
    // maximum; the caret moves one to the right.
    void insertText(const std::string& text);
    void moveCaretRight();
    void moveCaretLeft();
    void moveCaretEnd();
    void backspace();
    void deleteAtCaret();
    // From the view, the longest run of characters narrower than the width, as shown (stars
    // when masked).
    std::string getVisibleText(int width) const;
    // The caret under the pointer (on a mouse press inside the field).
    void placeCaretAtMouse();

    // The editing key of an Allegro scancode (eCharacter for any other).
    static int classifyKey(int scancode);
    // Whether the filter accepts the byte.
    static bool accepts(int filter, int character);

    int defaultProc(int msg, DIALOG* d, int c) override;
    zul::Rect getTextBox() const override { return getRect(); }

protected:
    // Set by dialogs that follow the field's focus; none by default.
    FocusCallback onFocus_ = nullptr;

private:
    int onCharacter(int c);
    // The marked text's answer to the key: emptied before an edit, the caret at the start or
    // the end for the keys that move it.
    void leaveMark(int code);
    void drawField(const zul::Rect& box);
    // The room for text: the width less 4 pixels on each side.
    int usableWidth() const { return w - 8; }

    int view_ = 0;
    int caret_ = 0;
    Font* font_;
    int maxLength_;
    std::shared_ptr<char[]> buffer_;
    zul::Rect rect_;
    int filter_;
    KeyHandler onKey_ = nullptr;
    bool masked_ = false;
    bool wholeMarking_ = false;
    bool marked_ = false;
};

}  // namespace alw

#endif
