// The texture record's constructor and the node editor's pin colour table.
#include "orvCore/shared_records.h"

#include <array>
#include <string_view>
#include <utility>

Texture::Texture(std::uint32_t id, std::string text1, std::string text2)
    : id(id), text1(std::move(text1)), text2(std::move(text2)) {}

std::uint32_t GetPortColor(const std::string& typeName, bool isExecPort) {
    struct PortColor {
        std::string_view type;
        std::uint32_t colour;
    };
    static constexpr std::array<PortColor, 5> kColours{{
        {"float", 0xFF32AAFFu},
        {"int", 0xFF64C864u},
        {"string", 0xFFC878C8u},
        {"bool", 0xFF3C3CB4u},
        {"char", 0xFFBEA0A0u},
    }};
    if (isExecPort) return 0xFF00FFFFu;
    for (const PortColor& entry : kColours) {
        if (entry.type == typeName) return entry.colour;
    }
    return 0xFF969696u;
}
