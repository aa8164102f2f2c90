#pragma once
// The read and write contexts of designer fields: where a value sits (file, object, field path)
// for error lines, the local ids of the file being read, and reference resolution.
//
// Every fault is one error line:
//   Designer data: <file>: <subject>, field '<path>': <message>
// e.g. "Designer data: content/scenes/Main.json: object 'Canvas/Window', field
// 'Qorv.QorvUiToggle.handleState[0].operation': ...". The subject names the object (its path in
// the file) or the asset.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/handle.h"

namespace engine {

class Asset;
class Object;

using DataJson = nlohmann::json;             // read side
using DataJsonOut = nlohmann::ordered_json;  // write side: fields in declared order

// Local ids of a scene or template file: id -> object or component. A null entry marks an id
// whose element could not be built (its fault is already reported), so references to it read
// none without a second error line.
using LocalIds = std::unordered_map<int64_t, EngineObject*>;

// Parses a designer file's bytes (comments allowed). A malformed buffer gives none and one error
// line naming the file and the position.
std::optional<DataJson> ParseDesignerJson(std::string_view bytes, std::string_view file);

void ReportDataError(std::string_view file, std::string_view subject, std::string_view field,
                     std::string_view message);

class FieldReader {
public:
    FieldReader(std::string file, std::string subject, const LocalIds* ids = nullptr);

    void Error(std::string_view message);
    int errorCount() const { return errors_; }
    const std::string& file() const { return file_; }
    const std::string& subject() const { return subject_; }
    void SetSubject(std::string subject) { subject_ = std::move(subject); }
    const LocalIds* localIds() const { return ids_; }

    // Field path: "a.b[2].c".
    void Push(std::string_view name);
    void PushIndex(size_t index);
    void Pop();
    std::string path() const;
    // Pushes on construction, pops on destruction.
    class Scope {
    public:
        Scope(FieldReader& r, std::string_view name) : r_(r) { r_.Push(name); }
        Scope(FieldReader& r, size_t index) : r_(r) { r_.PushIndex(index); }
        ~Scope() { r_.Pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FieldReader& r_;
    };

    // The asset of that name (loading it on first use) through the installed resource loader;
    // a missing asset is reported on this reader's field. `expected_type` may be empty.
    Asset* ResolveAsset(std::string_view name, std::string_view expected_type);
    // The template of that name, loaded once; a missing one is reported on this field.
    Object* ResolveTemplate(std::string_view name);

    // The reader whose reference is being resolved right now (none while an asset or template
    // reads its own file), so the loader names the referring field in its error line.
    static FieldReader* Active();

private:
    friend class ActiveReaderScope;
    std::string file_;
    std::string subject_;
    const LocalIds* ids_;
    std::vector<std::string> path_;
    int errors_ = 0;
};

// Sets FieldReader::Active() for a scope (none is allowed) and restores the previous one.
class ActiveReaderScope {
public:
    explicit ActiveReaderScope(FieldReader* reader);
    ~ActiveReaderScope();
    ActiveReaderScope(const ActiveReaderScope&) = delete;
    ActiveReaderScope& operator=(const ActiveReaderScope&) = delete;

private:
    FieldReader* previous_;
};

// Reports a fault of a reference: on the active reader's field when there is one, else as a
// line naming `file`.
void ReportReferenceError(std::string_view file, std::string_view message);

class FieldWriter {
public:
    explicit FieldWriter(std::string subject = {}) : subject_(std::move(subject)) {}

    // Local id of an object or component written in the same file, for references; when unset
    // or it answers none, references to scene objects cannot be written (reported, null).
    std::function<std::optional<int64_t>(const EngineObject&)> localId;

    void Error(std::string_view message);
    int errorCount() const { return errors_; }
    void Push(std::string_view name) { path_.emplace_back(name); }
    void PushIndex(size_t index) { path_.push_back("[" + std::to_string(index) + "]"); }
    void Pop() { path_.pop_back(); }

private:
    std::string subject_;
    std::vector<std::string> path_;
    int errors_ = 0;
};

}  // namespace engine
