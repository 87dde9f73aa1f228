// The rules-file grammar (Boost.Spirit Qi). Kept in this one source file: Spirit is heavy to
// compile.
//
//     rule { Attack_1 }
//     if { ArmyBalance(melee=high) && !Idle }
//     then { ProduceUnits(melee=60); }
//
// Each grammar reports the expectation points of its start rule itself (one line on standard
// output) and then fails as a plain mismatch, so one fault can give a line from the fact
// grammar and another from the rule that contains the fact.
#include "rules_grammar.h"

#include <iostream>
#include <sstream>

#include <boost/fusion/include/adapt_struct.hpp>
#include <boost/fusion/include/std_pair.hpp>
#include <boost/phoenix/function.hpp>
#include <boost/spirit/include/qi.hpp>

BOOST_FUSION_ADAPT_STRUCT(zul::ParsedData, negation, name, params)
BOOST_FUSION_ADAPT_STRUCT(zul::FactExpr, first, rest)
BOOST_FUSION_ADAPT_STRUCT(zul::FactExprGroup, first, rest)
BOOST_FUSION_ADAPT_STRUCT(zul::ParsedRule, name, condition, conclusions)

namespace zul {
namespace {

namespace qi = boost::spirit::qi;
namespace standard = boost::spirit::standard;
// White space and the letters and digits of rule names are classified as ASCII: the standard
// classes hand a byte of 0x80 or above to <cctype> as a negative value, which is undefined
// (and an assertion of Boost's). As ASCII, such a byte is neither, so it is refused as any
// other unexpected byte is at that place.
namespace ascii = boost::spirit::ascii;

typedef std::string::const_iterator Iterator;
typedef ascii::space_type Skipper;

// Prints what a failed expectation wanted: a character or keyword in double quotes, a named
// rule or a compound's kind in angle brackets, a compound's parts one after the other.
struct DescriptionPrinter {
    std::ostream& out;

    void element(const std::string& tag, const std::string& value, int) const {
        if (!value.empty())
            out << '"' << value << '"';
        else if (tag == "expect_operator")  // the expectation operator's kind is "expect"
            out << "<expect>";
        else
            out << '<' << tag << '>';
    }
};

struct ReportExpectationFailure {
    typedef void result_type;

    void operator()(Iterator where, Iterator end, const boost::spirit::info& what) const {
        std::ostringstream line;
        line << "Error! Expecting ";
        DescriptionPrinter printer{line};
        boost::spirit::basic_info_walker<DescriptionPrinter> walker(printer, what.tag, 0);
        boost::apply_visitor(walker, what.value);
        line << " here: \"" << std::string(where, end) << "\"\n";
        std::cout << line.str() << std::flush;
    }
};

const boost::phoenix::function<ReportExpectationFailure> report_failure;

template <class Rule>
void report_failures_of(Rule& rule) {
    qi::on_error<qi::fail>(rule, report_failure(qi::_3, qi::_2, qi::_4));
}

// "!" before a fact (a token).
struct not_oper_grammar : qi::grammar<Iterator, std::string()> {
    not_oper_grammar() : not_oper_grammar::base_type(not_oper, "not_oper_grammar") {
        not_oper = qi::string("!");
        not_oper.name("not_oper");
        report_failures_of(not_oper);
    }
    qi::rule<Iterator, std::string()> not_oper;
};

// "&&", "||", "and", "or" (a token, kept as written).
struct oper_grammar : qi::grammar<Iterator, std::string()> {
    oper_grammar() : oper_grammar::base_type(oper, "oper_grammar") {
        oper = qi::raw[qi::lit("&&") | qi::lit("||") | qi::no_case["and"] | qi::no_case["or"]];
        oper.name("oper");
        report_failures_of(oper);
    }
    qi::rule<Iterator, std::string()> oper;
};

// [!]Name[(key=value, ...)]
struct fact_grammar : qi::grammar<Iterator, ParsedData(), Skipper> {
    fact_grammar() : fact_grammar::base_type(fact, "fact_grammar") {
        key = +standard::char_("a-zA-Z_0-9.-");
        value = +standard::char_("a-zA-Z_0-9.-");
        pair = key > '=' > value;
        query = pair % ',';
        fact = -not_oper >> key >> -(qi::lit('(') > query > ')');

        fact.name("fact");
        query.name("query");
        pair.name("pair");
        key.name("key");
        value.name("value");
        report_failures_of(fact);
    }
    not_oper_grammar not_oper;
    qi::rule<Iterator, ParsedData(), Skipper> fact;
    qi::rule<Iterator, ParamMap(), Skipper> query;
    qi::rule<Iterator, std::pair<std::string, std::string>(), Skipper> pair;
    qi::rule<Iterator, std::string()> key;
    qi::rule<Iterator, std::string()> value;
};

// Facts and parenthesised groups joined by operators.
struct fact_logic_grammar : qi::grammar<Iterator, FactExprGroup(), Skipper> {
    fact_logic_grammar() : fact_logic_grammar::base_type(expr_seq, "fact_logic_grammar") {
        expr = fact >> *(oper >> fact);
        expr_group = '(' >> (expr | expr_group) >> *(oper >> (expr | expr_group)) >> ')';
        expr_seq = (expr | expr_group) >> *(oper >> (expr | expr_group));

        expr_seq.name("expr_seq");
        expr_group.name("expr_group");
        expr.name("expr");
        report_failures_of(expr_seq);
    }
    oper_grammar oper;
    fact_grammar fact;
    qi::rule<Iterator, FactExprGroup(), Skipper> expr_seq;
    qi::rule<Iterator, FactExprGroup(), Skipper> expr_group;
    qi::rule<Iterator, FactExpr(), Skipper> expr;
};

// rule { Name }
struct rule_header_grammar : qi::grammar<Iterator, std::string(), Skipper> {
    rule_header_grammar() : rule_header_grammar::base_type(name, "rule_header_grammar") {
        name = qi::no_case["rule"] > '{' > qi::lexeme[+(ascii::alnum | standard::char_('_'))] > '}';
        name.name("name");
        report_failures_of(name);
    }
    qi::rule<Iterator, std::string(), Skipper> name;
};

// rule { Name } if { condition } then { conclusion; ... }
struct rule_grammar : qi::grammar<Iterator, ParsedRule(), Skipper> {
    rule_grammar() : rule_grammar::base_type(rule, "rule_grammar") {
        rule = header > qi::no_case["if"] > '{' > logic > '}'
               > qi::no_case["then"] > '{' > +(fact > ';') > '}';
        rule.name("rule");
        report_failures_of(rule);
    }
    rule_header_grammar header;
    fact_logic_grammar logic;
    fact_grammar fact;
    qi::rule<Iterator, ParsedRule(), Skipper> rule;
};

struct rule_list_grammar : qi::grammar<Iterator, RuleSet(), Skipper> {
    rule_list_grammar() : rule_list_grammar::base_type(rules, "rule_list_grammar") {
        rules = *rule;
        rules.name("rules");
        report_failures_of(rules);
    }
    rule_grammar rule;
    qi::rule<Iterator, RuleSet(), Skipper> rules;
};

// Groups nest by recursion, in the parser and in the evaluation of a condition: a text nested
// deeper than any rule needs is refused before it could exhaust the stack.
const int max_nesting = 100;

// The parenthesis that opens one level more than max_nesting, or the end.
Iterator too_deep(const std::string& text) {
    int depth = 0;
    for (Iterator at = text.begin(); at != text.end(); ++at) {
        if (*at == '(' && ++depth > max_nesting)
            return at;
        if (*at == ')' && depth > 0)
            --depth;
    }
    return text.end();
}

}  // namespace

bool parse_rules(const std::string& text, RuleSet& rules) {
    const Iterator deep = too_deep(text);
    if (deep != text.end()) {
        std::ostringstream line;
        line << "Error! Expecting at most " << max_nesting << " nested parentheses here: \""
             << std::string(deep, text.end()) << "\"\n";
        std::cout << line.str() << std::flush;
        return false;
    }
    const rule_list_grammar grammar;
    Iterator first = text.begin();
    const Iterator last = text.end();
    RuleSet parsed;
    // phrase_parse skips the white space after the last rule.
    if (!qi::phrase_parse(first, last, grammar, ascii::space, parsed) || first != last)
        return false;
    rules.swap(parsed);
    return true;
}

}  // namespace zul
