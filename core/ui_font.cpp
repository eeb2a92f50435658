// The UI font compiled into the core library; its bytes come from a source file the
// build generates from DejaVu Sans (cmake/embed_file.cmake).
#include <cstddef>

#include "orvCore/platform_helpers.h"

extern const unsigned char orvUiFontData[];
extern const std::size_t orvUiFontData_size;

void ReturnTypeFont(EmbeddedFont& out) {
    out = {};
    out.data = orvUiFontData;
    out.size = orvUiFontData_size;
}
