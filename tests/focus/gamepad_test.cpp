// A game controller through SDL's virtual joystick, as the window loop would see it: its
// arrival is noticed, its buttons reach the game as the script's `pad` words (the D-pad
// moves the focus, A presses, B is Escape, Start pauses and resumes), and its leaving too.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/desktop/gamepad.h"
#include "harness/headless_game.h"
#include "engine/core/scene.h"
#include "engine/ui/focus_navigator.h"

namespace {

class VirtualPad : public ::testing::Test {
protected:
    harness::HeadlessGame game{harness::HeadlessGame::Options{.seed = 3}};
    std::unique_ptr<engine::Gamepads> pads;
    std::vector<std::string> heard;
    SDL_Joystick* stick = nullptr;
    int device = -1;

    void SetUp() override {
        pads = std::make_unique<engine::Gamepads>(game.engine());
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "virtual pad";
        device = SDL_JoystickAttachVirtualEx(&desc);
        if (device < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
        stick = SDL_JoystickOpen(device);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
        game.wait(1200);
        pump();
    }

    void TearDown() override {
        if (stick) SDL_JoystickClose(stick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        pads.reset();
    }

    // The window loop's part: every pending SDL event to the pads, then the steps.
    void pump() {
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads->handle(e);
        game.wait(50);
    }

    void press(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(stick, button, SDL_PRESSED);
        pump();
        SDL_JoystickSetVirtualButton(stick, button, SDL_RELEASED);
        pump();
    }

    std::string scene() { return game.state()["scene"].get<std::string>(); }
};

TEST_F(VirtualPad, ItsArrivalIsNoticedAndTheDpadAndAWorkTheMenu) {
    EXPECT_EQ(pads->attached(), 1);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // the ring shows on the first button: More levels
    ASSERT_NE(game.ui().focus().focused(), nullptr);
    EXPECT_EQ(game.ui().focus().focused()->name, "moreLevelsButton");
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(game.ui().focus().focused()->name, "playButton");
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(game.ui().focus().focused()->name, "helpButton");
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    press(SDL_CONTROLLER_BUTTON_A);
    game.wait(1200);
    EXPECT_EQ(scene(), "balance_levelSelection");
    press(SDL_CONTROLLER_BUTTON_B);  // back, as Escape
    game.wait(1200);
    EXPECT_EQ(scene(), "balance_menu");
}

TEST_F(VirtualPad, StartPausesAndResumesALevelAndBPausesIt) {
    ASSERT_TRUE(game.engine().scenes().gotoScene("balance_level2"));
    game.wait(2000);
    ASSERT_EQ(game.state()["level"]["state"], "playing");
    press(SDL_CONTROLLER_BUTTON_START);
    game.wait(1200);
    EXPECT_EQ(game.state()["level"]["state"], "paused");
    press(SDL_CONTROLLER_BUTTON_START);
    game.wait(1200);
    EXPECT_EQ(game.state()["level"]["state"], "playing");
    press(SDL_CONTROLLER_BUTTON_B);
    game.wait(1200);
    EXPECT_EQ(game.state()["level"]["state"], "paused");
}

TEST_F(VirtualPad, ItsLeavingIsNoticedAndAHeldStickLetsGo) {
    ASSERT_TRUE(game.engine().scenes().gotoScene("balance_level2"));
    game.wait(2000);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pump();  // the stick pushed right: the touch-down on the piece
    bool heldOne = false;
    const nlohmann::json state = game.state();
    for (const auto& piece : state["level"]["pieces"]) heldOne = heldOne || piece["isFocus"].get<bool>();
    EXPECT_TRUE(heldOne);
    SDL_JoystickClose(stick);
    stick = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
    pump();
    EXPECT_EQ(pads->attached(), 0);
    const float x = game.state()["level"]["pieces"][0]["x"].get<float>();
    game.wait(1000);  // no repeat of the stick that went with the pad
    EXPECT_FLOAT_EQ(game.state()["level"]["pieces"][0]["x"].get<float>(), x);
}

TEST(StickValue, InsideTheDeadZoneIsNothingAndTheRestIsInTenths) {
    EXPECT_EQ(engine::stickValue(0), 0);
    EXPECT_EQ(engine::stickValue(8000), 0);
    EXPECT_FLOAT_EQ(engine::stickValue(16384), 0.5f);
    EXPECT_FLOAT_EQ(engine::stickValue(32767), 1);
    EXPECT_FLOAT_EQ(engine::stickValue(-32768), -1);
}

}  // namespace
