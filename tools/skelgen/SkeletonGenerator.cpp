/*
 * Turns two kinds of text list into files: a skeleton description into JSON, and an atlas list of
 * image names and sizes into a PNG page with a text index beside it. For a skeleton,
 * DescriptionReader fills a Description line by line, where a line may refer only to bones, slots
 * and events declared before it; links between meshes are checked once everything is read, and
 * toJson then writes the result. For an atlas, the includes are pasted in, the lines become
 * frames, and those are packed, painted and listed. Both paths expand ranges before they split a
 * line into words. Failures come back as false with a message in error, and no output file is
 * written until the input has been accepted.
 */
#include "SkeletonGenerator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "FigurePainter.h"
#include "SGToolImage.h"
#include "SGToolText.h"
#include "sheetgen/SheetGenerator.h"

namespace sgtool {

namespace {

// The most values one range may produce: {0..9999} passes because 9999 - 0 is below the limit,
// {0..10000} is refused. It keeps a mistyped bound from growing into a huge list.
constexpr int kMaxRangeLength = 10000;
// The top file has depth 0 and an include is followed only from a depth below this, so at most
// eight levels of included files nest. This also ends a file that includes itself.
constexpr int kMaxIncludeDepth = 8;

// Accepts a text only if it is a number from its first to its last character: the test of ptr
// turns down "12px", and isfinite turns down "inf" and "nan", which from_chars itself reads. JSON
// has no way to write those two. With "12px" value already holds 12 when false comes back, so a
// caller must not go on with it.
bool toFloat(std::string_view text, float& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative
            // there, count as less than 0x20 and be written as a control character. The escape
            // takes six characters and the closing zero, which fits the buffer of eight.
            if (static_cast<unsigned char>(c) < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof(buffer), "\\u%04x", c);
                out += buffer;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// Six significant digits keep the output short and hide float noise: 0.1f is written as 0.1 and a
// third as 0.333333. Larger numbers lose their tail, so 1234567 becomes 1.23457e+06.
std::string num(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.6g", static_cast<double>(value));
    return buffer;
}

// An empty parent marks a bone without one. The defaults stand for options a line leaves out,
// since Options::number touches a field only when its key was given.
struct Bone {
    std::string name, parent;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};
// The attachment is the name the slot starts out with in the JSON; when empty, the entry is left
// out.
struct Slot {
    std::string name, bone, attachment;
};
// One attachment of a skin; kind is "region", "mesh" or "linkedmesh" and decides which fields
// toJson writes. A region uses the placement and scale, a mesh the placement and bones, a linked
// mesh the parent and parentSkin.
struct Part {
    std::string kind, slot, name, image, parent, parentSkin;
    std::vector<std::string> bones;
    float x = 0, y = 0, rotation = 0, width = 32, height = 32, scaleX = 1, scaleY = 1;
};
// The attachments are kept in the order read, and a new one goes to the skin declared last.
struct Skin {
    std::string name;
    std::vector<Part> parts;
};
struct Event {
    std::string name, text;
    int intValue = 0;
    float floatValue = 0;
};
// The keys of one bone in one animation. An inner vector starts with the key's time, followed by
// one value for rotate or two for translate and scale, so {0.5, 90} turns and {0.5, 10, 20} moves.
struct BoneKeys {
    std::string bone;
    std::vector<std::vector<float>> rotate, translate, scale;
};
// Pairs of a time and the name of the attachment shown from then on; an empty name stands for the
// "-" of the description.
struct SlotKeys {
    std::string slot;
    std::vector<std::pair<float, std::string>> attach;
};
// A negative duration means that none was given, and toJson then leaves the entry out. The events
// are pairs of a time and an event's name.
struct Animation {
    std::string name;
    float duration = -1;
    std::vector<BoneKeys> bones;
    std::vector<SlotKeys> slots;
    std::vector<std::pair<float, std::string>> events;
};

// Everything read so far, in the order of the lines, and toJson keeps that order. As a bone is
// added only after its parent, parents stand before their children in the output too. The lookups
// walk the lists from the start.
struct Description {
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<Skin> skins;
    std::vector<Event> events;
    std::vector<Animation> animations;

    bool hasBone(const std::string& n) const
    {
        return std::any_of(bones.begin(), bones.end(), [&](const Bone& b) { return b.name == n; });
    }
    bool hasSlot(const std::string& n) const
    {
        return std::any_of(slots.begin(), slots.end(), [&](const Slot& s) { return s.name == n; });
    }
    bool hasEvent(const std::string& n) const
    {
        return std::any_of(events.begin(), events.end(), [&](const Event& e) { return e.name == n; });
    }
};

// Options "key=value" after the leading words; false on an unknown key or
// a bad number.
class Options {
public:
    // Splits at the first equals sign, so a value may contain more of them. A key given twice
    // keeps its last value. The values are added to what the object already holds, which is why
    // readLine makes a new Options for a line.
    bool read(const std::vector<std::string>& words, size_t from, const std::set<std::string>& allowed,
              std::string& error)
    {
        for (size_t i = from; i < words.size(); ++i) {
            const size_t eq = words[i].find('=');
            if (eq == std::string::npos) {
                error = "expected key=value, found \"" + words[i] + "\"";
                return false;
            }
            const std::string key = words[i].substr(0, eq);
            if (!allowed.contains(key)) {
                error = "unknown option \"" + key + "\"";
                return false;
            }
            m_values[key] = words[i].substr(eq + 1);
        }
        return true;
    }
    // The fallback serves only a key that is absent: "image=" with nothing after it yields the
    // empty text, not the fallback.
    std::string text(const std::string& key, const std::string& fallback = "") const
    {
        const auto it = m_values.find(key);
        return it == m_values.end() ? fallback : it->second;
    }
    // A missing key counts as success and leaves value alone, so the default set in the struct
    // stays in force.
    bool number(const std::string& key, float& value, std::string& error) const
    {
        const auto it = m_values.find(key);
        if (it == m_values.end()) {
            return true;
        }
        if (!toFloat(it->second, value)) {
            error = "\"" + key + "\" must be a number";
            return false;
        }
        return true;
    }

private:
    std::map<std::string, std::string> m_values;
};

// Reads "<time>:<v1>,<v2>" into out as the time followed by the given count of values: "0.5:10,20"
// with values 2 gives {0.5, 10, 20}. The time may not be negative. out is emptied first, so the
// caller can use one vector for a whole row of keys.
bool parseKey(const std::string& word, size_t values, std::vector<float>& out, std::string& error)
{
    const size_t colon = word.find(':');
    if (colon == std::string::npos) {
        error = "a key must be <time>:<value>";
        return false;
    }
    out.clear();
    float t = 0;
    if (!toFloat(std::string_view(word).substr(0, colon), t) || t < 0) {
        error = "bad key time in \"" + word + "\"";
        return false;
    }
    out.push_back(t);
    std::string_view rest = std::string_view(word).substr(colon + 1);
    // For "10,20" the first pass takes "10" and leaves "20", the second takes "20" and leaves
    // nothing. With "10" alone the first pass finds no comma while a value is still due, which is
    // the error for too few; in "10,20,30" the "30" is left over after the loop and is reported as
    // too many.
    for (size_t i = 0; i < values; ++i) {
        const size_t comma = rest.find(',');
        const std::string_view part = rest.substr(0, comma);
        float v = 0;
        if (!toFloat(part, v)) {
            error = "bad key value in \"" + word + "\"";
            return false;
        }
        out.push_back(v);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (i + 1 < values && comma == std::string_view::npos) {
            error = "too few values in \"" + word + "\"";
            return false;
        }
    }
    if (!rest.empty()) {
        error = "too many values in \"" + word + "\"";
        return false;
    }
    return true;
}

// Fills a Description held by the caller, which must outlive the reader. The current skin and the
// current animation are not stored here: they are the last ones in the Description's lists.
class DescriptionReader {
public:
    DescriptionReader(Description& d, std::string folder) : m_d(d), m_folder(std::move(folder)) {}

    // Reads one text and, through itself, the files it includes. They all add to the same
    // Description, so an included file sees the earlier bones and slots, and a skin or animation
    // it opens stays current for the lines after the include. After a failure the Description
    // holds whatever came before the bad line.
    bool readText(std::string_view text, std::string& error, int depth = 0)
    {
        std::vector<std::pair<int, std::string>> lines;
        // Ranges are expanded before comments and includes are recognised. An include line may
        // therefore hold a range, and a brace in a comment line must form a proper range as well.
        if (!expandRanges(text, lines, error)) {
            return false;
        }
        std::vector<std::string> words;
        for (const auto& [number, line] : lines) {
            if (!splitSkeletonWords(line, words)) {
                error = "line " + std::to_string(number) + ": unterminated quote";
                return false;
            }
            if (words.empty() || words[0][0] == '#') {
                continue;
            }
            std::string why;
            if (words[0] == "include") {
                if (words.size() != 2 || depth >= kMaxIncludeDepth) {
                    why = "expected include <file> (and no deep nesting)";
                } else {
                    std::string included;
                    std::string readError;
                    if (!readTextFile(m_folder + "/" + words[1], included, readError) ||
                        !readText(included, readError, depth + 1)) {
                        why = words[1] + ": " + readError;
                    }
                }
            } else if (!readLine(words, why)) {
                // why is set
            }
            // Failure is judged by why alone, not by readLine's result. A new failing return in
            // readLine must therefore set why, or the bad line would be passed over in silence.
            if (!why.empty()) {
                error = "line " + std::to_string(number) + ": " + why;
                return false;
            }
        }
        return true;
    }

private:
    // Handles one line by its first word. Declarations are checked against the Description before
    // they are added, so a refused line adds no bone, slot, attachment or event. Lines that hold
    // keys come last, as they need a current animation.
    bool readLine(const std::vector<std::string>& w, std::string& why)
    {
        const std::string& kind = w[0];
        if (kind == "bone") {
            if (w.size() < 2) {
                why = "a bone needs a name";
                return false;
            }
            Options o;
            Bone b;
            b.name = w[1];
            if (!o.read(w, 2, {"parent", "x", "y", "rotation", "scaleX", "scaleY", "length"}, why) ||
                !o.number("x", b.x, why) || !o.number("y", b.y, why) || !o.number("rotation", b.rotation, why) ||
                !o.number("scaleX", b.scaleX, why) || !o.number("scaleY", b.scaleY, why) ||
                !o.number("length", b.length, why)) {
                return false;
            }
            b.parent = o.text("parent");
            if (m_d.hasBone(b.name)) {
                why = "the bone \"" + b.name + "\" is named twice";
                return false;
            }
            // Demanding the parent first also rules out loops: a bone can name neither itself nor
            // a later one.
            if (!b.parent.empty() && !m_d.hasBone(b.parent)) {
                why = "the parent bone \"" + b.parent + "\" must come first";
                return false;
            }
            m_d.bones.push_back(std::move(b));
            return true;
        }
        if (kind == "slot") {
            Options o;
            // Options::read has set why if an option was wrong; an empty why means that the name
            // itself was missing. The lines for attachments, events and animations tell the two
            // cases apart in the same way.
            if (w.size() < 2 || !o.read(w, 2, {"bone", "attachment"}, why)) {
                why = why.empty() ? "a slot needs a name" : why;
                return false;
            }
            Slot s{w[1], o.text("bone"), o.text("attachment")};
            // A slot without bone= normally fails here too, as its empty bone name is looked up
            // like the others. The attachment name is not checked: an attachment can be read only
            // after its slot.
            if (!m_d.hasBone(s.bone) || m_d.hasSlot(s.name)) {
                why = "the slot \"" + s.name + "\" needs an existing bone and a new name";
                return false;
            }
            m_d.slots.push_back(std::move(s));
            return true;
        }
        if (kind == "skin") {
            if (w.size() != 2) {
                why = "expected skin <name>";
                return false;
            }
            m_d.skins.push_back(Skin{w[1], {}});
            return true;
        }
        // The three kinds of attachment share one list of options; what a kind needs or may not
        // have is checked further down.
        if (kind == "region" || kind == "mesh" || kind == "linkedmesh") {
            if (m_d.skins.empty()) {
                why = "an attachment before any skin";
                return false;
            }
            Options o;
            if (w.size() < 3 ||
                !o.read(w, 3,
                        {"image", "x", "y", "rotation", "width", "height", "scaleX", "scaleY", "bones", "parent",
                         "parentSkin"},
                        why)) {
                why = why.empty() ? "expected " + kind + " <slot> <name> [options]" : why;
                return false;
            }
            Part p;
            p.kind = kind;
            p.slot = w[1];
            p.name = w[2];
            p.image = o.text("image", p.name);
            p.parent = o.text("parent");
            p.parentSkin = o.text("parentSkin");
            if (!o.number("x", p.x, why) || !o.number("y", p.y, why) || !o.number("rotation", p.rotation, why) ||
                !o.number("width", p.width, why) || !o.number("height", p.height, why) ||
                !o.number("scaleX", p.scaleX, why) || !o.number("scaleY", p.scaleY, why)) {
                return false;
            }
            // toJson writes a scale for regions only, so on the other kinds it would have no
            // effect.
            if ((p.scaleX != 1 || p.scaleY != 1) && kind != "region") {
                why = "only a region may be scaled";
                return false;
            }
            if (!m_d.hasSlot(p.slot)) {
                why = "the slot \"" + p.slot + "\" does not exist";
                return false;
            }
            const std::string bones = o.text("bones");
            // Splits the list at its commas: "a,b" gives "a" at 0, moves to 2, gives "b" and stops
            // at 4, beyond the size of 3. Because the test is <=, a trailing comma yields one
            // more, empty name, which is looked up as well. The test for an empty list keeps a
            // missing option from yielding such a name.
            for (size_t at = 0; !bones.empty() && at <= bones.size();) {
                const size_t comma = std::min(bones.find(',', at), bones.size());
                p.bones.push_back(bones.substr(at, comma - at));
                if (!m_d.hasBone(p.bones.back())) {
                    why = "the bone \"" + p.bones.back() + "\" does not exist";
                    return false;
                }
                at = comma + 1;
            }
            // toJson divides by the number of bones to get a corner's weight, so a mesh must have
            // at least one.
            if (kind == "mesh" && p.bones.empty()) {
                why = "a mesh needs bones=";
                return false;
            }
            // Only the presence of a parent is checked here. The mesh it names may stand further
            // down or in a later skin, so skeletonJsonFromDescription looks for it at the end.
            if (kind == "linkedmesh" && p.parent.empty()) {
                why = "a linked mesh needs parent=";
                return false;
            }
            m_d.skins.back().parts.push_back(std::move(p));
            return true;
        }
        if (kind == "event") {
            Options o;
            Event e;
            if (w.size() < 2 || !o.read(w, 2, {"int", "float", "string"}, why)) {
                why = why.empty() ? "an event needs a name" : why;
                return false;
            }
            e.name = w[1];
            float i = 0;
            if (!o.number("int", i, why) || !o.number("float", e.floatValue, why)) {
                return false;
            }
            e.intValue = static_cast<int>(i);
            e.text = o.text("string");
            if (m_d.hasEvent(e.name)) {
                why = "the event \"" + e.name + "\" is named twice";
                return false;
            }
            m_d.events.push_back(std::move(e));
            return true;
        }
        if (kind == "animation") {
            Options o;
            Animation a;
            if (w.size() < 2 || !o.read(w, 2, {"duration"}, why) || !o.number("duration", a.duration, why)) {
                why = why.empty() ? "an animation needs a name" : why;
                return false;
            }
            a.name = w[1];
            for (const Animation& other : m_d.animations) {
                if (other.name == a.name) {
                    why = "the animation \"" + a.name + "\" is named twice";
                    return false;
                }
            }
            m_d.animations.push_back(std::move(a));
            return true;
        }
        // From here on a line must belong to the animation declared last. A misspelt word before
        // the first animation ends up here too, hence the wording of the message.
        if (m_d.animations.empty()) {
            why = "unknown line \"" + kind + "\" (keys need an animation first)";
            return false;
        }
        Animation& a = m_d.animations.back();
        if (kind == "rotate" || kind == "translate" || kind == "scale") {
            if (w.size() < 3 || !m_d.hasBone(w[1])) {
                why = "expected " + kind + " <existing bone> <keys>";
                return false;
            }
            // A bone has one entry per animation, so several lines for it add to the same lists.
            // The iterator is taken anew after push_back, which may move the entries and leave the
            // old one invalid.
            auto it = std::find_if(a.bones.begin(), a.bones.end(), [&](const BoneKeys& k) { return k.bone == w[1]; });
            if (it == a.bones.end()) {
                a.bones.push_back(BoneKeys{w[1], {}, {}, {}});
                it = a.bones.end() - 1;
            }
            auto& keys = kind == "rotate" ? it->rotate : kind == "translate" ? it->translate : it->scale;
            std::vector<float> key;
            for (size_t i = 2; i < w.size(); ++i) {
                if (!parseKey(w[i], kind == "rotate" ? 1 : 2, key, why)) {
                    return false;
                }
                // The comparison is with the last key stored, even if that came from an earlier
                // line. Equal times are allowed, which permits two keys at the same moment.
                if (!keys.empty() && key[0] < keys.back()[0]) {
                    why = "key times must not decrease";
                    return false;
                }
                keys.push_back(key);
            }
            return true;
        }
        if (kind == "attach") {
            if (w.size() < 3 || !m_d.hasSlot(w[1])) {
                why = "expected attach <existing slot> <time>:<name> ...";
                return false;
            }
            SlotKeys keys{w[1], {}};
            for (size_t i = 2; i < w.size(); ++i) {
                const size_t colon = w[i].find(':');
                float t = 0;
                // The name begins after the first colon and may hold further ones. The colon is
                // tested first, so that substr gets a real position.
                if (colon == std::string::npos || !toFloat(std::string_view(w[i]).substr(0, colon), t) || t < 0) {
                    why = "an attachment key must be <time>:<name>";
                    return false;
                }
                std::string name = w[i].substr(colon + 1);
                // "0.5:-" stores an empty name, and so does "0.5:" with nothing behind it.
                keys.attach.emplace_back(t, name == "-" ? std::string() : name);
            }
            a.slots.push_back(std::move(keys));
            return true;
        }
        if (kind == "fire") {
            float t = 0;
            // The event must have been declared by an event line before it can be fired.
            if (w.size() != 3 || !toFloat(w[1], t) || t < 0 || !m_d.hasEvent(w[2])) {
                why = "expected fire <time> <existing event>";
                return false;
            }
            if (!a.events.empty() && t < a.events.back().first) {
                why = "event times must not decrease";
                return false;
            }
            a.events.emplace_back(t, w[2]);
            return true;
        }
        why = "unknown line \"" + kind + "\"";
        return false;
    }

    Description& m_d;
    std::string m_folder;
};

// Writes keys as nested arrays: two rotate keys come out as [[0, 0], [0.5, 90]].
void writeKeys(std::string& out, const std::vector<std::vector<float>>& keys)
{
    out += "[";
    for (size_t i = 0; i < keys.size(); ++i) {
        out += i == 0 ? "[" : ", [";
        for (size_t k = 0; k < keys[i].size(); ++k) {
            out += (k == 0 ? "" : ", ") + num(keys[i][k]);
        }
        out += "]";
    }
    out += "]";
}

// Builds the whole text in memory and checks nothing itself: it relies on the tests made while
// reading and on the search for linked parents. Optional entries are left out rather than written
// empty. Commas are placed by index, because JSON allows none after the last element.
std::string toJson(const Description& d)
{
    std::string out = "{\n  \"bones\": [\n";
    for (size_t i = 0; i < d.bones.size(); ++i) {
        const Bone& b = d.bones[i];
        out += "    {\"name\": " + jsonString(b.name);
        if (!b.parent.empty()) {
            out += ", \"parent\": " + jsonString(b.parent);
        }
        out += ", \"x\": " + num(b.x) + ", \"y\": " + num(b.y) + ", \"rotation\": " + num(b.rotation) +
               ", \"scaleX\": " + num(b.scaleX) + ", \"scaleY\": " + num(b.scaleY) + ", \"length\": " +
               num(b.length) + "}" + (i + 1 < d.bones.size() ? ",\n" : "\n");
    }
    out += "  ],\n  \"slots\": [\n";
    for (size_t i = 0; i < d.slots.size(); ++i) {
        const Slot& s = d.slots[i];
        out += "    {\"name\": " + jsonString(s.name) + ", \"bone\": " + jsonString(s.bone);
        if (!s.attachment.empty()) {
            out += ", \"attachment\": " + jsonString(s.attachment);
        }
        out += std::string("}") + (i + 1 < d.slots.size() ? ",\n" : "\n");
    }
    out += "  ],\n  \"skins\": [\n";
    for (size_t i = 0; i < d.skins.size(); ++i) {
        const Skin& s = d.skins[i];
        out += "    {\"name\": " + jsonString(s.name) + ", \"attachments\": [\n";
        for (size_t k = 0; k < s.parts.size(); ++k) {
            const Part& p = s.parts[k];
            out += "      {\"slot\": " + jsonString(p.slot) + ", \"name\": " + jsonString(p.name) +
                   ", \"type\": " + jsonString(p.kind) + ", \"image\": " + jsonString(p.image);
            if (p.kind == "region") {
                out += ", \"x\": " + num(p.x) + ", \"y\": " + num(p.y) + ", \"rotation\": " + num(p.rotation) +
                       ", \"width\": " + num(p.width) + ", \"height\": " + num(p.height);
                // A negative scale mirrors the picture about the attachment's centre.
                if (p.scaleX != 1 || p.scaleY != 1) {
                    out += ", \"scaleX\": " + num(p.scaleX) + ", \"scaleY\": " + num(p.scaleY);
                }
            } else if (p.kind == "mesh") {
                // A quad over the image, each corner weighted evenly over
                // the given bones at the same offset. x is the centre across
                // the image, y its lower edge; a rotation turns the image
                // about its centre (so that a picture stands upright on a
                // bone pointing up).
                const float hw = p.width / 2;
                const float hh = p.height / 2;
                const float cx = p.x;
                // y is the lower edge while the corners are turned about the centre, so half the
                // height is added: y 0 with height 64 puts the centre at 32.
                const float cy = p.y + hh;
                const float radians = p.rotation * 3.14159265f / 180.0f;
                const float cosR = std::cos(radians);
                const float sinR = std::sin(radians);
                // The order is lower left, upper left, upper right, lower right, and must match
                // the uvs written below, where v runs downwards: the lower left corner has the
                // pair 0, 1. Changing one list without the other would flip or twist the image.
                const float offsets[4][2] = {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}};
                float corners[4][2];
                for (int c = 0; c < 4; ++c) {
                    const float u = offsets[c][0];
                    const float v = offsets[c][1];
                    // The usual rotation, counter-clockwise with y up. For width 32, height 64, x
                    // 0, y 0 and 90 degrees, the lower left offset (-16, -32) lands at (0 + 32, 32
                    // - 16), that is (32, 16).
                    corners[c][0] = cx + u * cosR - v * sinR;
                    corners[c][1] = cy + u * sinR + v * cosR;
                }
                // With two bones each gets 0.5, with three 0.333333 once num has rounded it.
                const float weight = 1.0f / static_cast<float>(p.bones.size());
                out += ", \"width\": " + num(p.width) + ", \"height\": " + num(p.height) +
                       ", \"uvs\": [0, 1, 0, 0, 1, 0, 1, 1], \"triangles\": [0, 1, 2, 2, 3, 0], \"hull\": 4, "
                       "\"edges\": [0, 2, 2, 4, 4, 6, 6, 0], \"vertices\": [";
                for (int c = 0; c < 4; ++c) {
                    out += c == 0 ? "[" : ", [";
                    // A corner repeats a group of bone name, x, y and weight for each bone, so
                    // with two bones its array has eight entries.
                    for (size_t b = 0; b < p.bones.size(); ++b) {
                        out += (b == 0 ? "" : ", ") + jsonString(p.bones[b]) + ", " + num(corners[c][0]) + ", " +
                               num(corners[c][1]) + ", " + num(weight);
                    }
                    out += "]";
                }
                out += "]";
            } else {
                out += ", \"parent\": " + jsonString(p.parent);
                if (!p.parentSkin.empty()) {
                    out += ", \"parentSkin\": " + jsonString(p.parentSkin);
                }
            }
            out += std::string("}") + (k + 1 < s.parts.size() ? ",\n" : "\n");
        }
        out += std::string("    ]}") + (i + 1 < d.skins.size() ? ",\n" : "\n");
    }
    out += "  ],\n  \"events\": [\n";
    for (size_t i = 0; i < d.events.size(); ++i) {
        const Event& e = d.events[i];
        out += "    {\"name\": " + jsonString(e.name) + ", \"int\": " + std::to_string(e.intValue) +
               ", \"float\": " + num(e.floatValue) + ", \"string\": " + jsonString(e.text) + "}" +
               (i + 1 < d.events.size() ? ",\n" : "\n");
    }
    out += "  ],\n  \"animations\": [\n";
    for (size_t i = 0; i < d.animations.size(); ++i) {
        const Animation& a = d.animations[i];
        out += "    {\"name\": " + jsonString(a.name);
        if (a.duration >= 0) {
            out += ", \"duration\": " + num(a.duration);
        }
        out += ", \"bones\": [";
        for (size_t k = 0; k < a.bones.size(); ++k) {
            const BoneKeys& b = a.bones[k];
            out += (k == 0 ? "" : ", ") + std::string("{\"bone\": ") + jsonString(b.bone);
            if (!b.rotate.empty()) {
                out += ", \"rotate\": ";
                writeKeys(out, b.rotate);
            }
            if (!b.translate.empty()) {
                out += ", \"translate\": ";
                writeKeys(out, b.translate);
            }
            if (!b.scale.empty()) {
                out += ", \"scale\": ";
                writeKeys(out, b.scale);
            }
            out += "}";
        }
        out += "], \"slots\": [";
        for (size_t k = 0; k < a.slots.size(); ++k) {
            const SlotKeys& s = a.slots[k];
            out += (k == 0 ? "" : ", ") + std::string("{\"slot\": ") + jsonString(s.slot) + ", \"attachment\": [";
            for (size_t j = 0; j < s.attach.size(); ++j) {
                out += (j == 0 ? "[" : ", [") + num(s.attach[j].first) + ", " + jsonString(s.attach[j].second) + "]";
            }
            out += "]}";
        }
        out += "], \"events\": [";
        for (size_t k = 0; k < a.events.size(); ++k) {
            out += (k == 0 ? "" : ", ") + std::string("{\"time\": ") + num(a.events[k].first) +
                   ", \"name\": " + jsonString(a.events[k].second) + "}";
        }
        out += std::string("]}") + (i + 1 < d.animations.size() ? ",\n" : "\n");
    }
    out += "  ]\n}\n";
    return out;
}

}  // namespace

// Splits a line at spaces, tabs and carriage returns, the last so that files with Windows line
// ends read the same. Quotes may open in the middle of a word: string="two words" becomes the
// single word string=two words. There is no escape for a quote inside quotes. On false, words
// holds only what came before the broken word.
bool splitSkeletonWords(std::string_view line, std::vector<std::string>& words)
{
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        // Blanks at the end of the line stop here, before they could add an empty word; only a
        // pair of quotes with nothing between them makes one.
        if (i >= line.size()) {
            break;
        }
        std::string word;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] == '"') {
                const size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos) {
                    return false;
                }
                word.append(line.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                word += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return true;
}

// Turns a text into numbered lines, repeating a line with a range once per value. The copies keep
// the number of their source line, so later messages point to the right place. Empty lines and
// comments are passed on as they are, for the callers to skip.
bool expandRanges(std::string_view text, std::vector<std::pair<int, std::string>>& lines, std::string& error)
{
    lines.clear();
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string line(text.substr(start, end - start));
        start = end + 1;
        ++number;
        const size_t open = line.find('{');
        if (open == std::string::npos) {
            lines.emplace_back(number, line);
            continue;
        }
        const size_t dots = line.find("..", open);
        const size_t close = line.find('}', open);
        int from = 0;
        int to = 0;
        // The dots must lie inside the braces; the first two tests come first because the cuts
        // after them need valid positions. A range may hold a single value, as in {4..4}, but may
        // not run downwards.
        if (dots == std::string::npos || close == std::string::npos || dots > close ||
            !parseInt(std::string_view(line).substr(open + 1, dots - open - 1), from) ||
            !parseInt(std::string_view(line).substr(dots + 2, close - dots - 2), to) || to < from ||
            to - from >= kMaxRangeLength) {
            error = "line " + std::to_string(number) + ": a range must be {<from>..<to>}";
            return false;
        }
        const std::string range = line.substr(open, close - open + 1);
        for (int value = from; value <= to; ++value) {
            std::string copy = line;
            const std::string text = std::to_string(value);
            // Every occurrence of the same range in the line takes the same value, so "bone
            // b{1..2} parent=a{1..2}" gives b1 with a1 and b2 with a2, not four lines. A range
            // written differently is not replaced, and its brace then triggers the error below.
            for (size_t at = copy.find(range); at != std::string::npos; at = copy.find(range, at + text.size())) {
                copy.replace(at, range.size(), text);
            }
            if (copy.find('{') != std::string::npos) {
                error = "line " + std::to_string(number) + ": only one range per line";
                return false;
            }
            lines.emplace_back(number, std::move(copy));
        }
    }
    return true;
}

// Works on text alone apart from the includes. json is assigned only at the very end, so it keeps
// its old content when this fails.
bool skeletonJsonFromDescription(std::string_view text, const std::string& includeFolder, std::string& json,
                                 std::string& error)
{
    Description d;
    DescriptionReader reader(d, includeFolder);
    if (!reader.readText(text, error)) {
        return false;
    }
    if (d.bones.empty()) {
        error = "the skeleton has no bone";
        return false;
    }
    for (const Skin& skin : d.skins) {
        for (const Part& p : skin.parts) {
            if (p.kind != "linkedmesh") {
                continue;
            }
            // A linked mesh that names no skin looks in the one called "default". The JSON leaves
            // parentSkin out in that case, so its reader has to assume the same name.
            const std::string parentSkin = p.parentSkin.empty() ? "default" : p.parentSkin;
            const bool found = std::any_of(d.skins.begin(), d.skins.end(), [&](const Skin& s) {
                return s.name == parentSkin && std::any_of(s.parts.begin(), s.parts.end(), [&](const Part& q) {
                           // The parent must be a true mesh in the same slot; another linked mesh
                           // does not count, so links cannot form chains.
                           return q.kind == "mesh" && q.slot == p.slot && q.name == p.parent;
                       });
            });
            if (!found) {
                error = "the linked mesh \"" + p.name + "\" has no parent mesh \"" + p.parent + "\" in \"" +
                        parentSkin + "\"";
                return false;
            }
        }
    }
    json = toJson(d);
    return true;
}

bool generateSkeleton(const std::string& descriptionPath, const std::string& outBase, std::string& error)
{
    std::string text;
    if (!readTextFile(descriptionPath, text, error)) {
        return false;
    }
    std::string json;
    const std::string folder = std::filesystem::path(descriptionPath).parent_path().string();
    if (!skeletonJsonFromDescription(text, folder, json, error)) {
        error = descriptionPath + ": " + error;
        return false;
    }
    std::error_code ec;
    // The error code version does not throw, and its result is ignored on purpose of the flow: an
    // outBase without a folder leaves nothing to create, and whether the file can be written is
    // decided by the next line.
    std::filesystem::create_directories(std::filesystem::path(outBase).parent_path(), ec);
    return writeTextFile(outBase + ".json", json, error);
}

namespace {

// The file's text with every "include <file>" line replaced by that file's
// text (relative to the including file).
bool readWithIncludes(const std::string& path, std::string& text, std::string& error, int depth = 0)
{
    std::string raw;
    if (!readTextFile(path, raw, error)) {
        return false;
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    text.clear();
    size_t start = 0;
    std::vector<std::string> words;
    while (start < raw.size()) {
        size_t end = raw.find('\n', start);
        if (end == std::string::npos) {
            end = raw.size();
        }
        const std::string line = raw.substr(start, end - start);
        start = end + 1;
        // A line with an open quote fails to split and is copied as it is; generateAtlas then
        // meets it again and reports it with its number.
        if (splitSkeletonWords(line, words) && words.size() == 2 && words[0] == "include") {
            if (depth >= kMaxIncludeDepth) {
                error = path + ": includes nest too deep";
                return false;
            }
            std::string included;
            if (!readWithIncludes(folder + "/" + words[1], included, error, depth + 1)) {
                return false;
            }
            text += included;
            continue;
        }
        text += line;
        // The line end is added even if the file's last line had none, so that included text
        // cannot run into the line after it.
        text += '\n';
    }
    return true;
}

}  // namespace

// Reads the list, packs the frames, then writes outBase.png and outBase.txt. frames and
// layout.places go together by index, so the frames must keep their order once packFrames has run.
bool generateAtlas(const std::string& listPath, const std::string& outBase, std::string& error,
                   const std::vector<HullRow>* hulls, const std::vector<CraftRow>* crafts)
{
    std::string text;
    if (!readWithIncludes(listPath, text, error)) {
        return false;
    }
    std::vector<std::pair<int, std::string>> lines;
    std::vector<FrameSpec> frames;
    std::set<std::string> names;
    std::vector<std::string> words;
    if (!expandRanges(text, lines, error)) {
        error = listPath + ": " + error;
        return false;
    }
    for (const auto& [number, line] : lines) {
        if (!splitSkeletonWords(line, words)) {
            error = listPath + ": line " + std::to_string(number) + ": unterminated quote";
            return false;
        }
        if (words.empty() || words[0][0] == '#') {
            continue;
        }
        FrameSpec frame;
        frame.name = words[0];
        frame.line = number;
        // Dropping "clear" leaves two words, so that one check covers both forms of the line. Any
        // other third word stays and is refused by that check.
        if (words.size() == 3 && words[2] == "clear") {
            frame.fill = FrameSpec::Fill::Clear;
            words.pop_back();
        }
        // For "64x32" x is 2, which gives the width "64" and the height "32". The count of words
        // is tested first, so words[1] is read only when it exists.
        const size_t x = words.size() == 2 ? words[1].find('x') : std::string::npos;
        if (x == std::string::npos || !parseInt(std::string_view(words[1]).substr(0, x), frame.width) ||
            !parseInt(std::string_view(words[1]).substr(x + 1), frame.height) || frame.width < 1 ||
            frame.height < 1 || frame.width > 2048 || frame.height > 2048) {
            error = listPath + ": line " + std::to_string(number) + ": expected <image name> <width>x<height> [clear]";
            return false;
        }
        // The name is how a region is identified in the index, so it may occur once only, counting
        // included files and expanded ranges.
        if (!names.insert(frame.name).second) {
            error = listPath + ": line " + std::to_string(number) + ": the image \"" + frame.name + "\" is listed twice";
            return false;
        }
        frames.push_back(std::move(frame));
    }
    SheetLayout layout;
    if (!packFrames(frames, layout, error)) {
        error = listPath + ": " + error;
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(outBase).parent_path(), ec);
    // The page is named without its folder, as the image and the index are written side by side.
    const std::string pageName = std::filesystem::path(outBase).filename().string() + ".png";
    // A ship type's combat atlas, "ship_<id>.atlas", draws that type's hull.
    const HullRow* atlasHull = nullptr;
    const std::string file = std::filesystem::path(listPath).stem().string();
    if (hulls != nullptr && file.starts_with("ship_")) {
        int id = 0;
        // "ship_12" gives the id 12. A name whose rest is not a number, such as "ship_parts", is
        // an ordinary atlas and passes without a hull; a number with no matching row is an error.
        if (parseInt(std::string_view(file).substr(5), id)) {
            for (const HullRow& row : *hulls) {
                // Points into the caller's rows, which are not changed before the drawing below is
                // done. If an id occurs more than once, the last row counts.
                atlasHull = row.id == id ? &row : atlasHull;
            }
            if (atlasHull == nullptr) {
                error = listPath + ": no ship type " + std::to_string(id) + " to draw the hull of";
                return false;
            }
        }
    }
    // The image goes first, so an index is written only once its page exists.
    if (!writePng(outBase + ".png", drawFigureSheet(frames, layout, hulls, atlasHull, crafts), &error)) {
        return false;
    }
    std::string atlas = "# Written by skelgen from " + std::filesystem::path(listPath).filename().string() + "\n";
    atlas += "page " + pageName + " " + std::to_string(layout.width) + " " + std::to_string(layout.height) + "\n";
    // One line per frame with its name, position and size in pixels, for example: region "hat_1" 0
    // 0 64 32. Clear frames are listed too.
    for (size_t i = 0; i < frames.size(); ++i) {
        atlas += "region \"" + frames[i].name + "\" " + std::to_string(layout.places[i].x) + " " +
                 std::to_string(layout.places[i].y) + " " + std::to_string(frames[i].width) + " " +
                 std::to_string(frames[i].height) + "\n";
    }
    return writeTextFile(outBase + ".txt", atlas, error);
}

}  // namespace sgtool
