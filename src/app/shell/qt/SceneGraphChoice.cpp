#include "app/shell/qt/SceneGraphChoice.h"

#include <QByteArray>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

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

bool drawnByTheProcessor(const QByteArray& renderer) {
    const QByteArray lower = renderer.toLower();
    return lower.isEmpty() || lower.contains("llvmpipe") || lower.contains("softpipe") || lower.contains("swrast") ||
           lower.contains("software rasterizer");
}

}  // namespace

SceneGraph chooseSceneGraph() {
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND")) {
        return SceneGraph::byDefault;
    }
    if (!drawnByTheProcessor(openGLRenderer())) return SceneGraph::byDefault;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return SceneGraph::software;
}

}  // namespace nolt
