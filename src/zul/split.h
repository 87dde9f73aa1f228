// Cutting a text into fields at a separator character, and the white space of our text formats.
#ifndef ZUL_SPLIT_H
#define ZUL_SPLIT_H

#include <string>
#include <vector>

namespace zul {

// Appends the fields of text to out (which is not emptied first). Every separator cuts, so k
// separators give k + 1 fields, empty ones included: "a,,b" gives "a", "", "b"; "" gives one
// empty field; a text ending in the separator gives an empty last field.
void split(const std::string& text, char separator, std::vector<std::string>& out);

// The white space of the XML parser and of the configuration files: space, tab, line feed,
// vertical tab, form feed, carriage return. Bytes of 0x80 and above never are, whatever the
// locale.
bool is_space(char c);

}  // namespace zul

#endif
