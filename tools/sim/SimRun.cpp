/*
 * Plays one level without a screen and records what happened. play prepares the data folder, seed
 * and device, registers this object as listener, creates the level and then steps it frame by
 * frame, tapping the layer for each throw. Callbacks during those frames append to the event
 * lists, which are copied into the SimResult at the end. Much of the state belongs to singletons,
 * so plays in one process must follow one another, and the listeners and director are reset before
 * a normal return.
 */
#include "SimRun.h"

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "CNHeadlessPlay.h"
#include "CNLevelStarInfoTable.h"
#include "CNRole.h"
#include "DataObjects/BKDataGame.h"
#include "LevelLayer.h"
#include "SimJson.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/runtime/Device.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/runtime/MessageBox.h"
#include "engine/runtime/Touch.h"

namespace {

// Both limits count frames in a row. At the 60 frames a second used for the waits, 30 is half a
// second and 120 is two seconds.
constexpr int kQuietBeforeThrow = 30;
constexpr int kQuietToGiveUp = 120;

// stat follows links and rules out folders and devices; opening the file then shows whether this
// process may read it.
bool isReadableFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    return in.good();
}

void touchLayer(LevelLayer* layer, const SimThrow& t) {
    // Straight to the level layer, in its own points.
    engine::RefPtr<engine::Touch> touch = engine::RefPtr<engine::Touch>::adopt(
        new engine::Touch(0, layer->convertToWorldSpace(engine::Vec2(t.x, t.y))));
    // The vector holds bare pointers, so the RefPtr above has to outlive both calls. Began and
    // ended at one point make a tap without a drag.
    std::vector<engine::Touch*> touches{touch.get()};
    layer->ccTouchesBegan(touches, nullptr);
    layer->ccTouchesEnded(touches, nullptr);
}

// Sets whether writes wait for the disk for as long as it lives.
class DurableWrites {
public:
    // The old setting is read in the initializer, before the body changes it, so the destructor
    // can put it back on whichever way play returns.
    explicit DurableWrites(bool durable) : before(engine::FileUtils::getInstance()->isDurableWrites()) {
        engine::FileUtils::getInstance()->setDurableWrites(durable);
    }
    ~DurableWrites() { engine::FileUtils::getInstance()->setDurableWrites(before); }
    DurableWrites(const DurableWrites&) = delete;
    DurableWrites& operator=(const DurableWrites&) = delete;

private:
    bool before;
};

const char* materialName(int material) {
    static const char* const names[] = {"glass", "wood", "stone", "iron"};
    // The range check comes first, so a number outside the table gives "other" and no read past
    // its end.
    return material >= 0 && material < 4 ? names[material] : "other";
}

// The fields that name a cause: "by" is "weapon", "blast", "block" or "unknown"; a block also
// names what set it moving when something did.
std::string causeFields(const CNGameEvents::Cause& c) {
    // A block takes precedence over a blast, and a blast over a weapon. Each piece begins with a
    // comma because callers append it after their own fields. Block 1 with weapon 3 and no blast
    // gives by "block", by_material "wood" and by_weapon 3.
    std::string out;
    if (c.block >= 0) {
        out = ",\"by\":\"block\",\"by_material\":" + SimJson::quote(materialName(c.block));
    } else if (c.blast > 0) {
        out = ",\"by\":\"blast\"";
    } else if (c.weapon > 0) {
        out = ",\"by\":\"weapon\"";
    } else {
        return ",\"by\":\"unknown\"";
    }
    if (c.weapon > 0) out += ",\"by_weapon\":" + std::to_string(c.weapon);
    if (c.blast > 0)
        out += ",\"by_blast\":" + std::to_string(c.blast) + ",\"by_source\":" + SimJson::quote(c.blastSource);
    return out;
}

}  // namespace

SimRun::SimRun(SimOptions o) : options(std::move(o)) {}

// The two lists grow together, so the same position in both is the same event. The fields come
// without a leading comma: kind 2 thrown at frame 120 becomes
// {"frame":120,"type":"throw","kind":2}.
void SimRun::add(const std::string& type, const std::string& fields) {
    const auto frame = engine::Director::getInstance()->getTotalFrames();
    eventTypes.push_back(type);
    events.push_back("{\"frame\":" + std::to_string(frame) + ",\"type\":" + SimJson::quote(type) +
                     (fields.empty() ? "" : "," + fields) + "}");
}

// This and the callbacks below only format their arguments and pass them to add, which supplies
// the frame and the type. Strings go through SimJson::quote; numbers and booleans are written
// bare.
void SimRun::onThrow(int kind) {
    add("throw", "\"kind\":" + std::to_string(kind));
}
void SimRun::onRebound(int weapon, const std::string& off) {
    add("rebound", "\"weapon\":" + std::to_string(weapon) + ",\"off\":" + SimJson::quote(off));
}
void SimRun::onWeaponEnd(int weapon, bool blast) {
    add("weapon_end", "\"weapon\":" + std::to_string(weapon) + ",\"blast\":" + (blast ? "true" : "false"));
}
void SimRun::onBarrierBreak(int material, int variant, const CNGameEvents::Cause& cause) {
    add("barrier_break", "\"material\":" + std::to_string(material) +
                             ",\"variant\":" + std::to_string(variant) + causeFields(cause));
}
void SimRun::onEnemyKill(int kind, bool patrolling, const CNGameEvents::Cause& cause) {
    add("enemy_kill", "\"kind\":" + std::to_string(kind) +
                          ",\"patrolling\":" + (patrolling ? "true" : "false") + causeFields(cause));
}
void SimRun::onCompanionFree(int strength, const CNGameEvents::Cause& cause) {
    add("companion_free", "\"strength\":" + std::to_string(strength) + causeFields(cause));
}
void SimRun::onExplosion(const std::string& source, int blast, const CNGameEvents::Cause& cause) {
    add("explosion",
        "\"source\":" + SimJson::quote(source) + ",\"blast\":" + std::to_string(blast) + causeFields(cause));
}
// The shell's number is written under "weapon", the same key the rebound and weapon_end events
// use.
void SimRun::onShell(int shell, const CNGameEvents::Cause& cause) {
    add("shell", "\"weapon\":" + std::to_string(shell) + causeFields(cause));
}
// Without fields the event holds just its frame and type.
void SimRun::onShieldOff() {
    add("shield_off");
}
void SimRun::onCoverBreak() {
    add("cover_break");
}
void SimRun::onBubble(int value) {
    add("bubble", "\"value\":" + std::to_string(value));
}
void SimRun::onSound(const std::string& name) {
    add("sound", "\"name\":" + SimJson::quote(name));
}

// json is set only on EXIT_OK; with any other code it keeps its old content and error holds the
// reason.
int SimRun::run(std::string& json, std::string& error) {
    SimResult r;
    const int code = play(r, error);
    if (code == EXIT_OK) json = r.toJson();
    return code;
}

int SimRun::play(SimResult& out, std::string& error) {
    // The same object can play again, so the events of an earlier play have to go first.
    events.clear();
    eventTypes.clear();
    // Checked before any shared state is touched, so a bad path leaves the singletons as they
    // were.
    if (!isReadableFile(options.levelFile)) {
        error = "cannot read the level file '" + options.levelFile + "'";
        return EXIT_UNREADABLE_LEVEL;
    }
    // Lives until play returns, so the folder is there for the whole run. It is created even when
    // --data-dir is given, but then its path isn't used.
    engine::TemporaryFolder scratch("vexmoor-sim");
    const std::string dataDir = options.dataDir.empty() ? scratch.path() : options.dataDir;
    if (dataDir.empty() || !engine::FileUtils::getInstance()->createDirectory(dataDir)) {
        error = "cannot use the data folder '" + dataDir + "'";
        return EXIT_BAD_ARGUMENTS;
    }
    CNHeadlessPlay::useDataFolder(dataDir);
    // A scratch folder is removed after the play: its writes need not wait for the disk.
    const DurableWrites durable(!options.dataDir.empty());
    CNHeadlessPlay::useResources(options.resourcesDir);
    // Seed, dots per inch and character are all set before the level is created, so its
    // construction already runs under them.
    CNHeadlessPlay::startRepeatablePlay(options.seed);
    engine::Device::setDPI(options.dpi);
    BKDataGame::shareGame()->characterID = static_cast<uint32_t>(options.character);

    engine::HeadlessDriver driver(480, 320);
    driver.setAdvancesClock(true);
    CNGameEvents::resetWeaponIds();
    // Registered before the level is created, so events raised while it is being built are
    // recorded too.
    CNGameEvents::setListener(this);
    engine::AudioEngine::getInstance()->setListener(this);

    // The path is made absolute, so finding the file no longer depends on the current folder.
    engine::RefPtr<LevelLayer> layer = LevelLayer::createLevelFromFile(
        options.stage, options.index, std::filesystem::absolute(options.levelFile).string());
    // Applied before the level starts to run; with an empty list the level keeps the thresholds it
    // was created with.
    if (layer && options.thresholds.size() == 2)
        layer->setStarThresholds(
            CNLevelStarInfoTable::Thresholds{options.thresholds[0], options.thresholds[1]});
    CNHeadlessPlay::runLevel(layer.get());

    std::size_t nextThrow = 0;
    // With no choose function set there is nothing to ask, and only the listed throws count.
    bool chooserDone = !choose;
    std::uint64_t readyAt = 0;  // the frame the level became ready for the next throw
    int quiet = 0;
    std::string result = "unfinished";
    std::uint64_t frame = 0;
    while (frame < options.maxFrames) {
        ++frame;
        // Timed throws are tapped before the frame runs, whether or not the level is quiet.
        // Several for the same frame go in the order given.
        for (const SimThrow& t : options.throwsAt) {
            if (t.frame == frame) touchLayer(layer.get(), t);
        }
        if (frameHooks.before) frameHooks.before(*layer);
        driver.runFrame();
        // Called before the finish check, so the hook also sees the frame in which the level ends.
        if (frameHooks.after) frameHooks.after(*layer);
        // Comes before any throw is considered, so nothing is tapped into a finished level.
        if (layer->isFinished()) {
            result = layer->isWon() ? "won" : "lost";
            break;
        }
        const CNRole* role = layer->getRole();
        // A role still casting counts as movement, even when the layer calls itself quiet.
        const bool idle = !role || !role->isCasting();
        // One restless frame sets the count back to 0.
        quiet = layer->isQuiet() && idle ? quiet + 1 : 0;
        if (nextThrow < options.throws.size() || !chooserDone) {
            // Once set, this stays until the throw is made, even if the level stirs during the
            // wait. Quiet from frame 11 on, the count reaches 30 at frame 40; a wait of 1.5
            // seconds is 90 frames, so the tap follows frame 130.
            if (readyAt == 0 && quiet >= kQuietBeforeThrow) readyAt = frame;
            const double wait = nextThrow < options.waits.size() ? options.waits[nextThrow] : 0;
            if (readyAt != 0 && frame - readyAt >= static_cast<std::uint64_t>(std::lround(wait * 60))) {
                SimThrow chosen;
                // Listed throws go first, and the chooser is asked only once they are used up.
                if (nextThrow < options.throws.size()) {
                    touchLayer(layer.get(), options.throws[nextThrow++]);
                } else if (choose(*layer, chosen)) {
                    // Chosen throws advance the counter too, so the next entry of waits belongs to
                    // the next throw whichever way it is picked.
                    ++nextThrow;
                    touchLayer(layer.get(), chosen);
                } else {
                    // A refusal is final: the chooser isn't asked again in this play.
                    chooserDone = true;
                }
                // The next throw, or giving up, needs a full new run of quiet frames, which leaves
                // this throw time to take effect.
                quiet = 0;
                readyAt = 0;
            }
            // While a throw is still due the run can't give up; only the level's end or maxFrames
            // stops it.
            if (nextThrow < options.throws.size() || !chooserDone) continue;
        }
        bool laterThrows = false;
        // A timed throw still to come keeps a quiet level running, as it may yet change the
        // outcome.
        for (const SimThrow& t : options.throwsAt) laterThrows |= t.frame > frame;
        // A level already won or lost but not finished is allowed to play out its ending.
        // Otherwise the result stays "unfinished".
        if (!laterThrows && quiet >= kQuietToGiveUp && !layer->isWon() && !layer->isLost()) break;
    }

    // The listeners are bare pointers to this object, so they are cleared before play returns and
    // the object can go away.
    CNGameEvents::setListener(nullptr);
    engine::AudioEngine::getInstance()->setListener(nullptr);

    out = SimResult();
    out.result = result;
    out.score = layer->getScore();
    // An unfinished or lost play reports no stars, whatever its score.
    out.stars = result == "won" ? layer->getStars() : 0;
    out.frames = frame;
    out.resting = layer->isQuiet();
    if (const CNRole* role = layer->getRole()) {
        out.roleX = role->getPosition().x;
        out.roleY = role->getPosition().y;
    }
    const LevelLayer::Remaining left = layer->countRemaining();
    out.enemies = left.enemies;
    out.barriers = left.barriers;
    out.explosives = left.explosives;
    out.companions = left.companions;
    out.weaponsLeft = static_cast<int>(layer->getWeaponQueue().size());
    // Weapons used are the level's total less those still queued: 5 with 2 left gives 3. Timed and
    // chosen throws are counted this way too.
    out.thrown = layer->getWeaponCount() - out.weaponsLeft;
    for (const auto& box : engine::MessageBox::shown()) {
        // Other message boxes shown during the play are ignored; only the title marks an assert.
        if (box.title == "Assert error") out.asserts.push_back(box.text);
    }
    out.events = events;
    out.eventTypes = eventTypes;
    // Comes last, after everything has been read from the layer and the message boxes, and readies
    // the director for another play.
    engine::Director::getInstance()->reset();
    return EXIT_OK;
}
