// What the stand-in web service reads of a request: the first byte chooses the reader (even:
// query or form fields, odd: a multipart form, whose Content-Type header is the text up to the
// first line feed and whose body is the rest).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "qv_bserver/forms.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string text = qvfuzz::bytes(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        const qvbs::Fields fields = qvbs::parse_fields(text);
        for (const auto& entry : fields) {
            qvfuzz::touch(entry.first + entry.second);
            if (qvbs::field(fields, entry.first).size() > text.size())
                std::abort();  // a decoded value is never longer than its text
        }
    } else {
        const std::string::size_type end = text.find('\n');
        const std::string contentType = text.substr(0, end);
        const std::string body = end == std::string::npos ? "" : text.substr(end + 1);
        qvbs::FormFile file;
        if (qvbs::parse_multipart_file(contentType, body, "multipart/form-data", file)) {
            if (file.bytes.size() > body.size())
                std::abort();
            qvfuzz::touch(file.fileName + file.bytes);
        }
    }
    return 0;
}
