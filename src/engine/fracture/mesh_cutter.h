#pragma once

#include "engine/base/random.h"
#include "engine/render/mesh.h"

/// Cuts a mesh into `count` pieces of about one size, or fewer when it is too small; an unsound one gives
/// none. Each cut is closed with a flat face, which is exact where its outlines are convex. The work grows with
/// `count` and the mesh's triangles, wherever the mesh stands.
std::vector<MeshData> CutIntoPieces(const MeshData& mesh, int count, RandomSource& random);
