// The help pages of the play screen ("assets/help/controls.xml", a file a player can edit): the
// bytes read from a file as "Controls" reads them, the text and every picture name walked.
// Every picture kept names a datafile and an object, neither empty nor holding a "|".
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/common/help_pages.h"
#include "fuzz_support.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    qvfuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = qvfuzz::work_folder().write("controls.xml", qvfuzz::bytes(data, size));
    const HelpPages pages = load_help_pages(path);
    qvfuzz::touch(pages.text);
    for (const HelpPicture& picture : pages.pictures) {
        for (const std::string* part : {&picture.datafile, &picture.object})
            if (part->empty() || part->find('|') != std::string::npos)
                std::abort();
        qvfuzz::touch(picture.datafile);
        qvfuzz::touch(picture.object);
    }
    return 0;
}
