// The machinery behind zul::xml::SimpleXmlParser::parse: a text cursor, five rules that cut
// markups out of the text, and the manager that runs them pass after pass. Only the parser and
// its tests need this header.
//
// Each pass reads one character from where the last pass ended, then offers it to the rules in
// order (text, CDATA, comment, processing instruction, tag). Every rule starts just behind that
// character. A "<" runs a rule's apply, any other character its reset. The first rule that
// takes something ends the pass; a rule result other than 0 ends the whole run.
#ifndef ZUL_XML_RULES_H
#define ZUL_XML_RULES_H

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "zul/condition.h"
#include "zul/xml.h"

namespace zul {
namespace logic {

// Binds a condition to two member functions of an object: the value compared against is read
// through a pointer at each test, so it follows changes of the object's field.
template <class Value, class Compare, class Object>
class ConditionExToMem : public BasicCondition<Value> {
public:
    using OnTrue = int (Object::*)();
    using OnFalse = void (Object::*)();

    ConditionExToMem(const Value* value, OnTrue onTrue, OnFalse onFalse, Object* object)
        : value_(value), onTrue_(onTrue), onFalse_(onFalse), object_(object) {}

    bool evaluate(const Value& value) override {
        if (Compare()(value, *value_)) {
            (object_->*onTrue_)();
            return true;
        }
        (object_->*onFalse_)();
        return false;
    }

private:
    const Value* value_;
    OnTrue onTrue_;
    OnFalse onFalse_;
    Object* object_;
};

}  // namespace logic

namespace xml {

// A read position over a text whose terminating NUL counts as its last character.
class TextCursor {
public:
    // size is the text length plus one. A cursor that owns the characters frees them.
    TextCursor(const char* data, std::uint32_t size, bool owns = false);
    ~TextCursor();
    TextCursor(const TextCursor&) = delete;
    TextCursor& operator=(const TextCursor&) = delete;

    // The character at the position, which then moves on; 0 (and no move) at the end.
    char read();
    // The same without moving.
    char peek() const;
    bool atEnd() const;
    // Reads the literal character by character; on the first difference goes back to where
    // the match began and answers false.
    bool match(const char* literal);

    std::uint32_t position() const { return position_; }
    void setPosition(std::uint32_t position) { position_ = position; }
    const char* data() const { return data_; }

private:
    std::uint32_t size_;
    std::uint32_t position_ = 0;
    const char* data_;
    bool owns_;
};

class Rule {
public:
    enum { eResultOk = 0, eResultError = 10 };

    virtual ~Rule() = default;
    // Run when the pass's character equals the trigger.
    virtual int apply() = 0;
    // Run when it does not.
    virtual void reset() = 0;
    virtual int getResult() const { return result; }

    char trigger = '<';
    bool matched = false;
    int result = eResultOk;
};

class RuleEx : public Rule {
public:
    RuleEx(TextCursor* cursor, std::vector<XmlMarkUpPtr>* output)
        : cursor_(cursor), output_(output) {}

protected:
    // Takes the construct when the text behind the "<" goes on with opening; else resets and
    // leaves the cursor where it was.
    bool opens(const char* opening);

    TextCursor* cursor_;
    std::vector<XmlMarkUpPtr>* output_;
};

// Cuts text runs. A run that is empty or only white space is dropped; a run that reaches the
// end of the text (trailing white space included) is an error.
class XmlTextRule : public RuleEx {
public:
    using RuleEx::RuleEx;
    int apply() override;
    void reset() override;
};

// "<![CDATA[" ... "]]>".
class XmlCDATARule : public RuleEx {
public:
    using RuleEx::RuleEx;
    int apply() override;
    void reset() override;
};

// "<!--" ... "-->"; the search for "-->" starts one character behind "<!--".
class XmlCommentRule : public RuleEx {
public:
    using RuleEx::RuleEx;
    int apply() override;
    void reset() override;
};

// "<?" ... "?>", dropped; the search for "?>" starts one character behind "<?".
class XmlProcessingInstructionRule : public RuleEx {
public:
    using RuleEx::RuleEx;
    int apply() override;
    void reset() override;
};

// Start, end and empty-element tags: everything up to the first ">"; a blank right behind
// the "<" is an error.
class XmlTagRule : public RuleEx {
public:
    using RuleEx::RuleEx;
    int apply() override;
    void reset() override;
};

using RulePtr = std::shared_ptr<Rule>;
using RuleCondition = logic::BasicCondition<char>;
using RuleConditionPtr = std::shared_ptr<RuleCondition>;
using RuleTrigger = logic::ConditionExToMem<char, std::equal_to<char>, Rule>;

// While one lives, the parsers of this thread write no "Error! parsing..." line: a reader
// that reports its own failures (a Warning, a refusal) asks failed() instead. Scopes nest; the
// innermost one hears of the faults.
class QuietParsing {
public:
    QuietParsing();
    ~QuietParsing();
    QuietParsing(const QuietParsing&) = delete;
    QuietParsing& operator=(const QuietParsing&) = delete;
    // A text parsed while this scope was the innermost was broken.
    bool failed() const { return failed_; }

private:
    friend class RuleManager;
    QuietParsing* outer_;
    bool failed_ = false;
};

class RuleManager {
public:
    explicit RuleManager(TextCursor* cursor) : cursor_(cursor) {}
    virtual ~RuleManager() = default;

    void addRule(const RulePtr& rule) { rules_.push_back(rule); }
    // Appends one trigger condition per rule, in rule order.
    virtual void bindRules(std::vector<RuleConditionPtr>& conditions,
                           std::vector<RulePtr>& rules);
    // One pass.
    virtual void applyRules(std::vector<RuleConditionPtr>& conditions,
                            std::vector<RulePtr>& rules);
    // Passes until the end of the text or the first error; an error writes
    // "Error! parsing..." to standard output, or only tells the QuietParsing scope.
    void run();

    int getResult() const { return result_; }

private:
    TextCursor* cursor_;
    std::vector<RulePtr> rules_;
    int result_ = 0;
};

}  // namespace xml
}  // namespace zul

#endif
