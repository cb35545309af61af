#include "app/shell/qt/SceneGraphChoice.h"

#include <QByteArray>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <string>
#include <system_error>

namespace nolt {

namespace {

// The OpenGL renderer's name, or empty when no OpenGL context can be made here.
QByteArray openGLRenderer() {
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface)) return {};
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    QByteArray renderer(name != nullptr ? name : "");
    context.doneCurrent();
    return renderer;
}

// Whether `devices` holds a node through which OpenGL could reach a graphics card: a DRM
// render or card node (every Mesa hardware driver) or NVIDIA's own driver's.
bool hasGraphicsDevice(const std::filesystem::path& devices) {
    std::error_code error;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(devices / "dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return std::filesystem::exists(devices / "nvidiactl", error);
}

bool drawnByTheProcessor(const QByteArray& renderer) {
    const QByteArray lower = renderer.toLower();
    return lower.isEmpty() || lower.contains("llvmpipe") || lower.contains("softpipe") || lower.contains("swrast") ||
           lower.contains("software rasterizer");
}

}  // namespace

SceneGraph chooseSceneGraph(const std::filesystem::path& devices) {
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND")) {
        return SceneGraph::byDefault;
    }
    if (hasGraphicsDevice(devices) && !drawnByTheProcessor(openGLRenderer())) return SceneGraph::byDefault;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return SceneGraph::software;
}

}  // namespace nolt
