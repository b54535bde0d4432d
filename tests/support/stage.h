#pragma once

#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/scene/templates.h"
#include "support/picture.h"

/// A world with an orthographic main camera that looks along z and shows y from -5 to 5, on black.
class StageTest : public GameTest {
protected:
    static constexpr Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1};

    /// A copy, in the scene, of the template that the text describes.
    Handle<SceneObject> Show(const std::string& json) { return Instantiate(Template(json)); }

    /// Unlit and opaque, of side 1.
    Handle<MeshRenderer> AddQuad(Vec3 position, Color color) {
        const Handle<MeshRenderer> quad = SceneObject::New("quad")->Add<MeshRenderer>();
        quad->transform()->SetPosition(position);
        quad->mesh = PrimitiveMesh(Primitive::Quad);
        quad->sharedMaterial = Material::Builtin(BuiltinShader::Unlit);
        quad->color = color;
        return quad;
    }

    /// Red and green below, blue and white above.
    static Ref<Texture> TwoByTwo() {
        const std::vector<uint8_t> pixels{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        const Ref<Texture> texture = MakeRef<Texture>(2, 2, PixelFormat::Rgba, pixels);
        texture->filter = TextureFilter::Point;
        return texture;
    }

    Handle<Camera> camera = Show(R"({"tag": "MainCamera", "position": [0, 0, -10],
                                     "components": [{"kind": "Camera", "orthographic": true}]})")
                                ->Get<Camera>();
};
