/*
 * Keeps a mouse's recoil tables on disk: each gun's file holds one "Events" array of six macro
 * events per bullet. BulletEvents builds those events and ReadBullet reads a bullet back from its
 * two move events. SaveBullet edits one bullet in place, while ResetGun and ImportGun replace the
 * whole array once CleanGunEvents has checked it against kShape; ExportGun copies the file's
 * bytes. Every write goes through WriteEvents, which writes a document holding only "Events".
 * ResetGun and ImportGun clear m_problem first and leave their reason for a refusal in it.
 */
#include "profiles/RecoilGuns.h"

#include "common/JsonAccess.h"
#include "common/JsonFile.h"
#include "common/Paths.h"
#include "profiles/MacroEvents.h"

#include <algorithm>

namespace zorvek::profiles {

using json::FileState;

namespace {

// Gun indices outside 0..kGuns-1 fall to the nearest end: 7 gives 3 and -1 gives 0.
int ClampGun(int gun) {
    return std::clamp(gun, 0, RecoilGuns::kGuns - 1);
}

int ClampBullet(int bullet) {
    return std::clamp(bullet, 0, RecoilGuns::kBullets - 1);
}

// One macro event with Delay kept as text, so Event("down", 1, 10, type) holds "Delay": "10".
Json::Value Event(const char* action, int button, int delay, int type) {
    Json::Value event(Json::objectValue);
    event["Action"] = action;
    event["Button"] = button;
    event["Delay"] = std::to_string(delay);
    event["Type"] = type;
    return event;
}

// The type and, for the click, the button and action each event of a bullet
// has.
struct Shape {
    int type;
    int button;         // -1: any
    const char* action; // null: any
};
// Indexed by an event's position within its bullet (i % 6): a click's down and up on button 1,
// then x, y, x and y moves of any amount and direction. It must match the order BulletEvents
// writes.
constexpr Shape kShape[RecoilGuns::kEventsPerBullet] = {
    {kEventMouseButton, 1, "down"}, {kEventMouseButton, 1, "up"}, {kEventMoveX, -1, nullptr},
    {kEventMoveY, -1, nullptr},     {kEventMoveX, -1, nullptr},   {kEventMoveY, -1, nullptr},
};

} // namespace

std::string RecoilGuns::FileName(int gun) {
    return "ShootData_" + std::to_string(gun) + ".Shoot";
}

std::string RecoilGuns::GunPath(int gun) const {
    return paths::Join(m_folder, FileName(ClampGun(gun)));
}

std::string RecoilGuns::FactoryPath(int gun) const {
    return paths::Join(m_defaults, FileName(ClampGun(gun)));
}

// ResetGun's result is not checked here; since ResetGun clears m_problem first, Problem()
// afterwards tells only about the last gun that was reset.
void RecoilGuns::EnsureFiles() {
    for (int gun = 0; gun < kGuns; ++gun) {
        json::JsonDocument document = json::ReadJsonDocument(GunPath(gun));
        // A file that exists but cannot be read is left as it is.
        if (document.state == FileState::kMissing ||
            (document.state == FileState::kRead && !document.parsed))
            ResetGun(gun);
    }
}

Json::Value RecoilGuns::BulletEvents(const Bullet& value) {
    int x = std::clamp(value.x, 0, kMaxMove);
    int y = std::clamp(value.y, 0, kMaxMove);
    int delay = std::clamp(value.delay, 0, kMaxDelay);
    // A move event's Action gives the direction and its Button gives the amount; left and up both
    // give "down". Example: {x 300, left, y 4, delay 70000} gives x "down" 255, then y "up" 4 with
    // delay 65535.
    const char* xWay = value.left ? "down" : "up";
    const char* yWay = value.up ? "down" : "up";
    Json::Value events(Json::arrayValue);
    events.append(Event("down", 1, 10, kEventMouseButton));
    events.append(Event("up", 1, 0, kEventMouseButton));
    // Only the first x move waits 5 ms, and the y move carries the bullet's delay; the last two
    // moves have zero size.
    events.append(Event(xWay, x, 5, kEventMoveX));
    events.append(Event(yWay, y, delay, kEventMoveY));
    events.append(Event(xWay, 0, 0, kEventMoveX));
    events.append(Event(yWay, 0, 0, kEventMoveY));
    return events;
}

Bullet RecoilGuns::ReadBullet(int gun, int bullet) const {
    Json::Value document = json::LoadJsonFile(GunPath(gun));
    const Json::Value& events = json::Member(document, "Events");
    // Bullet 2 starts at event 12, so its x move is event 14 and its y move is event 15. Each is
    // read only when the array reaches it, so a short file leaves zeros; values are not clamped
    // here.
    unsigned first = static_cast<unsigned>(ClampBullet(bullet) * kEventsPerBullet);
    Bullet value;
    if (events.isArray() && first + 2 < events.size()) {
        const Json::Value& x = events[first + 2];
        value.left = json::AsString(json::Member(x, "Action")) == "down";
        value.x = json::AsInt(json::Member(x, "Button"));
    }
    if (events.isArray() && first + 3 < events.size()) {
        const Json::Value& y = events[first + 3];
        value.up = json::AsString(json::Member(y, "Action")) == "down";
        value.y = json::AsInt(json::Member(y, "Button"));
        value.delay = EventDelay(json::Member(y, "Delay"));
    }
    return value;
}

ListResult RecoilGuns::WriteEvents(int gun, const Json::Value& events) {
    Json::Value document(Json::objectValue);
    document["Events"] = events;
    return json::SaveJsonFile(GunPath(gun), document) == 0 ? ListResult::kDone
                                                           : ListResult::kWriteFailed;
}

ListResult RecoilGuns::SaveBullet(int gun, int bullet, Bullet value) {
    json::JsonDocument document = json::ReadJsonDocument(GunPath(gun));
    // Only a read or a missing file goes on. A missing file starts from no events, and a document
    // whose "Events" is not an array loses that member.
    if (document.state != FileState::kRead && document.state != FileState::kMissing)
        return ReadRefusal(document.state);
    Json::Value events = json::Member(document.root, "Events");
    if (!events.isArray())
        events = Json::Value(Json::arrayValue);
    unsigned first = static_cast<unsigned>(ClampBullet(bullet) * kEventsPerBullet);
    // Bullets before this one that the file lacks are empty bullets.
    while (events.size() < first)
        for (const Json::Value& e : BulletEvents({}))
            events.append(e);
    Json::Value six = BulletEvents(value);
    // Indexing a jsoncpp array at or past its size grows it, so a bullet can be written just past
    // the end.
    for (unsigned i = 0; i < six.size(); ++i)
        events[first + i] = six[i];
    return WriteEvents(ClampGun(gun), events);
}

bool RecoilGuns::CleanGunEvents(const Json::Value& events, Json::Value& out, std::string& why) {
    if (!CleanEvents(events, kMaxEvents, out, why))
        return false;
    // After CleanEvents' own checks (at most kMaxEvents), the count must come to whole bullets, so
    // 7 events are refused.
    if (out.size() % kEventsPerBullet != 0) {
        why = std::to_string(out.size()) + " events, not six for each bullet";
        out = Json::Value(Json::arrayValue);
        return false;
    }
    for (unsigned i = 0; i < out.size(); ++i) {
        const Shape& shape = kShape[i % kEventsPerBullet];
        const Json::Value& e = out[i];
        if (e["Type"].asInt() != shape.type ||
            (shape.button >= 0 && e["Button"].asInt() != shape.button) ||
            (shape.action && e["Action"].asString() != shape.action)) {
            // Example: a wrong event at index 8 (the third of the second bullet) gives "event 9 is
            // not what bullet 2 holds there". out is emptied on every refusal, so no partial array
            // is ever written.
            why = "event " + std::to_string(i + 1) + " is not what bullet " +
                  std::to_string(i / kEventsPerBullet + 1) + " holds there";
            out = Json::Value(Json::arrayValue);
            return false;
        }
    }
    return true;
}

ListResult RecoilGuns::ResetGun(int gun) {
    m_problem.clear();
    json::JsonDocument factory = json::ReadJsonDocument(FactoryPath(gun));
    Json::Value events;
    if (factory.state != FileState::kRead || !factory.root.isObject() ||
        !CleanGunEvents(json::Member(factory.root, "Events"), events, m_problem)) {
        // A failed check has already named its reason; a read refusal or a non-object file has
        // not, so it gets this one. Read refusals return kBadFile here, not ReadRefusal's result.
        if (m_problem.empty())
            m_problem = "the factory table " + FactoryPath(gun) + " cannot be read";
        return ListResult::kBadFile;
    }
    return WriteEvents(ClampGun(gun), events);
}

ListResult RecoilGuns::ImportGun(int gun, const std::string& path) {
    m_problem.clear();
    json::JsonDocument source = json::ReadJsonDocument(path);
    // A read refusal leaves m_problem empty and returns the state's own result.
    if (source.state != FileState::kRead)
        return ReadRefusal(source.state);
    Json::Value events;
    if (!source.root.isObject())
        m_problem = "it is not a recoil table";
    else
        CleanGunEvents(json::Member(source.root, "Events"), events, m_problem);
    if (!m_problem.empty())
        return ListResult::kBadFile;
    return WriteEvents(ClampGun(gun), events);
}

ListResult RecoilGuns::ExportGun(int gun, const std::string& path) const {
    // An empty target is refused before the gun's file is read.
    if (path.empty())
        return ListResult::kBadFile;
    std::string text;
    // The file's bytes are copied as they are, neither parsed nor checked, and the copy is written
    // atomically.
    FileState state = json::ReadFileText(GunPath(gun), text);
    if (state != FileState::kRead)
        return ReadRefusal(state);
    return json::WriteFileAtomically(path, text) == 0 ? ListResult::kDone
                                                      : ListResult::kWriteFailed;
}

} // namespace zorvek::profiles
