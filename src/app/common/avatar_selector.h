// The choices of the profile screen without its widgets: the avatar pictures by sex and size
// with the current one of each sex, and the check of a typed profile name.
#ifndef QV_APP_COMMON_AVATAR_SELECTOR_H
#define QV_APP_COMMON_AVATAR_SELECTOR_H

#include <string>
#include <utility>
#include <vector>

#include "app/common/player_profile.h"

namespace game {

// The avatars in four lists (female and male, large and small), in the order they were added;
// a large list and the small list of the same sex hold the same avatars in the same order. Each
// sex keeps its own position, in its large list.
class AvatarSelector {
public:
    struct Pair {
        AvatarInfo small;
        AvatarInfo large;
    };

    // Appends a valid avatar to the list of its sex and size; an invalid one is left out.
    void add(const AvatarInfo& avatar);
    // Finds the avatar in the small list of its sex: its position becomes that sex's and its sex
    // the one shown. False, nothing changed, when it is not there.
    bool select(const AvatarInfo& avatar);
    // The shown sex's large avatar at its position and the small one equal to it (empty avatars
    // where the lists have none).
    Pair current() const;
    // One step forward or back within the shown sex's large list; false at its end.
    bool step(bool forward);
    // Whether a step back and a step forward are possible.
    std::pair<bool, bool> arrowState() const;
    void setMale(bool male) { male_ = male; }
    bool isMale() const { return male_; }

private:
    const std::vector<AvatarInfo>& large() const { return male_ ? maleLarge_ : femaleLarge_; }
    const std::vector<AvatarInfo>& small() const { return male_ ? maleSmall_ : femaleSmall_; }
    int& index() { return male_ ? maleIndex_ : femaleIndex_; }
    int index() const { return male_ ? maleIndex_ : femaleIndex_; }

    int femaleIndex_ = 0;
    int maleIndex_ = 0;
    bool male_ = true;
    std::vector<AvatarInfo> femaleLarge_;
    std::vector<AvatarInfo> femaleSmall_;
    std::vector<AvatarInfo> maleLarge_;
    std::vector<AvatarInfo> maleSmall_;
};

// The check of a name typed on the profile screen, for the current profile's name:
enum ProfileNameCode {
    eNameEmpty = 0,    // nothing typed
    eNameGuest = 1,    // "guest" in any case: the Guest profile cannot be renamed
    eNameTaken = 2,    // another profile's file has it (case ignored)
    eNameInvalid = 3,  // not a profile name (is_profile_name)
    eNameAccepted = 4
};
int check_profile_name(const std::string& typed, const std::string& currentName);
// The status line of each code ("" for an accepted name).
const char* profile_name_message(int code);

}  // namespace game

#endif
