/*
 * Owns an offscreen framebuffer with colour and depth renderbuffers and blits its colour into a
 * destination framebuffer. Prepare runs first and rebuilds the buffers when its arguments change,
 * Bind directs drawing to them, and Resolve copies the picture out. A second, single-sampled
 * framebuffer is made on demand for a multisampled picture that must also be stretched. Free
 * returns the object to its empty state, which makes the next Prepare build again.
 */
#include "engine/gl/GlSceneTarget.h"

#include <algorithm>

#include "engine/gl/Gl.h"
#include "engine/gl/GlDialect.h"

namespace engine {

GlSceneTarget::~GlSceneTarget() {
    Free();
}

bool GlSceneTarget::Prepare(int width, int height, int samples) {
    // A refused combination is remembered too: the same arguments return false again without
    // another attempt at allocation.
    if (_framebuffer != 0 && width == _width && height == _height && samples == _samples) {
        return _complete;
    }
    Free();
    GLint supported = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &supported);
    _width = width;
    _height = height;
    _samples = samples;
    // _samples keeps the requested count, not this clamped one, so the comparison above still
    // matches next time: asking for 16 where 8 are supported uses 8 without a rebuild each frame.
    const int used = std::max(0, std::min(samples, static_cast<int>(supported)));
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glGenRenderbuffers(1, &_color);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, used, GlDialect::BlitColorFormat(), width,
                                     height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, used, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    _complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return _complete;
}

void GlSceneTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _width, _height);
}

void GlSceneTarget::Resolve(unsigned int destination, const glm::ivec4& viewport) {
    const bool stretched = viewport.z != _width || viewport.w != _height;
    // GL rejects a multisampled blit between different sizes. A 960 x 540 picture with 4 samples
    // bound for 1920 x 1080 is first resolved at 960 x 540, then stretched with linear filtering.
    const unsigned int source = stretched && _samples > 1 ? ResolvedAtOwnSize() : _framebuffer;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    glBlitFramebuffer(0, 0, _width, _height, viewport.x, viewport.y, viewport.x + viewport.z,
                      viewport.y + viewport.w, GL_COLOR_BUFFER_BIT,
                      stretched ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
}

unsigned int GlSceneTarget::ResolvedAtOwnSize() {
    // No size check is needed, as Prepare calls Free on a size change and that drops this buffer
    // too.
    if (_resolvedFramebuffer == 0) {
        glGenFramebuffers(1, &_resolvedFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _resolvedFramebuffer);
        glGenRenderbuffers(1, &_resolvedColor);
        glBindRenderbuffer(GL_RENDERBUFFER, _resolvedColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  _resolvedColor);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolvedFramebuffer);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    return _resolvedFramebuffer;
}

void GlSceneTarget::Free() {
    if (_framebuffer != 0) {
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteRenderbuffers(1, &_color);
        glDeleteRenderbuffers(1, &_depth);
    }
    if (_resolvedFramebuffer != 0) {
        glDeleteFramebuffers(1, &_resolvedFramebuffer);
        glDeleteRenderbuffers(1, &_resolvedColor);
    }
    _framebuffer = _color = _depth = _resolvedFramebuffer = _resolvedColor = 0;
    _complete = false;
}

}  // namespace engine
