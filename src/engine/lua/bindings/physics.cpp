#include "engine/physics/physics.h"

#include "engine/lua/bindings/bindings.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"

namespace Lua {

namespace {

using Mask = std::optional<int>;

LayerMask OrAll(Mask mask) { return mask.value_or(LayerMask::All().bits); }

void BindQueries(State& lua) {
    lua.ValueType<RaycastHit>("RaycastHit")
        .Getter("collider", &RaycastHit::collider)
        .Getter("point", &RaycastHit::point)
        .Getter("normal", &RaycastHit::normal)
        .Getter("distance", &RaycastHit::distance);
    lua.Namespace("Physics")
        .Function("Raycast", [](Vec3 origin, Vec3 direction, float maxDistance,
                                Mask mask) { return Physics::Raycast(origin, direction, maxDistance, OrAll(mask)); })
        .Function("RaycastAll",
                  [](Vec3 origin, Vec3 direction, float maxDistance, Mask mask) {
                      std::vector<RaycastHit> hits;
                      Physics::RaycastAll(origin, direction, maxDistance, OrAll(mask), hits);
                      return hits;
                  })
        .Function("CheckSphere", [](Vec3 center, float radius,
                                    Mask mask) { return Physics::CheckSphere(center, radius, OrAll(mask)); })
        .Function("OverlapSphere", [](Vec3 center, float radius, Mask mask) {
            std::vector<Handle<Collider>> colliders;
            Physics::OverlapSphere(center, radius, OrAll(mask), colliders);
            return colliders;
        });
}

}  // namespace

void BindPhysics(State& lua) {
    lua.Class<Collider, Component>("Collider")
        .Property("center", &Collider::center, &Collider::SetCenter)
        .Property("isTrigger", &Collider::isTrigger, &Collider::SetTrigger);
    lua.Class<BoxCollider, Collider>("BoxCollider").Property("size", &BoxCollider::size, &BoxCollider::SetSize);
    lua.Class<SphereCollider, Collider>("SphereCollider")
        .Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
    lua.Class<Capsule, Collider>("Capsule")
        .Property("radius", &Capsule::radius, &Capsule::SetRadius)
        .Property("height", &Capsule::height, &Capsule::SetHeight);
    lua.Class<CapsuleCollider, Capsule>("CapsuleCollider");
    lua.Class<CharacterController, Capsule>("CharacterController")
        .Property("detectCollisions", &CharacterController::detectCollisions, &CharacterController::SetDetectCollisions)
        .Getter("isGrounded", &CharacterController::isGrounded)
        .Method("SimpleMove", &CharacterController::SimpleMove);
    lua.Class<Rigidbody, Component>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("freezeHeight", &Rigidbody::freezeHeight)
        .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
        .Property("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity)
        .Method("AddForce", &Rigidbody::AddForce);
    BindQueries(lua);
}

}  // namespace Lua
