// The campaign catalogue: the first byte chooses which file the rest becomes in a catalogue
// folder of its own (0: the top-level file, else the folder file of a folder the top-level
// file names), and the catalogue is loaded from there as the campaign menu loads it. Nothing
// but the reader's own refusal may leave it; every entry it keeps names plain folders and
// missions and a Uuid without blanks.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <boost/lexical_cast.hpp>

#include "campaign/campaign.h"
#include "campaign/campaign_meta.h"
#include "fuzz_support.h"
#include "quiet_log.h"
#include "world/exceptions.h"

namespace {

const char* const kTopLevel =
    "<CampaignMeta><Campaign><Folder>north</Folder></Campaign><Tutorial><Folder>north</Folder></Tutorial></CampaignMeta>";
const char* const kFolder =
    "<Campaign><Name>N</Name><Description>D</Description><Uuid>{1}</Uuid><Missions><Mission>m1.xml</Mission>"
    "</Missions></Campaign>";

void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void check(const std::vector<game::CampaignMetaEntry>& entries) {
    for (const game::CampaignMetaEntry& entry : entries) {
        if (!qvx::campaign::is_plain_uuid(entry.uuid))
            std::abort();
        for (const std::string& mission : entry.missions)
            if (!qvx::campaign::is_plain_name(mission))
                std::abort();
        qvfuzz::touch(entry.folder + entry.name + entry.description + entry.image);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    qvfuzz::quiet_log();
    std::filesystem::create_directories(qvfuzz::work_folder().file("campaign/north"));
    std::filesystem::current_path(qvfuzz::work_folder().path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string text = qvfuzz::bytes(data + 1, size - 1);
    const bool topLevel = data[0] == 0;
    write("campaign/top.meta", topLevel ? text : std::string(kTopLevel));
    write("campaign/north/north.meta", topLevel ? std::string(kFolder) : text);
    game::QuorvaneCampaignMeta catalogue;
    try {
        catalogue.load();
    } catch (const qvx::QuorvaneExceptionBase&) {
    } catch (const boost::bad_lexical_cast&) {
    }
    check(catalogue.campaigns);
    check(catalogue.tutorials);
    return 0;
}
