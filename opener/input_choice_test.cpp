// The menu's keys and the joystick's centring.
#include "opener/input_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ega_registers.h"
#include "common/joystick.h"
#include "opener/opener_test_support.h"
#include "platform/gameport.h"
#include "platform/keyboard.h"

namespace opener {

namespace {

void Press(const std::string& name, bool shifted = false) {
  uint8_t code = 0, shift = 0;
  bool grey = false, shift_grey = false;
  ASSERT_TRUE(pc::KeyByName(name.c_str(), &code, &grey)) << name;
  ASSERT_TRUE(pc::KeyByName("lshift", &shift, &shift_grey));
  if (shifted) pc::KeyDown(shift, false);
  pc::KeyDown(code, grey);
  test::RunFor(0.01);
  pc::KeyUp(code, grey);
  if (shifted) pc::KeyUp(shift, false);
  test::RunFor(0.01);
}

// What the system's tick does a few ticks into the centring.
int g_ticks_left;
void (*g_action)();
void ActLater() {
  if (g_ticks_left > 0 && --g_ticks_left == 0) g_action();
}
void AfterTicks(int ticks, void (*action)()) {
  g_ticks_left = ticks;
  g_action = action;
  pc::SetVector(0x1C, ActLater);
}

class InputChoiceTest : public ::testing::Test {
 protected:
  InputChoiceTest() { test::ResetOpener(); }
  void SetUp() override { pc::BiosSetMode(MODE_0D); }
  pc::MachineScope scope;
};

TEST_F(InputChoiceTest, MenuTakesOnlyTheCharactersOneAndTwo) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, bool>> keys;  // name, with Shift
    bool joystick;
    bool key_left;  // a key stays in the BIOS buffer
  };
  const Case cases[] = {
      {"others ignored, then 1",
       {{"a", false}, {"3", false}, {"esc", false}, {"space", false}, {"enter", false}, {"f1", false}, {"1", false}},
       false,
       false},
      {"2", {{"2", false}}, true, false},
      {"Shift 2 is @, then keypad 2", {{"2", true}, {"kp2", false}}, true, false},
      {"keypad 1", {{"kp1", false}}, false, false},
      {"1 ends the menu before a later 2", {{"1", false}, {"2", false}}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ResetOpener();
    pc::SetStick(true, 0.1, 0.1);
    pc::SetButton(0, true);  // held: a centring ends with its first measurement
    for (const auto& [key, shifted] : c.keys) Press(key, shifted);
    ChooseInputDevice();
    EXPECT_EQ(opener.joy_centre_x != 0, c.joystick);
    EXPECT_EQ(opener.joy_centre_y != 0, c.joystick);
    EXPECT_EQ(pc::BiosKeyWaiting(), c.key_left);
    while (pc::BiosKeyWaiting()) pc::BiosWaitKey();
    EXPECT_EQ(pc::TheMachine().ega.crtc[0x13], 0x14);  // 40 bytes a line
  }
}

TEST_F(InputChoiceTest, CentresAreTheCountsTheLevelsReadAtThatPosition) {
  // No timer interrupts: nothing may stretch a count.
  pc::TheMachine().pit.channel[0].running = false;
  const std::pair<double, double> positions[] = {{0, 0}, {0.5, -0.5}, {-0.8, 0.3}, {1, 1}};
  for (const auto& [x, y] : positions) {
    SCOPED_TRACE(std::to_string(x) + " " + std::to_string(y));
    pc::SetStick(true, x, y);
    pc::SetButton(0, true);
    CentreJoystick();
    pc::Charge(pc::SecondsToSub(1.0 / 60));
    ReadJoystick();
    EXPECT_NE(opener.joy_centre_x, 0);
    EXPECT_NEAR(opener.joy_centre_x, joy_x, 1);
    EXPECT_NEAR(opener.joy_centre_y, joy_y, 1);
    pc::Charge(pc::SecondsToSub(1.0 / 60));
  }
}

TEST_F(InputChoiceTest, NoStickTakesTheKeyboardAtOnce) {
  opener.joy_centre_x = opener.joy_centre_y = 7;
  pc::SetStick(false, 0, 0);
  const uint64_t start = pc::Now();
  CentreJoystick();
  EXPECT_EQ(opener.joy_centre_x, 0);
  EXPECT_EQ(opener.joy_centre_y, 0);
  EXPECT_LT(pc::Now() - start, pc::SecondsToSub(0.2));
}

TEST_F(InputChoiceTest, EscWhileWaitingForTheButtonTakesTheKeyboard) {
  pc::SetStick(true, 0.2, 0.2);
  pc::SetButton(0, false);
  AfterTicks(5, [] {
    pc::KeyDown(0x01, false);
    pc::KeyUp(0x01, false);
  });
  CentreJoystick();
  EXPECT_EQ(g_ticks_left, 0);
  EXPECT_EQ(opener.joy_centre_x, 0);
  EXPECT_EQ(opener.joy_centre_y, 0);
}

// Which 8 x 8 text cells of the shown screen hold ink, row by row, as a
// string of '#' and '.': what the player sees of the text's places.
uint8_t g_shown[200][320];
std::string InkedCells(int row) {
  std::string cells;
  for (int column = 0; column < 40; column++) {
    bool ink = false;
    for (int y = 8 * row; y < 8 * row + 8; y++)
      for (int x = 8 * column; x < 8 * column + 8; x++) ink |= g_shown[y][x] != 0;
    cells += ink ? '#' : '.';
  }
  return cells;
}

// The menu while it waits: its title at row 9 from column 3, the two
// choices at rows 11 and 13 with their text from column 14; the centring
// prompts after choosing 2 at rows 14 and 15 from column 0.
TEST_F(InputChoiceTest, TheMenuAndThePromptsStandAtTheirRowsAndColumns) {
  pc::SetStick(true, 0.2, 0.2);
  pc::SetButton(0, false);
  static std::string menu[25], prompts[25];
  AfterTicks(5, [] {
    pc::ScanOut(g_shown);
    for (int row = 0; row < 25; row++) menu[row] = InkedCells(row);
    pc::KeyDown(0x03, false);  // 2
    pc::KeyUp(0x03, false);
    AfterTicks(5, [] {
      pc::ScanOut(g_shown);
      for (int row = 0; row < 25; row++) prompts[row] = InkedCells(row);
      pc::SetButton(0, true);
    });
  });
  ChooseInputDevice();
  ASSERT_EQ(g_ticks_left, 0);
  const std::string blank(40, '.');
  //                                 0         1         2         3
  //                                 0123456789012345678901234567890123456789
  const std::string title = "...######.######.########.##.########...";     // Choose either Keyboard or Joystick
  const std::string keyboard = "..............#.#.########..............";  // 1 ) Keyboard
  const std::string joystick = "..............#.#.########..............";  // 2 ) Joystick
  const std::string centre = "######.########.........................";    // Center Joystick
  const std::string fire = "####.#####.###.####.######..............";      // then Press the Fire Button
  for (int row = 0; row < 25; row++) {
    const std::string& expected = row == 9 ? title : row == 11 ? keyboard : row == 13 ? joystick : blank;
    EXPECT_EQ(menu[row], expected) << "menu row " << row;
  }
  for (int row = 0; row < 25; row++) {
    const std::string& expected = row == 14 ? centre : row == 15 ? fire : blank;
    EXPECT_EQ(prompts[row], expected) << "prompt row " << row;
  }
  EXPECT_NE(opener.joy_centre_x, 0);
}

TEST(CentreJoystickSlowPortTest, HorizontalCountOfZeroIsMeasuredAgain) {
  test::ResetOpener();
  // Accesses so slow that an axis at its lowest ends before the first poll.
  pc::Config config;
  config.port_cost = 16 * pc::SUBCLOCKS_PER_CLOCK;
  pc::MachineScope scope(config);
  pc::BiosSetMode(MODE_0D);
  pc::SetStick(true, -1, 1);
  pc::SetButton(0, true);
  AfterTicks(3, [] { pc::SetStick(true, 0, 0); });
  CentreJoystick();
  EXPECT_EQ(g_ticks_left, 0);  // it was still measuring when the stick moved
  EXPECT_NE(opener.joy_centre_x, 0);
  EXPECT_NE(opener.joy_centre_y, 0);
}

}  // namespace

}  // namespace opener
