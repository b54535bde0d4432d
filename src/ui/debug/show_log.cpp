/*
 * Draws the developer's overlay and switches it on and off. Update places the buttons and opens
 * their views, then ShowFrameRate averages the frame rate and prints it in the colour that Readout
 * picks.
 */
#include "ui/debug/show_log.h"

#include "core/game_main.h"
#include "engine/scene/application.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame_rate.h"
#include "engine/widgets/debug_gui.h"
#include "ui/views/ui_manager.h"

std::string ShowLog::Readout(float fps, int targetFrameRate) {
    // With a target of 60, 29.9 is red, 30 is yellow and 40 is green. The half is a whole number,
    // so a target of 45 turns red below 22.
    const int half = targetFrameRate / 2;
    const bool poor = fps < static_cast<float>(half);
    const bool low = fps < static_cast<float>(targetFrameRate) / 1.5f;
    const char* tag = poor ? "<color=#f00>" : low ? "<color=#ff0>" : "<color=#0f0>";
    return fmt::format("{}fps:{:.1f}</color>", tag, fps);
}

void ShowLog::Update() {
    // The buttons scale with the screen: at a width of 1080 the side is 72, so the second one
    // starts at 232, 10 below the end of the first.
    const float side = std::floor(static_cast<float>(Screen::Width()) / 15);
    if (DebugGui::Button({0, 150, side, side}, "日志")) UI::UIManager::ShowOnTop("LogView");
    if (DebugGui::Button({0, side + 160, side, side}, "GM") || DebugGui::Button({0, 0, 100, 3}, "")) {
        UI::UIManager::ShowOnTop("GMView");
    }
    if (showFps) ShowFrameRate();
}

void ShowLog::ShowFrameRate() {
    constexpr int kFontSize = 35;
    ++frame;
    time += Time::Delta();
    // Averages over at least a second, so 61 frames in 1.02 seconds give 59.8. Both counters
    // restart here; until the first second is over the readout is 0.0.
    if (time >= 1) fps = static_cast<float>(std::exchange(frame, 0)) / std::exchange(time, 0);
    DebugGui::Label({0, 0, 200, 100}, Readout(fps, kTargetFrameRate), kFontSize);
}

void Util::ShowLog(bool show) {
    // Does nothing before the start-up object exists.
    if (!GameMain::instance()) return;
    SceneObject& host = *GameMain::instance()->sceneObject();
    if (show) {
        // Inside this function plain ShowLog means the function itself, so the component needs the
        // leading colons.
        host.GetOrAdd<::ShowLog>();
    } else if (const Handle<::ShowLog> overlay = host.Get<::ShowLog>()) {
        overlay->Destroy();
    }
}
