// dataview FILE [OUTDIR] [options]: shows a data file. Pictures, packs,
// sheets, tile sets and maps become OUTDIR/FILE.png (OUTDIR defaults to
// the current directory); a song is printed as notes and seconds.
//
// The kind is guessed from the extension: .cmp, .til, .tmb (street map),
// .map (room map), .sng, and anything else a picture or pack. Options for
// what a file does not say:
//   --planes=5,4    plane counts of a pack's pictures, the last repeating
//                   (default: guessed so that the walk ends at the file's end)
//   --tile=16x8     tile size of a .til (default 16x8, or 8x8 when the body
//                   is no whole number of 64-byte tiles)
//   --tiles=FILE    the tile set a map is drawn with (default: town.til
//                   beside a .tmb, the .map's name with .til beside a .map;
//                   without one, tiles show as colour blocks)
//   --rate=240      song ticks a second (default 256)
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "tools/mkdata/canvas.h"
#include "tools/mkdata/formats.h"
#include "tools/mkdata/music.h"

namespace fs = std::filesystem;
using namespace mkdata;

namespace {

constexpr size_t STREET_CHUNK_BODY = 360;  // 20 columns of 18 tile bytes
constexpr int STREET_CHUNK_COLUMNS = 20, STREET_ROWS = 18;
constexpr size_t ROOM_CHUNK_BODY = 2000;  // 40 columns of 25 big-endian words
constexpr int ROOM_COLUMNS = 40, ROOM_ROWS = 25;
constexpr int SHEET_WIDTH = 320;  // contact sheets wrap here
constexpr int ROOMS_PER_ROW = 4;
constexpr int GAP = 4;

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(uint8_t(c)));
  return s;
}

// Pictures side by side, wrapping at `wrap` pixels.
Canvas ContactSheet(const std::vector<Canvas>& pictures, int gap, int wrap = SHEET_WIDTH) {
  int x = 0, y = 0, row_height = 0, width = 1, height = 1;
  std::vector<Point> at;
  for (const Canvas& p : pictures) {
    if (x > 0 && x + p.width() > wrap) x = 0, y += row_height + gap, row_height = 0;
    at.push_back({x, y});
    width = std::max(width, x + p.width());
    height = std::max(height, y + p.height());
    row_height = std::max(row_height, p.height());
    x += p.width() + gap;
  }
  Canvas sheet(width, height);
  for (size_t i = 0; i < pictures.size(); ++i) sheet.Draw(pictures[i], at[i].x, at[i].y);
  return sheet;
}

// Plane counts that walk the file to its exact end: one kind for all if
// possible, else a mix (such as a 4-plane screen followed by a sprite).
std::optional<std::vector<int>> GuessPlanes(std::span<const uint8_t> file) {
  auto size_at = [&](size_t at, int planes) -> std::optional<size_t> {
    if (file.size() - at < 4) return std::nullopt;
    size_t w = file[at] | file[at + 1] << 8, h = file[at + 2] | file[at + 3] << 8;
    return 4 + w * h * planes;
  };
  for (int planes : {5, 4, 1}) {
    size_t at = 0;
    while (at < file.size()) {
      auto n = size_at(at, planes);
      if (!n || *n > file.size() - at) break;
      at += *n;
    }
    if (at == file.size()) return std::vector<int>{planes};
  }
  std::map<size_t, std::optional<std::vector<int>>> memo;
  auto walk = [&](auto& self, size_t at) -> std::optional<std::vector<int>> {
    if (at == file.size()) return std::vector<int>{};
    if (auto it = memo.find(at); it != memo.end()) return it->second;
    std::optional<std::vector<int>> found;
    for (int planes : {5, 4, 1}) {
      auto n = size_at(at, planes);
      if (!n || *n > file.size() - at) continue;
      if (auto rest = self(self, at + *n)) {
        rest->insert(rest->begin(), planes);
        found = rest;
        break;
      }
    }
    return memo[at] = found;
  };
  auto mixed = walk(walk, 0);
  if (mixed) mixed->push_back(mixed->empty() ? 4 : mixed->back());
  return mixed;
}

std::vector<int> ParsePlanes(const std::string& list) {
  std::vector<int> planes;
  for (size_t at = 0; at < list.size();) {
    size_t comma = list.find(',', at);
    planes.push_back(std::stoi(list.substr(at, comma - at)));
    at = comma == std::string::npos ? list.size() : comma + 1;
  }
  return planes;
}

Canvas PackCanvas(std::span<const uint8_t> bytes, const std::string& planes_option) {
  std::vector<int> planes;
  if (!planes_option.empty()) {
    planes = ParsePlanes(planes_option);
  } else if (auto guess = GuessPlanes(bytes)) {
    planes = *guess;
  } else {
    throw std::runtime_error("no plane counts fit this file; give --planes");
  }
  std::vector<Canvas> canvases;
  for (const Picture& p : DecodePack(bytes, planes)) {
    std::printf("picture %zu: %u x %u bytes, %d planes\n", canvases.size(), p.width, p.height, p.planes);
    canvases.push_back(CanvasOf(p));
  }
  return ContactSheet(canvases, GAP);
}

Canvas TileCanvas(const std::vector<Picture>& tiles, TileShape shape, int t) {
  if (t < int(tiles.size())) return CanvasOf(tiles[t]);
  return Canvas(shape.width * 8, shape.height, uint8_t(t & 15));  // no tile set: a colour block
}

std::vector<Picture> TilesFor(const fs::path& path, TileShape shape) {
  if (!fs::exists(path)) {
    std::printf("no tile set %s: tiles drawn as colour blocks\n", path.string().c_str());
    return {};
  }
  return DecodeTileSet(ReadFile(path), shape);
}

Canvas StreetMapCanvas(std::span<const uint8_t> bytes, const fs::path& tiles_path) {
  auto tiles = TilesFor(tiles_path, STREET_TILE);
  auto chunks = DecodeChunkedMap(bytes, STREET_CHUNK_BODY);
  int columns = int(chunks.size()) * STREET_CHUNK_COLUMNS;
  Canvas map(columns * 16, STREET_ROWS * 8, BLACK);
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < STREET_ROWS; ++r) {
      int t = chunks[c / STREET_CHUNK_COLUMNS][(c % STREET_CHUNK_COLUMNS) * STREET_ROWS + r];
      map.Draw(TileCanvas(tiles, STREET_TILE, t), 16 * c, 8 * r);
    }
  }
  return map;
}

Canvas RoomMapCanvas(std::span<const uint8_t> bytes, const fs::path& tiles_path) {
  auto tiles = TilesFor(tiles_path, FOUNDRY_TILE);
  std::vector<Canvas> rooms;
  for (const Bytes& body : DecodeChunkedMap(bytes, ROOM_CHUNK_BODY)) {
    Canvas room(ROOM_COLUMNS * 8, ROOM_ROWS * 8, BLACK);
    for (int c = 0; c < ROOM_COLUMNS; ++c) {
      for (int r = 0; r < ROOM_ROWS; ++r) {
        size_t at = 2 * size_t(c * ROOM_ROWS + r);
        room.Draw(TileCanvas(tiles, FOUNDRY_TILE, body[at] << 8 | body[at + 1]), 8 * c, 8 * r);
      }
    }
    rooms.push_back(room);
  }
  return ContactSheet(rooms, GAP, ROOMS_PER_ROW * (ROOM_COLUMNS * 8 + GAP));
}

std::string NoteName(uint16_t divisor) {
  if (divisor == REST_DIVISOR) return "rest";
  static const char* NAMES[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  double hz = PIT_HZ / (divisor ? divisor : 65536);
  int midi = int(std::lround(69 + 12 * std::log2(hz / 440.0)));
  if (midi < 0) return "?";
  return NAMES[midi % 12] + std::to_string(midi / 12 - 1);
}

void PrintSong(std::span<const uint8_t> bytes, double rate) {
  Bytes raw = DecodePacked(bytes);
  auto song = DecodeSong(raw);
  std::printf("%zu bytes, %zu notes at %g ticks a second\n", raw.size(), song.size(), rate);
  std::printf("%5s %8s %9s %5s %6s %9s\n", "note", "divisor", "Hz", "name", "d", "start s");
  double ticks = 0;
  for (size_t i = 0; i < song.size(); ++i) {
    const SongNote& n = song[i];
    if (n.divisor == SONG_END) {
      std::printf("%5zu %8s %9s %5s %6s %9.3f\n", i, "FFFFh", "", "end", "", ticks / rate);
      break;
    }
    std::printf("%5zu %8u %9.1f %5s %6u %9.3f\n", i, n.divisor, PIT_HZ / (n.divisor ? n.divisor : 65536),
                NoteName(n.divisor).c_str(), n.duration, ticks / rate);
    ticks += int16_t(n.duration) < 0 ? 2 : n.duration + 2;
  }
  std::printf("plays for %.3f s\n", SongSeconds(song, rate));
}

int Run(int argc, char** argv) {
  std::vector<std::string> args;
  std::map<std::string, std::string> options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--", 0) == 0) {
      size_t eq = a.find('=');
      if (eq == std::string::npos) throw std::runtime_error("option " + a + " needs =VALUE");
      options[a.substr(2, eq - 2)] = a.substr(eq + 1);
    } else {
      args.push_back(a);
    }
  }
  if (args.empty() || args.size() > 2) {
    std::fprintf(stderr, "usage: dataview FILE [OUTDIR] [--planes=5,4] [--tile=16x8] [--tiles=FILE] [--rate=256]\n");
    return 2;
  }
  fs::path file = args[0], outdir = args.size() > 1 ? fs::path(args[1]) : fs::current_path();
  std::string ext = Lower(file.extension().string());
  Bytes bytes = ReadFile(file);

  if (ext == ".sng") {
    PrintSong(bytes, options.count("rate") ? std::stod(options["rate"]) : LIBRARY_TICKS_PER_SECOND);
    return 0;
  }

  Canvas canvas(0, 0);
  if (ext == ".cmp") {
    Bytes image = DecodeCmp(bytes);
    bool screen = image.size() == 4 + 4 * SCREEN_WIDTH_BYTES * SCREEN_HEIGHT;
    std::printf("escape %02Xh, stride %u, %zu bytes decoded (%s)\n", bytes[9], bytes[10] << 8 | bytes[11], image.size(),
                screen ? "a full screen" : "a sprite sheet");
    std::string planes = options.count("planes") ? options["planes"] : screen ? "4" : "5";
    canvas = PackCanvas(image, planes);
  } else if (ext == ".til") {
    TileShape shape = (bytes.size() - TILESET_HEADER_BYTES) % STREET_TILE.TileBytes() ? FOUNDRY_TILE : STREET_TILE;
    if (options.count("tile")) {
      const std::string& t = options["tile"];
      shape = t == "8x8" ? FOUNDRY_TILE : t == "16x8" ? STREET_TILE : throw std::runtime_error("--tile is 16x8 or 8x8");
    }
    std::vector<Canvas> tiles;
    for (const Picture& t : DecodeTileSet(bytes, shape)) tiles.push_back(CanvasOf(t));
    std::printf("%zu tiles of %d x %d\n", tiles.size(), shape.width * 8, shape.height);
    canvas = ContactSheet(tiles, 1);
  } else if (ext == ".tmb" || ext == ".map") {
    fs::path tiles = options.count("tiles") ? fs::path(options["tiles"])
                     : ext == ".tmb"        ? file.parent_path() / "town.til"
                                            : fs::path(file).replace_extension(".til");
    canvas = ext == ".tmb" ? StreetMapCanvas(bytes, tiles) : RoomMapCanvas(bytes, tiles);
  } else {
    canvas = PackCanvas(bytes, options.count("planes") ? options["planes"] : "");
  }
  fs::create_directories(outdir);
  fs::path png = outdir / (file.filename().string() + ".png");
  WritePng(canvas, png);
  std::printf("wrote %s (%d x %d)\n", png.string().c_str(), canvas.width(), canvas.height());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dataview: %s\n", e.what());
    return 1;
  }
}
