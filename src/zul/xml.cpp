/*
 * Implements the element tree and the parser that fills it. parse runs the markup rules over the
 * text into markups_, and buildTree walks that list with a stack of open elements. Each markup
 * object is shared between the list and its element. Elements are held both by elements_ and by
 * their parent's children, so a tree stays usable after the parser is gone while the caller keeps
 * a pointer to its root.
 */
#include "zul/xml.h"

#include <cctype>

#include "zul/xml_rules.h"

namespace zul {
namespace xml {

XmlElement::~XmlElement() {
    std::vector<XmlElementPtr> pending;
    pending.swap(children);
    while (!pending.empty()) {
        XmlElementPtr element = std::move(pending.back());
        pending.pop_back();
        // Only an element that this pointer alone still holds has its children moved out before it
        // dies, so each destructor in the chain finds an empty list and no call nests; an element
        // kept elsewhere keeps its subtree.
        if (element && element.use_count() == 1) {
            for (XmlElementPtr& child : element->children)
                pending.push_back(std::move(child));
            element->children.clear();
        }
    }
}

void XmlElement::addMarkUp(const XmlMarkUpPtr& markup) { markups.push_back(markup); }

void XmlElement::addChild(const XmlElementPtr& child) { children.push_back(child); }

std::string XmlElement::toString() const {
    std::string out;
    // Example: <a><b>y</b>z</a> gives a the markups <a>, z, </a>, so the result is
    // <a>z<b>y</b></a>: every own text run comes before the children, wherever it was written.
    for (std::size_t i = 0; i + 1 < markups.size(); ++i)
        out += markups[i]->getText();
    for (const XmlElementPtr& child : children)
        out += child->toString();
    if (!markups.empty())
        out += markups.back()->getText();
    return out;
}

std::string XmlElement::getText() const {
    for (const XmlMarkUpPtr& markup : markups)
        if (markup->getType() == eXmlText)
            return markup->getText();
    return std::string();
}

std::string XmlElement::getTagName() const {
    if (markups.empty())
        return std::string();
    const std::string& tag = markups.front()->getText();
    // With fewer than two characters there are no brackets to strip.
    if (tag.size() < 2)
        return std::string();
    return tag.substr(1, tag.size() - 2);
}

std::string XmlElement::getContent() const {
    std::string out;
    for (const XmlMarkUpPtr& markup : markups)
        out += markup->getText();
    for (const XmlElementPtr& child : children)
        out += child->getContent();
    return out;
}

void XmlElement::getChildren(std::vector<XmlElementPtr>& out) const { out = children; }

XmlElementPtr XmlElement::findChild(const std::string& name) const {
    for (const XmlElementPtr& child : children)
        if (tag_names_equal(child->getTagName(), name))
            return child;
    return XmlElementPtr();
}

std::vector<XmlElementPtr> XmlElement::find_children(const std::string& name) const {
    std::vector<XmlElementPtr> found;
    for (const XmlElementPtr& child : children)
        if (tag_names_equal(child->getTagName(), name))
            found.push_back(child);
    return found;
}

void XmlElement::setText(const std::string& text) {
    if (markups.size() == 2)
        markups.insert(markups.begin() + 1, std::make_shared<XmlText>(std::string()));
    // An existing run is the same object as in the parser's markup list, so the new text shows
    // there too.
    for (const XmlMarkUpPtr& markup : markups) {
        if (markup->getType() == eXmlText) {
            markup->setText(text);
            return;
        }
    }
}

bool tag_names_equal(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

SimpleXmlParser::~SimpleXmlParser() {
    elements_.clear();
    markups_.clear();
}

void SimpleXmlParser::parse(const std::string& text) {
    elements_.clear();
    markups_.clear();

    // The size counts the terminating null of c_str, so the last character read is that null,
    // which ends the rule loop; the cursor borrows the buffer and does not free it.
    TextCursor cursor(text.c_str(), static_cast<std::uint32_t>(text.size() + 1), false);
    RuleManager manager(&cursor);
    manager.addRule(std::make_shared<XmlTextRule>(&cursor, &markups_));
    manager.addRule(std::make_shared<XmlCDATARule>(&cursor, &markups_));
    manager.addRule(std::make_shared<XmlCommentRule>(&cursor, &markups_));
    manager.addRule(std::make_shared<XmlProcessingInstructionRule>(&cursor, &markups_));
    manager.addRule(std::make_shared<XmlTagRule>(&cursor, &markups_));
    manager.run();

    buildTree();
}

void SimpleXmlParser::buildTree() {
    // Raw pointers suffice because elements_ owns each element for the whole walk. Example:
    // <a><b>t</b></a> opens a, makes b its child, gives t to b, and then each end tag closes the
    // innermost element.
    std::vector<XmlElement*> open;
    for (const XmlMarkUpPtr& markup : markups_) {
        switch (markup->getType()) {
        case eXmlStartTag: {
            auto element = std::make_shared<XmlElement>();
            element->addMarkUp(markup);
            if (!open.empty())
                open.back()->addChild(element);
            open.push_back(element.get());
            elements_.push_back(element);
            break;
        }
        case eXmlEndTag:
            // An end tag with nothing open is dropped; elements still open at the end keep only
            // their start tag and their text runs.
            if (!open.empty()) {
                open.back()->addMarkUp(markup);
                open.pop_back();
            }
            break;
        case eXmlText:
            // A run outside every element has nowhere to go and is left out of the tree.
            if (!open.empty())
                open.back()->addMarkUp(markup);
            break;
        default:  // empty-element tags, comments and CDATA sections stay out of the tree
            break;
        }
    }
}

XmlElementPtr SimpleXmlParser::getRoot() const {
    return elements_.empty() ? XmlElementPtr() : elements_.front();
}

std::string SimpleXmlParser::toString() const {
    const XmlElementPtr root = getRoot();
    return root ? root->toString() : std::string();
}

}  // namespace xml
}  // namespace zul
