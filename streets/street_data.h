// The street level's data files, read by bare name from the current
// directory in a fixed order at start-up (the lose picture at the lose
// ending), each into its own fixed buffer.
#pragma once

#include <cstdint>

namespace streets {

void LoadMapWords();
void LoadStreetTiles();
void LoadStreetMap();
void LoadStreetMapChunk(uint8_t* dest, const char* name, uint16_t offset);
void LoadRiderPictures();
void LoadWheelPictures();
void LoadHoldPictures();
void LoadCarPictures();
void LoadGoodyPictures();
void LoadStreetSong();
void LoadLoseSong();
void LoadMapScreen();
// A packed file that does not open is skipped without a sound.
void ReadPackedFileQuiet(const char* name);

// The corrections every lap gets, whatever the height table holds.
void ApplyMapWordEdits();

// All eleven, in their order.
void LoadStreetData();

}  // namespace streets
