// The game's XML parser on any text, then the walks its callers make: each element's text and
// tag name, finding children by name, and the whole tree back as text (only for small inputs:
// the game prints trees of its own files, whose size it knows).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "quiet_log.h"
#include "zul/xml.h"

namespace {

using zul::xml::XmlElementPtr;

// Enough for every file the game writes by hand; a walk over more is only slower, not deeper.
constexpr std::size_t kLargestPrintedInput = 4096;
// findChild scans the children: checking each of a thousand children would be quadratic.
constexpr std::size_t kChildrenChecked = 16;

void walk(const zul::xml::XmlElement& element) {
    qvfuzz::touch(element.getText());
    const std::string name = element.getTagName();
    qvfuzz::touch(name);
    qvfuzz::touch(element.find_children(name).size());
    for (std::size_t i = 0; i < element.children.size() && i < kChildrenChecked; ++i) {
        // A child is always found by its own tag name (itself or an earlier namesake).
        const XmlElementPtr found = element.findChild(element.children[i]->getTagName());
        if (!found)
            std::abort();
        qvfuzz::touch(found->getText());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    qvfuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zul::xml::SimpleXmlParser parser;
    parser.parse(qvfuzz::bytes(data, size));
    for (const auto& markup : parser.getMarkUps())
        qvfuzz::touch(markup->getText());
    // Every element, flat: a deep document does not make this walk deep.
    for (const XmlElementPtr& element : parser.getElements())
        walk(*element);
    const XmlElementPtr root = parser.getRoot();
    if (root && size <= kLargestPrintedInput) {
        qvfuzz::touch(parser.toString());
        qvfuzz::touch(root->getContent());
        // The options writer's edit: a new text for the first child, then the tree printed.
        if (!root->children.empty()) {
            root->children.front()->setText("edited");
            qvfuzz::touch(root->toString());
        }
    }
    return 0;
}
