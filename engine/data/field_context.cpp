/*
 * Keeps the position of the value being read or written and turns faults into single log lines.
 * Resolving a reference marks its reader as active for the duration of the load, so a loader that
 * calls ReportReferenceError puts the fault on the referring field. Error counts are the shared
 * signal: callers compare them before and after a step to learn whether something was reported.
 */
#include "engine/data/field_context.h"

#include "engine/base/log.h"
#include "engine/data/resources.h"

namespace engine {
namespace {

// Not owned. It is per thread, so loads on different threads do not report on each other's fields.
thread_local FieldReader* g_active_reader = nullptr;

std::string JoinPath(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) {
        // An index attaches without a dot: "items", "[2]", "id" joins to items[2].id. The empty
        // test guards front(), which is undefined on an empty string.
        if (!out.empty() && (p.empty() || p.front() != '[')) out += '.';
        out += p;
    }
    return out;
}

}  // namespace

std::optional<DataJson> ParseDesignerJson(std::string_view bytes, std::string_view file) {
    try {
        // The two flags turn on exceptions, which the catch below relies on, and the skipping of
        // comments.
        return DataJson::parse(bytes.begin(), bytes.end(), nullptr, true, true);
    } catch (const DataJson::exception& e) {
        Log::Error("Designer data: " + std::string(file) + ": malformed JSON: " + e.what());
    }
    return std::nullopt;
}

void ReportDataError(std::string_view file, std::string_view subject, std::string_view field,
                     std::string_view message) {
    std::string line = "Designer data: " + std::string(file) + ": ";
    if (!subject.empty()) line += subject;
    if (!field.empty())
        line += (subject.empty() ? "field '" : ", field '") + std::string(field) + "'";
    if (!subject.empty() || !field.empty()) line += ": ";
    line += message;
    Log::Error(line);
}

FieldReader::FieldReader(std::string file, std::string subject, const LocalIds* ids)
    : file_(std::move(file)), subject_(std::move(subject)), ids_(ids) {}

void FieldReader::Error(std::string_view message) {
    ++errors_;
    ReportDataError(file_, subject_, path(), message);
}

void FieldReader::Push(std::string_view name) {
    path_.emplace_back(name);
}
void FieldReader::PushIndex(size_t index) {
    path_.push_back("[" + std::to_string(index) + "]");
}
void FieldReader::Pop() {
    if (!path_.empty()) path_.pop_back();
}
std::string FieldReader::path() const {
    return JoinPath(path_);
}

Asset* FieldReader::ResolveAsset(std::string_view name, std::string_view expected_type) {
    // If the count rises during the load, the loader has already reported on this reader, and the
    // general message below would be a duplicate.
    const int before = errors_;
    Asset* asset;
    {
        ActiveReaderScope scope(this);
        asset = Resources::Loader().Load(name, expected_type);
    }
    if (!asset && errors_ == before) Error("asset '" + std::string(name) + "' could not be loaded");
    return asset;
}

Object* FieldReader::ResolveTemplate(std::string_view name) {
    const int before = errors_;
    Object* root;
    {
        // The inner block ends the active state as soon as the load returns, before the result is
        // judged.
        ActiveReaderScope scope(this);
        root = Resources::LoadTemplate(name);
    }
    if (!root && errors_ == before)
        Error("template '" + std::string(name) + "' could not be loaded");
    return root;
}

FieldReader* FieldReader::Active() {
    return g_active_reader;
}

ActiveReaderScope::ActiveReaderScope(FieldReader* reader) : previous_(g_active_reader) {
    g_active_reader = reader;
}
ActiveReaderScope::~ActiveReaderScope() {
    // Restoring the previous reader, not null, lets loads nest: a template may load an asset and
    // then go on reporting on the outer field.
    g_active_reader = previous_;
}

void ReportReferenceError(std::string_view file, std::string_view message) {
    if (FieldReader* r = FieldReader::Active()) {
        r->Error(message);
    } else {
        ReportDataError(file, {}, {}, message);
    }
}

void FieldWriter::Error(std::string_view message) {
    ++errors_;
    Log::Error("Designer data: writing " + subject_ +
               (path_.empty() ? "" : ", field '" + JoinPath(path_) + "'") + ": " +
               std::string(message));
}

}  // namespace engine
