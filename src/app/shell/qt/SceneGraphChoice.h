// Which renderer Qt Quick draws the windows with, chosen once before the first window. Where
// OpenGL is drawn by the processor (Mesa's llvmpipe or softpipe: Xvfb, a virtual machine without
// 3D, a remote session), compiling its shaders alone keeps the first frame waiting for about a
// second, and every frame after it costs the processor too; the software renderer draws the
// app's views without shaders. With a graphics card, the default stays. A renderer chosen in
// the environment (QT_QUICK_BACKEND, QSG_RHI_BACKEND) is left alone.
//
// A machine without a graphics device node (no "dri/" render or card node, no NVIDIA node)
// can only draw OpenGL on the processor, so it gets the software renderer without the probe:
// making an OpenGL context loads Mesa and its compiler, about a seventh of a second of start.
//
// Main thread, after the QGuiApplication is made and before any Qt Quick window exists.
#pragma once

#include <filesystem>

namespace nolt {

enum class SceneGraph { byDefault, software };

// Decides, applies and returns the choice; `devices` is the folder of device nodes (another
// one only in tests).
SceneGraph chooseSceneGraph(const std::filesystem::path& devices = "/dev");

}  // namespace nolt
