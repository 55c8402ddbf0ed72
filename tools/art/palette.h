#pragma once
// The one palette of the game's artwork. Pieces have their own colours (pieces.cpp);
// everything around them takes these, so menus, panels and the field look like one game.
#include "../catalogue/asset_catalogue.h"
#include "paint.h"

namespace brimble::art::palette {

inline constexpr Rgb ink = hex(0x3b2414);        // dark warm brown: outlines and small captions
inline constexpr Rgb cream = hex(0xfff7e6);      // panels, tiles, HUD pills
inline constexpr Rgb creamShade = hex(0xf6deb4);
inline constexpr Rgb rim = hex(0xc46b26);        // the orange-brown rim of panels and pills
inline constexpr Rgb skyTop = hex(0xfff3d6);
inline constexpr Rgb skyBottom = hex(0xffd29c);
inline constexpr Rgb hill = hex(0xf7c48a);
inline constexpr Rgb hillFar = hex(0xfbd9a8);
inline constexpr Rgb wood = hex(0x9a5a2c);
inline constexpr Rgb woodLight = hex(0xd08a4e);
inline constexpr Rgb lineRed = hex(0xe3261d);
inline constexpr Rgb gold = hex(0xffc21a);
inline constexpr Rgb goldDeep = hex(0xe68a00);

// The three shades of a button family: the top of its face, the bottom, and its rim.
struct ToneColors {
    Rgb light;
    Rgb base;
    Rgb dark;
};

inline constexpr ToneColors toneColors(assets::Tone tone) {
    switch (tone) {
        case assets::Tone::green: return {hex(0x9be35f), hex(0x4fb52e), hex(0x2b6e17)};
        case assets::Tone::orange: return {hex(0xffd36b), hex(0xf59a1b), hex(0xa3530a)};
        case assets::Tone::red: return {hex(0xff8a78), hex(0xe5402f), hex(0x8f1d12)};
        case assets::Tone::purple: return {hex(0xd7a2f5), hex(0x9a4fd1), hex(0x58237f)};
        case assets::Tone::teal: return {hex(0x7fe6c8), hex(0x1fa982), hex(0x0f6149)};
        case assets::Tone::off: return {hex(0xcfcfcf), hex(0x8f8f8f), hex(0x555555)};
        case assets::Tone::none: break;
    }
    return {hex(0xffd36b), hex(0xf59a1b), hex(0xa3530a)};
}

}  // namespace brimble::art::palette
