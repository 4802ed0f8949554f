/*
 * Gives checked access to parsed JSON. Document reads and parses a file, and its Root is the Node
 * from which all lookups start. Each step to a member or element makes a new Node with a longer
 * path, so a failure deep inside can still say where it happened. The readers test type first and
 * range second, and report through Fail, which throws SourceError.
 */
#include "Source.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

namespace Synth {
namespace {
// A stream is used because it drops trailing zeros: 10.0 prints as "10", where std::to_string
// would give "10.000000".
std::string Describe(double low, double high) {
    std::ostringstream s;
    s << low << " to " << high;
    return s.str();
}
}  // namespace

// The root has an empty path and is shown as "/".
void Node::Fail(const std::string& message) const { throw SourceError(_file + ": " + (_path.empty() ? "/" : _path) + ": " + message); }

// A member that is present but null is returned here, unlike in Optional, and is then refused by
// whichever typed reader is called on it.
Node Node::operator[](const std::string& key) const {
    if (!_value->is_object()) Fail("expected an object");
    auto it = _value->find(key);
    if (it == _value->end()) Fail("missing \"" + key + "\"");
    return Node(*it, _file, _path + "/" + key);
}

Node Node::At(size_t index) const {
    if (!_value->is_array() || index >= _value->size()) Fail("no element " + std::to_string(index));
    return Node((*_value)[index], _file, _path + "/" + std::to_string(index));
}

std::optional<Node> Node::Optional(const std::string& key) const {
    if (!_value->is_object()) Fail("expected an object");
    auto it = _value->find(key);
    // An explicit null counts as absent, so the ...Or readers give their fallback for it.
    if (it == _value->end() || it->is_null()) return std::nullopt;
    return Node(*it, _file, _path + "/" + key);
}

double Node::Number(double low, double high) const {
    if (!_value->is_number()) Fail("expected a number");
    const double v = _value->get<double>();
    // The isfinite test is needed because NaN compares false with both bounds and would pass them.
    if (!std::isfinite(v) || v < low || v > high) Fail("must be a number from " + Describe(low, high));
    return v;
}

int Node::Int(int low, int high) const {
    // Looks at how the number is written: 3 is accepted, 3.0 is stored as floating point and
    // refused.
    if (!_value->is_number_integer()) Fail("expected a whole number from " + Describe(low, high));
    // Compared as 64 bits before narrowing, so 5000000000 is refused instead of wrapping into an
    // int.
    const int64_t v = _value->get<int64_t>();
    if (v < low || v > high) Fail("must be a whole number from " + Describe(low, high));
    return int(v);
}

bool Node::Bool() const {
    if (!_value->is_boolean()) Fail("expected true or false");
    return _value->get<bool>();
}

// The reference points into the document's JSON, not into this Node, so it is valid as long as the
// Document lives and is unchanged.
const std::string& Node::Text() const {
    if (!_value->is_string()) Fail("expected a text");
    return _value->get_ref<const std::string&>();
}

std::string Node::Name() const {
    const std::string& t = Text();
    // The emptiness test must come before t[0]. The cast is needed because isalpha is undefined
    // for negative char values, which bytes of non-ASCII text can be.
    const bool ok = !t.empty() && t.size() <= 64 && std::isalpha((unsigned char)t[0]) &&
                    std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    if (!ok) Fail("\"" + t + "\" is not a name (letters, digits and _, starting with a letter)");
    return t;
}

std::vector<Node> Node::Elements() const {
    if (!_value->is_array()) Fail("expected a list");
    std::vector<Node> out;
    for (size_t i = 0; i < _value->size(); ++i) out.emplace_back((*_value)[i], _file, _path + "/" + std::to_string(i));
    return out;
}

std::vector<std::pair<std::string, Node>> Node::Members() const {
    if (!_value->is_object()) Fail("expected an object");
    std::vector<std::pair<std::string, Node>> out;
    for (auto it = _value->begin(); it != _value->end(); ++it) out.emplace_back(it.key(), Node(*it, _file, _path + "/" + it.key()));
    return out;
}

void Node::OnlyKeys(const std::vector<std::string>& known) const {
    if (!_value->is_object()) Fail("expected an object");
    for (auto it = _value->begin(); it != _value->end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            Node(*it, _file, _path + "/" + it.key()).Fail("unknown key \"" + it.key() + "\"");
}

// Only a value from the file is range-checked; the fallback is returned as given. A present value
// of the wrong type fails rather than falling back.
double Node::NumberOr(const std::string& key, double fallback, double low, double high) const {
    auto n = Optional(key);
    return n ? n->Number(low, high) : fallback;
}

int Node::IntOr(const std::string& key, int fallback, int low, int high) const {
    auto n = Optional(key);
    return n ? n->Int(low, high) : fallback;
}

bool Node::BoolOr(const std::string& key, bool fallback) const {
    auto n = Optional(key);
    return n ? n->Bool() : fallback;
}

Document::Document(const std::filesystem::path& fullPath, std::string fileName) : _fileName(std::move(fileName)) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) throw SourceError(_fileName + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns off parse exceptions. Bad input gives a discarded value instead,
    // which becomes a SourceError with the file name.
    _json = nlohmann::json::parse(text.str(), nullptr, false);
    if (_json.is_discarded()) throw SourceError(_fileName + ": not valid JSON");
    if (!_json.is_object()) throw SourceError(_fileName + ": /: expected an object");
}

}  // namespace Synth
