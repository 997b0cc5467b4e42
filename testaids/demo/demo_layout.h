// What the demo shows, shared with the test that writes its files and
// checks its last picture.
#pragma once

#include <cstdint>

namespace demo {

constexpr const char* PICTURE_FILE = "demo.cmp";  // full-screen background
constexpr const char* SPRITE_FILE = "demo.ibm";   // pack: ball, box
constexpr const char* SONG_FILE = "demo.sng";

// Background: horizontal bands, colour = row / BAND_ROWS.
constexpr int BAND_ROWS = 13;

// The ball: BALL_W bytes x BALL_H rows, a disc of colour BALL_COLOUR.
constexpr uint16_t BALL_W = 3;
constexpr uint16_t BALL_H = 16;
constexpr uint8_t BALL_COLOUR = 14;
// The box: BOX_W x BOX_H, colour BOX_COLOUR, with a transparent hole.
constexpr uint16_t BOX_W = 2;
constexpr uint16_t BOX_H = 12;
constexpr uint8_t BOX_COLOUR = 12;

constexpr int FRAMES = 150;
// Where the ball stands in the last picture (drawn straight into the page).
constexpr int16_t END_X = 150;
constexpr int16_t END_Y = 100;

}  // namespace demo
