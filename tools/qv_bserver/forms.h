// The stand-in web service's readers of what a client sends: query and form fields (application/x-www-form-urlencoded) and the one file of a multipart form.
#ifndef QV_TOOLS_QV_BSERVER_FORMS_H
#define QV_TOOLS_QV_BSERVER_FORMS_H

#include <string>
#include <utility>
#include <vector>

namespace qvbs {

// The fields of "a=1&b=2" in their order, names and values decoded; a field without '=' has an
// empty value; empty fields are skipped.
using Fields = std::vector<std::pair<std::string, std::string>>;
Fields parse_fields(const std::string& text);
// The first value of the name, or empty.
std::string field(const Fields& fields, const std::string& name);
bool has_field(const Fields& fields, const std::string& name);

// The part named `name` of a multipart/form-data body whose Content-Type header is
// `contentType`: its file name and bytes. False when the header has no boundary, the body is not
// a well-formed multipart body, or no part has that name.
struct FormFile {
    std::string fileName;
    std::string bytes;
};
bool parse_multipart_file(const std::string& contentType, const std::string& body,
                          const std::string& name, FormFile& file);

}  // namespace qvbs

#endif
