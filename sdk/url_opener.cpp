/*
 * Checks a link's scheme against a fixed list and passes it to the one opener the whole process
 * shares. Url::Open refuses a link before the opener sees it. A recording opener is in place until
 * SetOpener installs another, and Reset puts a fresh one back.
 */
#include "sdk/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/base/log.h"

extern char** environ;

namespace sdk {
namespace {

std::shared_ptr<UrlOpener>& Installed() {
    static std::shared_ptr<UrlOpener> opener = std::make_shared<RecordingUrlOpener>();
    return opener;
}

constexpr std::array<std::string_view, 5> kAllowedSchemes = {"http", "https", "mailto", "market",
                                                             "itms-apps"};

}  // namespace

// The scheme is the text before the first colon, compared in lower case: "HTTP:a" gives "http" and
// passes, while "a.html" has no colon and ":a" an empty scheme, so both are refused.
bool Url::IsAllowed(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(kAllowedSchemes.begin(), kAllowedSchemes.end(), scheme) == kAllowedSchemes.end())
        return false;
    // No control characters anywhere in the link.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

bool Url::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        engine::Log::Error("Url.Open: refused a link with a scheme that may not be opened");
        return false;
    }
    Installed()->Open(url);
    return true;
}

void Url::SetOpener(std::shared_ptr<UrlOpener> opener) {
    Installed() = opener ? std::move(opener) : std::make_shared<RecordingUrlOpener>();
}

// Null while another kind of opener is installed; the pointer is borrowed and lasts only while
// some owner holds that opener.
RecordingUrlOpener* Url::Recorder() {
    return dynamic_cast<RecordingUrlOpener*>(Installed().get());
}

void Url::Reset() {
    Installed() = std::make_shared<RecordingUrlOpener>();
}

void SystemUrlOpener::Open(const std::string& url) {
    std::string program = "xdg-open";
    // The link travels as one argument with no shell between, so spaces or & reach the program
    // unchanged; the null entry ends the list.
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        engine::Log::Error("Url.Open: the system link opener could not be started");
        return;
    }
    // Reap it so it does not linger; the opener returns quickly after handing the link over.
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace sdk
