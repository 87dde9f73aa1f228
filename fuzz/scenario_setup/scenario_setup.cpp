// The set-up elements of a mission file: "PlayerInitInfo", "Diplomacy" and "Centering" read
// from the same bytes, as the campaign loader hands them over. Only the records' own refusals
// may leave a read: the five-player rule, a missing or unknown control word, an id that is no
// whole number.
#include <cstdint>
#include <exception>
#include <string>

#include <boost/lexical_cast.hpp>

#include "fuzz_support.h"
#include "quiet_log.h"
#include "world/exceptions.h"
#include "world/scenario_setup.h"
#include "zul/xml.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    qvfuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zul::xml::SimpleXmlParser parser;
    parser.parse(qvfuzz::bytes(data, size));
    const zul::xml::XmlElementPtr root = parser.getRoot();
    if (!root)
        return 0;
    qvx::PlayerInitInfo players;
    try {
        players.readFrom(root->findChild("PlayerInitInfo"));
    } catch (const qvx::QuorvaneExceptionBase&) {
    }
    for (const qvx::PlayerInitParameters& entry : players.entries)
        qvfuzz::touch(static_cast<std::size_t>(entry.type + entry.side + entry.money + entry.mana));
    qvx::DiplomacyInfo diplomacy;
    try {
        diplomacy.readFrom(root->findChild("Diplomacy"));
    } catch (const boost::bad_lexical_cast&) {
    }
    for (const auto& group : diplomacy.groups)
        qvfuzz::touch(group.size());
    qvx::CenteringInfo centering;
    centering.readFrom(root->findChild("Centering"));
    qvfuzz::touch(static_cast<std::size_t>(centering.mode + centering.unitId + centering.pos.x));
    return 0;
}
