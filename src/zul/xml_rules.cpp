/*
 * Cuts XML text into markups. TextCursor walks a byte buffer, each rule class recognizes one kind
 * of markup and appends it to a shared list, and RuleManager tries the rules in order from one
 * start position until the text ends or a rule reports a nonzero result. A rule claims a step by
 * leaving matched true; opens, used by the CDATA, comment and processing-instruction rules, clears
 * it through reset when the opening literal is absent, so the step passes to the next rule.
 * QuietParsing scopes, chained per thread, turn the failure message into a flag.
 */
#include "zul/xml_rules.h"

#include <iostream>
#include <mutex>
#include <string>

#include "zul/log.h"
#include "zul/split.h"

namespace zul {
namespace xml {

TextCursor::TextCursor(const char* data, std::uint32_t size, bool owns)
    : size_(size), data_(data), owns_(owns) {}

TextCursor::~TextCursor() {
    if (owns_)
        delete[] data_;
}

char TextCursor::read() {
    if (data_ && position_ < size_)
        return data_[position_++];
    return 0;
}

char TextCursor::peek() const {
    if (data_ && position_ < size_)
        return data_[position_];
    return 0;
}

bool TextCursor::atEnd() const { return data_ && position_ == size_; }

// On a mismatch the position goes back to where it was, so a failed match consumes nothing.
bool TextCursor::match(const char* literal) {
    const std::uint32_t begin = position_;
    for (const char* p = literal; *p; ++p) {
        if (read() != *p) {
            position_ = begin;
            return false;
        }
    }
    return true;
}

namespace {

bool all_space(const char* begin, const char* end) {
    for (const char* p = begin; p != end; ++p)
        if (!is_space(*p))
            return false;
    return true;
}

std::string slice(const TextCursor& cursor, std::uint32_t begin, std::uint32_t end) {
    return std::string(cursor.data() + begin, cursor.data() + end);
}

// Scans for the closing literal of a comment or processing instruction: advances one character
// first, then tries the literal. Answers whether it was found; at the end of the text the rule's
// result becomes an error.
bool scan_to_closing(TextCursor& cursor, const char* closing, int& result) {
    for (;;) {
        if (cursor.atEnd()) {
            result = Rule::eResultError;
            return false;
        }
        cursor.read();
        if (cursor.match(closing))
            return true;
    }
}

}  // namespace

bool RuleEx::opens(const char* opening) {
    // Set first so that a successful opening claims the step; reset in the calling rules clears it
    // again.
    matched = true;
    if (cursor_->match(opening))
        return true;
    reset();
    return false;
}

int XmlTextRule::apply() {
    matched = false;
    return result;
}

void XmlTextRule::reset() {
    matched = true;
    const std::uint32_t begin = cursor_->position() - 1;  // the character the pass read
    // The run reaches up to, but not including, the next '<'; reaching the end of the text before
    // one sets the error result.
    for (;;) {
        if (cursor_->atEnd()) {
            result = eResultError;
            return;
        }
        if (cursor_->peek() == '<')
            break;
        cursor_->read();
    }
    const std::uint32_t end = cursor_->position();
    // Runs made only of blanks produce no markup.
    if (end == begin || all_space(cursor_->data() + begin, cursor_->data() + end))
        return;
    output_->push_back(std::make_shared<XmlText>(slice(*cursor_, begin, end)));
}

int XmlCDATARule::apply() {
    if (!opens("![CDATA["))
        return result;
    // Example: <![CDATA[a]]> gives the text a; end is taken before each match attempt, so the
    // closing ]]> is left out.
    const std::uint32_t begin = cursor_->position();
    for (;;) {
        if (cursor_->atEnd()) {
            result = eResultError;
            return result;
        }
        const std::uint32_t end = cursor_->position();
        if (cursor_->match("]]>")) {
            output_->push_back(std::make_shared<XmlCDATA>(slice(*cursor_, begin, end)));
            return result;
        }
        cursor_->read();
    }
}

void XmlCDATARule::reset() { matched = false; }

int XmlCommentRule::apply() {
    if (!opens("!--"))
        return result;
    const std::uint32_t begin = cursor_->position();
    // Example: for <!--x--> begin is the index of x; after the scan the position is past -->, so
    // position - 3 ends the slice at x and the comment text is x.
    if (scan_to_closing(*cursor_, "-->", result))
        output_->push_back(
            std::make_shared<XmlComment>(slice(*cursor_, begin, cursor_->position() - 3)));
    return result;
}

void XmlCommentRule::reset() { matched = false; }

int XmlProcessingInstructionRule::apply() {
    if (!opens("?"))
        return result;
    // The scan only moves the cursor past the closing ?>; nothing is appended.
    scan_to_closing(*cursor_, "?>", result);
    return result;
}

void XmlProcessingInstructionRule::reset() { matched = false; }

int XmlTagRule::apply() {
    const char next = cursor_->peek();
    // A blank right after '<' makes the text an error.
    if (is_space(next)) {
        result = eResultError;
        return result;
    }
    matched = true;
    const std::uint32_t begin = cursor_->position() - 1;  // the "<"
    int type = -1;
    if (next == '/') {
        while (!cursor_->atEnd()) {
            if (cursor_->read() == '>') {
                type = eXmlEndTag;
                break;
            }
        }
    } else {
        while (!cursor_->atEnd()) {
            const char c = cursor_->read();
            // A '/' counts only when '>' follows it at once: <br/> is an empty-element tag, while
            // <a/b> reads on to its '>' and is a start tag.
            if (c == '/' && cursor_->peek() == '>') {
                cursor_->read();
                type = eXmlEmptyElemTag;
                break;
            }
            if (c == '>') {
                type = eXmlStartTag;
                break;
            }
        }
    }
    // No closing '>' before the end of the text: the result is an error and the unfinished tag is
    // not appended.
    if (type < 0) {
        result = eResultError;
        reset();
        return result;
    }
    std::string text = slice(*cursor_, begin, cursor_->position());
    if (type == eXmlStartTag)
        output_->push_back(std::make_shared<XmlStartTag>(std::move(text)));
    else if (type == eXmlEndTag)
        output_->push_back(std::make_shared<XmlEndTag>(std::move(text)));
    else
        output_->push_back(std::make_shared<XmlEmptyElemTag>(std::move(text)));
    return result;
}

void XmlTagRule::reset() { matched = false; }

void RuleManager::bindRules(std::vector<RuleConditionPtr>& conditions,
                            std::vector<RulePtr>& rules) {
    // Each rule's trigger, apply and reset are bound together with the rule itself into one
    // condition, in the order the rules were added.
    for (const RulePtr& rule : rules)
        conditions.push_back(
            std::make_shared<RuleTrigger>(&rule->trigger, &Rule::apply, &Rule::reset, rule.get()));
}

void RuleManager::applyRules(std::vector<RuleConditionPtr>& conditions,
                             std::vector<RulePtr>& rules) {
    // Every rule starts from the same position and re-reads the same first character, so a rule
    // that declines leaves no trace of its attempt.
    const std::uint32_t start = cursor_->position();
    for (std::size_t i = 0; i < rules.size() && i < conditions.size(); ++i) {
        cursor_->setPosition(start);
        const char c = cursor_->read();
        // A null character ends this pass with the cursor one past it; for the terminator that is
        // the end of the text, so run stops.
        if (c == 0)
            return;
        conditions[i]->evaluate(c);
        result_ = rules[i]->getResult();
        // A nonzero result ends the pass and, through run's loop, the whole parse; the first rule
        // left matched takes the step, and its flag is cleared for the next pass.
        if (result_ != 0)
            return;
        if (rules[i]->matched) {
            rules[i]->matched = false;
            return;
        }
    }
}

namespace {
// The innermost QuietParsing scope of this thread; each scope saves the previous one and restores
// it when destroyed, so scopes nest.
thread_local QuietParsing* quiet_scope = nullptr;
}  // namespace

QuietParsing::QuietParsing() : outer_(quiet_scope) { quiet_scope = this; }

QuietParsing::~QuietParsing() { quiet_scope = outer_; }

void RuleManager::run() {
    std::vector<RuleConditionPtr> conditions;
    bindRules(conditions, rules_);
    while (!cursor_->atEnd() && result_ == 0)
        applyRules(conditions, rules_);
    // Inside a scope a failure only marks the innermost scope; outside any scope the message is
    // printed.
    if (result_ != 0 && quiet_scope != nullptr) {
        quiet_scope->failed_ = true;
    } else if (result_ != 0) {
        // Standard output is where the log goes; keep the line whole among other threads' lines.
        std::lock_guard<std::recursive_mutex> lock(log_mutex());
        std::cout << "Error! parsing..." << std::endl;
    }
}

}  // namespace xml
}  // namespace zul
