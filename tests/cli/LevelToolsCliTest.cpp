/*
 * Starts the game executable from its command line and checks what the level tools leave behind:
 * the map picture, the trace lines, the overlay text and the help. A map test copies the content
 * to a temporary folder, lets RunTool run the tool and capture its text, then hands the picture
 * and that text to MapImage, which looks up colours by world position. Expected colours come from
 * the painter's own constants, blended by Over where a mark is translucent. Runs judged by their
 * trace events mostly go through RunGame instead. The tests share no state, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <stb_image.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include "app/map/LevelMapPainter.h"
#include "support/GameRun.h"
#include "support/TempDirectory.h"

namespace {

using app::LevelMapPainter;
using app::MapColour;
using testsupport::GameRun;
using testsupport::TempDirectory;

struct ToolRun {
    // Stays -1 when the pipe cannot be opened or the shell does not exit normally, so it cannot be
    // mistaken for one of the codes 0 and 2 the tests expect.
    int exitCode = -1;
    std::string output;
    std::string errors;
};

// The executable run as a tool: its standard output is text, not a trace.
ToolRun RunTool(const std::string& arguments, const std::string& environment = "") {
    const TempDirectory data;
    const std::filesystem::path errors = data.Path() / "stderr.txt";
    // The tool gets the subfolder "data", so stderr.txt lies beside its data directory and not in
    // it. Standard error goes to a file because popen hands back standard output only, and the
    // tests need the two apart. The environment text stands first so that it can be an "env ..."
    // prefix; when empty it leaves just a leading space, which the shell ignores.
    const std::string command = environment + " '" + TOSSFALL_EXECUTABLE + "' --data-dir '" +
                                data.Path().string() + "/data' " + arguments + " 2>'" +
                                errors.string() + "'";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    // Reads until fread returns 0, and appends only the count read, since the last block is
    // usually shorter than the buffer. Closing the pipe earlier would cut off a tool that is still
    // writing.
    while (std::size_t count = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        run.output.append(buffer.data(), count);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after pclose has waited for the command, when the error text is complete.
    std::ifstream errorFile(errors);
    run.errors.assign(std::istreambuf_iterator<char>(errorFile), std::istreambuf_iterator<char>());
    return run;
}

// Single quotes keep spaces and dollar signs in a path from being interpreted by the shell; the
// path must hold no single quote itself.
std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// The shipped content with the little fixture level beside its levels: a 20 m square of
// ground, a wall along its right edge, a crate, one group of one enemy, a kill zone below.
class MapContent {
public:
    // Works on a copy, so the fixture level never enters the shipped content. The recursive copy
    // must come first because it creates the "scenes" folder that copy_file writes into. Without
    // an overwrite option copy_file throws if the content already has a MapSquare.json, so that
    // name has to stay free.
    MapContent() {
        std::filesystem::copy(TOSSFALL_CONTENT_DIR, Root(),
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(
            std::filesystem::path(TOSSFALL_TEST_FIXTURES) / "maps" / "MapSquare.json",
            Root() / "scenes" / "MapSquare.json");
    }
    std::filesystem::path Root() const { return _directory.Path() / "content"; }
    // Names a path beside the "content" folder, so pictures and traces do not mix with what the
    // tool loads. It creates nothing: File("missing") / "c.png" points into a folder that does not
    // exist, which one test relies on.
    std::filesystem::path File(const std::string& name) const { return _directory.Path() / name; }
    void Write(const std::string& name, const std::string& text) const {
        _directory.Write(name, text);
    }

private:
    TempDirectory _directory;
};

// A PNG read back, and where the map put the level on it.
class MapImage {
public:
    // Takes the scale and origin from the line the tool prints, so the tests need not know the
    // picture's size or margins. "10 pixels a metre, the origin at pixel (120, 120)" would give 10
    // and {120, 120}. If the text does not match, the scale stays 0 and Loaded() reports false.
    MapImage(const std::filesystem::path& file, const std::string& toolOutput) {
        int channels = 0;
        // The final 4 asks for RGBA whatever the file stores, which the four-byte step in AtWorld
        // depends on; `channels` only receives the file's own count.
        _pixels.reset(stbi_load(file.string().c_str(), &_width, &_height, &channels, 4));
        const std::regex placement(R"((\S+) pixels a metre, the origin at pixel \((\S+), (\S+)\))");
        std::smatch match;
        if (std::regex_search(toolOutput, match, placement)) {
            _pixelsPerMetre = std::stof(match[1]);
            _origin = {std::stof(match[2]), std::stof(match[3])};
        }
    }

    // Must hold before AtWorld is called, which would otherwise read through a null pointer or see
    // the origin's pixel for each point.
    bool Loaded() const { return _pixels != nullptr && _pixelsPerMetre > 0.0f; }

    // The pixel under a point of the ground plane.
    MapColour AtWorld(float x, float z) const {
        // With 10 pixels a metre and the origin at (120, 120), the point (-6, 2) falls on column
        // 120 - 60 = 60 and row 120 - 20 = 100. Rows count downwards while z grows upwards on the
        // map, hence the minus. The point must lie inside the picture, as no bounds are checked.
        const int column = static_cast<int>(_origin[0] + x * _pixelsPerMetre);
        const int row = static_cast<int>(_origin[1] - z * _pixelsPerMetre);
        const unsigned char* pixel = _pixels.get() + (row * _width + column) * 4;
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }

private:
    // Pixels from stb_image have to go back through stbi_image_free, so the unique_ptr needs its
    // own deleter.
    struct Free {
        void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
    };
    std::unique_ptr<unsigned char, Free> _pixels;
    int _width = 0;
    int _height = 0;
    float _pixelsPerMetre = 0.0f;
    std::array<float, 2> _origin{};
};

// `over` blended onto an opaque `under`, as the map blends translucent marks.
MapColour Over(MapColour under, MapColour over) {
    // Adding 127 before the division rounds to the nearest value instead of down: 100 under 200 at
    // alpha 50 is (20500 + 10000 + 127) / 255 = 120, where the exact result is 119.6. The
    // comparisons are exact, so a different rounding here would make them fail by one.
    auto mix = [&](int a, int b) {
        return static_cast<std::uint8_t>((a * (255 - over.a) + b * over.a + 127) / 255);
    };
    return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b), 255};
}

std::string Describe(MapColour colour) {
    return "(" + std::to_string(colour.r) + ", " + std::to_string(colour.g) + ", " +
           std::to_string(colour.b) + ")";
}

TEST(LevelToolsCli, TheMapShowsTheFloorTheWallTheStartAndAnEnemyWhereTheyAre) {
    const MapContent content;
    const std::filesystem::path picture = content.File("square.png");
    const ToolRun run =
        RunTool("--content " + Quoted(content.Root()) + " --map MapSquare " + Quoted(picture));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const MapImage map(picture, run.output);
    ASSERT_TRUE(map.Loaded()) << run.output;
    // The navigation colour lies over the floor, so walkable ground shows the blend and neither
    // constant alone.
    const MapColour walkableGround =
        Over(LevelMapPainter::GroundFloor, LevelMapPainter::Navigation);
    const struct {
        const char* what;
        float x;
        float z;
        MapColour expected;
    } places[] = {
        {"ground under the navigation mesh", -6.0f, 2.0f, walkableGround},
        {"the wall", 8.0f, -3.0f, LevelMapPainter::Wall},
        {"the start at the origin", 0.0f, 0.0f, LevelMapPainter::Start},
        {"the group's enemy", 3.0f, 6.0f, LevelMapPainter::GroupColours[0]},
        {"the crate, a medium prop", -4.0f, -4.0f, LevelMapPainter::PropMedium},
        {"the kill zone's stripes beyond the floor, or between them the night", -11.0f, -11.0f,
         LevelMapPainter::Background},
    };
    for (const auto& place : places) {
        MapColour seen = map.AtWorld(place.x, place.z);
        // The kill zone is striped, and whether this point hits a stripe or a gap depends on the
        // scale. Both outcomes are folded into Background before the comparison, while any other
        // colour still fails.
        if (place.expected == LevelMapPainter::Background &&
            seen == Over(LevelMapPainter::Background, LevelMapPainter::KillZone)) {
            seen = LevelMapPainter::Background;
        }
        EXPECT_EQ(seen, place.expected)
            << place.what << ": " << Describe(seen) << " instead of " << Describe(place.expected);
    }
    // The wake zone tints the ground it covers, away from its enemy.
    EXPECT_EQ(map.AtWorld(-2.0f, 6.5f),
              Over(walkableGround, LevelMapPainter::GroupColours[0].WithAlpha(50)));
}

TEST(LevelToolsCli, AMapWithATraceDrawsThePathTheThrowsAndTheCatchesOfItsLevelOnly) {
    const MapContent content;
    // Up the left side, a throw to the right at the top, caught there; in another level a
    // walk down the right side that this map must leave out.
    content.Write("run.jsonl",
                  R"({"t":0,"frame":1,"ev":"scene","action":"loaded","name":"MapSquare"}
{"t":0,"frame":2,"ev":"pos","pos":[-6,0,-6]}
{"t":0,"frame":3,"ev":"pos","pos":[-6,0,6]}
{"t":0,"frame":4,"ev":"throw","object":"Crate","pos":[-6,2,6],"dir":[0.9,0.4,0]}
{"t":0,"frame":5,"ev":"state","cur":"PREEND","prev":"RUNGAME"}
{"t":0,"frame":6,"ev":"scene","action":"unload","name":"MapSquare"}
{"t":0,"frame":7,"ev":"scene","action":"loaded","name":"Elsewhere"}
{"t":0,"frame":8,"ev":"pos","pos":[5,0,6]}
{"t":0,"frame":9,"ev":"pos","pos":[5,0,-6]}
)");
    const std::filesystem::path picture = content.File("run.png");
    const ToolRun run = RunTool("--content " + Quoted(content.Root()) + " --map MapSquare " +
                                Quoted(picture) + " --trace " + Quoted(content.File("run.jsonl")));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const MapImage map(picture, run.output);
    ASSERT_TRUE(map.Loaded()) << run.output;
    // Halfway between the two recorded positions, so this pixel is coloured only if they are
    // joined by a line.
    EXPECT_EQ(map.AtWorld(-6.0f, 0.0f), LevelMapPainter::Path);
    // The throw starts at x = -6 and heads towards positive x, so 1.5 m further right lies on its
    // mark and off the walked path.
    EXPECT_EQ(map.AtWorld(-4.5f, 6.0f), LevelMapPainter::ThrowMark);
    EXPECT_EQ(map.AtWorld(-6.0f, 6.0f), LevelMapPainter::Caught);
    // Halfway along the walk in "Elsewhere"; it would have the path's colour if the other level's
    // positions were drawn too.
    EXPECT_NE(map.AtWorld(5.0f, 0.0f), LevelMapPainter::Path);
}

TEST(LevelToolsCli, AMapOfWhatCannotBeDrawnSaysWhyInOneLine) {
    const MapContent content;
    // The first line is valid, so the expected message also proves that lines are counted from 1
    // and that reading goes on past the first.
    content.Write("broken.jsonl",
                  "{\"t\":0,\"frame\":1,\"ev\":\"pos\",\"pos\":[0,0,0]}\nnot json\n");
    const struct {
        std::string arguments;
        std::string says;
    } cases[] = {
        {"--map NoSuchLevel " + Quoted(content.File("a.png")),
         "tossfall: --map: there is no scene 'NoSuchLevel'"},
        {"--map MapSquare " + Quoted(content.File("b.png")) + " --trace " +
             Quoted(content.File("broken.jsonl")),
         "tossfall: --map: " + content.File("broken.jsonl").string() +
             ": line 2: not a trace line (one JSON object a line)"},
        {"--map MapSquare " + Quoted(content.File("missing") / "c.png"),
         "tossfall: --map: " + (content.File("missing") / "c.png").string() +
             ": the picture cannot be written"},
        {"--map MapSquare", "tossfall: --map needs a second value"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool("--content " + Quoted(content.Root()) + " " + c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        const std::vector<std::string> lines = testsupport::Lines(run.errors);
        // An assertion, because lines[0] below needs a line to exist.
        ASSERT_EQ(lines.size(), 1u) << run.errors;
        EXPECT_EQ(lines[0], c.says);
    }
}

TEST(LevelToolsCli, PositionsComeEveryNFramesAndEveryThrowIsTraced) {
    const TempDirectory data;
    const GameRun run =
        testsupport::RunGame(TOSSFALL_EXECUTABLE, data.Path(),
                             "--autoplay win --stop-after-levels 1 --trace-positions 30");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<nlohmann::json> positions = run.Events("pos");
    ASSERT_FALSE(positions.empty());
    for (const nlohmann::json& line : positions) {
        // An interval of 30 allows frames 30, 60, 90 and so on, but not 31.
        EXPECT_EQ(line["frame"].get<int>() % 30, 0) << line;
        ASSERT_EQ(line["pos"].size(), 3u) << line;
    }
    // The tutorial's three enemies take at least three throws.
    const std::vector<nlohmann::json> throws = run.Events("throw");
    ASSERT_GE(throws.size(), 3u);
    for (const nlohmann::json& line : throws) {
        EXPECT_TRUE(line["object"].is_string()) << line;
        EXPECT_EQ(line["pos"].size(), 3u) << line;
        ASSERT_EQ(line["dir"].size(), 3u) << line;
        const double x = line["dir"][0];
        const double y = line["dir"][1];
        const double z = line["dir"][2];
        // A unit vector, to the centimetre each way.
        EXPECT_NEAR(x * x + y * y + z * z, 1.0, 0.03) << line;
    }
}

TEST(LevelToolsCli, StatsLinesCarryTheOverlaysNumbers) {
    const TempDirectory data;
    data.Write("probe.txt", "wait MAINMENU 10\n+2.5 press PlayButton\nwait RUNGAME 10\n+1 probe\n");
    const GameRun run = testsupport::RunGame(
        TOSSFALL_EXECUTABLE, data.Path(),
        "--trace-stats 1 --script '" + (data.Path() / "probe.txt").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<nlohmann::json> stats = run.Events("stats");
    ASSERT_FALSE(stats.empty());
    const std::vector<std::string> fields = {"fps",     "p99_ms",  "draws",     "physics_ms",
                                             "nav_ms",  "game_ms", "render_ms", "quality",
                                             "enemies", "awake"};
    const nlohmann::json last = GameRun::Fields(stats.back());
    // The equal count rules out extra fields and the loop below rules out missing ones; together
    // they pin the exact set.
    EXPECT_EQ(last.size(), fields.size()) << last;
    for (const std::string& field : fields) {
        EXPECT_TRUE(last.contains(field)) << field << " in " << last;
    }
    EXPECT_GT(stats.back()["fps"].get<double>(), 0.0);
    EXPECT_GT(stats.back()["p99_ms"].get<double>(), 0.0);
    EXPECT_EQ(stats.back()["quality"], "high");
    // Headless nothing is drawn.
    EXPECT_EQ(stats.back()["draws"], 0);
    // In the frame of the probe, the stats count the enemies the probe counts.
    const std::vector<nlohmann::json> probes = run.Events("probe");
    ASSERT_EQ(probes.size(), 1u);
    // The enemy count can change from frame to frame, so the probe is compared with the stats line
    // of its own frame and not with the last one.
    const auto sameFrame = std::find_if(stats.begin(), stats.end(), [&](const nlohmann::json& s) {
        return s["frame"] == probes[0]["frame"];
    });
    ASSERT_NE(sameFrame, stats.end());
    EXPECT_EQ((*sameFrame)["enemies"], probes[0]["enemies"]["alive"]);
    // Keeps the equality above from passing on 0 == 0.
    EXPECT_GT((*sameFrame)["enemies"].get<int>(), 0);
}

TEST(LevelToolsCli, WithoutTheNewOptionsTheTraceHasNoneOfTheirLines) {
    const TempDirectory data;
    const GameRun run = testsupport::RunGame(TOSSFALL_EXECUTABLE, data.Path(),
                                             "--autoplay win --stop-after-levels 1");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The run matches the one in the positions test apart from --trace-positions, so throws do
    // happen here and are left out of the trace.
    for (const char* event : {"pos", "throw", "stats"}) {
        EXPECT_TRUE(run.Events(event).empty()) << event;
    }
}

TEST(LevelToolsCli, TheOverlayShowsItsNumbersInAWindowsScreenshot) {
    const TempDirectory data;
    const std::filesystem::path shot = data.Path() / "overlay.png";
    data.Write("shot.txt", "wait MAINMENU 10\n+2 shot " + shot.string() + "\n");
    const std::filesystem::path trace = data.Path() / "trace.jsonl";
    // Unsetting both display variables and choosing SDL's offscreen driver keeps the run off a
    // real desktop. The trace goes to a file, which is parsed line by line below.
    const ToolRun run = RunTool(
        "--overlay --quality low --script '" + (data.Path() / "shot.txt").string() + "' --trace '" +
            trace.string() + "'",
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    // Checked before the exit code, so a machine that cannot open a window skips the test instead
    // of failing it.
    if (run.errors.find("no window could be opened") != std::string::npos) {
        GTEST_SKIP() << "no offscreen GL context here: " << run.errors;
    }
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(std::filesystem::exists(shot));
    // Behind the menu stands the tutorial level with its three enemies. What the overlay
    // showed when the shot was taken is its text's last change before it.
    std::ifstream lines(trace);
    std::string shown;
    for (std::string text; std::getline(lines, text);) {
        const nlohmann::json line = nlohmann::json::parse(text);
        if (line["ev"] == "text" && line["object"] == "DebugOverlayText") {
            shown = line["text"];
        }
    }
    // The numbers vary, so only the fixed text around them is searched for; the line breaks in the
    // pieces also pin where lines begin and end.
    for (const char* part : {" fps  p99 ", " ms\ndraws ", "\nphysics ", "\nnavigation ", "\ngame ",
                             "\nrender ", "\nquality low\n", "enemies 3  awake "}) {
        EXPECT_NE(shown.find(part), std::string::npos) << part << " in:\n" << shown;
    }
    // A window draws: the count is not zero.
    EXPECT_EQ(shown.find("draws 0\n"), std::string::npos) << shown;
}

TEST(LevelToolsCli, HelpListsTheLevelTools) {
    const ToolRun run = RunTool("--help");
    ASSERT_EQ(run.exitCode, 0);
    for (const char* option :
         {"--map LEVEL FILE.png", "--overlay", "--trace-positions N", "--trace-stats N"}) {
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
    }
}

}  // namespace
