// The info texts of the new game's level settings page ("gui/new_game_dlg_page2.xml", a file
// a player can edit): the bytes read from a file as the new-game state reads it, every text
// walked. A file either gives its texts, each under an identifier 0 to 7, or is refused with
// the game's own exception.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/common/new_game.h"
#include "app/common/xml_util.h"
#include "fuzz_support.h"
#include "quiet_log.h"
#include "world/exceptions.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    qvfuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = qvfuzz::work_folder().write("page2.xml", qvfuzz::bytes(data, size));
    zul::xml::SimpleXmlParser parser;
    try {
        const auto texts = game::read_new_game_info_texts(qvx::RunParser(parser, path.c_str()));
        for (const auto& [id, text] : texts) {
            if (id < game::eNewGameSelId_Capital || id > game::eNewGameSelId_DefaultText)
                std::abort();
            qvfuzz::touch(text);
        }
    } catch (const qvx::QuorvaneExceptionBase&) {
    }
    return 0;
}
