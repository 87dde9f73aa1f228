// The frame the balance-file loaders share (all but the shields loader), and the lenient
// number readers of the files that read their fields themselves. For loader sources only.
//
// A loader reads its file once, allocates one array of as many records as the root has record
// elements (compared without regard to case, in document order; the root's own name does not
// matter) and hands each element to its record reader: the n-th record element is record n.
// Its Info lines, under the loader's qualified name:
//   "< LoadWeapons...", RunParser's lines, "LoadRootNode... done!", then either
//   "root... not ok!" (no file or no root: the table is left as it was) or "root... ok!",
//   the root's text, "get tags... ok!", "Cycle through tags...", and per record
//   "Loading tag... " followed by the text of its key child.
#ifndef QV_RULES_TABLE_LOADER_H
#define QV_RULES_TABLE_LOADER_H

#include <string>
#include <vector>

#include "app/common/xml_util.h"
#include "zul/log.h"
#include "zul/xml.h"

namespace xmlloaders {

// The leading decimal fraction of a text as atof reads it; 0 without one. (The whole-number
// counterpart is leading_number of the converters.)
float lenient_float(const std::string& text);

// The same of the text of the first child called tag (found without regard to case). A
// missing child throws qvx::XmlTagNoFoundException ("<tag> not found in <parent>").
int read_lenient_int(const zul::xml::XmlElementPtr& parent, const std::string& tag);
float read_lenient_float(const zul::xml::XmlElementPtr& parent, const std::string& tag);
// The text of the first child called tag, as it stands; a missing child throws as above. For
// the words that the converters read.
std::string required_text(const zul::xml::XmlElementPtr& parent, const std::string& tag);

// Replaces *table by a new array of n default records and *count by n, freeing the old array.
template <class Record>
void replace_table(Record** table, int* count, int n) {
    Record* records = new Record[n];
    delete[] * table;
    *table = records;
    *count = n;
}

// Record id of a table of count records; null when the table is not set or id is outside it.
template <class Record>
const Record* table_record(const Record* table, int count, int id) {
    if (table == nullptr || id < 0 || id >= count)
        return nullptr;
    return &table[id];
}

// Frees a table and sets it back to null and no records.
template <class Record>
void free_table(Record** table, int* count) {
    delete[] * table;
    *table = nullptr;
    *count = 0;
}

// Runs the shared frame: `function` is the loader's qualified name ("xmlloaders::LoadArmour"),
// `short_name` the name its first line gives ("LoadArmour"), `key_tag` the child whose text
// names a record in the log. read(element, record) fills one record; what it throws leaves
// the loader, with the records before it loaded.
template <class Record, class ReadRecord>
void load_table(const char* function, const char* short_name, const char* path,
                const char* record_tag, const char* key_tag, Record** table, int* count,
                ReadRecord read) {
    ZUL_LOG_INFO(function) << "< " << short_name << "...";
    zul::xml::SimpleXmlParser parser;
    const zul::xml::XmlElementPtr root = qvx::RunParser(parser, path);
    ZUL_LOG_INFO(function) << "LoadRootNode... done!";
    if (!root) {
        ZUL_LOG_INFO(function) << "root... not ok!";
        return;
    }
    ZUL_LOG_INFO(function) << "root... ok!";
    ZUL_LOG_INFO(function) << root->getText();
    const std::vector<zul::xml::XmlElementPtr> records = root->find_children(record_tag);
    ZUL_LOG_INFO(function) << "get tags... ok!";
    replace_table(table, count, static_cast<int>(records.size()));
    ZUL_LOG_INFO(function) << "Cycle through tags...";
    for (std::size_t i = 0; i < records.size(); ++i) {
        const zul::xml::XmlElementPtr key = records[i]->findChild(key_tag);
        ZUL_LOG_INFO(function) << "Loading tag... " << (key ? key->getText() : std::string());
        read(records[i], (*table)[i]);
    }
}

}  // namespace xmlloaders

#endif
