// Player profiles: the identity the player chooses (name, title, motto, avatar picture), the
// remembered login of the web service and the campaign missions completed under that name.
// Each profile is one XML file "profile/" + name + ".qvp"; the application holds the current
// one, whose name the user options remember. A "Guest" profile always exists: its file is
// written from a fixed text when it is missing.
//
//     <Profile><Version>1</Version>
//       <Personal><SmallAvatar>human_small_male_avatar_1</SmallAvatar><Name>Alice</Name>
//                 <Title>Lady</Title><Motto></Motto><Password></Password>
//                 <KeepToken>1</KeepToken><Token>...</Token></Personal>
//       <Campaign><Missions>uuid uuid</Missions><Campaigns>uuid</Campaigns></Campaign>
//       <MP></MP></Profile>
//
// Like the options, a profile keeps the parsed document of its file, so that saving changes
// only the elements it owns. No password is kept: "Password" is never read and written empty.
// Profile files hold the login token and are readable by their owner only (mode 0600).
#ifndef QV_APP_COMMON_PLAYER_PROFILE_H
#define QV_APP_COMMON_PLAYER_PROFILE_H

#include <memory>
#include <string>
#include <vector>

struct BITMAP;

namespace zul {
namespace xml {
class SimpleXmlParser;
}
}  // namespace zul

namespace game {

// One avatar picture of the datafile "profile", by its name. The names follow the scheme
// group_size_sex_word_number ("human_small_male_avatar_3"); a name of another shape gives an
// invalid avatar (number -1), as "guest_small_avatar" does.
struct AvatarInfo {
    bool male = false;
    bool small = false;
    int number = -1;
    std::string group;
    std::string pictureName;
    // The picture in the "profile" datafile, not owned; null until the profile screen has
    // looked it up.
    BITMAP* picture = nullptr;

    bool isValid() const { return number > -1; }
    // Same sex, size, number and group (the picture and its name are not compared).
    bool operator==(const AvatarInfo& other) const;
    bool operator!=(const AvatarInfo& other) const { return !(*this == other); }
};

// The avatar of a picture name. A name of five parts whose fifth is not a whole number throws
// qvx::QuorvaneExceptionBase naming it.
AvatarInfo make_avatar_info(const std::string& pictureName);

class PlayerProfile {
public:
    PlayerProfile();
    ~PlayerProfile();
    PlayerProfile(const PlayerProfile& other);
    PlayerProfile& operator=(const PlayerProfile& other);
    PlayerProfile(PlayerProfile&& other) noexcept;
    PlayerProfile& operator=(PlayerProfile&& other) noexcept;

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getTitle() const { return title_; }
    void setTitle(const std::string& title) { title_ = title; }
    const std::string& getMotto() const { return motto_; }
    const AvatarInfo& getAvatar() const { return avatar_; }
    void setAvatar(const AvatarInfo& avatar) { avatar_ = avatar; }
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }
    bool keepToken() const { return keepToken_; }
    void setKeepToken(bool keep) { keepToken_ = keep; }
    const std::string& getToken() const { return token_; }
    // A token that the file could not hold (see token_fits_profile) is dropped with a Warning.
    void setToken(const std::string& token);
    const std::vector<std::string>& getMissions() const { return missions_; }
    const std::vector<std::string>& getCampaigns() const { return campaigns_; }
    // The name is "guest" in any letter case.
    bool isGuest() const;
    // Appends a completed mission's Uuid unless it is there already; true when appended.
    bool addCompletedMission(const std::string& uuid);

    // Reads the file at the path, all or nothing: on any error the profile stays as it was and
    // the error is thrown (qvx::QuorvaneExceptionBase: path + " not found!" for a missing or
    // unparsable file; qvx::XmlTagNoFoundException for a root other than "Profile" or a
    // missing "Personal", "Name", "SmallAvatar" or "Title"; the avatar's number error).
    void load();
    // Writes the fields into the kept document (elements it lacks are appended, "Campaign"
    // among them) and the document to the path, mode 0600, replacing the file whole. False,
    // with an Error line, when nothing was loaded or the file could not be written: the old
    // file is then untouched.
    bool save();
    // The document's text as save writes it ("" when nothing was loaded).
    std::string toString() const;

private:
    void writeFields();

    bool keepToken_ = false;
    std::string token_;
    std::string name_ = "Guest";
    std::string title_ = "Lord";
    std::string motto_;
    AvatarInfo avatar_;
    std::vector<std::string> missions_;
    std::vector<std::string> campaigns_;
    std::unique_ptr<zul::xml::SimpleXmlParser> document_;
    std::string path_;
};

// The name of the Guest profile and the text its file is written with.
extern const char* const kGuestProfileName;
extern const char* const kGuestProfileText;

// A name a profile may have, and so a file name under "profile/": a letter, then 2 to 24
// letters, digits, blanks, "_", "." or "-" (letters are ASCII).
bool is_profile_name(const std::string& name);
// Whether the web service's token can be kept in a profile: printable ASCII without blanks,
// "<", ">" or "&" (the XML writer does not escape), and not empty.
bool token_fits_profile(const std::string& token);

// "profile/" + name + ".qvp".
std::string profile_path(const std::string& name);
// Whether a file "profile/<name>.qvp" exists, the name compared without regard to case.
bool profile_exists(const std::string& name);
// The file of the profile called name as it is spelled on disk (case ignored when comparing),
// the first in byte order; "" when there is none or the name is no profile name.
std::string find_profile_file(const std::string& name);
// Apply of the profile screen: the profile takes the name, title and avatar and is saved to
// profile_path(name). Only once that file is written is a renamed profile's old file deleted
// (never the Guest file, whose profile stays for the next player); renamed then says whether
// the options' profile must follow. A failed save puts the profile back as it was, path
// included, and answers false: no file changes.
bool apply_profile_changes(PlayerProfile& profile, const std::string& name, const std::string& title,
                           const AvatarInfo& avatar, bool& renamed);
// Writes the Guest text to "profile/Guest.qvp" (mode 0600), making the folder when needed;
// false, with an Error line, when it cannot.
bool write_guest_profile();

}  // namespace game

#endif
