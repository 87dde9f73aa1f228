// Quest templates: the file is filled as a site's creator fills it (its placeholders checked,
// then formatted) and read as one objective of the campaign, and the text is also read as an
// objective directly. Nothing may leave create_quest; the reader refuses with its own
// exceptions only; a refused text adds no objective and takes no id.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <boost/lexical_cast.hpp>

#include "campaign/campaign.h"
#include "campaign/quest.h"
#include "fuzz_support.h"
#include "quiet_log.h"
#include "world/exceptions.h"
#include "zul/format.h"

namespace {

// Fills the template as the portal's creator does, with fixed values.
class FuzzCreator : public qvx::quest::QuestCreator {
public:
    bool customize(std::string& text, Unit*) override {
        if (!qvx::quest::placeholders_within(text, 8))
            return false;
        text = (zul::Format(text) % "A<b>&c" % "<unit><id>100000</id></unit><pos><x>1</x><y>2</y></pos>" %
                "1|2" % "<unit><id>100000</id></unit>" % "1|2" % "Blood Demon" %
                "<armies><army><player>3</player></army></armies>" % 40)
                   .str();
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    qvfuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = qvfuzz::bytes(data, size);
    qvx::campaign::Campaign& campaign = qvx::game_campaign();
    campaign.clear();

    const std::string path = qvfuzz::work_folder().file("input.quest");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    FuzzCreator creator;
    const auto quest = qvx::quest::create_quest(nullptr, path, creator);
    if (campaign.objectives.size() != (quest ? 1u : 0u))
        std::abort();
    if (quest) {
        qvfuzz::touch(quest->toString());
        qvfuzz::touch(quest->hookParams);
        for (const auto& outcome : quest->outcomes)
            qvfuzz::touch(outcome.actions + outcome.question);
    }

    campaign.clear();
    try {
        const auto objective = campaign.readObjectiveFromText(text);
        if (objective)
            qvfuzz::touch(objective->toString());
    } catch (const qvx::QuorvaneExceptionBase&) {
        if (campaign.objectiveIds.next != qvx::campaign::IdGenerator::kFirst)
            std::abort();
    } catch (const boost::bad_lexical_cast&) {
        if (campaign.objectiveIds.next != qvx::campaign::IdGenerator::kFirst)
            std::abort();
    }
    campaign.clear();
    return 0;
}
