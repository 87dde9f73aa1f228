// qv_xmltree FILE: prints the element tree that the game reads from an XML file, one element a
// line, indented by depth: the tag name, then the element's text in quotes when it has one.
// Exits with 1 when the file cannot be read or holds no element, 2 on a wrong command line.
#include <cstdio>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "zul/dir.h"
#include "zul/xml.h"

namespace {

// The text with line ends, tabs, quotes and backslashes written as escapes, so that each
// element stays on one line and the white space is visible.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

void print_tree(const zul::xml::XmlElementPtr& root, std::ostream& out) {
    // Depth first without recursion: a deeply nested file must not exhaust the stack.
    std::vector<std::pair<zul::xml::XmlElementPtr, std::size_t>> pending{{root, 0}};
    while (!pending.empty()) {
        const auto [element, depth] = pending.back();
        pending.pop_back();
        out << std::string(2 * depth, ' ') << element->getTagName();
        const std::string text = element->getText();
        if (!text.empty())
            out << " = " << quoted(text);
        out << '\n';
        for (auto child = element->children.rbegin(); child != element->children.rend(); ++child)
            pending.emplace_back(*child, depth + 1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: qv_xmltree FILE\n";
        return 2;
    }
    const std::string path = argv[1];
    zul::dir::ReadOnlyFile file(path);
    if (!file.loaded()) {
        std::cerr << "qv_xmltree: cannot read " << path << '\n';
        return 1;
    }
    zul::xml::SimpleXmlParser parser;
    parser.parse(file.content());
    const zul::xml::XmlElementPtr root = parser.getRoot();
    if (!root) {
        std::cerr << "qv_xmltree: no element in " << path << '\n';
        return 1;
    }
    print_tree(root, std::cout);
    return 0;
}
