// The host's screenshot: glReadPixels, encoded with stb, written whole or not at all.
#include "screenshot.h"

#include <GLFW/glfw3.h>
#include <stb_image_write.h>

#include <cstddef>
#include <string>
#include <vector>

#include "orvCore/file_io.h"

namespace {

// Appends rather than assigns, because stb may deliver one PNG in several calls; context is the
// string SaveScreenshot passes.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

}  // namespace

bool SaveScreenshot(const std::string& path, int width, int height) {
    // A minimised window can report a 0 x 0 framebuffer; that ends here, before any GL call.
    if (width <= 0 || height <= 0) return false;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    // Must run before the buffers are swapped, since the back buffer's contents are undefined
    // afterwards.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::string png;
    stbi_flip_vertically_on_write(1);  // OpenGL's rows run bottom-up
    // Encoding into memory first means a failed encode never reaches the file.
    if (!stbi_write_png_to_func(AppendBytes, &png, width, height, 4, pixels.data(), width * 4)) return false;
    return orv::WriteFileAtomically(path, png);
}
