/*
 * Keeps a player's profile both as fields and as the parsed XML document they came from. load
 * reads everything into a fresh profile and moves it in only after every required read has
 * succeeded, so a throw leaves this profile unchanged. save writes the fields back into the kept
 * document through writeFields, so other elements such as MP stay as read, then replaces the file
 * with mode 0600. A copy re-parses the document's text and gets its own parser. The free functions
 * check names and tokens, find profile files in the "profile" folder without regard to case, apply
 * a rename with rollback and write the guest profile.
 */
#include "app/common/player_profile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include "app/common/xml_util.h"
#include "rules/xml_enum_readers.h"
#include "rules/xml_readers.h"
#include "world/exceptions.h"
#include "zul/dir.h"
#include "zul/log.h"
#include "zul/platform.h"
#include "zul/split.h"
#include "zul/xml.h"

namespace game {

const char* const kGuestProfileName = "Guest";
// The whole guest profile as literal text; write_guest_profile writes it unchanged.
const char* const kGuestProfileText =
    "<Profile><Version>1</Version><Personal><SmallAvatar>guest_small_avatar</SmallAvatar>"
    "<Name>Guest</Name><Title>Lord</Title><Motto></Motto><Password></Password></Personal>"
    "<Campaign></Campaign><MP></MP></Profile>";

namespace {

constexpr const char* kProfileFolder = "profile";
constexpr const char* kProfileExtension = ".qvp";
// Owner read and write only, passed to replace_file for every profile written here.
constexpr int kProfileFileMode = 0600;

bool equal_ignoring_case(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The entries of a list element's text, cut at blanks (runs of blanks are one cut).
std::vector<std::string> read_list(const zul::xml::XmlElementPtr& parent, const std::string& tag) {
    std::vector<std::string> entries;
    const zul::xml::XmlElementPtr child = parent ? parent->findChild(tag) : nullptr;
    if (!child)
        return entries;
    std::string entry;
    // The blank added at the end flushes the last entry. Example: "a  b\nc" gives {"a", "b", "c"}.
    // With no parent or no child element the list is empty.
    for (char c : child->getText() + " ") {
        if (zul::is_space(c)) {
            if (!entry.empty())
                entries.push_back(entry);
            entry.clear();
        } else {
            entry += c;
        }
    }
    return entries;
}

std::string joined(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries)
        text += (text.empty() ? "" : " ") + entry;
    return text;
}

std::unique_ptr<zul::xml::SimpleXmlParser> copy_document(const zul::xml::SimpleXmlParser* from) {
    auto copy = std::make_unique<zul::xml::SimpleXmlParser>();
    // A source without a root gives a fresh parser without one, so a copy of a profile never
    // loaded still makes save refuse.
    if (from && from->getRoot())
        copy->parse(from->toString());
    return copy;
}

}  // namespace

bool AvatarInfo::operator==(const AvatarInfo& other) const {
    // pictureName is not compared, so two avatars that differ only in picture name are equal.
    return male == other.male && small == other.small && number == other.number &&
           group == other.group;
}

AvatarInfo make_avatar_info(const std::string& pictureName) {
    AvatarInfo avatar;
    avatar.male = true;
    avatar.small = true;
    avatar.pictureName = pictureName;
    std::vector<std::string> parts;
    zul::split(pictureName, '_', parts);
    // Example: "elf_small_female_x_12" splits into five parts: group "elf", small true, male
    // false, number 12. A name that does not split into exactly five parts keeps male and small
    // true and the default group and number.
    if (parts.size() != 5)
        return avatar;
    const std::string& number = parts[4];
    long value = 0;
    // At most 9 digits, so the value stays at or below 999999999 and fits an int. An empty or
    // non-digit last part throws.
    bool digits = !number.empty() && number.size() <= 9;
    for (std::size_t i = 0; digits && i < number.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(number[i])))
            digits = false;
        else
            value = value * 10 + (number[i] - '0');
    }
    if (!digits)
        throw qvx::QuorvaneExceptionBase("the avatar picture " + pictureName +
                                         " has no number at its end");
    avatar.group = parts[0];
    avatar.small = equal_ignoring_case(parts[1], "small");
    avatar.male = equal_ignoring_case(parts[2], "male");
    avatar.number = static_cast<int>(value);
    return avatar;
}

PlayerProfile::PlayerProfile() : document_(std::make_unique<zul::xml::SimpleXmlParser>()) {}
PlayerProfile::~PlayerProfile() = default;

PlayerProfile::PlayerProfile(const PlayerProfile& other)
    : keepToken_(other.keepToken_),
      token_(other.token_),
      name_(other.name_),
      title_(other.title_),
      motto_(other.motto_),
      avatar_(other.avatar_),
      missions_(other.missions_),
      campaigns_(other.campaigns_),
      document_(copy_document(other.document_.get())),
      path_(other.path_) {}

PlayerProfile& PlayerProfile::operator=(const PlayerProfile& other) {
    if (this != &other) {
        // The copy is made first and then moved in, so a throw while copying leaves *this as it
        // was.
        PlayerProfile copy(other);
        *this = std::move(copy);
    }
    return *this;
}

PlayerProfile::PlayerProfile(PlayerProfile&& other) noexcept = default;
PlayerProfile& PlayerProfile::operator=(PlayerProfile&& other) noexcept = default;

void PlayerProfile::setToken(const std::string& token) {
    // An unfit token clears the stored one rather than keeping the previous token; an empty token
    // is stored as given.
    if (!token.empty() && !token_fits_profile(token)) {
        ZUL_LOG_WARNING("game::PlayerProfile::setToken")
            << "the service's token has characters a profile does not keep: not kept";
        token_.clear();
        return;
    }
    token_ = token;
}

bool PlayerProfile::isGuest() const { return equal_ignoring_case(name_, "guest"); }

bool PlayerProfile::addCompletedMission(const std::string& uuid) {
    // A uuid already in the list returns false and keeps the list unchanged; new uuids are added
    // at the end.
    if (std::find(missions_.begin(), missions_.end(), uuid) != missions_.end())
        return false;
    missions_.push_back(uuid);
    return true;
}

void PlayerProfile::load() {
    PlayerProfile fresh;
    // Only the path carries over; every field is read anew into the fresh profile.
    fresh.path_ = path_;
    // The fields are read from the document as save will write it.
    const zul::xml::XmlElementPtr root = qvx::read_document_for_saving(*fresh.document_, path_);
    if (root->getTagName() != "Profile")
        throw qvx::XmlTagNoFoundException(path_, "Profile");
    const zul::xml::XmlElementPtr personal = get_required_xml_child(root, "Personal");
    read_child_string(personal, "Name", fresh.name_);
    std::string picture;
    read_child_string(personal, "SmallAvatar", picture);
    fresh.avatar_ = make_avatar_info(picture);
    read_child_string(personal, "Title", fresh.title_);
    try_read_child_string(personal, "Motto", fresh.motto_);
    try {
        // A malformed KeepToken is read as false instead of failing the whole load.
        try_read_child_bool(personal, "KeepToken", fresh.keepToken_);
    } catch (const std::exception&) {
        fresh.keepToken_ = false;
    }
    std::string token;
    // An absent or empty Token leaves token as "", which clears any remembered token. Example:
    // "a<b" is logged and dropped.
    if (try_read_child_string(personal, "Token", token) && !token.empty() &&
        !token_fits_profile(token))
        ZUL_LOG_WARNING("game::PlayerProfile::load")
            << path_ << ": the remembered token has characters a profile does not keep: not used";
    else
        fresh.token_ = token;
    const zul::xml::XmlElementPtr campaign = root->findChild("Campaign");
    // Campaign may be missing: findChild then gives null, and read_list returns empty lists for a
    // null parent.
    fresh.missions_ = read_list(campaign, "Missions");
    fresh.campaigns_ = read_list(campaign, "Campaigns");
    *this = std::move(fresh);
}

void PlayerProfile::writeFields() {
    const zul::xml::XmlElementPtr root = document_->getRoot();
    // get_or_add creates Personal or Campaign when the loaded document lacks them.
    const zul::xml::XmlElementPtr personal = get_or_add_xml_child(root, "Personal");
    qvx::write_xml_value(personal, "Name", name_);
    qvx::write_xml_value(personal, "SmallAvatar", avatar_.pictureName);
    qvx::write_xml_value(personal, "Title", title_);
    qvx::write_xml_value(personal, "Motto", motto_);
    // Passwords are never kept in a profile.
    qvx::write_xml_value(personal, "Password", "");
    qvx::write_xml_value(personal, "KeepToken", keepToken_ ? "1" : "0");
    // token_fits_profile("") is false, so an empty token is written as "" too.
    qvx::write_xml_value(personal, "Token", token_fits_profile(token_) ? token_ : "");
    const zul::xml::XmlElementPtr campaign = get_or_add_xml_child(root, "Campaign");
    qvx::write_xml_value(campaign, "Missions", joined(missions_));
    qvx::write_xml_value(campaign, "Campaigns", joined(campaigns_));
}

bool PlayerProfile::save() {
    // A root exists only after a load has parsed one, so a profile never loaded is refused here.
    if (!document_->getRoot()) {
        ZUL_LOG_ERROR("game::PlayerProfile::save") << path_ << ": no profile was loaded to save";
        return false;
    }
    writeFields();
    if (!zul::platform::replace_file(path_, document_->toString(), kProfileFileMode)) {
        ZUL_LOG_ERROR("game::PlayerProfile::save") << path_ << " could not be written";
        return false;
    }
    return true;
}

std::string PlayerProfile::toString() const { return document_->toString(); }

bool is_profile_name(const std::string& name) {
    // Example: "Al" is too short, "3rd" starts with a digit, and "Sir Bob-2" passes. The length
    // must be 3 to 25.
    if (name.size() < 3 || name.size() > 25 || !is_ascii_letter(name[0]))
        return false;
    return std::all_of(name.begin() + 1, name.end(), [](char c) {
        return is_ascii_letter(c) || (c >= '0' && c <= '9') || c == ' ' || c == '_' || c == '.' ||
               c == '-';
    });
}

bool token_fits_profile(const std::string& token) {
    return !token.empty() && std::all_of(token.begin(), token.end(), [](char c) {
        // Only characters from '!' to '~' are allowed, so blanks, control characters and DEL fail,
        // and so do '<', '>' and '&'.
        return c > ' ' && c < 127 && c != '<' && c != '>' && c != '&';
    });
}

std::string profile_path(const std::string& name) {
    return std::string(kProfileFolder) + "/" + name + kProfileExtension;
}

std::string find_profile_file(const std::string& name) {
    if (!is_profile_name(name))
        return "";
    std::vector<std::string> files;
    // Sorting makes the result fixed when several files differ only in case: with "Bob.qvp" and
    // "bob.qvp" present, "Bob.qvp" sorts first in ASCII. An invalid name returns "" without
    // listing the folder.
    zul::dir::list_files(kProfileFolder, files, false);
    std::sort(files.begin(), files.end());
    const std::string extension = kProfileExtension;
    for (const std::string& file : files) {
        // Only the base name is kept, and the result is rebuilt as folder + "/" + base.
        const std::string base = file.substr(file.find_last_of('/') + 1);
        if (base.size() > extension.size() &&
            base.compare(base.size() - extension.size(), extension.size(), extension) == 0 &&
            equal_ignoring_case(base.substr(0, base.size() - extension.size()), name))
            return std::string(kProfileFolder) + "/" + base;
    }
    return "";
}

bool profile_exists(const std::string& name) { return !find_profile_file(name).empty(); }

bool apply_profile_changes(PlayerProfile& profile, const std::string& name, const std::string& title,
                           const AvatarInfo& avatar, bool& renamed) {
    renamed = false;
    // A full copy, so a failed save can restore every field and the old path at once.
    const PlayerProfile before = profile;
    const std::string oldPath = profile.getPath();
    const std::string newPath = profile_path(name);
    profile.setAvatar(avatar);
    profile.setName(name);
    profile.setTitle(title);
    profile.setPath(newPath);
    if (!profile.save()) {
        profile = before;
        return false;
    }
    // renamed compares the path strings, so a change of letter case alone counts as a rename.
    renamed = oldPath != newPath;
    struct stat oldFile, newFile;
    // The old and new paths are checked for one device and inode, so a file system that ignores
    // case, where "Bob" and "bob" name the same file, never loses the file it has just saved. The
    // guest profile file is never removed.
    const bool sameFile = ::stat(oldPath.c_str(), &oldFile) == 0 && ::stat(newPath.c_str(), &newFile) == 0 &&
                          oldFile.st_dev == newFile.st_dev && oldFile.st_ino == newFile.st_ino;
    if (renamed && !sameFile && !equal_ignoring_case(oldPath, profile_path(kGuestProfileName)))
        std::remove(oldPath.c_str());
    return true;
}

bool write_guest_profile() {
    ::mkdir(kProfileFolder, 0700);
    const std::string path = profile_path(kGuestProfileName);
    if (!zul::platform::replace_file(path, kGuestProfileText, kProfileFileMode)) {
        ZUL_LOG_ERROR("write_guest_profile") << path << " could not be written";
        return false;
    }
    return true;
}

}  // namespace game
