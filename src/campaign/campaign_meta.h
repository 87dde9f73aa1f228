// The campaign catalogue: what the campaign and tutorial menus list. A top-level file
// "campaign/*.meta" (root "CampaignMeta") names the campaign folders and the tutorial folders;
// each folder holds one "*.meta" file (root "Campaign") with its name, description, picture,
// Uuid, lock and mission files. Files are listed without a display (the first in name order).
//
//     game::QuorvaneCampaignMeta catalogue;
//     catalogue.load();  // throws; what was read before stays
//     catalogue.campaigns[0].folder + catalogue.campaigns[0].missions[0]  // campaign/x/m1.xml
//
// The catalogue is outside input: a folder or mission that is not a plain name, or a Uuid that
// is empty or has a blank, is refused ("Bad Xml value in: <Folder>").
#ifndef QV_CAMPAIGN_CAMPAIGN_META_H
#define QV_CAMPAIGN_CAMPAIGN_META_H

#include <string>
#include <vector>

#include "zul/xml.h"

namespace game {

struct CampaignMetaEntry {
    std::string folder;  // "campaign/" + the folder's name + "/"
    std::string name;
    std::string description;
    std::string image;
    std::string uuid;
    bool locked = false;
    std::vector<std::string> missions;  // file names within folder, in file order
};

class QuorvaneCampaignMeta {
public:
    // Fills campaigns and tutorials from "campaign/*.meta" (appends: call it once on a new
    // catalogue). Throws qvx::QuorvaneExceptionBase for a missing file, a wrong root, a missing
    // tag or a name that is not allowed; the entries read before stay. An unreadable top-level
    // file leaves the catalogue empty (its Error line logged).
    void load();
    void parseTopLevelMeta(const std::string& path);
    void parseFolders(const zul::xml::XmlElementPtr& element, std::vector<CampaignMetaEntry>& list);
    void parseLowLevelMeta(const std::string& folder, std::vector<CampaignMetaEntry>& list);

    std::vector<CampaignMetaEntry> campaigns;
    std::vector<CampaignMetaEntry> tutorials;
};

// The name (without its folder) of the first file, in name order, that matches the pattern
// ("campaign/*.meta": a folder, then a name with one "*"). Throws qvx::QuorvaneExceptionBase
// "No " + pattern + " files found!" when none does.
std::string find_first_file(const std::string& pattern);

}  // namespace game

#endif
