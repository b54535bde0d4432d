#pragma once

#include <epoxy/gl.h>

#include "engine/render/gpu.h"

// Private to the files that implement `Gpu`.

/// An OpenGL object, deleted with its owner unless the context has gone first.
class GlObject {
public:
    GlObject(std::weak_ptr<void> context, void (*generate)(GLsizei, GLuint*), void (*destroy)(GLsizei, const GLuint*))
        : context_(std::move(context)), destroy_(destroy) {
        generate(1, &name_);
    }
    GlObject(const GlObject&) = delete;
    ~GlObject() {
        if (!context_.expired()) destroy_(1, &name_);
    }

    operator GLuint() const { return name_; }

private:
    std::weak_ptr<void> context_;
    void (*destroy_)(GLsizei, const GLuint*);
    GLuint name_ = 0;
};

/// A shader as compiled for one number of additional lights.
struct GpuVariant {
    struct Property {
        PropertyId id;
        GLenum type;
        GLint location;
    };

    /// Throws with the compiler's message.
    GpuVariant(std::weak_ptr<void> context, const Shader& shader, int lights);

    GlObject program;
    int lights;
    std::vector<Property> properties;
    /// The view whose values the program holds.
    uint32_t viewNumber = 0;
};
