#pragma once
// An RGB colour, and the program's packed colour value (red + green * 256 + blue * 65536).

#include <cstdint>

namespace gui {

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    static constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {r, g, b}; }
    static constexpr Color fromColorRef(std::uint32_t v) {
        return {std::uint8_t(v & 0xFF), std::uint8_t((v >> 8) & 0xFF),
                std::uint8_t((v >> 16) & 0xFF)};
    }
    constexpr std::uint32_t colorRef() const {
        return std::uint32_t(red) | std::uint32_t(green) << 8 | std::uint32_t(blue) << 16;
    }
    friend bool operator==(const Color&, const Color&) = default;
};

namespace colors {
inline constexpr Color black{0, 0, 0};
inline constexpr Color white{255, 255, 255};
inline constexpr Color red{255, 0, 0};
}  // namespace colors

}  // namespace gui
