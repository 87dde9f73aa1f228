/*
 * Sorts valid avatars into four lists by sex and size and keeps one position per sex, which
 * current, step and arrowState read through index() for the sex male_ names. The small and large
 * lists of a sex are taken to be in the same order, so a position found in one is used in the
 * other. check_profile_name runs its checks in a fixed order, and profile_name_message turns the
 * code into status text.
 */
#include "app/common/avatar_selector.h"

#include <algorithm>
#include <cctype>

namespace game {

void AvatarSelector::add(const AvatarInfo& avatar) {
    if (!avatar.isValid())
        return;
    std::vector<AvatarInfo>& list = avatar.male ? (avatar.small ? maleSmall_ : maleLarge_)
                                                : (avatar.small ? femaleSmall_ : femaleLarge_);
    list.push_back(avatar);
}

bool AvatarSelector::select(const AvatarInfo& avatar) {
    // Only the small list is searched, whatever the avatar's small flag says, yet the position
    // found is later used in the large list.
    const std::vector<AvatarInfo>& list = avatar.male ? maleSmall_ : femaleSmall_;
    const auto found = std::find(list.begin(), list.end(), avatar);
    if (found == list.end())
        return false;
    (avatar.male ? maleIndex_ : femaleIndex_) = static_cast<int>(found - list.begin());
    male_ = avatar.male;
    return true;
}

AvatarSelector::Pair AvatarSelector::current() const {
    Pair pair;
    // An empty large list gives two default avatars, since index 0 is not below size 0.
    if (index() < 0 || index() >= static_cast<int>(large().size()))
        return pair;
    pair.large = large()[static_cast<std::size_t>(index())];
    AvatarInfo wanted = pair.large;
    // The small counterpart is the avatar equal to the large one with only small set; if none
    // matches, pair.small stays default.
    wanted.small = true;
    const auto found = std::find(small().begin(), small().end(), wanted);
    if (found != small().end())
        pair.small = *found;
    return pair;
}

bool AvatarSelector::step(bool forward) {
    // With 3 avatars at index 2, last is 2, so a forward step returns false and the index stays 2;
    // with an empty list, last is -1 and neither direction moves.
    const int last = static_cast<int>(large().size()) - 1;
    if (forward && index() < last) {
        ++index();
        return true;
    }
    if (!forward && index() > 0) {
        --index();
        return true;
    }
    return false;
}

std::pair<bool, bool> AvatarSelector::arrowState() const {
    // With size 3: index 1 gives {true, true} and index 2 gives {true, false}. An empty list at
    // index 0 gives {false, false}.
    return {index() != 0, index() + 1 < static_cast<int>(large().size())};
}

int check_profile_name(const std::string& typed, const std::string& currentName) {
    if (typed.empty())
        return eNameEmpty;
    // Only the guest check uses the lowercased copy, so "GUEST" is refused; the other checks see
    // the name as typed.
    std::string lower = typed;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "guest")
        return eNameGuest;
    // The comparison with the current name is case-sensitive, so only the exact current name skips
    // the taken check; its validity is still checked.
    if (typed != currentName && profile_exists(typed))
        return eNameTaken;
    if (!is_profile_name(typed))
        return eNameInvalid;
    return eNameAccepted;
}

const char* profile_name_message(int code) {
    switch (code) {
    case eNameEmpty:
        return "Enter your name, please!";
    case eNameGuest:
        return "Guest profile is immutable, please choose another name!";
    case eNameTaken:
        return "Such profile already exists on your PC, please choose another name!";
    case eNameInvalid:
        return "Name must start with a letter and must have at least three letters!";
    default:
        return "";
    }
}

}  // namespace game
