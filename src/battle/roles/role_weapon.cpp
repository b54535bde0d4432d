/*
 * Ties the role to its weapon's table rows and plays the sounds and muzzle flash they name.
 * SetWeaponType picks the row for the flash and SetEquipmentID the one with the three sound lists;
 * while a row is missing, the methods that depend on it do nothing.
 */
#include "battle/roles/role_control_base.h"
#include "core/audio/audio_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/base/random.h"
#include "engine/base/text.h"
#include "engine/scene/templates.h"
#include "resources/mapping_data.h"

namespace {

/// One of the names, but for the last `unused` of them; a single name is always taken.
Handle<AudioSource> PlayOneOf(const ListRef<std::string>& names, int unused = 0) {
    if (!names || names->Empty()) return nullptr;
    // The upper bound is left out: three names with one unused give index 0 or 1.
    return AudioManager::PlaySound(names->At(Random::Range(0, names->Count() - unused)));
}

}  // namespace

void RoleControlBase::SetWeaponType(int type) {
    weaponType = type;
    weaponCfg = Configs::weapons()->At(type);
}

void RoleControlBase::SetEquipmentID(int equipmentId) {
    // A missing key throws here, before any field has changed.
    weaponEquipCfg = Configs::equipment()->At(equipmentId);
    m_ShootGunAudios = weaponEquipCfg->audio_shootGun;
    m_ReLoadGunAudios = weaponEquipCfg->audio_reloadGun;
    m_LoadGunAudios = weaponEquipCfg->audio_loadGun;
}

void RoleControlBase::PlayShootGunAudio() { PlayOneOf(m_ShootGunAudios, 1); }

void RoleControlBase::PlayReLoadGunAudio() {
    // Once the handle is overwritten, the earlier sound could no longer be stopped from here.
    StopReLoadGunAudio();
    _ReLoadGunAudio = PlayOneOf(m_ReLoadGunAudios);
}

void RoleControlBase::StopReLoadGunAudio() {
    if (_ReLoadGunAudio) _ReLoadGunAudio->Stop();
}

void RoleControlBase::PlayLoadGunAudio() { PlayOneOf(m_LoadGunAudios); }

void RoleControlBase::setMuzzleActive(bool active) {
    // This tests the field and not Muzzle(), whose fallback would put the flash at the role's own
    // origin.
    if (!_Muzzle || !weaponCfg) return;
    if (!muzzleObj) {
        if (Trim(weaponCfg->resMuzzle).empty()) return;
        muzzleObj = Instantiate(ObjectResData::GetResByID(weaponCfg->resMuzzle), _Muzzle);
        muzzleObj->transform()->SetLocalPosition(kZero);
        muzzleObj->transform()->SetLocalRotation({});
    }
    // Switching off first makes an effect that plays on activation start afresh, even if it was
    // still showing.
    muzzleObj->SetActive(false);
    muzzleObj->SetActive(active);
}
