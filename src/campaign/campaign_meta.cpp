/*
 * Builds the menu catalogue from two levels of XML. load() takes the first "*.meta" file in name
 * order under campaign/, and parseTopLevelMeta reads its Campaign and Tutorial children.
 * parseFolders hands each Folder's text to parseLowLevelMeta, which reads that folder's own first
 * ".meta" file into one CampaignMetaEntry. An entry is appended only after all its tags were read,
 * so a throw drops the current entry but keeps earlier ones. Campaign folders are read before
 * tutorial folders, so a failure among the former leaves tutorials empty.
 */
#include "campaign/campaign_meta.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <boost/lexical_cast.hpp>

#include "app/common/xml_util.h"
#include "campaign/campaign.h"
#include "rules/xml_enum_readers.h"
#include "rules/xml_readers.h"
#include "world/exceptions.h"
#include "zul/log.h"

namespace game {

std::string find_first_file(const std::string& pattern) {
    const std::string::size_type slash = pattern.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash);
    const std::string mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    const std::string::size_type star = mask.find('*');
    const std::string head = star == std::string::npos ? mask : mask.substr(0, star);
    const std::string tail = star == std::string::npos ? "" : mask.substr(star + 1);
    std::vector<std::string> names;
    std::error_code error;
    // A directory error ends the scan instead of throwing. An empty result then becomes the
    // not-found exception.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        if (!it->is_regular_file(kind))
            continue;
        const std::string name = it->path().filename().string();
        // The length test keeps head and tail from overlapping. With head "a." and tail ".meta",
        // "a.meta" has 6 characters, fewer than the 7 required, so it is refused.
        if (name.size() >= head.size() + tail.size() && name.compare(0, head.size(), head) == 0 &&
            name.compare(name.size() - tail.size(), tail.size(), tail) == 0 &&
            (star != std::string::npos || name == mask))
            names.push_back(name);
    }
    if (names.empty())
        throw qvx::QuorvaneExceptionBase("No " + pattern + " files found!");
    // The smallest name by std::string comparison wins, which is byte order, so "B.meta" comes
    // before "a.meta".
    return *std::min_element(names.begin(), names.end());
}

void QuorvaneCampaignMeta::load() {
    ZUL_LOG_INFO("game::QuorvaneCampaignMeta::load") << "QuorvaneCampaignMeta::load()";
    parseTopLevelMeta("campaign/" + find_first_file("campaign/*.meta"));
}

void QuorvaneCampaignMeta::parseTopLevelMeta(const std::string& path) {
    ZUL_LOG_INFO("game::QuorvaneCampaignMeta::parseTopLevelMeta")
        << " QuorvaneCampaignMeta::parseTopLevelMeta -> " << path;
    zul::xml::SimpleXmlParser parser;
    const zul::xml::XmlElementPtr root = qvx::RunParser(parser, path.c_str());
    // A top-level file that yields no root returns here and leaves both lists unchanged.
    if (!root)
        return;
    if (root->getTagName() != "CampaignMeta")
        throw qvx::XmlTagNoFoundException(path, "CampaignMeta");
    parseFolders(get_required_xml_child(root, "Campaign"), campaigns);
    parseFolders(get_required_xml_child(root, "Tutorial"), tutorials);
}

void QuorvaneCampaignMeta::parseFolders(const zul::xml::XmlElementPtr& element,
                                        std::vector<CampaignMetaEntry>& list) {
    ZUL_LOG_INFO("game::QuorvaneCampaignMeta::parseFolders") << "Parse folders";
    for (const zul::xml::XmlElementPtr& folder : element->find_children("Folder"))
        parseLowLevelMeta(folder->getText(), list);
}

void QuorvaneCampaignMeta::parseLowLevelMeta(const std::string& folder, std::vector<CampaignMetaEntry>& list) {
    const char* const where = "game::QuorvaneCampaignMeta::parseLowLevelMeta";
    ZUL_LOG_INFO(where) << "QuorvaneCampaignMeta::parseLowLevelMeta() -> " << folder;
    // The folder must be one plain name before it is joined into "campaign/<name>/", so the path
    // stays a direct subfolder of campaign.
    if (!qvx::campaign::is_plain_name(folder))
        throw qvx::BadXmlValueException("Folder");
    CampaignMetaEntry entry;
    entry.folder = "campaign/" + folder + "/";
    const std::string path = entry.folder + find_first_file(entry.folder + "*.meta");
    zul::xml::SimpleXmlParser parser;
    const zul::xml::XmlElementPtr root = qvx::RunParser(parser, path.c_str());
    if (!root)
        return;
    if (root->getTagName() != "Campaign")
        throw qvx::XmlTagNoFoundException(path, "Campaign");
    read_child_string(root, "Name", entry.name);
    read_child_string(root, "Description", entry.description);
    read_child_string(root, "Uuid", entry.uuid);
    if (!qvx::campaign::is_plain_uuid(entry.uuid))
        throw qvx::BadXmlValueException("Uuid");
    try_read_child_string(root, "Image", entry.image);
    // Locked is optional. A value that does not convert becomes BadXmlValueException("Locked").
    try {
        try_read_child_bool(root, "Locked", entry.locked);
    } catch (const boost::bad_lexical_cast&) {
        throw qvx::BadXmlValueException("Locked");
    }
    for (const zul::xml::XmlElementPtr& mission : get_required_xml_child(root, "Missions")->find_children("Mission")) {
        const std::string name = mission->getText();
        if (!qvx::campaign::is_plain_name(name))
            throw qvx::BadXmlValueException("Mission");
        ZUL_LOG_INFO(where) << "Mission -> " << name;
        entry.missions.push_back(name);
    }
    list.push_back(entry);
}

}  // namespace game
