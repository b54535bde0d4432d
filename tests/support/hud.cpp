/*
 * Sets up an arena with the shipped battle view on top and finds its widgets for tests. The
 * constructor packs the real view and `hud` files through `Arena`, then prepares the script
 * globals and the text templates before it shows the view. The lookups then read positions from
 * that live view.
 */
#include "support/hud.h"

#include <filesystem>

#include "core/game_main.h"
#include "engine/io/files.h"
#include "engine/render/camera.h"
#include "engine/scene/templates.h"
#include "resources/manager.h"
#include "resources/mapping_data.h"
#include "ui/views/ui_manager.h"

namespace {

std::string Shipped(const std::string& path) { return Files::Read(SourcePath("content/" + path)); }

// The keys are paths relative to `content`, so the files keep the places they have in the shipped
// tree.
std::map<std::string, std::string> HudContent() {
    std::map<std::string, std::string> files{{"assets/View/BattleView.json", Shipped("assets/View/BattleView.json")}};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourcePath("content/assets/hud"))) {
        const std::string path = entry.path().lexically_relative(SourcePath("content"));
        if (entry.is_regular_file()) files[path] = Shipped(path);
    }
    return files;
}

}  // namespace

Hud::Hud(TestWorld& world) : Arena(world, HudContent()) {
    // The functions compare `Mode` when they are called, so a test changes the mode just by
    // assigning the global.
    world.Script(R"(
        Mode, BattleManager = "Normal", {}
        for _, name in ipairs{"Challenge", "Endless", "Match", "Normal"} do
            BattleManager["Is" .. name .. "Mode"] = function() return Mode == name end
        end)");
    // These cells are registered before the float text object and the view are created below.
    for (const std::string key : {"damage", "critical", "hurt", "heal"}) {
        const auto cell = MakeRef<ObjectCell>();
        cell->key = key;
        cell->obj = Res::Manager::LoadTemplate("hud/" + key, nullptr, false);
        ObjectResData::Instance()->cellList->Add(cell);
    }
    Instantiate(world.Template(Shipped("builtin/template/FloatTxtUtils.json")));
    UI::UIManager::Init(Instantiate(world.Template(Shipped("builtin/template/ui.json"))));
    view = UI::UIManager::Show("BattleView", false, false);
    numbers = FloatDamage::instance();
    world.Step(2);
}

std::vector<Handle<RectTransform>> Hud::InSight(std::string_view path) const {
    std::vector<Handle<RectTransform>> found;
    // An empty path means the view itself.
    for (const Handle<Transform> child : (path.empty() ? view->transform() : Part<Transform>(path))->Children()) {
        if (child->sceneObject()->activeSelf() && Magnitude(child->position()) < 5000) {
            found.push_back(child.As<RectTransform>());
        }
    }
    return found;
}

// Widgets go through the UI camera and points of the world through the main camera; mixing them up
// gives wrong pixels.
Vec2 Hud::OnScreen(Handle<Transform> widget) {
    return UI::UIManager::uiCamera()->WorldToScreenPoint(widget->position());
}

Vec2 Hud::OnScreen(Vec3 world) { return GameMain::mainCamera()->WorldToScreenPoint(world); }
