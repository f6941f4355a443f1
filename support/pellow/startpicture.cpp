// The start picture, drawn in code into an 8-bit palette picture and kept as the bytes of a BMP
// file: a house under an umbrella on a green hill below an evening sky, and a sun.

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "support/pellow/startpicture.h"

namespace pellow::detail {

namespace {

constexpr int kWidth = 763;
constexpr int kHeight = 452;
constexpr int kPixelsPerMetre = 2834;
constexpr int kRowBytes = (kWidth + 3) / 4 * 4;

// Palette ranges.
constexpr int kSky = 0;        // 96 shades, top to horizon
constexpr int kHill = 96;      // 32 shades, light to dark
constexpr int kRoof = 128;     // 16
constexpr int kCanopyA = 144;  // 16
constexpr int kCanopyB = 160;  // 16
constexpr int kWall = 176;     // 8
constexpr int kGrey = 184;     // 8: door, shaft, frames
constexpr int kGlass = 192;    // 16
constexpr int kSun = 208;      // 16
constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    std::uint8_t r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t) {
    const auto m = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

std::array<Rgb, 256> palette() {
    std::array<Rgb, 256> p{};
    const auto ramp = [&p](int first, int count, Rgb from, Rgb to) {
        for (int i = 0; i < count; ++i)
            p[std::size_t(first + i)] = mix(from, to, double(i) / (count - 1));
    };
    ramp(kSky, 96, {18, 42, 104}, {250, 206, 160});
    ramp(kHill, 32, {126, 190, 92}, {40, 96, 44});
    ramp(kRoof, 16, {176, 52, 40}, {104, 26, 22});
    ramp(kCanopyA, 16, {226, 60, 52}, {150, 28, 30});
    ramp(kCanopyB, 16, {246, 236, 224}, {190, 176, 166});
    ramp(kWall, 8, {246, 232, 200}, {210, 190, 150});
    ramp(kGrey, 8, {120, 120, 128}, {40, 40, 48});
    ramp(kGlass, 16, {200, 228, 250}, {90, 140, 200});
    ramp(kSun, 16, {255, 246, 200}, {255, 190, 70});
    ramp(224, 32, {255, 255, 255}, {0, 0, 0});
    return p;
}

int clampIndex(int first, int count, double t) {
    const int i = static_cast<int>(t * count);
    return first + (i < 0 ? 0 : i >= count ? count - 1 : i);
}

double groundY(int x) {
    return 352 + 16 * std::sin(x / 110.0) - 10 * std::cos(x / 47.0);
}

// The palette index of one pixel, y counted from the top.
int pixel(int x, int y) {
    // Sun.
    const double sx = x - 640.0, sy = y - 92.0, sun = std::sqrt(sx * sx + sy * sy);
    if (sun <= 34) return clampIndex(kSun, 16, sun / 34);

    // Umbrella canopy: the upper half of a disc with a scalloped lower edge, in eight panels.
    const double cx = x - 381.0, cy = y - 228.0, r = std::sqrt(cx * cx + cy * cy);
    const double frac = std::fmod(x - 231.0 + 750.0, 75.0) / 75.0;
    const double edge = 12 * std::sin(kPi * frac);
    if (r <= 150 && cy <= edge && x >= 231 && x <= 531) {
        const double angle = std::atan2(-cy, cx);  // 0 right, pi left
        const int panel = static_cast<int>(angle / (kPi / 8));
        const double shade = r / 150;
        return clampIndex(panel % 2 == 0 ? kCanopyA : kCanopyB, 16, shade * 0.8);
    }
    // Tip and shaft.
    if (std::abs(cx) <= 2 && y >= 66 && y < 78) return kGrey + 5;
    if (std::abs(cx) <= 2 && y > 228 && y <= 262) return kGrey + 6;

    // House: roof, walls, door, windows.
    const double roofTop = 262, roofBase = 306;
    if (y >= roofTop && y <= roofBase) {
        const double half = (y - roofTop) / (roofBase - roofTop) * 84;
        if (std::abs(cx) <= half)
            return clampIndex(kRoof, 16, (y - roofTop) / (roofBase - roofTop));
    }
    if (x >= 312 && x <= 450 && y > roofBase && y <= 382) {
        if (x >= 369 && x <= 393 && y >= 336) return (x == 388 && y == 360) ? 224 : kGrey + 3;
        for (int wx : {326, 412}) {
            if (x >= wx && x <= wx + 24 && y >= 320 && y <= 344) {
                if (x == wx || x == wx + 24 || y == 320 || y == 344 || x == wx + 12 || y == 332)
                    return kGrey + 1;
                return clampIndex(kGlass, 16, (y - 320) / 24.0);
            }
        }
        return clampIndex(kWall, 8, (x - 312) / 138.0);
    }

    // Hill and sky.
    const double g = groundY(x);
    if (y >= g) return clampIndex(kHill, 32, (y - g) / (kHeight - g + 1));
    return clampIndex(kSky, 96, double(y) / 360.0);
}

void put16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i) & 0xFF));
}

std::vector<unsigned char> drawBmp() {
    const std::uint32_t pixelBytes = std::uint32_t(kRowBytes) * kHeight;
    const std::uint32_t offset = 14 + 40 + 256 * 4;
    std::vector<unsigned char> out;
    out.reserve(offset + pixelBytes);
    // File header.
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + pixelBytes);
    put32(out, 0);
    put32(out, offset);
    // Info header: 8 bits per pixel, uncompressed, all 256 colours used.
    put32(out, 40);
    put32(out, kWidth);
    put32(out, kHeight);
    put16(out, 1);
    put16(out, 8);
    put32(out, 0);
    put32(out, pixelBytes);
    put32(out, kPixelsPerMetre);
    put32(out, kPixelsPerMetre);
    put32(out, 256);
    put32(out, 0);
    for (const Rgb& c : palette()) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    // Rows bottom-up, each padded to four bytes.
    for (int row = kHeight - 1; row >= 0; --row) {
        for (int x = 0; x < kWidth; ++x) out.push_back(static_cast<unsigned char>(pixel(x, row)));
        for (int pad = kWidth; pad < kRowBytes; ++pad) out.push_back(0);
    }
    return out;
}

}  // namespace

const PellowPicture& startPicture() {
    static const std::vector<unsigned char> bytes = drawBmp();
    static const PellowPicture picture{bytes.data(), bytes.size(), kWidth, kHeight};
    return picture;
}

}  // namespace pellow::detail
