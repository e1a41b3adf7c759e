/*
 * Runs a crowd chase straight on Bullet, Recast and Detour. The constructor makes physics bodies
 * from the layout, bakes a navigation mesh from the same static boxes, then adds a body and a
 * crowd agent for each enemy in the same order, so one index means the same enemy in both. Each
 * Step aims the agents at the player, updates the crowd, copies the result onto the bodies, throws
 * a prop on set ticks and steps physics. The crowd takes nothing back from physics. If the bake
 * fails the constructor returns early without a crowd or a player, so Step may be called only once
 * _ok is set.
 */
#include "bench/BareStress.h"

#include <cmath>
#include <cstring>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <btBulletDynamicsCommon.h>

namespace bench {

namespace {
constexpr float StepSeconds = 0.02f;
constexpr float Gravity = 9.81f;  // the game's world
constexpr float EnemyMass = 6.0f;
constexpr float EnemyDrag = 4.0f;
constexpr float EnemyAcceleration = 10.0f;
constexpr float BendPathDistance = 1.5f;
// Half extents of the box searched for the nearest polygon: half a metre to each side, one metre
// up and down.
const float AimExtents[3] = {0.5f, 1.0f, 0.5f};

// Who meets whom: the player meets the level and the props only, as in the game's run.
constexpr int LevelGroup = 1;
constexpr int PlayerGroup = 2;
constexpr int EnemyGroup = 4;
constexpr int PropGroup = 8;
// Each group is one bit, so masks combine with |, here to 15. Bullet lets two bodies meet only
// when each one's group is in the other's mask.
constexpr int Everything = LevelGroup | PlayerGroup | EnemyGroup | PropGroup;

// Triangles in the layout Recast reads: three floats a vertex, three indices a triangle.
struct Triangles {
    std::vector<float> vertices;
    std::vector<int> indices;

    void AddBox(const StressLayout::Box& box) {
        // The turn about the vertical axis must match the one in AddStatic, or the baked mesh and
        // the bodies would disagree: at 90 degrees the offset (1, 0) in x and z becomes (0, -1).
        const float yaw = box.yawDegrees * static_cast<float>(M_PI) / 180.0f;
        const float c = std::cos(yaw);
        const float s = std::sin(yaw);
        // The first vertex of this box, 0 for the first box and 8 for the second; the face table
        // counts from it.
        const int base = static_cast<int>(vertices.size() / 3);
        for (int corner = 0; corner < 8; ++corner) {
            // The bits of the corner number pick the signs of x, y and z: corner 5, binary 101, is
            // +x, -y, +z.
            const float x = (corner & 1 ? 1.0f : -1.0f) * box.halfExtents.x;
            const float y = (corner & 2 ? 1.0f : -1.0f) * box.halfExtents.y;
            const float z = (corner & 4 ? 1.0f : -1.0f) * box.halfExtents.z;
            vertices.push_back(box.position.x + c * x + s * z);
            vertices.push_back(box.position.y + y);
            vertices.push_back(box.position.z - s * x + c * z);
        }
        // Counter-clockwise seen from outside, as Recast wants upward faces.
        static const int faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4},
                                         {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5},
                                         {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
        for (const auto& face : faces) {
            for (int corner : face) {
                indices.push_back(base + corner);
            }
        }
    }
};

// Continuous collision as the game sets it on every dynamic body: swept when a step would
// move it further than half its smallest extent.
void SweepLikeTheGame(btRigidBody& body, float smallestExtent) {
    // For a body 0.4 m across, sweeping starts when a step would carry it more than 0.2 m, with a
    // sphere of radius 0.1 m that fits inside it.
    body.setCcdMotionThreshold(0.5f * smallestExtent);
    body.setCcdSweptSphereRadius(0.25f * smallestExtent);
}

// One Recast bake of the whole level as a single tile; none when it fails.
dtNavMesh* Bake(const StressLayout& layout) {
    // Only the floor, walls and obstacles are baked. The props can move, so the mesh does not know
    // them.
    Triangles geometry;
    geometry.AddBox(layout.floor);
    for (const auto& wall : layout.walls) {
        geometry.AddBox(wall);
    }
    for (const auto& obstacle : layout.obstacles) {
        geometry.AddBox(obstacle);
    }
    const StressLayout::NavMesh& settings = layout.navmesh;
    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.maxSlopeDegrees;
    // Recast counts these in cells. Height and radius round up and climb rounds down, so the grid
    // is never more lenient than the settings: a radius of 0.5 on cells of 0.3 is 1.67, so 2
    // cells, while a climb of 0.4 on cells of 0.25 is 1.6, so 1 cell.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    // An edge limit of 12 m turned into cells: 48 at a cell size of 0.25.
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Areas in cells: isolated regions below 64 are dropped, and those below 400 are merged into a
    // neighbour where possible.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = 6;
    // Unlike the limits above, the two detail settings are in world units.
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    const int vertexCount = static_cast<int>(geometry.vertices.size() / 3);
    const int triangleCount = static_cast<int>(geometry.indices.size() / 3);
    // The bounds must be known first, as the grid size is worked out from them.
    rcCalcBounds(geometry.vertices.data(), vertexCount, config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    rcContext context(false);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                        config.cs, config.ch);
    // Zero means not walkable; the call below marks only the triangles that are flat enough.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, geometry.vertices.data(),
                            vertexCount, geometry.indices.data(), triangleCount, areas.data());
    rcRasterizeTriangles(&context, geometry.vertices.data(), vertexCount, geometry.indices.data(),
                         areas.data(), triangleCount, *solid, config.walkableClimb);
    // The filters take away or restore walkable spans, so they must run before the compact field,
    // which keeps only the spans still walkable.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid,
                              *compact);
    rcFreeHeightField(solid);
    // Pulls the walkable area back from walls and edges by the agent's radius, so that an agent's
    // centre can follow the border of the mesh. The regions must be built from what is left, so
    // this comes first.
    rcErodeWalkableArea(&context, config.walkableRadius, *compact);
    // The region builder needs this distance field to grow its regions.
    rcBuildDistanceField(&context, *compact);
    rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea);
    rcContourSet* contours = rcAllocContourSet();
    rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen,
                    *contours);
    rcPolyMesh* polys = rcAllocPolyMesh();
    rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys);
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist,
                          config.detailSampleMaxError, *detail);
    // Freed only now because the detail mesh takes its heights from the compact field.
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    for (int i = 0; i < polys->npolys; ++i) {
        // Detour's default filter accepts only polygons with at least one flag set; with 0 no
        // query would find them.
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
    }

    // The parameters only point into the two meshes, so both must live until dtCreateNavMeshData
    // has written its own block.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Here the agent's sizes are in metres, not in cells as in the Recast settings.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    const bool built = dtCreateNavMeshData(&params, &data, &size);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
    if (!built) {
        return nullptr;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    // With this flag the mesh owns the data once init succeeds; when it fails the block must still
    // be freed by hand.
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        return nullptr;
    }
    return mesh;
}
}  // namespace

// Owns the whole simulation. Members are destroyed in reverse order, so the bodies go before the
// motion states and shapes they point to, and the dynamics world before the solver, broadphase and
// dispatcher it was given. Keep this order when adding a member.
struct BareStress::World {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    // These lists and the player pointer borrow from `bodies`, which owns them.
    std::vector<btRigidBody*> props;
    std::vector<btRigidBody*> enemies;
    btRigidBody* player = nullptr;

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;

    // Bodies leave the dynamics world while both still exist. The crowd and the query use the
    // mesh, so they are freed before it. After a failed bake all three are null, which the Detour
    // free functions accept.
    ~World() {
        for (auto& body : bodies) {
            dynamics.removeRigidBody(body.get());
        }
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, const btTransform& pose, float mass,
                     int group = LevelGroup, int mask = Everything & ~PlayerGroup, int flags = 0) {
        // Zero mass makes a body immovable in Bullet, and it keeps zero inertia.
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (mass > 0.0f) {
            shape->calculateLocalInertia(mass, inertia);
        }
        // A body keeps plain pointers to its motion state and shape, so the World stores both.
        // They live on the heap, and growing the vectors does not move them.
        motions.push_back(std::make_unique<btDefaultMotionState>(pose));
        btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(), shape.get(),
                                                      inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        shapes.push_back(std::move(shape));
        btRigidBody* body = bodies.back().get();
        // Set before the body joins the world, and added to the flags Bullet has already chosen
        // from the mass.
        body->setCollisionFlags(body->getCollisionFlags() | flags);
        dynamics.addRigidBody(body, group, mask);
        return body;
    }

    btRigidBody* AddStatic(const StressLayout::Box& box) {
        btTransform pose(btQuaternion(btVector3(0, 1, 0), box.yawDegrees * SIMD_RADS_PER_DEG),
                         btVector3(box.position.x, box.position.y, box.position.z));
        return Add(std::make_unique<btBoxShape>(
                       btVector3(box.halfExtents.x, box.halfExtents.y, box.halfExtents.z)),
                   pose, 0.0f, LevelGroup, Everything);
    }
};

BareStress::BareStress(int enemyCount)
    : _layout(StressLayout::Get()), _world(std::make_unique<World>()) {
    World& world = *_world;
    world.dynamics.setGravity(btVector3(0.0f, -Gravity, 0.0f));
    world.AddStatic(_layout.floor);
    for (const auto& wall : _layout.walls) {
        world.AddStatic(wall);
    }
    for (const auto& obstacle : _layout.obstacles) {
        world.AddStatic(obstacle);
    }
    for (const auto& prop : _layout.props) {
        // The layout gives a full edge length, while the box shape takes half of it.
        const float half = 0.5f * prop.size;
        btTransform pose(btQuaternion::getIdentity(),
                         btVector3(prop.position.x, prop.position.y, prop.position.z));
        btRigidBody* body = world.Add(std::make_unique<btBoxShape>(btVector3(half, half, half)),
                                      pose, prop.mass, PropGroup, Everything);
        SweepLikeTheGame(*body, prop.size);
        world.props.push_back(body);
    }

    world.mesh = Bake(_layout);
    // Without a mesh there is nothing for a crowd to walk on: the query, the crowd and the player
    // stay null, there are no enemies, and _ok is not set.
    if (world.mesh == nullptr) {
        return;
    }
    world.query = dtAllocNavMeshQuery();
    // The second argument limits the nodes one path search may use.
    world.query->init(world.mesh, 2048);
    world.crowd = dtAllocCrowd();
    // Room for at least one agent, even when no enemies are asked for.
    world.crowd->init(std::max(enemyCount, 1), 1.0f, world.mesh);
    // The crowd hands out its settings read-only, so they are copied, changed and put back. Slot 0
    // is the one the agents use, because their avoidance type is left at zero.
    dtObstacleAvoidanceParams avoidance = *world.crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    world.crowd->setObstacleAvoidanceParams(0, &avoidance);
    dtCrowdAgentParams agent{};
    agent.radius = _layout.capsuleRadius;
    agent.height = _layout.CapsuleTotalHeight();
    agent.maxAcceleration = EnemyAcceleration;
    agent.maxSpeed = _layout.enemySpeed;
    // Ranges scale with the agent: a radius of 0.5 looks 6 m around for neighbours and 15 m ahead
    // to shorten its path.
    agent.collisionQueryRange = agent.radius * 12.0f;
    agent.pathOptimizationRange = agent.radius * 30.0f;
    agent.separationWeight = 2.0f;
    agent.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;

    // A Bullet capsule is given the height of its cylinder alone, without the round caps; doubling
    // this half gives that height back.
    const float halfCylinder = 0.5f * _layout.capsuleCylinderHeight;
    world.player = world.Add(
        std::make_unique<btCapsuleShape>(_layout.capsuleRadius, 2.0f * halfCylinder), PlayerPose(0),
        0.0f, PlayerGroup, LevelGroup | PropGroup, btCollisionObject::CF_KINEMATIC_OBJECT);
    // Keeps the player from ever falling asleep while Step moves it.
    world.player->setActivationState(DISABLE_DEACTIVATION);
    for (int i = 0; i < enemyCount; ++i) {
        // The layout must have a slot for each enemy asked for.
        const glm::vec3& slot = _layout.enemySlots[static_cast<std::size_t>(i)];
        btTransform pose(btQuaternion::getIdentity(), btVector3(slot.x, slot.y, slot.z));
        btRigidBody* body =
            world.Add(std::make_unique<btCapsuleShape>(_layout.capsuleRadius, 2.0f * halfCylinder),
                      pose, EnemyMass, EnemyGroup, Everything & ~PlayerGroup);
        // No turning from contacts, so the capsule stays upright.
        body->setAngularFactor(0.0f);
        SweepLikeTheGame(*body, 2.0f * _layout.capsuleRadius);
        // Enemies never sleep, so AwakeBodies counts each of them.
        body->setActivationState(DISABLE_DEACTIVATION);
        world.enemies.push_back(body);
        // The search starts at ground height, as the slot gives the middle of the capsule and not
        // its feet.
        const float feet[3] = {slot.x, 0.0f, slot.z};
        float onMesh[3];
        dtPolyRef ref = 0;
        world.query->findNearestPoly(feet, AimExtents, world.crowd->getFilter(0), &ref, onMesh);
        // Agents fill the empty crowd from index 0, so agent i belongs to enemies[i]; Step and Aim
        // depend on this.
        world.crowd->addAgent(onMesh, &agent);
    }
    _ok = true;
}

BareStress::~BareStress() = default;

// The layout gives the feet, while a capsule's origin is its middle: a total height of 1.8 m lifts
// it by 0.9 m.
btTransform BareStress::PlayerPose(int steps) const {
    const glm::vec3 feet = _layout.PlayerAt(steps);
    return btTransform(btQuaternion::getIdentity(),
                       btVector3(feet.x, feet.y + 0.5f * _layout.CapsuleTotalHeight(), feet.z));
}

int BareStress::LiveAgents() const {
    int live = 0;
    // getAgentCount returns the crowd's capacity, so each slot must be asked whether it is in use.
    for (int i = 0; i < _world->crowd->getAgentCount(); ++i) {
        live += _world->crowd->getAgent(i)->active ? 1 : 0;
    }
    return live;
}

// Counts the enemies whose speed along the ground is above half their top speed: at 4 m/s, those
// faster than 2. The speed is read from the bodies, so contacts in the last physics step have
// their effect on it.
int BareStress::MovingAgents() const {
    const float fast = 0.5f * _layout.enemySpeed;
    int moving = 0;
    for (const btRigidBody* enemy : _world->enemies) {
        const btVector3& velocity = enemy->getLinearVelocity();
        moving += std::hypot(velocity.x(), velocity.z()) > fast ? 1 : 0;
    }
    return moving;
}

int BareStress::AwakeProps() const {
    int awake = 0;
    for (const btRigidBody* prop : _world->props) {
        awake += prop->isActive() ? 1 : 0;
    }
    return awake;
}

int BareStress::AwakeBodies() const {
    int awake = AwakeProps();
    for (const btRigidBody* enemy : _world->enemies) {
        awake += enemy->isActive() ? 1 : 0;
    }
    return awake;
}

// Points one agent at the place on the mesh nearest to the target. If the agent has a complete
// path, the new place is within 1.5 m of the old one, and the end of its path can be moved to
// within 1 cm of it, that path is kept. Otherwise a new one is requested, for instance when a wall
// stops the end short.
void BareStress::Aim(int slot, const float* target) {
    World& world = *_world;
    const dtQueryFilter* filter = world.crowd->getFilter(0);
    float nearest[3];
    dtPolyRef ref = 0;
    world.query->findNearestPoly(target, AimExtents, filter, &ref, nearest);
    // No polygon within reach: the agent keeps the target it had.
    if (ref == 0) {
        return;
    }
    dtCrowdAgent* agent = world.crowd->getEditableAgent(slot);
    // A target that moved a little bends the path instead of planning it again.
    if (agent->targetState == DT_CROWDAGENT_TARGET_VALID && !agent->partial &&
        agent->corridor.getLastPoly() == agent->targetRef &&
        dtVdist(agent->targetPos, nearest) < BendPathDistance &&
        agent->corridor.moveTargetPosition(nearest, world.query, filter) &&
        dtVdist2D(agent->corridor.getTarget(), nearest) < 0.01f) {
        // The end of the path has moved, so the agent's own record of its target must follow; the
        // next call compares the two before it bends the path again.
        dtVcopy(agent->targetPos, agent->corridor.getTarget());
        agent->targetRef = agent->corridor.getLastPoly();
        return;
    }
    // This only notes the request; the planning happens in the crowd's update, so Aim has to come
    // before it.
    world.crowd->requestMoveTarget(slot, ref, nearest);
}

// Advances everything by one fixed tick. The crowd decides where the enemies are, and physics then
// resolves what they and the player touch.
void BareStress::Step() {
    World& world = *_world;
    ++_steps;
    const glm::vec3 player = _layout.PlayerAt(_steps);
    const float target[3] = {player.x, player.y, player.z};
    const int agents = static_cast<int>(world.enemies.size());
    for (int i = 0; i < agents; ++i) {
        Aim(i, target);
    }
    world.crowd->update(StepSeconds, nullptr);
    // The crowd's positions are at the feet, so this lifts them to the middle of the capsule: 0.4
    // + 0.5 * 1.0 = 0.9.
    const float centre = _layout.capsuleRadius + 0.5f * _layout.capsuleCylinderHeight;
    for (int i = 0; i < agents; ++i) {
        const dtCrowdAgent* agent = world.crowd->getAgent(i);
        btRigidBody& body = *world.enemies[static_cast<std::size_t>(i)];
        btTransform pose = body.getWorldTransform();
        // Replaces wherever physics left the enemy after the last step.
        pose.setOrigin(btVector3(agent->npos[0], agent->npos[1] + centre, agent->npos[2]));
        body.setWorldTransform(pose);
        body.getMotionState()->setWorldTransform(pose);
        // Drag over one tick: 1 / (1 + 4 * 0.02) is about 0.926. It touches only the vertical
        // speed, since the agent supplies the other two components.
        const float drag = 1.0f / (1.0f + EnemyDrag * StepSeconds);
        body.setLinearVelocity(
            btVector3(agent->vel[0], body.getLinearVelocity().y() * drag, agent->vel[2]));
    }
    // Kinematic: moved through its motion state, so that the step gives it the velocity
    // that pushes the props in its way.
    world.player->getMotionState()->setWorldTransform(PlayerPose(_steps));
    // With an interval of 50 this falls on steps 50, 100 and so on; the interval must not be zero.
    if (_steps % _layout.throwEveryTicks == 0) {
        // Both lists keep the order of the bodies, so the indices in the choice lead straight back
        // to them.
        std::vector<glm::vec3> props;
        props.reserve(world.props.size());
        for (const btRigidBody* prop : world.props) {
            const btVector3& at = prop->getWorldTransform().getOrigin();
            props.emplace_back(at.x(), at.y(), at.z());
        }
        std::vector<glm::vec3> enemies;
        enemies.reserve(world.enemies.size());
        for (const btRigidBody* enemy : world.enemies) {
            const btVector3& at = enemy->getWorldTransform().getOrigin();
            enemies.emplace_back(at.x(), at.y(), at.z());
        }
        const ThrowChoice choice = ChooseThrow(_layout, player, props, enemies);
        // A negative index means that no throw was chosen this time.
        if (choice.prop >= 0) {
            const glm::vec3 from = props[static_cast<std::size_t>(choice.prop)];
            const glm::vec3 to = enemies[static_cast<std::size_t>(choice.enemy)];
            btVector3 direction(to.x - from.x, to.y - from.y, to.z - from.z);
            // Unit length gives each throw the same impulse, however far away the enemy is.
            direction.normalize();
            btRigidBody& prop = *world.props[static_cast<std::size_t>(choice.prop)];
            // An impulse alone does not wake a sleeping body in Bullet, so the prop is woken
            // first.
            prop.activate(true);
            prop.applyCentralImpulse(direction * _layout.throwImpulse);
            ++_throws;
        }
    }
    // Zero substeps makes Bullet take exactly one step of the given length, with no time carried
    // over, so one call is always one tick.
    world.dynamics.stepSimulation(StepSeconds, 0, StepSeconds);
}

}  // namespace bench
