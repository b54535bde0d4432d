#pragma once

#include "engine/physics/contacts.h"

/// The fixed step of physics. It joins the frame with the first collider or rigid body.
class Simulation {
public:
    Simulation();

    std::vector<Handle<Rigidbody>> awakeBodies;

private:
    void Step();

    std::vector<Handle<Rigidbody>> moving_;
    Contacts contacts_;
};
