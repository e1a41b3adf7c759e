/*
 * Holds shader text in vertex and fragment pairs that share varyings by name, so an out in one
 * must match the in of its partner. The lit and shadow pairs read the same per-instance matrix,
 * and both use uLightViewProjection, which ties the depth stored in the map to the depth looked up
 * later. The sky pair builds its vertices from gl_VertexID and takes no attributes. The UI pair
 * maps window pixels to clip space with y flipped, then derives coverage from a distance, either
 * sampled from a texture or computed for a rounded box, and scales the premultiplied colour by it.
 */
#pragma once

// The GLSL of the GL backends, 3D and UI (GlDialect puts the version line in front). Colours arrive
// as the 0..1 values designers typed; lighting runs in linear light and the result is encoded back.
namespace engine::shaders {

inline constexpr const char* LitVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;

uniform mat4 uViewProjection;
uniform vec4 uTiling;
uniform int uWorldTextureSpace;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Inverse transpose keeps normals upright under uneven scale (a flattened barrel).
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vWorldPosition = world.xyz;
    vec2 uv = aUv;
    if (uWorldTextureSpace == 1) {
        // Project along the surface's main axis: tops and bottoms show x/z, sides x/y or z/y.
        vec3 axis = abs(vNormal);
        uv = axis.y >= axis.x && axis.y >= axis.z ? world.xz
           : axis.x >= axis.z ? world.zy : world.xy;
    }
    vUv = uv * uTiling.xy + uTiling.zw;
    vColor = aColor * aTint;
    gl_Position = uViewProjection * world;
}
)";

// uToLight is not normalised here, so it must arrive at unit length for facing to be a cosine.
// Diffuse is 1 at facing 1, about 0.20 at 0 and 0.075 at -0.5, then drops to 0 below -0.6. Shadows
// are looked up only above -0.05, where the ramp starts to rise; points outside the map count as
// lit. With a shadow distance of 50, shadows are full up to 40, half at 45 and gone at 50. A fog
// end not beyond its start turns fog off. Alpha is passed on without multiplying the colour by it,
// as the backend's blending expects.
inline constexpr const char* LitFragment = R"(in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uMainTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uMainColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform int uShadowsOn;
uniform float uShadowStrength;
uniform float uShadowDistance;
uniform mat4 uLightViewProjection;
uniform float uShadowTexelSize;
uniform vec2 uShadowMapTexel;
// Already in linear light.
uniform vec3 uFogColor;
uniform vec2 uFogRange;

out vec4 fragColor;

// Gamma 2 rather than the exact curve: a square and a square root cost next to nothing
// on a software rasteriser, and the difference does not show in flat, bright colours.
vec3 ToLinear(vec3 c) { return c * c; }
vec3 ToDisplay(vec3 c) { return sqrt(max(c, vec3(0.0))); }

// 1 in full light, 0 in full shadow. Four hardware-filtered taps, each itself a 2 × 2
// comparison: a soft 3-texel edge.
float Sunlight(vec3 normal, float facing) {
    // Pushed off the surface along the normal, more where the light grazes it.
    float slope = 1.0 - clamp(facing, 0.0, 1.0);
    vec3 offset = normal * uShadowTexelSize * (1.5 + 2.0 * slope);
    vec4 clip = uLightViewProjection * vec4(vWorldPosition + offset, 1.0);
    vec3 coord = clip.xyz / clip.w * 0.5 + 0.5;
    if (coord.z >= 1.0 || coord.x <= 0.0 || coord.y <= 0.0 || coord.x >= 1.0 || coord.y >= 1.0) {
        return 1.0;
    }
    float reference = coord.z - 0.0005;
    vec2 step = uShadowMapTexel * 0.75;
    float lit = texture(uShadowMap, vec3(coord.xy + vec2(-step.x, -step.y), reference));
    lit += texture(uShadowMap, vec3(coord.xy + vec2(step.x, -step.y), reference));
    lit += texture(uShadowMap, vec3(coord.xy + vec2(-step.x, step.y), reference));
    lit += texture(uShadowMap, vec3(coord.xy + vec2(step.x, step.y), reference));
    lit *= 0.25;
    // Fades out towards the end of the shadowed distance instead of stopping at a line.
    float distance = length(vWorldPosition - uCameraPosition);
    float fade = clamp((distance - uShadowDistance * 0.8) / (uShadowDistance * 0.2), 0.0, 1.0);
    return mix(lit, 1.0, fade);
}

void main() {
    vec4 base = uMainColor * vColor * texture(uMainTexture, vUv);
    vec3 albedo = ToLinear(base.rgb);
    vec3 normal = normalize(vNormal);
    if (!gl_FrontFacing) {
        normal = -normal;
    }
    vec3 toCamera = uCameraPosition - vWorldPosition;
    float distance = length(toCamera);
    toCamera /= distance;

    float facing = dot(normal, uToLight);
    // Soft cel shading: a short ramp from shade to light, with some of the smooth falloff
    // kept so that round shapes still read as round.
    float ramp = smoothstep(-0.05, 0.25, facing);
    float diffuse = mix(ramp, clamp(facing * 0.5 + 0.5, 0.0, 1.0), 0.3) * step(-0.6, facing);
    float sunlight = 1.0;
    // Surfaces turned away from the sun are in their own shade already.
    if (uShadowsOn == 1 && facing > -0.05) {
        sunlight = 1.0 - uShadowStrength * (1.0 - Sunlight(normal, facing));
    }
    vec3 ambient = mix(uAmbientGround, uAmbientSky, normal.y * 0.5 + 0.5);
    float light = diffuse * sunlight;
    vec3 color = albedo * (ambient + uLightColor * light);

    // A thin bright rim on edges facing away: shapes pop from the background.
    float edge = 1.0 - clamp(dot(normal, toCamera), 0.0, 1.0);
    edge *= edge;
    edge *= edge;
    color += (albedo * 0.6 + vec3(0.08)) * edge * (0.25 + 0.35 * light);

    if (uFogRange.y > uFogRange.x) {
        float haze = smoothstep(uFogRange.x, uFogRange.y, distance) * 0.85;
        color = mix(color, uFogColor, haze);
    }
    fragColor = vec4(ToDisplay(color), base.a);
}
)";

// Uses the position and matrix locations of LitVertex, so the same mesh and instance setup serves
// both; there is no tint input, which is why the shadow pass binds instances without it. The world
// position must be computed as in LitVertex, or shadows would come loose from the objects that
// cast them.
inline constexpr const char* ShadowVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;

uniform mat4 uLightViewProjection;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
)";

// Depth is written without any fragment output, so the body stays empty. Texture and tint alpha
// are not consulted: a see-through part of a mesh in the shadow batches casts as if it were solid.
inline constexpr const char* ShadowFragment = R"(void main() {}
)";

// One triangle over the whole screen, at the far plane so that only empty pixels get it.
inline constexpr const char* SkyVertex = R"(out vec2 vScreen;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vScreen = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes and subtracts, so the camera position cancels
// and a view direction remains. Each point needs its own division by w before that. height is the
// sine of the elevation: at 0.25 the smoothstep gives 0.5 and the power lifts it to about 0.59 of
// the way to uTop, which is reached at 0.5, or 30 degrees. Below the horizon -0.15 is halfway to
// uBottom and -0.3 reaches it. Both branches give uHorizon at 0, so there is no seam. Colours are
// mixed as given, without the linear conversion of LitFragment.
inline constexpr const char* SkyFragment = R"(in vec2 vScreen;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;

void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vScreen, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vScreen, 1.0, 1.0);
    vec3 direction = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float height = direction.y;
    vec3 color;
    if (height >= 0.0) {
        // A wide bright band at the horizon that deepens upwards.
        color = mix(uHorizon, uTop, pow(smoothstep(0.0, 0.5, height), 0.75));
    } else {
        color = mix(uHorizon, uBottom, smoothstep(0.0, 0.3, -height));
    }
    fragColor = vec4(color, 1.0);
}
)";

// The UI in window pixels, y down.
inline constexpr const char* UiVertex = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalfSize;
layout(location = 5) in vec4 aParams;
uniform vec2 uWindow;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec2 vHalfSize;
out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vHalfSize = aHalfSize;
    vParams = aParams;
    gl_Position = vec4(aPosition.x / uWindow.x * 2.0 - 1.0, 1.0 - aPosition.y / uWindow.y * 2.0,
                       0.0, 1.0);
}
)";

// Modes as in UiShaderMode. Colours and textures are premultiplied.
inline constexpr const char* UiFragment = R"(in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vHalfSize;
in vec4 vParams;
uniform sampler2D uTexture;
out vec4 fragColor;

float RoundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + vec2(radius);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    int mode = int(vParams.y + 0.5);
    if (mode == 1) {
        float distance = texture(uTexture, vUv / vec2(textureSize(uTexture, 0))).r;
        float coverage = clamp((distance - vParams.x) / vParams.z + 0.5, 0.0, 1.0);
        fragColor = vColor * coverage;
        return;
    }
    float d = RoundedBox(vLocal, vHalfSize, vParams.x);
    if (mode == 2) {
        float blur = max(vParams.z, 1.0);
        fragColor = vColor * (1.0 - smoothstep(-blur, blur, d));
        return;
    }
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    if (vParams.w < 1.0) {
        // Clockwise from twelve o'clock; window y runs down.
        float turn = atan(vLocal.x, -vLocal.y) / 6.28318530718;
        if (fract(turn + 1.0) > vParams.w) {
            discard;
        }
    }
    if (mode == 3) {
        float inside = clamp(0.5 - (d + vParams.z), 0.0, 1.0);
        fragColor = vColor * (coverage - inside);
        return;
    }
    fragColor = texture(uTexture, vUv) * vColor * coverage;
}
)";

}  // namespace engine::shaders
