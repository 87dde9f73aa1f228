/*
 * Parses what clients send. parse_fields splits url-encoded text into ordered, decoded name/value
 * pairs, which field and has_field search by first match. parse_multipart_file walks a multipart
 * body part by part. It uses header_parameter to read the boundary from the Content-Type and the
 * name and filename from each part's Content-Disposition.
 */
#include "forms.h"

#include <cctype>

#include "zul/url.h"

namespace qvbs {

namespace {

// Works byte by byte, so the result keeps the input's length and positions found in it index the
// original.
std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The value of a parameter `key` in a header value like `form-data; name="x"; filename="y"`
// (quoted or bare); false when absent.
bool header_parameter(const std::string& header, const std::string& key, std::string& value) {
    // key must be lower case; matches are found in the lowered copy, but values are taken from
    // header at the same positions.
    const std::string lowered = lower(header);
    std::string::size_type at = 0;
    while ((at = lowered.find(key + "=", at)) != std::string::npos) {
        // Only a whole parameter name: at the start or after ';' and blanks.
        std::string::size_type before = at;
        while (before > 0 && (header[before - 1] == ' ' || header[before - 1] == '\t'))
            --before;
        // A match inside a longer name is skipped. Looking for "name" in `form-data; filename="y"`
        // first hits "name=" after "file"; the character before it is 'e', so the search moves on.
        if (before != 0 && header[before - 1] != ';') {
            at += key.size();
            continue;
        }
        std::string::size_type begin = at + key.size() + 1;
        if (begin < header.size() && header[begin] == '"') {
            const std::string::size_type end = header.find('"', begin + 1);
            // An unclosed quote makes the parameter count as absent.
            if (end == std::string::npos)
                return false;
            value = header.substr(begin + 1, end - begin - 1);
        } else {
            const std::string::size_type end = header.find(';', begin);
            value = header.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
                value.pop_back();
        }
        return true;
    }
    return false;
}

}  // namespace

Fields parse_fields(const std::string& text) {
    Fields fields;
    std::string::size_type begin = 0;
    // The <= makes the loop read the last piece after the final '&' too. Empty text, "a&&b" or a
    // trailing '&' give empty pieces, which are skipped.
    while (begin <= text.size()) {
        std::string::size_type end = text.find('&', begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = text.substr(begin, end - begin);
        if (!piece.empty()) {
            const std::string::size_type eq = piece.find('=');
            if (eq == std::string::npos)
                fields.emplace_back(zul::url_decode(piece), "");
            else
                fields.emplace_back(zul::url_decode(piece.substr(0, eq)), zul::url_decode(piece.substr(eq + 1)));
        }
        begin = end + 1;
    }
    return fields;
}

std::string field(const Fields& fields, const std::string& name) {
    for (const auto& entry : fields)
        if (entry.first == name)
            return entry.second;
    return "";
}

bool has_field(const Fields& fields, const std::string& name) {
    for (const auto& entry : fields)
        if (entry.first == name)
            return true;
    return false;
}

bool parse_multipart_file(const std::string& contentType, const std::string& body,
                          const std::string& name, FormFile& file) {
    // A prefix check, so parameters after the type, such as the boundary, are allowed; case is
    // ignored.
    if (lower(contentType).compare(0, 19, "multipart/form-data") != 0)
        return false;
    std::string boundary;
    if (!header_parameter(contentType, "boundary", boundary) || boundary.empty() ||
        boundary.size() > 200)
        return false;
    const std::string delimiter = "--" + boundary;
    std::string::size_type at = body.find(delimiter);
    if (at == std::string::npos)
        return false;
    for (;;) {
        at += delimiter.size();
        // After each delimiter, "--" ends the body and CRLF starts a part's headers; anything else
        // is malformed.
        if (body.compare(at, 2, "--") == 0)
            return false;  // the closing delimiter: no such part
        if (body.compare(at, 2, "\r\n") != 0)
            return false;
        at += 2;
        const std::string::size_type headersEnd = body.find("\r\n\r\n", at);
        if (headersEnd == std::string::npos)
            return false;
        const std::string headers = body.substr(at, headersEnd - at);
        const std::string::size_type contentBegin = headersEnd + 4;
        // The content ends before the CRLF that precedes the next delimiter, so that CRLF is not
        // part of the file bytes.
        const std::string::size_type next = body.find("\r\n" + delimiter, contentBegin);
        if (next == std::string::npos)
            return false;
        // The Content-Disposition line of the part.
        std::string disposition;
        std::string::size_type lineBegin = 0;
        while (lineBegin <= headers.size()) {
            std::string::size_type lineEnd = headers.find("\r\n", lineBegin);
            if (lineEnd == std::string::npos)
                lineEnd = headers.size();
            const std::string line = headers.substr(lineBegin, lineEnd - lineBegin);
            // The text after the colon keeps its leading blank, which header_parameter skips; with
            // several such lines the last one wins.
            if (lower(line).compare(0, 20, "content-disposition:") == 0)
                disposition = line.substr(20);
            lineBegin = lineEnd + 2;
        }
        std::string partName;
        if (header_parameter(disposition, "name", partName) && partName == name) {
            file.fileName.clear();
            // fileName stays empty when the part has no filename parameter.
            header_parameter(disposition, "filename", file.fileName);
            file.bytes = body.substr(contentBegin, next - contentBegin);
            return true;
        }
        // Steps past the CRLF onto the next delimiter, which the loop's first line then skips.
        at = next + 2;
    }
}

}  // namespace qvbs
