/*
 * Resolves the scene's name first, since that can throw, and only then ends the battle.
 */
#include "battle/stage/change_scene.h"

#include "battle/global_manager.h"
#include "engine/assets/bundle.h"

void Util::ChangeScene(int index) {
    std::string scene = SceneNameAt(index);
    GlobalManager::SetInBattle(false);
    App::LoadScene(std::move(scene));
}
