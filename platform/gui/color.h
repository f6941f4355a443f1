#pragma once
// An RGB colour, and the program's packed colour value (red + green * 256 + blue * 65536).

#include <algorithm>
#include <cmath>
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

// The relative luminance of a colour on a screen, 0 (black) to 1 (white).
inline double luminance(Color c) {
    const auto channel = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
}

// How well one colour reads on the other: 1 (the same) to 21 (black on white). Normal text
// wants 4.5 at least.
inline double contrastRatio(Color a, Color b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
inline constexpr double kReadableContrast = 4.5;

namespace colors {
inline constexpr Color black{0, 0, 0};
inline constexpr Color white{255, 255, 255};
inline constexpr Color red{255, 0, 0};
}  // namespace colors

}  // namespace gui
