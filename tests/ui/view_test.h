#pragma once

#include "core/game_main.h"
#include "core/hooks.h"
#include "engine/io/files.h"
#include "engine/scene/templates.h"
#include "support/game_test.h"
#include "support/test_user.h"
#include "ui/views/ui_manager.h"

/// The first scene's UI root, with the view manager on it. Scripts know the manager as `M`.
class ViewTest : public GameTest {
protected:
    using Content = std::map<std::string, std::string>;

    static constexpr Vec2 kMiddle{375, 667};

    ViewTest() {
        Service<CoreHooks>().startUp = nullptr;
        ui = Instantiate(Template(Files::Read(SourcePath("content/builtin/template/ui.json"))));
        ui->Add<GameMain>();
        UI::UIManager::Init(ui);
        Script("M = UI.UIManager");
        Step();
    }

    /// Those of the shipped assets, for `Supply`.
    static Content Shipped(std::initializer_list<std::string> files) {
        Content content;
        for (const std::string& file : files)
            content["assets/" + file] = Files::Read(SourcePath("content/assets/" + file));
        return content;
    }

    /// Puts a template into the normal layer, as no view.
    Handle<SceneObject> Place(const std::string& json) {
        const Handle<SceneObject> placed = Instantiate(Template(json), views().uiRoot);
        Step();
        return placed;
    }

    static UI::UIManager::Variables& views() { return Service<UI::UIManager::Variables>(); }

    /// The children's names in order, those that are switched off in brackets.
    static std::string Names(Handle<Transform> parent) {
        std::string names;
        for (const Handle<Transform> child : parent->Children()) {
            names += names.empty() ? "" : " ";
            names += child->sceneObject()->activeSelf() ? child->name() : "(" + child->name() + ")";
        }
        return names;
    }

    Handle<SceneObject> ui;
    TestUser user{*this};
};
