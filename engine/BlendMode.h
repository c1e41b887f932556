#pragma once

namespace engine {

// AUTO takes the parent's mode; NONE draws opaque (fast full-screen background layers).
enum class BlendMode { AUTO, NORMAL, NONE, ADD };

} // namespace engine
