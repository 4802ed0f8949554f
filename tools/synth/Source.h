#pragma once
// Reading the synthesiser's JSON sources. Every value is checked where it is read, and a bad one
// stops the run with one line that names the file and the JSON path: "FILE: /path: what is wrong".
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Synth {

class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A JSON value with the file and path it came from. Nodes borrow their document: keep the
// Document alive while its nodes are in use.
class Node {
public:
    Node(const nlohmann::json& value, std::string file, std::string path)
        : _value(&value), _file(std::move(file)), _path(std::move(path)) {}

    [[noreturn]] void Fail(const std::string& message) const;

    bool Has(const std::string& key) const { return _value->is_object() && _value->contains(key); }
    // A required member.
    Node operator[](const std::string& key) const;
    Node At(size_t index) const;
    std::optional<Node> Optional(const std::string& key) const;

    bool IsObject() const { return _value->is_object(); }
    bool IsArray() const { return _value->is_array(); }
    bool IsString() const { return _value->is_string(); }
    size_t Size() const { return _value->size(); }

    // A finite number within [low, high].
    double Number(double low, double high) const;
    int Int(int low, int high) const;
    bool Bool() const;
    const std::string& Text() const;
    // A name: letters, digits and underscores, starting with a letter.
    std::string Name() const;
    // An array's elements, or an object's members as (key, node) in key order.
    std::vector<Node> Elements() const;
    std::vector<std::pair<std::string, Node>> Members() const;
    // Fails for a member whose key is not in known, so a misspelt key does not go unnoticed.
    void OnlyKeys(const std::vector<std::string>& known) const;

    double NumberOr(const std::string& key, double fallback, double low, double high) const;
    int IntOr(const std::string& key, int fallback, int low, int high) const;
    bool BoolOr(const std::string& key, bool fallback) const;

    const std::string& file() const { return _file; }
    const std::string& path() const { return _path; }
    const nlohmann::json& json() const { return *_value; }

private:
    const nlohmann::json* _value;
    std::string _file;
    std::string _path;
};

// One parsed source file; fileName is the name its errors show.
class Document {
public:
    Document(const std::filesystem::path& fullPath, std::string fileName);
    Node Root() const { return Node(_json, _fileName, ""); }

private:
    nlohmann::json _json;
    std::string _fileName;
};

}  // namespace Synth
