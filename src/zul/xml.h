// The game's own small XML parser and its element tree.
//
// This is deliberately not a conforming XML parser. Every data file of the game is written for
// its rules, and every reader relies on them:
// - the text is cut into markups (start tags, end tags, empty-element tags, comments, text
//   runs, CDATA sections); processing instructions and the XML declaration leave no trace;
// - the tree is built from start tags, end tags and text runs only: an element written as an
//   empty-element tag, comments and CDATA sections never reach the tree;
// - an end tag closes the innermost open element whatever name it carries;
// - tag names are compared without regard to letter case, and the name is everything between
//   the angle brackets, so a tag with attributes or blanks is never found by its bare name;
// - an element's text is its first text run, byte for byte: no trimming, no entity decoding;
//   text runs made only of white space are dropped.
// The parser never throws. On a broken text it writes "Error! parsing..." to standard output
// and builds the tree from what it cut before the fault.
//
//     zul::xml::SimpleXmlParser parser;
//     parser.parse(text);
//     zul::xml::XmlElementPtr root = parser.getRoot();   // empty when there was no start tag
//     if (root && root->findChild("size")) ...
#ifndef ZUL_XML_H
#define ZUL_XML_H

#include <memory>
#include <string>
#include <vector>

namespace zul {
namespace xml {

// The kinds of markup, as stored in XmlMarkUp::getType.
enum XmlMarkUpType {
    eXmlStartTag = 0,
    eXmlEndTag = 1,
    eXmlEmptyElemTag = 2,
    eXmlComment = 3,
    eXmlText = 4,
    eXmlCDATA = 5
};

// One piece of parsed text. Tags hold their whole text from "<" to ">"; comments and CDATA
// sections the characters between their delimiters; text runs the run as written.
class XmlMarkUp {
public:
    XmlMarkUp(int type, std::string text) : text_(std::move(text)), type_(type) {}
    virtual ~XmlMarkUp() = default;

    // Replaces the text (the options writer edits element values in place with it).
    virtual void setText(const std::string& text) { text_ = text; }

    const std::string& getText() const { return text_; }
    int getType() const { return type_; }

private:
    std::string text_;
    int type_;
};

class XmlTag : public XmlMarkUp {
protected:
    XmlTag(int type, std::string text) : XmlMarkUp(type, std::move(text)) {}
};

class XmlStartTag : public XmlTag {
public:
    explicit XmlStartTag(std::string text) : XmlTag(eXmlStartTag, std::move(text)) {}
};

class XmlEndTag : public XmlTag {
public:
    explicit XmlEndTag(std::string text) : XmlTag(eXmlEndTag, std::move(text)) {}
};

class XmlEmptyElemTag : public XmlTag {
public:
    explicit XmlEmptyElemTag(std::string text) : XmlTag(eXmlEmptyElemTag, std::move(text)) {}
};

class XmlComment : public XmlMarkUp {
public:
    explicit XmlComment(std::string text) : XmlMarkUp(eXmlComment, std::move(text)) {}
};

class XmlText : public XmlMarkUp {
public:
    explicit XmlText(std::string text) : XmlMarkUp(eXmlText, std::move(text)) {}
};

class XmlCDATA : public XmlMarkUp {
public:
    explicit XmlCDATA(std::string text) : XmlMarkUp(eXmlCDATA, std::move(text)) {}
};

class XmlElement;
using XmlMarkUpPtr = std::shared_ptr<XmlMarkUp>;
using XmlElementPtr = std::shared_ptr<XmlElement>;

// One element: its own markups (start tag, its text runs, its end tag when it was closed) and
// its child elements, both in document order. A tree lives as long as a pointer to its root.
class XmlElement {
public:
    XmlElement() = default;
    // Frees the subtree without recursion, so that a deeply nested document cannot exhaust
    // the stack.
    virtual ~XmlElement();

    virtual void addMarkUp(const XmlMarkUpPtr& markup);
    virtual void addChild(const XmlElementPtr& child);

    // The texts of all markups but the last, then every child's toString, then the last
    // markup's text. An element left open (start tag only) puts its start tag behind its
    // children.
    virtual std::string toString() const;
    // The first text run, byte for byte; "" when there is none.
    virtual std::string getText() const;
    // The first markup's text without its first and last character: "unit" for "<unit>",
    // "unit id='3'" for "<unit id='3'>".
    virtual std::string getTagName() const;
    // The texts of all own markups, then every child's getContent.
    virtual std::string getContent() const;
    // Makes out hold exactly the children, in order.
    virtual void getChildren(std::vector<XmlElementPtr>& out) const;

    // The first child whose tag name equals name without regard to letter case; empty when
    // there is none.
    XmlElementPtr findChild(const std::string& name) const;
    // Every direct child whose tag name equals name without regard to letter case, in order.
    std::vector<XmlElementPtr> find_children(const std::string& name) const;

    // Replaces the text of the first text run. An element written as a start tag directly
    // followed by its end tag gets an empty text run between them first; any other element
    // without a text run is left as it is.
    void setText(const std::string& text);

    // Open to other code, in the order described above.
    std::vector<XmlMarkUpPtr> markups;
    std::vector<XmlElementPtr> children;
};

// Whether two tag names are equal without regard to letter case (upper-cased character by
// character; names of different length never match).
bool tag_names_equal(const std::string& a, const std::string& b);

class XmlParser {
public:
    virtual ~XmlParser() = default;
    virtual void parse(const std::string& text) = 0;
    virtual void buildTree() = 0;
};

class SimpleXmlParser : public XmlParser {
public:
    SimpleXmlParser() = default;
    ~SimpleXmlParser() override;
    SimpleXmlParser(const SimpleXmlParser&) = delete;
    SimpleXmlParser& operator=(const SimpleXmlParser&) = delete;

    // Cuts the text into markups and builds the tree. Throws nothing; a broken text writes
    // "Error! parsing..." to standard output and keeps what was cut before the fault.
    void parse(const std::string& text) override;
    // Builds the elements from the markups of the last parse.
    void buildTree() override;

    // The element of the first start tag of the text; empty when there was none.
    XmlElementPtr getRoot() const;
    // The root's toString, "" without a root.
    std::string toString() const;

    // Every element of the last parse in the order of its start tag, and every markup in
    // text order.
    const std::vector<XmlElementPtr>& getElements() const { return elements_; }
    const std::vector<XmlMarkUpPtr>& getMarkUps() const { return markups_; }

private:
    std::vector<XmlElementPtr> elements_;
    std::vector<XmlMarkUpPtr> markups_;
};

}  // namespace xml
}  // namespace zul

#endif
